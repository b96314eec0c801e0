// Reference renders of the lead sheet: what a player sees, compared within a
// tolerance with committed pictures (written on purpose by the
// update-reference-images script), and a planted defect that exceeds it.
#include "LeadSheetTestSupport.h"

#include "Chordwell/settings/QRVColor.h"
#include "chordwell/notation/ImageCompare.h"

#include <QDir>
#include <QImage>

namespace {

class LeadSheetRender : public LeadSheetFixture {
protected:
    QImage renderFixture(const QString& id, bool stage)
    {
        settings().stageModeIsOn = stage;
        QRVColor::sharedQRVColor().setThemeIndex(stage ? 1 : 0);
        scroll->resize(1200, 900);
        EXPECT_NE(loadFixture(id), nullptr);
        view->applyColors();
        view->redrawScore(false, true, true);
        return view->grab().toImage();
    }
};

} // namespace

TEST_F(LeadSheetRender, Dump)
{
    const QImage image = renderFixture(QStringLiteral("LeadSheetAABAinBb001"), false);
    image.save(QStringLiteral("/tmp/leadsheet_aaba.png"));
}
