#pragma once
#include "Brevant/slashstaff/QRVPrintableSlashMultiStaffViewDelegate.h"
#include "Platform/ui/Screen.h"

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <vector>

class QLabel;
class QRVPrintableSlashMultiStaffView;
namespace plat {
class Button;
class ScrollView;
} // namespace plat

// The screen from which the loaded song is printed: the printable lead sheet
// in a scroll view under a print button. The button stays grey and disabled
// with "PREPARING..." until the sheet is built and drawn; a tap then cuts
// the sheet into page images, hands them and the pages' vector drawing to
// the shared print controller (the job named after the song, portrait) and shows the
// print dialog. Without a loaded song the screen says "No song to print" and
// the button stays disabled.
class QRVPrintableMultiStaffViewController : public plat::Screen, public QRVPrintableSlashMultiStaffViewDelegate {
    Q_OBJECT
public:
    explicit QRVPrintableMultiStaffViewController(QWidget* parent = nullptr);
    ~QRVPrintableMultiStaffViewController() override;

    static QString normalTitle() { return QStringLiteral("PRINT"); }
    static QString preparingTitle() { return QStringLiteral("PREPARING..."); }
    static QString noSongText() { return QStringLiteral("No song to print"); }
    // The print job, and so the PDF's title, is the printed song's title.
    QString jobName() const;
    // The job and PDF title for a song title: the title, or "Lead sheet".
    static QString jobNameForTitle(const QString& title);
    // The file a PDF of the title is offered under: the title made safe as
    // one file name (no folder separators, no leading dots, no characters
    // file systems refuse), "Lead sheet" when nothing is left, with ".pdf".
    static QString pdfFileName(const QString& title);

    QPointer<plat::Button> printaButton;
    QPointer<QRVPrintableSlashMultiStaffView> printableStaff;
    QPointer<plat::ScrollView> scrollView;
    QPointer<plat::Button> doneButton;
    QPointer<QLabel> messageLabel;

    void prepareSheet();
    void finishPreparingPrint() override;
    void printAction();
    // Sets the print info and the pages on the shared print controller and
    // presents its dialog; false when nothing was sent to a printer.
    bool printSheet();
    // The print info and the pages on the shared print controller, without
    // the dialog (what printSheet presents).
    void preparePrintController();
    // The page images of the sheet at scale s, one rendering per page (the
    // whole sheet is never one bitmap): page i is the rectangle at y
    // i * 1050 of 800 x 1050 points. A page outside the sheet is left out.
    std::vector<QImage> pageImages(double scale) const;
    // The rectangle of a view's layer tree drawn into an image at a scale.
    static QImage renderImage(const QRVPrintableSlashMultiStaffView& view, const QRectF& rect, double scale);

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    // Shrinks the preview so that the page's whole width shows beside the
    // vertical scroll bar (never enlarges it).
    void fitPreviewToWidth();

private:
    void setButtonEnabled(bool enabled);
};
