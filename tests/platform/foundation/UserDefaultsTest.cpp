/*
 * Tests the key-value store over an INI file, mostly through the shared standard store and
 * sometimes through stores opened on a given path. Values keep their types on disk, convert
 * between types on reading, and can be removed one key at a time or all at once. Writes are
 * deferred until the event queue runs or synchronize() is called, so copyOfFile drains the queue
 * before copying the file. Typed Qt forms found in a file read as absent, and the standard store
 * is replaced whenever the storage root changes.
 */
#include "Platform/foundation/UserDefaults.h"

#include "common/TestEnvironment.h"

#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRect>
#include <QSettings>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

using plat::UserDefaults;

namespace {
// A second store over a copy of the file on disk: it sees only what was
// written out, not what the first store keeps in memory. Writes go out once
// the main queue's current work is done, so the queue runs first.
QString copyOfFile(const UserDefaults& store)
{
    // Running the queue lets any deferred write finish, so the copy holds everything set so far.
    QCoreApplication::processEvents();
    // A random suffix gives each call its own file, and the name is removed first because
    // QFile::copy refuses to overwrite an existing file.
    const QString copy = testenv::storageRoot() + "/copy-" + QString::number(rand()) + ".ini";
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(store.filePath(), copy));
    return copy;
}

bool sameBits(double a, double b)
{
    // Comparing raw bytes tells -0.0 from 0.0 and checks every digit of the value, where == would
    // treat the two zeros as equal.
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

TEST(UserDefaults, AbsentKeysGiveEmptyValues)
{
    // The standard store is shared by every test in the process, so each test uses key names that
    // no other test here sets.
    UserDefaults& store = UserDefaults::standard();
    EXPECT_FALSE(store.contains("nothing"));
    EXPECT_FALSE(store.boolForKey("nothing"));
    EXPECT_EQ(store.integerForKey("nothing"), 0);
    EXPECT_EQ(store.doubleForKey("nothing"), 0.0);
    EXPECT_EQ(store.stringForKey("nothing"), QString());
    // Reading does not create the key.
    EXPECT_FALSE(store.contains("nothing"));
}

TEST(UserDefaults, ValuesSurviveOnDiskWithTheirTypes)
{
    UserDefaults& store = UserDefaults::standard();
    store.setBool("yes", true);
    store.setBool("no", false);
    // Both ends of the qint64 range would lose digits if stored through a double, so they show
    // that integers are written exactly.
    store.setInteger("max", std::numeric_limits<qint64>::max());
    store.setInteger("min", std::numeric_limits<qint64>::min());
    store.setInteger("negative", -42);
    store.setDouble("tempo", 3.5);

    // The second store reads a copy of the file on disk, so a value that exists only in the first
    // store's memory would be missing here.
    UserDefaults reread(copyOfFile(store));
    for (const char* key : {"yes", "no", "max", "min", "negative", "tempo"})
        EXPECT_TRUE(reread.contains(key)) << key;
    EXPECT_TRUE(reread.boolForKey("yes"));
    EXPECT_FALSE(reread.boolForKey("no"));
    EXPECT_EQ(reread.integerForKey("max"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(reread.integerForKey("min"), std::numeric_limits<qint64>::min());
    EXPECT_EQ(reread.integerForKey("negative"), -42);
    EXPECT_EQ(reread.doubleForKey("tempo"), 3.5);
}

// A burst of writes is written out together after the current work, and
// synchronize() writes at once.
TEST(UserDefaults, WritesReachTheDiskAfterTheCurrentWorkOrAtSynchronize)
{
    UserDefaults& store = UserDefaults::standard();
    store.setInteger("first", 1);
    // synchronize() writes the file at once, so a store opened right after it sees "first" without
    // the queue having run.
    store.synchronize();
    {
        UserDefaults onDisk(store.filePath());
        EXPECT_EQ(onDisk.integerForKey("first"), 1);
    }
    store.setInteger("second", 2);
    store.setString("third", "three");
    // No synchronize() here: the two settings are written only because the queue runs, and both
    // arrive in that one deferred write.
    QCoreApplication::processEvents();
    UserDefaults onDisk(store.filePath());
    EXPECT_EQ(onDisk.integerForKey("second"), 2);
    EXPECT_EQ(onDisk.stringForKey("third"), "three");
}

// A store that goes away before its pending write runs writes on the way out.
TEST(UserDefaults, AStoreDestroyedWithAPendingWriteStillWritesIt)
{
    const QString path = testenv::storageRoot() + "/own.ini";
    {
        // The store goes out of scope with its write still queued, so only its destruction can put
        // "kept" on disk.
        UserDefaults own(path);
        own.setBool("kept", true);
    }
    QCoreApplication::processEvents();
    UserDefaults again(path);
    EXPECT_TRUE(again.boolForKey("kept"));
}

TEST(UserDefaults, DoublesReadBackBitForBit)
{
    // 0.1 and 1/3 need 17 significant digits to come back exactly, 1e-310 and 5e-324 are subnormal
    // (the latter the smallest), -0.0 carries only its sign bit, and the infinities need a
    // spelling of their own.
    const double values[] = {0.1,
                             1.0 / 3.0,
                             std::numbers::pi,
                             -2.0 / 7.0,
                             1e-310 /* subnormal */,
                             5e-324,
                             std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::min(),
                             123456789.123456789,
                             1e22,
                             -0.0,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    UserDefaults& store = UserDefaults::standard();
    int i = 0;
    for (double v : values)
        store.setDouble(QString("d%1").arg(i++), v);
    UserDefaults reread(copyOfFile(store));
    i = 0;
    for (double v : values) {
        const QString key = QString("d%1").arg(i++);
        // Both the store in memory and the store reread from disk must give back the very same
        // bits.
        EXPECT_TRUE(sameBits(store.doubleForKey(key), v)) << key.toStdString() << " " << v;
        EXPECT_TRUE(sameBits(reread.doubleForKey(key), v)) << key.toStdString() << " " << v;
    }
    // NaN compares unequal even to itself, so the test checks only that a NaN comes back.
    store.setDouble("nan", std::nan(""));
    EXPECT_TRUE(std::isnan(UserDefaults(copyOfFile(store)).doubleForKey("nan")));
}

TEST(UserDefaults, StringsReadBackUnchanged)
{
    // Texts that the INI format treats specially must come back as written.
    const QString values[] = {"",
                              "true",
                              "0",
                              "a, b, c",
                              "  padded  ",
                              "semi;colon",
                              "line\nbreak\r\ttab",
                              "@Variant(\\0\\0)",
                              "@@",
                              "ünïcødé ♯♭ 𝄞",
                              "quote\"s and 'single'",
                              "back\\slash",
                              "#hash",
                              "key=value",
                              "[section]",
                              "%41%"};
    UserDefaults& store = UserDefaults::standard();
    int i = 0;
    for (const QString& v : values)
        store.setString(QString("s%1").arg(i++), v);
    UserDefaults reread(copyOfFile(store));
    i = 0;
    for (const QString& v : values) {
        const QString key = QString("s%1").arg(i++);
        EXPECT_TRUE(reread.contains(key)) << key.toStdString();
        EXPECT_EQ(reread.stringForKey(key), v) << key.toStdString();
    }
}

TEST(UserDefaults, KeysWithUnusualCharactersStayApart)
{
    UserDefaults& store = UserDefaults::standard();
    // The first two keys differ only in case, so keys must be compared with case taken into
    // account; each key gets its own number from 1 to 6, so any two keys merged into one would
    // read back the wrong number.
    const QString keys[] = {"map0Player", "Map0Player", "with space", "dotted.key", "ünï", "SSstaffLines"};
    int i = 0;
    for (const QString& k : keys)
        store.setInteger(k, ++i);
    UserDefaults reread(copyOfFile(store));
    i = 0;
    for (const QString& k : keys)
        EXPECT_EQ(reread.integerForKey(k), ++i) << k.toStdString();
}

TEST(UserDefaults, ValuesConvertBetweenTypes)
{
    UserDefaults& store = UserDefaults::standard();
    store.setInteger("int5", 5);
    store.setInteger("int0", 0);
    store.setInteger("intNeg", -3);
    store.setBool("boolTrue", true);
    store.setBool("boolFalse", false);
    store.setDouble("double", 2.75);
    store.setDouble("doubleNeg", -2.75);
    store.setDouble("doubleHuge", 1e300);
    store.setString("numericText", "12");
    store.setString("word", "abc");

    struct Row {
        const char* key;
        bool asBool;
        qint64 asInt;
        double asDouble;
        const char* asString;
    };
    // Doubles truncate toward zero when read as integers (2.75 gives 2, -2.75 gives -2), 1e300 is
    // clamped to the largest qint64, a numeric string parses, and "abc" gives false and 0.
    const Row rows[] = {
        {"int5", true, 5, 5.0, "5"},
        {"int0", false, 0, 0.0, "0"},
        {"intNeg", true, -3, -3.0, "-3"},
        {"boolTrue", true, 1, 1.0, "true"},
        {"boolFalse", false, 0, 0.0, "false"},
        {"double", true, 2, 2.75, "2.75"},
        {"doubleNeg", true, -2, -2.75, "-2.75"},
        {"doubleHuge", true, std::numeric_limits<qint64>::max(), 1e300, "1e+300"},
        {"numericText", true, 12, 12.0, "12"},
        {"word", false, 0, 0.0, "abc"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(store.boolForKey(r.key), r.asBool);
        EXPECT_EQ(store.integerForKey(r.key), r.asInt);
        EXPECT_EQ(store.doubleForKey(r.key), r.asDouble);
        EXPECT_EQ(store.stringForKey(r.key), QString(r.asString));
    }
}

TEST(UserDefaults, OverwritingChangesTheType)
{
    UserDefaults& store = UserDefaults::standard();
    store.setString("k", "text");
    // Each set replaces the value and its type, so the double reads as 0.5 and not as the earlier
    // text.
    store.setDouble("k", 0.5);
    EXPECT_EQ(store.doubleForKey("k"), 0.5);
    store.setBool("k", false);
    EXPECT_TRUE(store.contains("k"));
    // A stored false still counts as present, unlike a key that was never set.
    EXPECT_FALSE(store.boolForKey("k"));
}

TEST(UserDefaults, RemovalOfOneKeyAndOfTheWholeDomain)
{
    UserDefaults& store = UserDefaults::standard();
    store.setInteger("a", 1);
    store.setString("b", "two");
    store.setBool("c", false);

    store.removeObject("a");
    EXPECT_FALSE(store.contains("a"));
    EXPECT_EQ(store.integerForKey("a"), 0);
    EXPECT_TRUE(store.contains("b"));
    // The removal reaches the file as well, not only the store in memory.
    EXPECT_FALSE(UserDefaults(copyOfFile(store)).contains("a"));

    // Removing the domain empties every key in both memory and file, and it must not leave the
    // store unable to take new values.
    store.removePersistentDomain();
    EXPECT_FALSE(store.contains("b"));
    EXPECT_FALSE(store.contains("c"));
    UserDefaults reread(copyOfFile(store));
    EXPECT_FALSE(reread.contains("b"));
    EXPECT_FALSE(reread.contains("c"));

    // The store keeps working after being emptied.
    store.setInteger("a", 7);
    EXPECT_EQ(UserDefaults(copyOfFile(store)).integerForKey("a"), 7);
}

TEST(UserDefaults, StandardStoreFollowsTheStorageRoot)
{
    const QString firstRoot = testenv::storageRoot();
    UserDefaults& first = UserDefaults::standard();
    EXPECT_TRUE(first.filePath().startsWith(firstRoot + "/"));
    first.setInteger("savedVersionCount", 3);
    // Repeated calls give the same object while the root stays the same.
    EXPECT_EQ(&UserDefaults::standard(), &first);
    // The queued write creates the file under the first root.
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFileInfo::exists(first.filePath()));

    const QString secondRoot = testenv::freshStorageRoot();
    // After the root changes, standard() returns a different store bound to a file under the new
    // root; the old reference must stay usable and keep its value.
    UserDefaults& second = UserDefaults::standard();
    EXPECT_NE(&second, &first);
    EXPECT_TRUE(second.filePath().startsWith(secondRoot + "/"));
    EXPECT_FALSE(second.contains("savedVersionCount"));
    second.setInteger("savedVersionCount", 9);

    // The first store is untouched and its reference still usable.
    EXPECT_EQ(first.integerForKey("savedVersionCount"), 3);
    // The first store's file on disk also still holds 3, so the second store never wrote to it.
    EXPECT_EQ(UserDefaults(copyOfFile(first)).integerForKey("savedVersionCount"), 3);
}

// Qt's INI reader turns "@Variant(...)" and its other typed forms into any Qt
// type (an image, bytes, a rectangle...). This store writes only text, so such
// a value in the file did not come from it: it reads as absent, while text
// that merely starts with "@" (written escaped as "@@") still reads back.
TEST(UserDefaults, TypedQtValuesInTheFileReadAsAbsent)
{
    // Written by Qt's INI format elsewhere, then copied into place: Qt keeps
    // what a settings object wrote in a cache by file path.
    const QString written = testenv::storageRoot() + "/typed-by-qt.ini";
    const QString path = testenv::storageRoot() + "/typed.ini";
    {
        QSettings foreign(written, QSettings::IniFormat);
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        foreign.setValue("image", image);                                   // @Variant(...) holding a PNG
        foreign.setValue("colour", QColor(Qt::blue));                       // @Variant(...)
        foreign.setValue("numbers", QVariant::fromValue(QList<int>{1, 2})); // @Variant(...)
        foreign.setValue("bytes", QByteArray("12"));                        // @ByteArray(12)
        foreign.setValue("rect", QRect(1, 2, 3, 4));                        // @Rect(1 2 3 4)
        foreign.setValue("size", QSize(5, 6));                              // @Size(5 6)
        foreign.setValue("point", QPoint(7, 8));                            // @Point(7 8)
        foreign.setValue("invalid", QVariant());                            // @Invalid()
        foreign.setValue("escaped", QString("@Variant(1)"));
        foreign.setValue("plain", QString("12"));
        foreign.sync();
    }
    ASSERT_TRUE(QFile::copy(written, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray raw = file.readAll();
    // These checks make sure Qt really wrote the typed forms; without them the test could pass
    // against a file holding only plain text.
    ASSERT_TRUE(raw.contains("image=@Variant(")) << raw.constData();
    ASSERT_TRUE(raw.contains("bytes=@ByteArray(12)"));
    file.close();

    UserDefaults store(path);
    // Every typed form gives the default from every getter, as if the key were absent.
    for (const char* key : {"image", "colour", "numbers", "bytes", "rect", "size", "point", "invalid"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store.contains(key));
        EXPECT_EQ(store.stringForKey(key), QString());
        EXPECT_EQ(store.integerForKey(key), 0);
        EXPECT_EQ(store.doubleForKey(key), 0.0);
        EXPECT_FALSE(store.boolForKey(key));
    }
    EXPECT_TRUE(store.contains("escaped"));
    // Qt writes this text with its leading "@" doubled, and the store turns that back into a
    // single "@".
    EXPECT_EQ(store.stringForKey("escaped"), "@Variant(1)");
    EXPECT_EQ(store.integerForKey("plain"), 12);

    // Our own values replace a foreign one as usual.
    store.setString("bytes", "34");
    // Replacing the foreign value with text makes the key readable, and as a number it converts to
    // 34.
    EXPECT_EQ(store.integerForKey("bytes"), 34);
}

// The words "yes" and "no" (any case, with spaces around) are Booleans.
TEST(UserDefaults, YesAndNoReadAsBooleans)
{
    const QString path = testenv::storageRoot() + "/words.ini";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The quotes keep the spaces around " Yes " and " No " in the value, so these rows show
        // that surrounding spaces are ignored when the word is read as a Boolean.
        file.write("[General]\ny1=yes\ny2=YES\ny3=\" Yes \"\nn1=no\nn2=NO\nn3=\" No \"\n");
    }
    UserDefaults store(path);
    struct Row {
        const char* key;
        bool value;
    };
    const Row rows[] = {{"y1", true}, {"y2", true}, {"y3", true}, {"n1", false}, {"n2", false}, {"n3", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        EXPECT_TRUE(store.contains(r.key));
        EXPECT_EQ(store.boolForKey(r.key), r.value);
        // A word read as true converts to 1 and 1.0, and a word read as false converts to 0 and
        // 0.0.
        EXPECT_EQ(store.integerForKey(r.key), r.value ? 1 : 0);
        EXPECT_EQ(store.doubleForKey(r.key), r.value ? 1.0 : 0.0);
    }
    // Stored through the store as text, the words read the same way.
    UserDefaults& standard = UserDefaults::standard();
    // The words are stored here through setString, so they are text values, yet the Boolean and
    // integer getters still read them as true or false.
    standard.setString("yes", "yes");
    standard.setString("no", "no");
    EXPECT_TRUE(standard.boolForKey("yes"));
    EXPECT_EQ(standard.integerForKey("yes"), 1);
    EXPECT_FALSE(standard.boolForKey("no"));
    EXPECT_EQ(standard.integerForKey("no"), 0);
}
