// Byte-identical copies of a bank resolve to one path, so that the samplers
// of the program hold the bank's samples once.
#include "AudioTestSupport.h"

#include "Platform/audio/SamplerInstrument.h"
#include "Platform/audio/SoundFontFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace plat;

namespace {

QString written(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return QFileInfo(path).absoluteFilePath();
}

// Copies, a file of the same length with one byte changed, a missing file.
TEST(SoundFontFiles, CopiesShareTheFirstPathAndOtherFilesKeepTheirOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray bytes(100000, 'a');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 131) % 251);
    QByteArray other = bytes;
    other[54321] = char(other[54321] ^ 1);
    const QString first = written(dir, "pianos.sf2", bytes);
    const QString copy = written(dir, "basses.sf2", bytes);
    const QString changed = written(dir, "drums.sf2", other);
    EXPECT_EQ(SoundFontFiles::sharedCopy(first), first);
    EXPECT_EQ(SoundFontFiles::sharedCopy(copy), first);
    EXPECT_EQ(SoundFontFiles::sharedCopy(changed), changed);
    EXPECT_EQ(SoundFontFiles::sharedCopy(first), first);
    const QString missing = dir.filePath("none.sf2");
    EXPECT_EQ(SoundFontFiles::sharedCopy(missing), missing);
    // The first copy rewritten with other bytes: the copy leads from now on.
    written(dir, "pianos.sf2", other + "x");
    EXPECT_EQ(SoundFontFiles::sharedCopy(copy), copy);
}

// The program's five bank names were read whole and hashed at every start
// (30 MB). Now a bank of a size of its own is not read at all, a link to a
// bank seen before neither, and a copy is compared once with the bank it
// copies.
TEST(SoundFontFiles, RegressionStartUpHashedEveryBankCopy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray bytes(300000, 'b');
    const QString bank = written(dir, "bank.sf2", bytes);
    const QString longer = written(dir, "longer.sf2", bytes + "c");
    const QString link = dir.filePath("link.sf2");
    ASSERT_TRUE(QFile::link(bank, link));
    const QString copy = written(dir, "copy.sf2", bytes);
    const qint64 before = SoundFontFiles::bytesCompared();
    EXPECT_EQ(SoundFontFiles::sharedCopy(bank), bank);
    EXPECT_EQ(SoundFontFiles::sharedCopy(longer), longer);
    EXPECT_EQ(SoundFontFiles::bytesCompared(), before) << "sizes of their own: nothing read";
    EXPECT_EQ(SoundFontFiles::sharedCopy(link), bank);
    EXPECT_EQ(SoundFontFiles::bytesCompared(), before) << "the same file under another name";
    EXPECT_EQ(SoundFontFiles::sharedCopy(copy), bank);
    EXPECT_EQ(SoundFontFiles::bytesCompared(), before + 2 * bytes.size()) << "one comparison with the bank";
    // Asked again, the answers stand without reading.
    for (const QString& path : {bank, longer, link, copy})
        SoundFontFiles::sharedCopy(path);
    EXPECT_EQ(SoundFontFiles::bytesCompared(), before + 2 * bytes.size());
}

// Two samplers given two copies of the General MIDI bank both load it and
// sound alike.
TEST(SoundFontFiles, SamplersLoadACopyOfABankAsTheBankItself)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.filePath("copy.sf2");
    ASSERT_TRUE(QFile::copy(audiotest::gmBank(), copy));
    EXPECT_EQ(SoundFontFiles::sharedCopy(audiotest::gmBank()), QFileInfo(audiotest::gmBank()).absoluteFilePath());
    EXPECT_EQ(SoundFontFiles::sharedCopy(copy), QFileInfo(audiotest::gmBank()).absoluteFilePath());
    SamplerInstrument a(44100), b(44100);
    ASSERT_TRUE(a.loadSoundFont(audiotest::gmBank(), 0, 0));
    ASSERT_TRUE(b.loadSoundFont(copy, 32, 0));
    EXPECT_EQ(b.loadedPath(), copy);
    EXPECT_EQ(b.loadedProgram(), 32);
    EXPECT_TRUE(b.play(40, 100, 2));
    EXPECT_GT(b.activeVoiceCount(), 0);
}

} // namespace
