/*
 * Checks that every symbol name the program asks for can be drawn. Dotted string literals are
 * collected from the source folders and the help tables, and each is resolved either as an asset
 * image or as a system symbol whose drawing has both opaque and clear pixels. Further tests cover
 * a fixed list of names that must be bundled, names that resolve to nothing, tinting, and repeat
 * requests at each size, weight and scale. The last test checks that the committed symbol files
 * match, byte for byte, what the generator script writes.
 */
#include "Brevant/shell/ui/QRVHelpViewController.h"
#include "Chordwell/ui/UIButton.h"
#include "Platform/graphics/SystemSymbols.h"
#include "common/TestEnvironment.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The symbol names that the program's sources ask for: every string literal
// shaped like a symbol name ("chevron.down.circle", "me.pianokeys"), leaving
// out file names and numbers, and the help tables.
QSet<QString> namesTheCodeAsksFor()
{
    QSet<QString> names;
    // Matches a quoted string of lowercase letters and digits joined by at least one dot.
    static const QRegularExpression literal(R"re("([a-z0-9]+(?:\.[a-z0-9]+)+)")re");
    // Drops all-digit or dotted-number strings, names ending in a listed file extension, and
    // identifiers starting with "com.app.".
    static const QRegularExpression notASymbol(
        R"(^[0-9.]+$|\.(xml|png|svg|html|css|mid|midi|sf2|txt|ini|json|otf|ttf|tsv|csv|pdf|jpg|jpeg|wav)$|^com\.app\.)");
    for (const char* folder : {"/Brevant", "/Chordwell"}) {
        QDirIterator it(QStringLiteral(BREVANT_SOURCE_DIR) + folder, {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            // A file that cannot be opened is skipped.
            if (!file.open(QIODevice::ReadOnly))
                continue;
            auto matches = literal.globalMatch(QString::fromUtf8(file.readAll()));
            while (matches.hasNext()) {
                const QString name = matches.next().captured(1);
                if (!notASymbol.match(name).hasMatch())
                    names.insert(name);
            }
        }
    }
    for (const QString& name : QRVHelpViewController::helpMenuImageNames())
        names.insert(name);
    for (const QString& name : QRVHelpViewController::helpSubMenuImageNames())
        names.insert(name);
    return names;
}

TEST(SystemSymbols, EveryNameTheCodeAsksForResolves)
{
    const QSet<QString> names = namesTheCodeAsksFor();
    // The lower bound makes a scan that found nothing fail, rather than pass with no names to
    // check.
    EXPECT_GE(names.size(), 25);
    for (const QString& name : names) {
        // These are asset images: "me.pianokeys" is looked up as "pianokeys".
        if (name.contains("me.")) {
            QString asset = name;
            asset.remove("me.");
            EXPECT_TRUE(UIButton::imageNamed(asset).has_value()) << name.toStdString();
            continue;
        }
        // Asset images with a dotted name (the on partner "secondary.fill").
        if (UIButton::imageNamed(name).has_value())
            continue;
        const auto image = plat::SystemSymbols::image(name, 16.0);
        // An image of the application's assets with a dotted name ("cadbutton.fill").
        if (!image && UIButton::imageNamed(name).has_value())
            continue;
        ASSERT_TRUE(image.has_value()) << name.toStdString();
        // Something is drawn: some pixels are opaque, some transparent.
        int opaque = 0;
        // Pixels with alpha above 128 count as opaque. More than 10 but fewer than all must be
        // opaque, so that neither a blank nor a fully filled square passes.
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x)
                opaque += qAlpha(image->pixel(x, y)) > 128;
        EXPECT_GT(opaque, 10) << name.toStdString();
        EXPECT_LT(opaque, image->width() * image->height()) << name.toStdString();
    }
}

TEST(SystemSymbols, TheSymbolsOfEveryScreenAreBundled)
{
    // The names the screens of the whole program use, including those of
    // panels and menus built on these controls.
    const char* names[] = {
        "lock.fill",
        "circle",
        "circle.fill",
        "triangle",
        "triangle.fill",
        "pentagon.fill",
        "heptagon.fill",
        "guitars",
        "chevron.down.circle",
        "chevron.right.circle",
        "checkmark.shield.fill",
        "smallcircle.fill.circle",
        "smallcircle.circle.fill",
        "questionmark.circle",
        "info.circle",
        "info.circle.fill",
        "stop.circle.fill",
        "play.circle",
        "pencil.and.outline",
        "square.and.pencil",
        "m.square.fill",
        "square.split.1x2",
        "rectangle.roundedtop",
        "rectangle.roundedtop.fill",
        "eye.fill",
        "florinsign.circle.fill",
        "c.circle",
        "c.circle.fill",
        "g.square",
        "g.square.fill",
        "n.circle",
        "n.circle.fill",
        "s.circle",
        "s.circle.fill",
        "pencil.circle",
        "metronome",
        "music.note.house",
        "dial.min",
        "dial.min.fill",
        "arrow.left.and.right.circle",
        "arrow.left.and.right.circle.fill",
        "rectangle.grid.2x2.fill",
        "rectangle.grid.1x2",
        "moon.circle",
        "moon.circle.fill",
        "minus.circle",
        "minus.circle.fill",
    };
    for (const char* name : names)
        EXPECT_TRUE(plat::SystemSymbols::exists(name)) << name;
}

TEST(SystemSymbols, UnknownAndUnsafeNamesResolveToNothing)
{
    // Unknown names, names with path separators and the empty name all give no image.
    for (const char* name : {"no.such.symbol", "../qrvhelp", "", "a/b"})
        EXPECT_FALSE(plat::SystemSymbols::image(name).has_value()) << name;
}

TEST(SystemSymbols, TintingKeepsTheShape)
{
    // Size 16 at scale 1 gives a 16x16 image, whose centre (8, 8) lies inside the filled circle.
    const auto image = plat::SystemSymbols::image("circle.fill", 16.0, plat::SystemSymbols::Weight::regular, 1.0);
    ASSERT_TRUE(image.has_value());
    const QImage red = plat::SystemSymbols::tinted(*image, Qt::red);
    const QRgb centre = red.pixel(8, 8);
    EXPECT_EQ(qRed(centre), 255);
    EXPECT_EQ(qGreen(centre), 0);
    // The tint changes only the colour: the corner keeps its alpha.
    EXPECT_EQ(qAlpha(red.pixel(0, 0)), qAlpha(image->pixel(0, 0)));
}

TEST(SystemSymbols, AskingAgainGivesTheSameDrawingForEachSizeAndWeight)
{
    using W = plat::SystemSymbols::Weight;
    const auto regular = plat::SystemSymbols::image("circle", 16.0, W::regular, 1.0);
    const auto bold = plat::SystemSymbols::image("circle", 16.0, W::bold, 1.0);
    const auto large = plat::SystemSymbols::image("circle", 24.0, W::regular, 1.0);
    ASSERT_TRUE(regular && bold && large);
    // Repeating a request with the same size, weight and scale gives an identical image.
    EXPECT_EQ(*plat::SystemSymbols::image("circle", 16.0, W::regular, 1.0), *regular);
    EXPECT_EQ(*plat::SystemSymbols::image("circle", 16.0, W::bold, 1.0), *bold);
    EXPECT_NE(*regular, *bold) << "a heavier weight is drawn of its own";
    EXPECT_EQ(large->size(), QSize(24, 24));
    // Scale multiplies the pixel size: 16 at scale 2 gives 32x32.
    EXPECT_EQ(plat::SystemSymbols::image("circle", 16.0, W::regular, 2.0)->size(), QSize(32, 32));
}

} // namespace

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so it differs from any non-empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The committed symbols are what the generator writes today.
TEST(SystemSymbols, CommittedSymbolsAreWhatTheGeneratorWrites)
{
    const QString python = QStandardPaths::findExecutable("python3");
    // Without python3 or the Adwaita icons the test is skipped, unless it runs in CI.
    if (python.isEmpty() || !QFile::exists("/usr/share/icons/Adwaita/scalable"))
        BREVANT_SKIP_UNLESS_IN_CI("python3 or adwaita-icon-theme is missing");
    QTemporaryDir out;
    QProcess tool;
    tool.start(python, {QStringLiteral(BREVANT_SOURCE_DIR) + "/tools/symbols/make_symbols.py", "--out", out.path()});
    // The generator gets up to 60 seconds. A non-zero exit shows its standard error.
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const QString committed = QStringLiteral(BREVANT_SOURCE_DIR) + "/Brevant/resources";
    // The sorted file lists must match first, then each file's bytes, then the separate
    // pianokeys.svg.
    const QStringList written = QDir(out.path() + "/symbols").entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(written, QDir(committed + "/symbols").entryList(QDir::Files, QDir::Name));
    for (const QString& name : written)
        EXPECT_EQ(contents(out.path() + "/symbols/" + name), contents(committed + "/symbols/" + name))
            << name.toStdString();
    EXPECT_EQ(contents(out.path() + "/pianokeys.svg"), contents(committed + "/pianokeys.svg"));
}

} // namespace
