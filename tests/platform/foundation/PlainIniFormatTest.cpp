#include "Platform/foundation/PlainIniFormat.h"
#include "Platform/foundation/UserDefaults.h"

#include "common/TestEnvironment.h"

#include <QDataStream>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>
#include <random>

using plat::PlainIniFormat;

namespace {

// A type whose stream decoder notes that it ran: Qt's INI reader runs it for
// an "@Variant(...)" value that holds one.
struct DecoderProbe {
    int value = 0;
};
int probeDecodes = 0;
QDataStream& operator<<(QDataStream& out, const DecoderProbe& probe)
{
    return out << qint32(probe.value);
}
QDataStream& operator>>(QDataStream& in, DecoderProbe& probe)
{
    ++probeDecodes;
    qint32 v = 0;
    in >> v;
    probe.value = v;
    return in;
}

QString withNul()
{
    return QStringLiteral("nul") + QChar(u'\0') + QStringLiteral("1a");
}

// Texts the INI format treats specially, each a different way.
std::vector<QString> awkwardTexts()
{
    return {"",
            "plain",
            "a, b, c",
            "  padded  ",
            "semi;colon",
            "key=value",
            "line\nbreak\r\ttab\r\n",
            "\x01"
            "F then \x1f"
            "0",
            withNul(),
            "@",
            "@@",
            "@Variant(\\0\\0)",
            "@String(x)",
            "@ByteArray(12)",
            QString::fromUtf8("ünïcødé ♯♭ 𝄞"),
            "quote\"s and 'single'",
            "\"quoted\"",
            "back\\slash\\",
            "\\x41",
            "#hash",
            "[section]",
            "%41%",
            "trailing tab\t",
            QString(QChar(0x7f)) + QChar(0xa0)};
}

std::vector<QString> awkwardKeys()
{
    return {"plain",
            "with space",
            "dotted.key",
            QString::fromUtf8("ünï"),
            QString::fromUtf8("𝄞"),
            "a/b",
            "per%cent",
            "equals=sign",
            "General",
            "semi;colon",
            "[bracket]"};
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

Q_DECLARE_METATYPE(DecoderProbe)

// Whatever the text, what is written reads back the same.
TEST(PlainIniFormat, TextsAndKeysRoundTrip)
{
    QSettings::SettingsMap map;
    int i = 0;
    for (const QString& text : awkwardTexts())
        map.insert(QStringLiteral("t%1").arg(i++), text);
    for (const QString& key : awkwardKeys())
        map.insert(key, key + QStringLiteral(" value"));
    map.insert(QStringLiteral("list"), QStringList{"a", " b ", "@c", "d,e"});
    const QSettings::SettingsMap back = PlainIniFormat::read(PlainIniFormat::write(map));
    EXPECT_EQ(back.size(), map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        ASSERT_TRUE(back.contains(it.key())) << it.key().toStdString();
        EXPECT_EQ(back.value(it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(back.value(it.key()).typeId(), it.value().typeId()) << it.key().toStdString();
    }
}

// Files written by Qt's own INI format (the store's earlier files) read the
// same, and Qt's reader reads ours the same.
TEST(PlainIniFormat, ReadsAndWritesQtsIniText)
{
    const QString path = testenv::storageRoot() + "/qt.ini";
    const std::vector<QString> texts = awkwardTexts();
    {
        QSettings qt(path, QSettings::IniFormat);
        int i = 0;
        for (const QString& text : texts)
            qt.setValue(QStringLiteral("t%1").arg(i++), text);
        for (const QString& key : awkwardKeys())
            qt.setValue(key, key);
        qt.setValue("list", QStringList{"x", "y"});
    }
    const QSettings::SettingsMap read = PlainIniFormat::read(fileBytes(path));
    int i = 0;
    for (const QString& text : texts) {
        const QString key = QStringLiteral("t%1").arg(i++);
        EXPECT_EQ(read.value(key), QVariant(text)) << key.toStdString();
    }
    for (const QString& key : awkwardKeys())
        EXPECT_EQ(read.value(key), QVariant(key)) << key.toStdString();
    EXPECT_EQ(read.value("list"), QVariant(QStringList{"x", "y"}));

    QFile ours(testenv::storageRoot() + "/ours.ini");
    ASSERT_TRUE(ours.open(QIODevice::WriteOnly));
    ours.write(PlainIniFormat::write(read));
    ours.close();
    QSettings qt(ours.fileName(), QSettings::IniFormat);
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        EXPECT_EQ(qt.value(it.key()), it.value()) << it.key().toStdString();
}

// Qt's typed forms, and anything else that starts with a single "@", are
// left out: also inside a list, in quotes or spelled with an escape. "@@" and
// Qt's form of a text with NUL characters are text.
TEST(PlainIniFormat, TypedValuesAreLeftOut)
{
    const QByteArray text = "[General]\n"
                            "variant=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\0*)\n"
                            "bytes=@ByteArray(12)\n"
                            "rect=@Rect(1 2 3 4)\n"
                            "invalid=@Invalid()\n"
                            "unknown=@Whatever\n"
                            "lone=@\n"
                            "quoted=\"@Size(1 2)\"\n"
                            "escaped=\\x40Variant(\\0\\0\\0\\x2\\0\\0\\0\\0*)\n"
                            "octal=\\100ByteArray(1)\n"
                            "inList=a, @ByteArray(1)\n"
                            "replaced=kept\n"
                            "replaced=@ByteArray(1)\n"
                            "doubled=@@Variant(1)\n"
                            "withNul=@String(a\\0b)\n"
                            "plain=12\n";
    const QSettings::SettingsMap map = PlainIniFormat::read(text);
    EXPECT_EQ(map.keys(), (QStringList{"doubled", "plain", "withNul"}));
    EXPECT_EQ(map.value("doubled"), QVariant(QStringLiteral("@Variant(1)")));
    EXPECT_EQ(map.value("withNul"), QVariant(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")));
    EXPECT_EQ(map.value("plain"), QVariant(QStringLiteral("12")));
}

// The store reads its file as text only: no decoder of another type ever
// runs on what the file holds, which Qt's own INI reader would do.
TEST(PlainIniFormat, StoreNeverRunsATypesDecoder)
{
    qRegisterMetaType<DecoderProbe>();
    // Qt keeps what a settings object wrote in a cache by file path: the file
    // is written elsewhere and each reader gets a copy of its own.
    const QString written = testenv::storageRoot() + "/probe-by-qt.ini";
    {
        QSettings qt(written, QSettings::IniFormat);
        qt.setValue("probe", QVariant::fromValue(DecoderProbe{7}));
        qt.setValue("plain", QStringLiteral("text"));
    }
    ASSERT_TRUE(fileBytes(written).contains("probe=@Variant("));
    const QString path = testenv::storageRoot() + "/probe.ini";
    const QString copy = testenv::storageRoot() + "/probe-copy.ini";
    ASSERT_TRUE(QFile::copy(written, path));
    ASSERT_TRUE(QFile::copy(written, copy));

    probeDecodes = 0;
    {
        plat::UserDefaults store(path);
        EXPECT_FALSE(store.contains("probe"));
        EXPECT_EQ(store.stringForKey("probe"), QString());
        EXPECT_EQ(store.stringForKey("plain"), "text");
        store.setInteger("more", 1);
        store.synchronize();
    }
    EXPECT_EQ(probeDecodes, 0);

    // The probe works: Qt's reader runs its decoder.
    QSettings qt(copy, QSettings::IniFormat);
    EXPECT_EQ(qt.value("probe").value<DecoderProbe>().value, 7);
    EXPECT_GT(probeDecodes, 0);
}

// Texts made of the characters the format treats specially, in random order
// (a fixed seed): each reads back the same from our text, and Qt's reader
// reads our text the same way.
TEST(PlainIniFormat, RandomAwkwardTextsRoundTrip)
{
    const QString alphabet = QStringLiteral(" \t\n\r\"\\,;=@#[]%xX0179aAfFgG") + QChar(u'\0') + QChar(u'\x01') +
        QChar(u'\x1f') + QChar(0x7f) + QChar(0xe9) + QChar(0x266f) + QString::fromUtf8("𝄞");
    std::mt19937 random(20261214);
    QSettings::SettingsMap map;
    for (int i = 0; i < 500; ++i) {
        QString text;
        const int length = int(random() % 12);
        for (int c = 0; c < length; ++c) {
            const int at = int(random() % alphabet.size());
            // Keep surrogate pairs whole.
            if (alphabet.at(at).isLowSurrogate())
                text += alphabet.mid(at - 1, 2);
            else if (alphabet.at(at).isHighSurrogate())
                text += alphabet.mid(at, 2);
            else
                text += alphabet.at(at);
        }
        map.insert(QStringLiteral("k%1").arg(i), text);
    }
    const QByteArray written = PlainIniFormat::write(map);
    EXPECT_EQ(PlainIniFormat::read(written), map);

    QFile file(testenv::storageRoot() + "/random.ini");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(written);
    file.close();
    QSettings qt(file.fileName(), QSettings::IniFormat);
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        EXPECT_EQ(qt.value(it.key()), it.value()) << it.key().toStdString();
}
