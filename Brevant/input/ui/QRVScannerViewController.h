#pragma once
#include "Brevant/input/QRVInputKeyboardViewDelegate.h"
#include "Platform/ui/Screen.h"
#include "Platform/vision/StaffFinder.h"
#include "Platform/vision/TextRecognizer.h"

#include <QImage>
#include <QPointer>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QRVKeyboardInputView;
class QRVTextObjectListMaster;

namespace plat {
class Camera;
}

// The scanner of printed chord charts: a page from an image file or the
// camera turns grey and high-contrast, text recognition reads it on a worker
// thread (with progress and cancel), the page is shown zoomable with a red
// band over and under every piece of text and the blank rows in blue, and
// the chords read appear as a chart the chord keyboard can correct. "Use
// this chart" hands the chart to the chart input screen.
class QRVScannerViewController : public plat::Screen, public QRVInputKeyboardViewDelegate {
    Q_OBJECT
public:
    static constexpr double kMinimumZoomScale = 0.05;
    static constexpr double kMaximumZoomScale = 2.0;
    // Characters the recognition may read: those of chord symbols.
    static const QString kCustomWords;

    explicit QRVScannerViewController(QWidget* parent = nullptr);
    ~QRVScannerViewController() override;

    QPointer<QScrollArea> scrollView;
    QRVTextObjectListMaster* textObjectsMaster = nullptr;
    QPointer<QRVKeyboardInputView> inputKeyboardView;
    QPointer<QLabel> imageView;
    std::optional<plat::TextRecognizer> textRecognitionRequest;
    QPointer<QPlainTextEdit> textoLabel;
    QImage imagen;

    QPointer<QPushButton> openButton, cameraButton, cancelButton, zoomOutButton, zoomInButton, fitButton,
        useChartButton, doneButton;
    QPointer<QProgressBar> progressView;
    // What the screen says about the last scan (errors, words not read).
    QPointer<QLabel> messageLabel;

    // The staves found on the page read last (none on a chord grid): its
    // chords are placed in their bars.
    std::vector<plat::StaffFinder::Staff> staves;
    // Where lines of a staff were printed that could not be read as one:
    // their bars are missing from the chart, and the screen says so.
    std::vector<QRect> missedStaves;
    // The "|" strokes of a typed chart on that page (none on other pages).
    std::vector<QRect> barStrokes;
    // Beats a bar of the chart read (the page does not say its meter).
    int beatsPerBar = 4;
    // The camera; tests put their own in before the screen is shown.
    std::shared_ptr<plat::Camera> camera;
    // Receives the chart of "Use this chart" (set by the screen that opens
    // this one).
    std::function<void(const QString&)> chartReceiver;
    // The chart the receiving screen holds now (set with the receiver): a
    // chart there is replaced only after asking.
    std::function<QString()> currentChart;

    // Actions.
    void scanDocument();
    void scanNextPage();
    void openImageAction();
    void useChartAction();
    void cancelAction();

    void startScan();
    void configureTextRecognition();
    // Reads an image file (PNG, JPEG, TIFF, BMP) as a scanned page; false
    // with the reason shown when it cannot be read.
    bool openImageFile(const QString& path);
    // The scanned pages arrived: the first one is prepared and read.
    void documentCameraViewControllerDidFinishWithScan(const std::vector<QImage>& scan);
    // Shows imagen and starts its recognition on a worker thread (which
    // prepares a page that came from a file or the camera first).
    void performTextRecognition();
    // The recognition's result: the marks on the page and the chart read.
    void markRecognitionResults(const std::vector<plat::TextRecognizer::Observation>& results);
    // The status line after a reading: the chords and lines the chart holds,
    // counted in it, the staves of the page that were not read (named by
    // where they stand), and every word not read as a chord with its place.
    static QString readingSummary(const QString& chart, const QStringList& notRead,
                                  const QStringList& missedStaves = {});
    // The words of a page read whole that the recognition was unsure of,
    // or that read as no chord, read again each alone on clean paper, grown
    // to a height it reads well: the same text again makes a word as sure
    // as that reading; a chord read the second time replaces a first
    // reading that is none, or a less sure one. False when the recognition
    // stopped.
    static bool readUnsureWordsAgain(const QImage& page, std::vector<plat::TextRecognizer::Observation>* words,
                                     const plat::TextRecognizer& request, QString* error,
                                     const std::atomic<bool>* cancel);
    // What reading a page gave: the words (none when the reading failed or
    // was cancelled, with the reason in error), the staves found and those
    // that could not be read, and the "|" strokes that are a typed chart's
    // bar lines.
    struct PageReading {
        std::optional<std::vector<plat::TextRecognizer::Observation>> words;
        QString error;
        std::vector<plat::StaffFinder::Staff> staves;
        std::vector<QRect> missedStaves;
        std::vector<QRect> barStrokes;
    };
    // The whole reading of a page as the screen does it on its worker:
    // prepared first when it came from a file or the camera (prepared is
    // then called with the page as prepared), its staves found, the chord
    // names over them read glyph by glyph, or a chart without staves read
    // whole, word by word where words ran across its "|" strokes, and its
    // unsure words read again.
    static PageReading readPage(const QImage& page, bool prepare, const plat::TextRecognizer& request,
                                const std::function<void(int)>& progress = {},
                                const std::atomic<bool>* cancel = nullptr,
                                const std::function<void(const QImage&)>& prepared = {});
    bool isRecognizing() const { return recognition != nullptr; }
    // A page as it came, prepared for reading (evened, levelled, in black
    // and white, one grey byte a pixel): the staves found on it and where lines of a staff could
    // not be read as one; with shades, also the levelled grey page it was
    // made from.
    static QImage preparedPage(const QImage& source, std::vector<plat::StaffFinder::Staff>* staves,
                               std::vector<QRect>* missed, QImage* shades = nullptr);
    // Staves and bar lines looked for again on a copy of the grey page
    // thresholded against the paper round each pixel, taken where more are
    // found there.
    static void locallyFoundStaves(const QImage& grey, std::vector<plat::StaffFinder::Staff>* staves,
                                   std::vector<QRect>* missed);

    QWidget* viewForZoomingInScrollView() const;
    double zoomScale() const { return zoom; }
    void setZoomScale(double scale);
    // The page fills the scroll view's height (pages taller than 10 pixels).
    void fitToHeight();
    // The image the page view shows (with its marks).
    QImage shownImage() const { return shown; }

    void keyPressed(const QString& key) override;
    void hideKeyboard() override;

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Recognition {
        std::atomic<bool> cancel{false};
    };
    void showImage(const QImage& image);
    void say(const QString& message);
    // The words of a typed chart, its "|" strokes taken off, each read alone.
    static std::optional<std::vector<plat::TextRecognizer::Observation>>
    readWordByWord(const QImage& page, const plat::TextRecognizer& request, QString* error,
                   const std::function<void(int)>& progress, const std::atomic<bool>* cancel);
    void finishRecognition(const std::optional<std::vector<plat::TextRecognizer::Observation>>& results,
                           const QString& error);
    void updateButtons();
    // The chart goes to the receiver and the screen closes.
    void handOver(const QString& chart);

    QImage shown;
    // False while imagen is the page as it came, before its preparation.
    bool imagenPrepared = true;
    double zoom = 1.0;
    std::shared_ptr<Recognition> recognition;
};
