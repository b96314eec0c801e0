/*
 * Draws a set of pages onto a QPrinter, one sheet per page, fitting and centring each page in the
 * printable area. The pages come either from rectangles of a layer tree or from images.
 * pageCount() picks the source: layer pages when a root is set, else the printing items, and
 * drawPage() follows the same choice. print() is the common path; printToPDF() first sets up a
 * margin-free PDF printer, and present() first runs a print dialog, and both refuse when there are
 * no pages. One shared instance keeps the print info and pages between calls, and clearPages()
 * empties both page sources.
 */
#include "Platform/ui/PrintController.h"

#include "Platform/graphics/Layer.h"
#include "Platform/graphics/LayerRenderer.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace plat {

PrintController& PrintController::sharedPrintController()
{
    // The function-local static is created on first use and shared by every caller.
    static PrintController controller;
    return controller;
}

void PrintController::setLayerPages(const std::shared_ptr<Layer>& root, std::vector<QRectF> pageRects)
{
    layerRoot = root;
    layerPageRects = std::move(pageRects);
}

void PrintController::clearPages()
{
    layerRoot.reset();
    layerPageRects.clear();
    printingItems.clear();
}

qint64 PrintController::pageCount() const
{
    // A set layer root alone decides: with an empty rectangle list this gives zero pages even when
    // images are present.
    if (layerRoot)
        return qint64(layerPageRects.size());
    return qint64(printingItems.size());
}

QRectF PrintController::fittedRect(const QSizeF& pageSize, const QRectF& paintRect)
{
    // Degenerate sizes return paintRect unchanged, so the factor below is never zero or negative
    // and never divides by zero.
    if (pageSize.width() <= 0 || pageSize.height() <= 0 || paintRect.isEmpty())
        return paintRect;
    // The smaller ratio keeps the aspect ratio. A 200×100 page in a 1000×1000 area gives factor
    // min(5, 10) = 5, a 1000×500 rectangle spanning y 250 to 750.
    const double factor = std::min(paintRect.width() / pageSize.width(), paintRect.height() / pageSize.height());
    const QSizeF size = pageSize * factor;
    return QRectF(paintRect.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void PrintController::applyPrintInfo(QPrinter& printer) const
{
    printer.setDocName(printInfo.jobName);
    printer.setPageOrientation(printInfo.orientation == PrintInfo::Orientation::portrait ? QPageLayout::Portrait
                                                                                         : QPageLayout::Landscape);
    printer.setColorMode(printInfo.outputType == PrintInfo::OutputType::grayscale ? QPrinter::GrayScale
                                                                                  : QPrinter::Color);
}

void PrintController::drawPage(QPainter& painter, qint64 page, const QRectF& paintRect) const
{
    painter.save();
    if (layerRoot) {
        // The page must be below pageCount(); the index is not checked here.
        const QRectF source = layerPageRects[size_t(page)];
        const QRectF target = fittedRect(source.size(), paintRect);
        // The clip keeps sublayers that cross the page edge from painting outside the fitted
        // target.
        painter.setClipRect(target);
        painter.translate(target.topLeft());
        // The transforms run in order: move to the target, scale, then shift by the source origin,
        // so source coordinates land in the target. The scale is skipped for a zero-width source.
        if (source.width() > 0)
            painter.scale(target.width() / source.width(), target.height() / source.height());
        painter.translate(-source.topLeft());
        if (layerRoot->backgroundColor().alpha() > 0)
            painter.fillRect(source, layerRoot->backgroundColor());
        // Only what meets the page goes into it: a PDF keeps clipped text,
        // which readers would find on the wrong page. Layers without a size
        // (containers of paths and sublayers) always draw.
        for (const auto& sub : layerRoot->sublayersInDrawingOrder()) {
            if (sub->isHidden())
                continue;
            const QRectF frame = sub->frame();
            if (!frame.isEmpty() && !frame.intersects(source))
                continue;
            painter.save();
            painter.translate(frame.topLeft());
            LayerRenderer::render(painter, *sub);
            painter.restore();
        }
    } else {
        const QImage& image = printingItems[size_t(page)];
        // The fit uses the image's logical size, its pixel size divided by its device pixel ratio.
        const QSizeF size = image.deviceIndependentSize();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(fittedRect(size, paintRect), image);
    }
    painter.restore();
}

bool PrintController::print(QPrinter& printer)
{
    const qint64 count = pageCount();
    if (count == 0)
        return false;
    applyPrintInfo(printer);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The printable area in the painter's device units.
    const QRectF paintRect = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRectF area(0, 0, paintRect.width(), paintRect.height());
    for (qint64 page = 0; page < count; ++page) {
        // A new sheet is started before every page but the first; a failure ends printing with
        // false.
        if (page > 0 && !printer.newPage())
            return false;
        drawPage(painter, page, area);
    }
    // end() reports whether the job was finished.
    return painter.end();
}

bool PrintController::printToPDF(const QString& path)
{
    if (pageCount() == 0)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // Zero margins make the PDF's printable area the whole paper.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    if (!print(printer))
        return false;
    // A missing or empty file counts as failure even when painting reported success.
    return QFileInfo(path).size() > 0;
}

bool PrintController::present(QWidget* parent)
{
    if (pageCount() == 0)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    applyPrintInfo(printer);
    // The dialog offers a file named after the document: while it is open,
    // the document is named by the safe file name; the job printed keeps
    // its own name (print applies the print info again).
    if (!printInfo.fileName.isEmpty())
        printer.setDocName(printInfo.fileName);
    // The dialog lives on the stack, and `dialog` points to it only during the run, so
    // openDialog() is null at other times.
    QPrintDialog printDialog(&printer, parent);
    printDialog.setWindowTitle(printInfo.jobName);
    printDialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog = &printDialog;
    // A dialogRunner replaces exec(), and its bool is taken as the acceptance.
    const bool accepted = dialogRunner ? dialogRunner(printDialog) : printDialog.exec() == QDialog::Accepted;
    dialog = nullptr;
    if (!accepted)
        return false;
    // print() applies the print info again, which puts the job name back in place of the file name
    // set for the dialog.
    return print(printer);
}

} // namespace plat
