#pragma once
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;
class QPrintDialog;
class QWidget;

namespace plat {

class Layer;

// What a print job is called and how it is laid out: the job name is the
// document name print queues show (and a PDF's title).
struct PrintInfo {
    enum class Orientation { portrait, landscape };
    enum class OutputType { general, photo, grayscale };
    QString jobName;
    // The file name the print dialog offers for printing to a file (empty:
    // the dialog's own choice from the job name).
    QString fileName;
    Orientation orientation = Orientation::portrait;
    OutputType outputType = OutputType::general;
};

// The shared print service on Qt PrintSupport. A caller sets the print info
// and what to print: page images (the printing items) and, for output that
// stays vector, the page rectangles of a layer tree. Each page fills one
// sheet of paper, scaled to fit its printable area and centred. `present`
// shows Qt's print dialog (the printers CUPS knows and printing to a PDF
// file) and prints on acceptance; `printToPDF` writes the same pages to a
// file without a dialog.
class PrintController {
public:
    static PrintController& sharedPrintController();

    PrintInfo printInfo;
    // The page images, in page order (used when no layer pages are set).
    std::vector<QImage> printingItems;

    // The pages as rectangles of a layer tree, in the root's coordinates:
    // page i draws what lies inside pageRects[i]. Takes precedence over the
    // printing items, so that text stays text and lines stay sharp.
    void setLayerPages(const std::shared_ptr<Layer>& root, std::vector<QRectF> pageRects);
    void clearPages();
    qint64 pageCount() const;

    // Shows the print dialog over `parent` and prints when it is accepted;
    // true when a job was sent. Tests replace the dialog's run with
    // `dialogRunner` (the dialog is made, shown to the runner and its answer
    // used).
    bool present(QWidget* parent);
    std::function<bool(QPrintDialog&)> dialogRunner;
    // The dialog of the last `present`, while it is open (for tests).
    QPrintDialog* openDialog() const { return dialog; }

    // Writes every page to a PDF file; false when there is nothing to print
    // or the file cannot be written.
    bool printToPDF(const QString& path);
    // Draws every page on a printer that is set up already (the print info
    // is applied first); false when there is nothing to print or the printer
    // cannot be painted on.
    bool print(QPrinter& printer);
    // Applies the print info to a printer: document name, orientation and
    // colour mode.
    void applyPrintInfo(QPrinter& printer) const;

    // The rectangle a page of `pageSize` takes in `paintRect`: scaled to fit
    // (never by a zero or negative factor) and centred.
    static QRectF fittedRect(const QSizeF& pageSize, const QRectF& paintRect);

private:
    void drawPage(QPainter& painter, qint64 page, const QRectF& paintRect) const;

    std::shared_ptr<Layer> layerRoot;
    std::vector<QRectF> layerPageRects;
    QPrintDialog* dialog = nullptr;
};

} // namespace plat
