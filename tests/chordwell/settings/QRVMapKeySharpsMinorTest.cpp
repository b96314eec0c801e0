/*
 * Checks the key type made of a root pitch class, an accidental id and a minor flag. It covers the
 * C-major default, how the three-argument constructor normalises the accidental, and which keys
 * allow sharps or flats. It also checks how roots outside 0 to 11 are read and how equality is
 * decided.
 */
#include "Chordwell/settings/QRVMapKeySharpsMinor.h"

#include <gtest/gtest.h>

TEST(QRVMapKeySharpsMinor, DefaultIsCMajor)
{
    const QRVMapKeySharpsMinor k;
    EXPECT_EQ(k.rootMod12, 0);
    EXPECT_EQ(k.accID, 0);
    EXPECT_FALSE(k.mapIsInMinor);
    EXPECT_FALSE(k.isSharps());
}

TEST(QRVMapKeySharpsMinor, InitialiserNormalisesTheAccidental)
{
    struct Row {
        qint64 root, acc;
        bool minor;
        qint64 stored;
    };
    // Roots 0, 2 and 11 drop any accidental to 0, while roots 3, 6, 8 and 10 keep the one given;
    // for example, 6 with -1 stays -1 and 10 with 2 stays 2.
    const Row rows[] = {
        {2, 1, false, 0}, {2, -1, true, 0}, {0, 2, false, 0}, {11, -2, true, 0},  {6, -1, false, -1},
        {6, 1, true, 1},  {1, 0, false, 0}, {10, 2, true, 2}, {8, -2, false, -2}, {3, 1, false, 1},
    };
    for (const Row& r : rows) {
        const QRVMapKeySharpsMinor k(r.root, r.acc, r.minor);
        EXPECT_EQ(k.accID, r.stored) << r.root << "/" << r.acc << (r.minor ? " minor" : " major");
        EXPECT_EQ(k.rootMod12, r.root);
        EXPECT_EQ(k.mapIsInMinor, r.minor);
    }
    // isSharps follows the stored accidental: -1 reads false and 1 reads true.
    EXPECT_FALSE(QRVMapKeySharpsMinor(6, -1, false).isSharps());
    EXPECT_TRUE(QRVMapKeySharpsMinor(6, 1, true).isSharps());
}

TEST(QRVMapKeySharpsMinor, SharpsAndFlatsByKey)
{
    // Each string holds one character per root pitch class from 0 to 11. A '1' at the root's index
    // means that key is expected to allow sharps or flats, and major and minor have separate
    // strings.
    const char* majorSharps = "011110111111";
    const char* minorSharps = "010110101011";
    const char* majorFlats = "110101101010";
    const char* minorFlats = "111101111110";
    for (int root = 0; root < 12; ++root) {
        const QRVMapKeySharpsMinor major(root, 0, false), minor(root, 0, true);
        EXPECT_EQ(major.curKeyAllowsSharps(), majorSharps[root] == '1') << root;
        EXPECT_EQ(minor.curKeyAllowsSharps(), minorSharps[root] == '1') << root;
        EXPECT_EQ(major.curKeyAllowsFlats(), majorFlats[root] == '1') << root;
        EXPECT_EQ(minor.curKeyAllowsFlats(), minorFlats[root] == '1') << root;
    }
    // C major, A minor, E minor, F major.
    EXPECT_FALSE(QRVMapKeySharpsMinor(0, 0, false).curKeyAllowsSharps());
    EXPECT_TRUE(QRVMapKeySharpsMinor(9, 0, true).curKeyAllowsFlats());
    EXPECT_FALSE(QRVMapKeySharpsMinor(9, 0, true).curKeyAllowsSharps());
    EXPECT_TRUE(QRVMapKeySharpsMinor(4, 0, true).curKeyAllowsSharps());
    EXPECT_FALSE(QRVMapKeySharpsMinor(4, 0, true).curKeyAllowsFlats());
    EXPECT_FALSE(QRVMapKeySharpsMinor(5, 0, false).curKeyAllowsSharps());
}

TEST(QRVMapKeySharpsMinor, RootOutsideTheOctaveReadsItsPitchClass)
{
    QRVMapKeySharpsMinor k;
    // The lookups reduce the root modulo 12 without changing the stored field, so 16 answers as
    // pitch class 4 and -12 as pitch class 0.
    k.rootMod12 = 16; // E
    k.mapIsInMinor = true;
    EXPECT_TRUE(k.curKeyAllowsSharps());
    EXPECT_FALSE(k.curKeyAllowsFlats());
    k.rootMod12 = -12; // C
    k.mapIsInMinor = false;
    EXPECT_FALSE(k.curKeyAllowsSharps());
    EXPECT_TRUE(k.curKeyAllowsFlats());
    // Stored as given, a natural pitch class still drops the accidental.
    const QRVMapKeySharpsMinor far(14, 1, false);
    EXPECT_EQ(far.rootMod12, 14);
    EXPECT_EQ(far.accID, 0);
}

TEST(QRVMapKeySharpsMinor, Equality)
{
    const QRVMapKeySharpsMinor a(3, -1, false);
    // Each false case changes one thing: the minor flag, the accidental's sign, and finally root
    // and accidental together.
    EXPECT_TRUE(a.isEqual(QRVMapKeySharpsMinor(3, -1, false)));
    EXPECT_FALSE(a.isEqual(QRVMapKeySharpsMinor(3, -1, true)));
    EXPECT_FALSE(a.isEqual(QRVMapKeySharpsMinor(3, 1, false)));
    EXPECT_FALSE(a.isEqual(QRVMapKeySharpsMinor(4, 0, false)));
    QRVMapKeySharpsMinor direct;
    direct.rootMod12 = 2;
    direct.accID = 1; // direct writes are not normalised
    // The constructor normalises (2, 1) to accidental 0, while the direct write keeps 1, so the
    // two differ and isSharps on the direct one reads true.
    EXPECT_FALSE(direct.isEqual(QRVMapKeySharpsMinor(2, 1, false)));
    EXPECT_TRUE(direct.isSharps());
}
