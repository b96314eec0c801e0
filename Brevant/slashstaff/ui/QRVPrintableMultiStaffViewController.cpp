/*
 * Shows a print preview of the loaded song's lead sheet and hands it to the platform print
 * controller. The constructor builds the buttons, a message label and a scroll view whose content
 * widget holds the sheet view. On appearing, preparation is posted to the main queue with the
 * print button disabled and titled as preparing. When finishPreparingPrint runs, it fits the
 * preview to the width, draws the analysis marks and enables the button. Printing gives the
 * controller one preview image per page plus the sheet's layer with the same page rectangles for
 * vector output, then clears the pages.
 */
#include "Brevant/slashstaff/ui/QRVPrintableMultiStaffViewController.h"

#include "Brevant/slashstaff/ui/QRVPrintableSlashMultiStaffView.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/LayerRenderer.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/PrintController.h"
#include "Platform/ui/ScrollView.h"

#include <QLabel>
#include <QScrollBar>
#include <QPainter>

namespace {

// Fill of the print button while it is disabled.
const QColor kPreparingBackground(64, 64, 64);
// Height of the top bar; the scroll view starts 4 points below it, at y = 48.
constexpr int kButtonHeight = 44;

} // namespace

QRVPrintableMultiStaffViewController::QRVPrintableMultiStaffViewController(QWidget* parent)
    : plat::Screen(parent)
{
    setObjectName(QStringLiteral("QRVPrintableMultiStaffViewController"));
    setModalPresentationStyle(PresentationStyle::PageSheet);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(40, 40, 40));
    setPalette(palette);

    printaButton = new plat::Button(this);
    printaButton->setObjectName(QStringLiteral("printaButton"));
    printaButton->setTitleColor(Qt::white);
    printaButton->setCornerRadius(6);
    printaButton->setBorderWidth(1);
    printaButton->setBorderColor(QColor(Qt::white));
    connect(printaButton, &QAbstractButton::clicked, this, [this] { printAction(); });

    doneButton = new plat::Button(this);
    doneButton->setObjectName(QStringLiteral("doneButton"));
    doneButton->setText(QStringLiteral("Done"));
    doneButton->setTitleColor(Qt::white);
    doneButton->setToolTip(QStringLiteral("Close the print screen"));
    connect(doneButton, &QAbstractButton::clicked, this, [this] { dismiss(true); });

    messageLabel = new QLabel(this);
    messageLabel->setObjectName(QStringLiteral("messageLabel"));
    messageLabel->setAlignment(Qt::AlignCenter);
    QPalette labelPalette = messageLabel->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::white);
    messageLabel->setPalette(labelPalette);
    messageLabel->hide();

    scrollView = new plat::ScrollView(this);
    scrollView->setObjectName(QStringLiteral("scrollView"));
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("printContent"));
    printableStaff = new QRVPrintableSlashMultiStaffView(content);
    scrollView->setWidget(content);
    // The content widget keeps the size fitPreviewToWidth gives it rather than following the
    // viewport, so a tall sheet scrolls.
    scrollView->setWidgetResizable(false);
}

// Detaches this screen from the sheet view before the screen goes away, so the view no longer
// reports to it.
QRVPrintableMultiStaffViewController::~QRVPrintableMultiStaffViewController()
{
    if (printableStaff)
        printableStaff->delegate = nullptr;
}

// Single switch for the print button's look: enabled shows the normal title on a clear background,
// disabled shows the preparing title on dark grey.
void QRVPrintableMultiStaffViewController::setButtonEnabled(bool enabled)
{
    printaButton->setEnabled(enabled);
    printaButton->setText(enabled ? normalTitle() : preparingTitle());
    printaButton->setBackgroundColor(enabled ? QColor(Qt::transparent) : kPreparingBackground);
    printaButton->setToolTip(enabled ? QStringLiteral("Print the lead sheet or save it as a PDF file")
                                     : QStringLiteral("The sheet is being prepared"));
}

// Starts disabled; the white root layer matches the white fill that renderImage gives each page.
void QRVPrintableMultiStaffViewController::viewDidLoad()
{
    setButtonEnabled(false);
    printableStaff->delegate = this;
    printableStaff->rootLayer()->setBackgroundColor(QColor(Qt::white));
    printableStaff->resetLayers();
}

void QRVPrintableMultiStaffViewController::viewDidAppear(bool)
{
    printableStaff->rootLayer()->setContentsScale(0.1);
    // Preparation runs on a later main-loop turn; if the screen is gone by then the QPointer is
    // null and nothing happens.
    plat::Dispatch::mainAsync([self = QPointer<QRVPrintableMultiStaffViewController>(this)] {
        if (self)
            self->prepareSheet();
    });
}

// For a width of 800, Print sits at x 310 (180 wide) and Done at x 710, both 36 high at y 8; the
// scroll view fills from y 48 down, never with negative height.
void QRVPrintableMultiStaffViewController::viewDidLayoutSubviews()
{
    const int w = width();
    printaButton->setGeometry(w / 2 - 90, 8, 180, kButtonHeight - 8);
    doneButton->setGeometry(w - 90, 8, 80, kButtonHeight - 8);
    messageLabel->setGeometry(0, kButtonHeight + 10, w, 30);
    scrollView->setGeometry(0, kButtonHeight + 4, w, std::max(0, height() - kButtonHeight - 4));
    fitPreviewToWidth();
}

// Scales the preview so the sheet's right edge fits beside the vertical scroll bar, never above 1.
// A frame right edge of 0 or less means no sheet is laid out, so nothing changes.
void QRVPrintableMultiStaffViewController::fitPreviewToWidth()
{
    if (!printableStaff || !scrollView)
        return;
    const QRectF frame = printableStaff->sheetFrame();
    if (frame.right() <= 0)
        return;
    // The whole width of the page in view, beside the vertical scroll bar
    // that a sheet of pages always needs.
    const double room = scrollView->width() - scrollView->frameWidth() * 2 -
        scrollView->verticalScrollBar()->sizeHint().width() - 2;
    // Example: a 600-wide scroll view with 1-point frames and a 15-point bar gives room 581; a
    // sheet ending at 1162 gets scale 0.5.
    printableStaff->setPreviewScale(std::min(1.0, room / frame.right()));
    if (QWidget* content = scrollView->widget()) {
        const double z = printableStaff->previewScale();
        // The content is sized to the scaled sheet plus 40 points under its bottom, rounded up.
        content->resize(int(std::ceil(frame.right() * z)), int(std::ceil((frame.bottom() + 40) * z)));
    }
}

// Without a loaded song only the message shows and the button stays disabled. Otherwise loading
// the progression starts the layout, and the button waits for finishPreparingPrint.
void QRVPrintableMultiStaffViewController::prepareSheet()
{
    setButtonEnabled(false);
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    if (!song) {
        messageLabel->setText(noSongText());
        messageLabel->show();
        messageLabel->raise();
        return;
    }
    messageLabel->hide();
    printableStaff->show();
    printableStaff->loadProgression(song);
    // The content widget holds the sheet at its place (0, 40) with room
    // under it once the sheet is laid out.
}

void QRVPrintableMultiStaffViewController::finishPreparingPrint()
{
    if (!printableStaff)
        return;
    fitPreviewToWidth();
    printableStaff->drawArrowsAndBrackets();
    setButtonEnabled(true);
}

void QRVPrintableMultiStaffViewController::printAction()
{
    // Ignores presses while the sheet is still being prepared.
    if (!printaButton->isEnabled())
        return;
    printSheet();
}

// Makes the image scale times the rectangle's size in pixels, with that scale as its device pixel
// ratio, so painting happens in sheet units. For example, a 612 by 792 rectangle at scale 2 gives
// 1224 by 1584 pixels. The translation puts the rectangle's corner at the origin. A null image is
// returned unpainted.
QImage QRVPrintableMultiStaffViewController::renderImage(const QRVPrintableSlashMultiStaffView& view,
                                                         const QRectF& rect, double scale)
{
    QImage image((rect.size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(QRectF(QPointF(0, 0), rect.size()));
    painter.translate(-rect.topLeft());
    plat::LayerRenderer::render(painter, *view.rootLayer());
    painter.end();
    return image;
}

std::vector<QImage> QRVPrintableMultiStaffViewController::pageImages(double scale) const
{
    std::vector<QImage> images;
    if (!printableStaff)
        return images;
    // Pages are checked against the sheet's size at the origin; the half-point inset lets a page
    // that overhangs by under half a point still pass.
    const QRectF bounds(QPointF(0, 0), printableStaff->sheetFrame().size());
    for (qint64 i = 0; i < printableStaff->printPageCount(); ++i) {
        const QRectF page = printableStaff->pageRect(i);
        // A crop outside the sheet yields nothing and is left out.
        if (!bounds.contains(page.adjusted(0.5, 0.5, -0.5, -0.5)))
            continue;
        QImage image = renderImage(*printableStaff, page, scale);
        if (!image.isNull())
            images.push_back(std::move(image));
    }
    return images;
}

QString QRVPrintableMultiStaffViewController::jobName() const
{
    return jobNameForTitle(printableStaff ? printableStaff->realTitleString : QString());
}

// A blank or whitespace-only title falls back to "Lead sheet".
QString QRVPrintableMultiStaffViewController::jobNameForTitle(const QString& title)
{
    const QString trimmed = title.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("Lead sheet") : trimmed;
}

// For example, "Song: A/B" becomes "Song- A-B.pdf" and ".hidden" becomes "hidden.pdf"; a title
// left empty becomes "Lead sheet.pdf".
QString QRVPrintableMultiStaffViewController::pdfFileName(const QString& title)
{
    // Characters that separate folders or that file systems refuse become a
    // dash; control characters (line breaks, tabs) a blank.
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString name;
    for (const QChar c : title) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            name += QChar(u' ');
        else
            name += refused.contains(c) ? QChar(u'-') : c;
    }
    name = name.simplified();
    // A name that begins with a dot is hidden (or names a folder above);
    // one that ends in dots or blanks is not kept as typed on every system.
    while (!name.isEmpty() && (name.front() == QChar(u'.') || name.front() == QChar(u'-') || name.front().isSpace()))
        name.remove(0, 1);
    while (!name.isEmpty() && (name.back() == QChar(u'.') || name.back().isSpace()))
        name.chop(1);
    // Room for the extension within the 255 bytes a file name may have.
    while (name.toUtf8().size() > 200)
        name.chop(1);
    if (name.isEmpty())
        name = QStringLiteral("Lead sheet");
    return name + QStringLiteral(".pdf");
}

// Fills the shared controller's job info from the sheet title, in portrait, and replaces any
// earlier pages with this sheet's.
void QRVPrintableMultiStaffViewController::preparePrintController()
{
    plat::PrintController& controller = plat::PrintController::sharedPrintController();
    controller.printInfo.jobName = jobName();
    controller.printInfo.fileName = pdfFileName(controller.printInfo.jobName);
    controller.printInfo.orientation = plat::PrintInfo::Orientation::portrait;
    controller.printInfo.outputType = plat::PrintInfo::OutputType::general;
    controller.clearPages();
    // One point a pixel: the images stand for the pages (memory grows by
    // one small page image a page), the paper gets the vector drawing.
    controller.printingItems = pageImages(1);
    // What goes to paper is the vector drawing of the same page rectangles.
    std::vector<QRectF> rects;
    for (qint64 i = 0; i < qint64(controller.printingItems.size()); ++i)
        rects.push_back(printableStaff->pageRect(i));
    controller.setLayerPages(printableStaff->rootLayer(), std::move(rects));
}

// Returns false without presenting when the sheet view is missing or not ready; otherwise it
// returns what present reports.
bool QRVPrintableMultiStaffViewController::printSheet()
{
    if (!printableStaff || !printableStaff->isReady())
        return false;
    preparePrintController();
    plat::PrintController& controller = plat::PrintController::sharedPrintController();
    const bool printed = controller.present(this);
    // The page images are not kept once the job is sent.
    controller.clearPages();
    return printed;
}
