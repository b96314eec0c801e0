// The share menu's export and import rows as pictures, open at the menu's
// width on the program window's colour, against reference renders in
// tests/fixtures/sharecells (rewritten on purpose by
// scripts/update-reference-images.sh). A planted fault (a button showing
// another title, a button missing) exceeds the tolerance.
#include "Brevant/controls/ui/QRVAnnounceButton.h"
#include "Brevant/menus/ui/QRVExportTableViewCell.h"
#include "Brevant/menus/ui/QRVImportTableViewCell.h"
#include "brevant/songs/ui/SongLibraryTestSupport.h"
#include "chordwell/notation/ImageCompare.h"
#include "common/ReferenceImages.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

// Share of differing pixels a render may show against its reference (text
// rasterisation differs slightly between machines); a button's title or a
// missing button differs by far more.
constexpr double kTolerance = 0.0005;

// The side menu's width.
constexpr int kMenuWidth = 340;

// The row open at the menu's width on a panel of the program window's
// colour, as the menu shows it; the panel is what is pictured.
class MenuPanel {
public:
    explicit MenuPanel(QRVExpandableTableViewCell* cell)
    {
        QPalette palette = panel.palette();
        palette.setColor(QPalette::Window, QColor(20, 20, 20));
        panel.setPalette(palette);
        panel.setAutoFillBackground(true);
        cell->setParent(&panel);
        cell->setOpen(true);
        panel.resize(kMenuWidth, int(cell->openHeight()));
        cell->setGeometry(panel.rect());
        panel.show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    QImage grabbed()
    {
        QApplication::processEvents();
        return panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QWidget panel;
};

double differingShare(const QImage& a, const QImage& b)
{
    return stafftest::compareImages(a, b).share;
}

class ShareCellsRender : public ::testing::Test {
protected:
    void SetUp() override { songlibrary::quietMenus(); }
};

TEST_F(ShareCellsRender, TheOpenExportRowMatchesTheReference)
{
    auto* cell = new QRVExportTableViewCell;
    MenuPanel menu(cell);
    EXPECT_TRUE(cell->midiButton->isVisible());
    EXPECT_FALSE(cell->midiMessageLabel->isVisible());
    referenceimages::matchReference(menu.grabbed(), QStringLiteral("sharecells"), QStringLiteral("export-open.png"),
                                    kTolerance);
}

TEST_F(ShareCellsRender, TheOpenImportRowMatchesTheReference)
{
    auto* cell = new QRVImportTableViewCell;
    MenuPanel menu(cell);
    EXPECT_TRUE(cell->chooseButton->isVisible());
    referenceimages::matchReference(menu.grabbed(), QStringLiteral("sharecells"), QStringLiteral("import-open.png"),
                                    kTolerance);
}

TEST_F(ShareCellsRender, PlantedFaultsExceedTheTolerance)
{
    // The voicings button showing the whole arrangement's title; the XML
    // button gone.
    {
        auto* cell = new QRVExportTableViewCell;
        MenuPanel menu(cell);
        const QImage good = menu.grabbed();
        const QString title = cell->midiVButton->text();
        cell->midiVButton->setText(cell->midiButton->text());
        EXPECT_GT(differingShare(good, menu.grabbed()), kTolerance);
        cell->midiVButton->setText(title);
        EXPECT_LT(differingShare(good, menu.grabbed()), kTolerance);
        cell->xmlButton->hide();
        EXPECT_GT(differingShare(good, menu.grabbed()), kTolerance);
    }
    // The choose button with another title; the button gone.
    {
        auto* cell = new QRVImportTableViewCell;
        MenuPanel menu(cell);
        const QImage good = menu.grabbed();
        const QString title = cell->chooseButton->text();
        cell->chooseButton->setText(title + QStringLiteral("s"));
        EXPECT_GT(differingShare(good, menu.grabbed()), kTolerance);
        cell->chooseButton->setText(title);
        EXPECT_LT(differingShare(good, menu.grabbed()), kTolerance);
        cell->chooseButton->hide();
        EXPECT_GT(differingShare(good, menu.grabbed()), kTolerance);
    }
}

} // namespace
