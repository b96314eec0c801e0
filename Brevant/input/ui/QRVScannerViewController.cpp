/*
 * The scanner screen lays out its widgets, takes one page from an image file or the camera, and
 * reads it on a background thread. A page goes from openImageFile or startScan to
 * documentCameraViewControllerDidFinishWithScan, which stores it in imagen. performTextRecognition
 * then hands a copy to the static readPage on the worker, with a fresh Recognition token.
 * Progress, the prepared page and the result come back through mainAsync, and each is dropped
 * unless the screen still exists and recognition is still that token. finishRecognition and
 * markRecognitionResults draw the marks and build the chart through textObjectsMaster, and
 * useChartAction hands that text to chartReceiver.
 */
#include "Brevant/input/ui/QRVScannerViewController.h"

#include "Brevant/input/ui/QRVBRVInputKeyboardViewController.h"
#include "Brevant/input/ui/QRVKeyboardInputView.h"
#include "Brevant/input/QRVChartReader.h"
#include "Brevant/input/QRVLeadSheetReader.h"
#include "Brevant/input/QRVTextObject.h"
#include "Brevant/input/QRVTextObjectListMaster.h"
#include "Brevant/input/QRVUtilsMaster.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/ui/Alert.h"
#include "Platform/ui/AlertPresenter.h"
#include "Platform/vision/BarStrokes.h"
#include "Platform/vision/Camera.h"
#include "Platform/vision/Deskew.h"
#include "Platform/vision/EvenLight.h"
#include "Platform/vision/StaffFinder.h"

#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

const QString QRVScannerViewController::kCustomWords =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789#-/");

namespace {

using Buttons = QRVBRVInputKeyboardViewController;

} // namespace

// textObjectsMaster points at the shared list master rather than owning one. The camera is created
// here so that updateButtons and viewDidLoad always find one unless it is replaced.
QRVScannerViewController::QRVScannerViewController(QWidget* parent)
    : plat::Screen(parent)
    , textObjectsMaster(&QRVTextObjectListMaster::shared())
    , camera(std::make_shared<plat::Camera>())
{
    setObjectName(QStringLiteral("QRVScannerViewController"));
    Buttons::darken(this);

    auto* column = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    doneButton = Buttons::toolButton(QStringLiteral("Done"), QStringLiteral("Back to the chart input"), this);
    auto* title = Buttons::titleLabel(QStringLiteral("Scan a chart"), this);
    openButton = Buttons::toolButton(QStringLiteral("Open image…"),
                                     QStringLiteral("Read a chart from a PNG, JPEG, TIFF or BMP file"), this);
    cameraButton =
        Buttons::toolButton(QStringLiteral("Camera"), QStringLiteral("Take a picture of a printed chart"), this);
    cancelButton = Buttons::toolButton(QStringLiteral("Cancel"), QStringLiteral("Stop reading the page"), this);
    zoomOutButton = Buttons::toolButton(QStringLiteral("−"), QStringLiteral("Zoom out (Ctrl+wheel)"), this);
    zoomInButton = Buttons::toolButton(QStringLiteral("+"), QStringLiteral("Zoom in (Ctrl+wheel)"), this);
    fitButton = Buttons::toolButton(QStringLiteral("Fit"), QStringLiteral("Fit the page to the height"), this);
    useChartButton = Buttons::toolButton(QStringLiteral("Use this chart"),
                                         QStringLiteral("Take the chart to the chart input"), this);
    progressView = new QProgressBar(this);
    progressView->setRange(0, 100);
    progressView->setMaximumWidth(180);
    progressView->setFormat(QStringLiteral("Reading %p%"));
    bar->addWidget(doneButton);
    bar->addSpacing(12);
    bar->addWidget(title);
    bar->addStretch(1);
    // Only Open, Camera and Use this chart go in the top bar; the zoom buttons and Cancel are
    // placed under the page further down.
    for (QWidget* w : std::initializer_list<QWidget*>{openButton, cameraButton, useChartButton})
        bar->addWidget(w);
    column->addLayout(bar);

    auto* body = new QHBoxLayout;
    auto* pageColumn = new QVBoxLayout;
    scrollView = new QScrollArea(this);
    scrollView->setObjectName(QStringLiteral("scrollView"));
    scrollView->setAlignment(Qt::AlignCenter);
    scrollView->setStyleSheet(QStringLiteral("QScrollArea { background: #404040; }"));
    // The label is created without a parent; setWidget hands it to the scroll area, which owns it
    // from then on.
    imageView = new QLabel;
    imageView->setObjectName(QStringLiteral("imageView"));
    imageView->setAlignment(Qt::AlignCenter);
    scrollView->setWidget(imageView);
    // With resizing off, the label keeps the size setZoomScale gives it, so a zoomed page larger
    // than the viewport scrolls instead of being squeezed to fit.
    scrollView->setWidgetResizable(false);
    // It stays hidden until setZoomScale finds a shown image.
    imageView->setVisible(false);
    // Under the page: its zoom, and the reading's progress with Cancel.
    auto* pageBar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{zoomOutButton, zoomInButton, fitButton})
        pageBar->addWidget(w);
    pageBar->addStretch(1);
    pageBar->addWidget(progressView);
    pageBar->addWidget(cancelButton);
    pageColumn->addWidget(scrollView, 1);
    pageColumn->addLayout(pageBar);
    // With stretch 3 here and 2 for the side column, the page takes three fifths of the width.
    body->addLayout(pageColumn, 3);

    auto* side = new QVBoxLayout;
    textoLabel = new QPlainTextEdit(this);
    textoLabel->setObjectName(QStringLiteral("textoLabel"));
    textoLabel->setPlaceholderText(QStringLiteral("The chords read from the page appear here."));
    textoLabel->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #fbfaf5; color: #111111; }"));
    QFont font = textoLabel->font();
    font.setPointSizeF(16);
    textoLabel->setFont(font);
    messageLabel = new QLabel(this);
    messageLabel->setObjectName(QStringLiteral("messageLabel"));
    messageLabel->setWordWrap(true);
    messageLabel->setStyleSheet(QStringLiteral("color: #bbbbbb;"));
    messageLabel->setText(QStringLiteral("Open an image of a printed chord chart, or take a picture of one."));
    side->addWidget(textoLabel, 1);
    side->addWidget(messageLabel);
    body->addLayout(side, 2);
    column->addLayout(body, 1);
    inputKeyboardView = new QRVKeyboardInputView(this);
    column->addWidget(inputKeyboardView);

    connect(doneButton, &QPushButton::clicked, this, [this] { dismiss(true); });
    connect(openButton, &QPushButton::clicked, this, [this] { openImageAction(); });
    connect(cameraButton, &QPushButton::clicked, this, [this] { scanDocument(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancelAction(); });
    // Each click divides or multiplies by 1.25, and setZoomScale clamps the result: from 1.0,
    // three clicks in give 1.953, and a fourth would give 2.44, which is held at 2.0.
    connect(zoomOutButton, &QPushButton::clicked, this, [this] { setZoomScale(zoom / 1.25); });
    connect(zoomInButton, &QPushButton::clicked, this, [this] { setZoomScale(zoom * 1.25); });
    connect(fitButton, &QPushButton::clicked, this, [this] { fitToHeight(); });
    connect(useChartButton, &QPushButton::clicked, this, [this] { useChartAction(); });
}

QRVScannerViewController::~QRVScannerViewController()
{
    // A recognition still running ends at its next step; its result finds
    // no screen.
    if (recognition)
        recognition->cancel = true;
    // The picture callback in startScan holds a QPointer, so a reply that arrives after this point
    // returns at once.
    if (camera)
        camera->cancel();
}

void QRVScannerViewController::viewDidLoad()
{
    // The keyboard is given its height and this screen as its delegate before it is first laid
    // out; keyPressed and hideKeyboard receive its calls.
    inputKeyboardView->intrinsicHeight = 250;
    inputKeyboardView->invalidateIntrinsicContentSize();
    inputKeyboardView->delegate = this;
    textoLabel->installEventFilter(this);
    scrollView->viewport()->installEventFilter(this);
    // A page shown before the screen was loaded is fitted now, once the viewport has its height.
    if (!shown.isNull() && shown.height() > 10)
        fitToHeight();
    updateButtons();
    QString reason;
    // Only the reason's first sentence is kept, with its full stop put back: a reason "No camera.
    // Plug one in." is shown as "No camera."
    if (camera && !camera->available(&reason))
        say(QStringLiteral("Open an image of a printed chord chart. ") + reason.section(QLatin1Char('.'), 0, 0) +
            QLatin1Char('.'));
}

bool QRVScannerViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Focus in the chart text brings up the chord keyboard; hideKeyboard hides it again.
    if (watched == textoLabel && event->type() == QEvent::FocusIn)
        inputKeyboardView->setVisible(true);
    if (scrollView && watched == scrollView->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Each wheel notch zooms by 1.1 either way, and the event is consumed so the scroll
            // area does not also scroll. A purely horizontal wheel has a y delta of 0 and counts
            // as zooming out. Without Ctrl, the event goes on to the base class and the page
            // scrolls.
            setZoomScale(zoom * (wheel->angleDelta().y() > 0 ? 1.1 : 1 / 1.1));
            return true;
        }
    }
    return plat::Screen::eventFilter(watched, event);
}

void QRVScannerViewController::scanDocument()
{
    startScan();
}

void QRVScannerViewController::scanNextPage()
{
    // A further page is taken the same way as the first and replaces the page read before.
    startScan();
}

void QRVScannerViewController::configureTextRecognition()
{
    // A fresh request is built for each scan and kept in textRecognitionRequest, which
    // performTextRecognition copies for the worker. Language correction is off and only the
    // characters of kCustomWords may be read.
    plat::TextRecognizer request;
    request.usesLanguageCorrection = false;
    request.characterWhitelist = kCustomWords;
    request.minimumTextHeight = 0.0012;
    textRecognitionRequest = request;
}

void QRVScannerViewController::startScan()
{
    configureTextRecognition();
    QString reason;
    // With no camera, the reason is shown and the buttons refreshed, leaving the camera button
    // disabled with that reason as its tooltip.
    if (!camera || !camera->available(&reason)) {
        say(reason);
        updateButtons();
        return;
    }
    say(QStringLiteral("Taking a picture…"));
    // The button stays disabled while the picture is being taken; the callback's updateButtons
    // enables it again whatever the outcome.
    cameraButton->setEnabled(false);
    // The camera may answer after the screen is gone; the QPointer is then null and the callback
    // does nothing.
    QPointer<QRVScannerViewController> self(this);
    camera->takePicture([self](const QImage& picture, const QString& error) {
        if (!self)
            return;
        self->updateButtons();
        if (picture.isNull()) {
            // Cancelled or failed: the screen stays as it was, ready again.
            self->say(error);
            return;
        }
        // The one picture is passed on as a scan of a single page.
        self->documentCameraViewControllerDidFinishWithScan({picture});
    });
}

void QRVScannerViewController::openImageAction()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open a chart image"), QString(),
                                                      QStringLiteral("Images (*.png *.jpg *.jpeg *.tif *.tiff *.bmp)"));
    if (!path.isEmpty())
        openImageFile(path);
}

bool QRVScannerViewController::openImageFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    // The refusal starts as notAnImage, so a file that cannot be opened is reported as no image
    // without readScanImage being called.
    QRVUtilsMaster::ImageRefusal why = QRVUtilsMaster::ImageRefusal::notAnImage;
    QString detail;
    QImage image;
    if (file.open(QIODevice::ReadOnly))
        image = QRVUtilsMaster::readScanImage(&file, QRVUtilsMaster::kMaxPixels, &why, &detail);
    // Each refusal shows its own message and returns false; only none goes on to read the page.
    switch (why) {
    case QRVUtilsMaster::ImageRefusal::notAnImage:
        say(QStringLiteral("“%1” is no PNG, JPEG, TIFF or BMP image.").arg(name));
        return false;
    case QRVUtilsMaster::ImageRefusal::tooLarge:
        say(QStringLiteral("“%1” is larger than 100 megapixels; scan the chart at a lower resolution.").arg(name));
        return false;
    case QRVUtilsMaster::ImageRefusal::unreadable:
        say(QStringLiteral("“%1” could not be read: %2").arg(name, detail));
        return false;
    case QRVUtilsMaster::ImageRefusal::none:
        break;
    }
    // The request is rebuilt here because a file can be read without startScan ever having run.
    configureTextRecognition();
    documentCameraViewControllerDidFinishWithScan({image});
    return true;
}

void QRVScannerViewController::documentCameraViewControllerDidFinishWithScan(const std::vector<QImage>& scan)
{
    if (scan.empty())
        return;
    // Only the first page is read; it is prepared on the worker, with its
    // recognition.
    const QImage& page = scan.front();
    // The width is widened to qint64 before multiplying, so a 50000 by 50000 picture gives 2.5
    // billion pixels instead of overflowing int. A camera picture is checked here because it did
    // not pass through readScanImage's limit.
    if (page.isNull() || qint64(page.width()) * page.height() > QRVUtilsMaster::kMaxPixels) {
        say(QStringLiteral("The page could not be prepared (empty, or larger than 100 megapixels)."));
        return;
    }
    imagen = page;
    // The page is marked as unprepared, so the worker prepares it before reading.
    imagenPrepared = false;
    QPointer<QRVScannerViewController> self(this);
    // The reading starts on a later turn of the main loop, not inside this call; if the screen is
    // gone by then, the QPointer is null and nothing runs.
    plat::Dispatch::mainAsync([self] {
        if (self)
            self->performTextRecognition();
    });
}

void QRVScannerViewController::performTextRecognition()
{
    // The page as it came is shown and fitted at once; the worker's shown callback replaces it
    // with the prepared page later.
    showImage(imagen);
    fitToHeight();
    if (!textRecognitionRequest)
        configureTextRecognition();
    // The previous job's flag stops its readPage at its next check. Its posts then fail the
    // recognition == job test and are dropped.
    if (recognition)
        recognition->cancel = true;
    auto job = std::make_shared<Recognition>();
    recognition = job;
    progressView->setValue(0);
    say(QStringLiteral("Reading the page…"));
    updateButtons();
    QPointer<QRVScannerViewController> self(this);
    // The request, the page and the prepare flag are copied into the worker's lambda, so the
    // worker reads no member of the screen. When imagenPrepared is already true, the page is read
    // as it is, with its staves found again.
    const plat::TextRecognizer request = *textRecognitionRequest;
    const bool prepare = !imagenPrepared;
    plat::Dispatch::backgroundAsync([self, job, request, page = imagen, prepare] {
        // lastProgress lives on the worker's stack and is only used while readPage runs. It keeps
        // repeated percentages from posting to the main thread more than once.
        int lastProgress = -1;
        auto progress = [self, job, &lastProgress](int percent) {
            if (percent == lastProgress)
                return;
            lastProgress = percent;
            plat::Dispatch::mainAsync([self, job, percent] {
                if (self && self->recognition == job)
                    self->progressView->setValue(percent);
            });
        };
        // The prepared page replaces imagen, so the boxes that markRecognitionResults later draws
        // land on the same page they were measured on.
        auto shown = [self, job](const QImage& prepared) {
            plat::Dispatch::mainAsync([self, job, prepared] {
                if (self && self->recognition == job) {
                    self->imagen = prepared;
                    self->imagenPrepared = true;
                    self->showImage(prepared);
                }
            });
        };
        PageReading reading = readPage(page, prepare, request, progress, &job->cancel, shown);
        // The reading is moved into the main-thread call. The staves, missed staves and strokes
        // are stored before finishRecognition because markRecognitionResults reads them from the
        // members.
        plat::Dispatch::mainAsync([self, job, reading = std::move(reading)] {
            if (self && self->recognition == job) {
                self->staves = reading.staves;
                self->missedStaves = reading.missedStaves;
                self->barStrokes = reading.barStrokes;
                self->finishRecognition(reading.words, reading.error);
            }
        });
    });
}

QRVScannerViewController::PageReading
QRVScannerViewController::readPage(const QImage& source, bool prepare, const plat::TextRecognizer& request,
                                   const std::function<void(int)>& progress, const std::atomic<bool>* cancel,
                                   const std::function<void(const QImage&)>& prepared)
{
    PageReading reading;
    auto& staves = reading.staves;
    auto& missed = reading.missedStaves;
    QString& error = reading.error;
    // A page that is not to be prepared is read as given. The prepared path replaces it and also
    // fills shades with the levelled grey page for the lead-sheet reader.
    QImage page = source;
    QImage shades;
    if (prepare) {
        page = preparedPage(page, &staves, &missed, &shades);
        if (prepared)
            prepared(page);
    } else {
        // An already prepared page only has its staves found, on the page itself and then on the
        // locally thresholded copy.
        staves = plat::StaffFinder::staves(page, &missed);
        locallyFoundStaves(page, &staves, &missed);
    }
    // An engraved lead sheet: the chord names over its staves are read
    // glyph by glyph; any other page as a whole.
    // On a typed chart the "|" strokes are the bar lines: taken off the
    // page before it is read, so they are no letters.
    std::vector<QRect> strokes;
    // Strokes are only looked for on a page without staves; on a lead sheet this list stays empty,
    // so runTogether is false.
    if (staves.empty())
        strokes = plat::BarStrokes::find(page);
    std::optional<std::vector<plat::TextRecognizer::Observation>> results;
    if (!staves.empty())
        results = QRVLeadSheetReader::read(page, staves, request, &error, progress, cancel, shades);
    else
        results = request.recognize(page, &error, progress, cancel);
    // Words run together across "|" strokes (recognition took the
    // strokes for letters): the page is read again without them, word
    // by word, and the strokes give the bars. Otherwise the bars are
    // found as before, from the lines printed across each line.
    const bool runTogether = results && std::any_of(results->begin(), results->end(), [&](const auto& word) {
        return std::any_of(strokes.begin(), strokes.end(), [&](const QRect& stroke) {
            return stroke.center().x() > word.box.left() + 2 && stroke.center().x() < word.box.right() - 2 &&
                stroke.center().y() > word.box.top() && stroke.center().y() < word.box.bottom();
        });
    });
    if (runTogether)
        results = readWordByWord(plat::BarStrokes::erased(page, strokes), request, &error, progress, cancel);
    // Unsure words are read again only on pages without staves, on the page with its strokes
    // erased when there are any. A false return (a stopped recognition) discards every word, so
    // the reading ends as a failure.
    if (results && staves.empty() &&
        !readUnsureWordsAgain(strokes.empty() ? page : plat::BarStrokes::erased(page, strokes), &*results,
                              request, &error, cancel))
        results.reset();
    // The strokes are handed on as bar lines only when they were erased for a word-by-word
    // reading; otherwise the reading passes on none.
    if (!runTogether)
        strokes.clear();
    reading.words = std::move(results);
    reading.barStrokes = std::move(strokes);
    return reading;
}

QImage QRVScannerViewController::preparedPage(const QImage& source, std::vector<plat::StaffFinder::Staff>* staves,
                                              std::vector<QRect>* missed, QImage* shades)
{
    // A page held or fed a few degrees askew is turned level, so that its
    // printed lines read as lines; one photographed at a slant is levelled
    // throughout when more staves are found so (its thirds measure a page
    // of a few lines of text poorly). A photographed page is evened out
    // first (its paper lit unevenly). The geometry is measured once, on a
    // copy that keeps thin lines, and every rendering below shares it.
    // Where the light falls off across a photographed page, the lines
    // measured against the paper round each pixel may hold where one
    // threshold for the page loses them: the geometry measured on that copy
    // is taken when it finds more staves.
    const QImage evened = plat::EvenLight::evened(source);
    // The page is levelled first and its staves counted. A perspective correction measured on the
    // levelled copy is added only if it finds strictly more staves: 3 staves level and 5 after the
    // slant takes the slant, while a tie keeps the plain levelling.
    auto geometry = [](const QImage& lines, size_t* stavesFound) {
        QTransform level = plat::Deskew::levelling(lines);
        const QImage levelLines = plat::Deskew::transformed(lines, level);
        size_t found = plat::StaffFinder::staves(levelLines).size();
        const QTransform slant = plat::Deskew::perspectiveLevelling(levelLines);
        if (!slant.isIdentity()) {
            const size_t slanted = plat::StaffFinder::staves(plat::Deskew::transformed(levelLines, slant)).size();
            if (slanted > found) {
                // QTransform applies the left factor first, so the combined transform levels and
                // then corrects the slant, in the order the slant was measured.
                level *= slant;
                found = slanted;
            }
        }
        *stavesFound = found;
        return level;
    };
    size_t found = 0, foundLocally = 0;
    // The geometry is measured on both a global and a local line threshold of the evened page; the
    // local one is used only when it finds strictly more staves.
    QTransform level = geometry(plat::StaffFinder::linesKept(evened), &found);
    const QTransform levelLocally = geometry(plat::StaffFinder::linesKeptLocally(evened), &foundLocally);
    if (foundLocally > found)
        level = levelLocally;
    // grey is the evened page under the chosen geometry; the reading copy and the copies tried
    // below are all made from it.
    const QImage grey = plat::Deskew::transformed(evened, level);
    // Grey and high-contrast for reading. Staff lines thinner than a pixel
    // print as two rows of light grey, and a blurred copy turns thin lines
    // light grey: the high-contrast page loses them (and the thin strokes
    // of its letters break up there). A lead sheet is then read from a copy
    // that keeps them, ink clearly or just darker than the paper, whichever
    // finds more staves.
    QImage page = QRVUtilsMaster::shared().prepareScan(grey);
    *staves = plat::StaffFinder::staves(page, missed);
    // Each margin's copy replaces the current best only when it finds strictly more staves, so the
    // second copy must beat both the high-contrast page and the first copy. The missed staves are
    // replaced together with the staves, so the two always come from the same copy.
    for (const int margin : {65, 45}) {
        const QImage kept = plat::StaffFinder::linesKept(grey, margin);
        std::vector<QRect> missedOnKept;
        auto found = plat::StaffFinder::staves(kept, &missedOnKept);
        if (found.size() > staves->size()) {
            page = kept;
            *staves = std::move(found);
            *missed = std::move(missedOnKept);
        }
    }
    // The local threshold is tried last against the best so far, on grey, while page stays the
    // copy the words are read from.
    locallyFoundStaves(grey, staves, missed);
    if (shades)
        *shades = grey;
    // One byte a pixel: every step of the reading works on grey, and a
    // page of ten megapixels kept in 32 bits is turned grey again by each.
    return page.convertToFormat(QImage::Format_Grayscale8);
}

void QRVScannerViewController::locallyFoundStaves(const QImage& grey, std::vector<plat::StaffFinder::Staff>* staves,
                                                  std::vector<QRect>* missed)
{
    // A worn copy's thin lines fade and break up where its paper is dark:
    // measured against the paper round each pixel they hold, so the staves
    // and their bar lines are looked for there too, and taken when more are
    // found (the words are still read from the page, whose strokes the
    // local measure would hollow out). The geometry is the page's own.
    std::vector<QRect> missedLocally;
    // The local copy is taken when it finds more staves, or the same number with more bar lines in
    // all. Four staves with 14 bar lines replace four with 10, but three staves with 20 do not
    // replace four with 10.
    auto found = plat::StaffFinder::staves(plat::StaffFinder::linesKeptLocally(grey), &missedLocally);
    auto barLines = [](const std::vector<plat::StaffFinder::Staff>& list) {
        size_t n = 0;
        for (const auto& staff : list)
            n += staff.barLines.size();
        return n;
    };
    if (found.size() > staves->size() || (found.size() == staves->size() && barLines(found) > barLines(*staves))) {
        *staves = std::move(found);
        *missed = std::move(missedLocally);
    }
}

std::optional<std::vector<plat::TextRecognizer::Observation>>
QRVScannerViewController::readWordByWord(const QImage& page, const plat::TextRecognizer& request, QString* error,
                                         const std::function<void(int)>& progress, const std::atomic<bool>* cancel)
{
    // The boxes come from the page with its strokes already erased, so each one holds a single
    // word.
    const std::vector<QRect> boxes = plat::BarStrokes::words(page);
    std::vector<plat::TextRecognizer::Piece> pieces;
    for (const QRect& box : boxes) {
        // Each word on paper of its own, with a margin of half its height.
        const int margin = std::max(4, box.height() / 2);
        QImage paper(box.width() + 2 * margin, box.height() + 2 * margin, QImage::Format_Grayscale8);
        paper.fill(255);
        QPainter(&paper).drawImage(margin, margin, page.copy(box).convertToFormat(QImage::Format_Grayscale8));
        pieces.push_back({paper, false});
    }
    std::vector<double> sure;
    const auto texts = request.readPieces(pieces, error, progress, cancel, &sure);
    if (!texts)
        return std::nullopt;
    std::vector<plat::TextRecognizer::Observation> words;
    // Texts are paired with boxes by index, up to the shorter list. Empty readings are dropped,
    // and a missing confidence counts as 0.0.
    for (size_t i = 0; i < boxes.size() && i < texts->size(); ++i)
        if (!(*texts)[i].isEmpty())
            words.push_back({(*texts)[i], boxes[i], i < sure.size() ? sure[i] : 0.0});
    return words;
}

bool QRVScannerViewController::readUnsureWordsAgain(const QImage& page,
                                                   std::vector<plat::TextRecognizer::Observation>* words,
                                                   const plat::TextRecognizer& request, QString* error,
                                                   const std::atomic<bool>* cancel)
{
    constexpr double kSure = 60;
    constexpr int kHeight = 48;
    std::vector<size_t> which;
    std::vector<plat::TextRecognizer::Piece> pieces;
    for (size_t k = 0; k < words->size(); ++k) {
        const auto& word = (*words)[k];
        // Each box is grown by 2 pixels on every side and clipped to the page. A sure chord, at 60
        // or more, is kept as it is, and so is any box that after clipping is under 4 pixels high
        // or 2 wide.
        const QRect box = word.box.adjusted(-2, -2, 2, 2).intersected(page.rect());
        const bool chord = !QRVChartReader::chordOf(QRVChartReader::shapesPutRight(word.text.simplified())).isEmpty();
        if ((chord && word.confidence >= kSure) || box.height() < 4 || box.width() < 2)
            continue;
        // which maps each piece back to the index of its word, so the answers can be written back
        // in place.
        which.push_back(k);
        pieces.push_back({QRVLeadSheetReader::grownOnPaper(page.copy(box), kHeight), false});
    }
    // With nothing to read again, the recognizer is not called and the words stand as read.
    if (which.empty())
        return true;
    std::vector<double> sure;
    // No progress callback is passed, so this second pass does not move the progress bar.
    const auto texts = request.readPieces(pieces, error, {}, cancel, &sure);
    if (!texts)
        return false;
    for (size_t u = 0; u < which.size() && u < texts->size() && u < sure.size(); ++u) {
        auto& word = (*words)[which[u]];
        const QString again = (*texts)[u].simplified();
        auto chord = [](const QString& text) {
            return !QRVChartReader::chordOf(QRVChartReader::shapesPutRight(text)).isEmpty();
        };
        // The same text again only raises the confidence: a chord read at 40 and again at 72 ends
        // at 72. A different text replaces the word only when it is a chord, and either the first
        // reading was no chord, even with the new reading less sure, or the new one is surer.
        if (again == word.text.simplified())
            word.confidence = std::max(word.confidence, sure[u]);
        else if (chord(again) && (!chord(word.text.simplified()) || sure[u] > word.confidence)) {
            word.text = again;
            word.confidence = sure[u];
        }
    }
    return true;
}

void QRVScannerViewController::finishRecognition(
    const std::optional<std::vector<plat::TextRecognizer::Observation>>& results, const QString& error)
{
    // The token is cleared before the buttons are refreshed, so Cancel and the progress bar turn
    // off and Open is enabled again, whatever the result.
    recognition.reset();
    updateButtons();
    if (!results) {
        // The page stays shown as it is.
        plat::Console::log(error);
        say(error);
        return;
    }
    // A reading that did not fail fills the bar, since the progress may not have reached 100.
    progressView->setValue(100);
    markRecognitionResults(*results);
}

void QRVScannerViewController::markRecognitionResults(const std::vector<plat::TextRecognizer::Observation>& results)
{
    std::vector<QRect> boxes;
    std::vector<QRVChartReader::Word> words;
    for (const auto& observation : results) {
        boxes.push_back(observation.box);
        // Each observation becomes a chart-reader word with the same text, box and confidence, in
        // the same order as the boxes drawn.
        words.push_back({observation.text, observation.box, observation.confidence});
    }
    QRVUtilsMaster& utils = QRVUtilsMaster::shared();
    // Each mark is drawn on the image shown by the step before: red boxes on imagen, then the
    // blank rows, then the missed staves in blue. Each showImage replaces shown and keeps the
    // current zoom.
    showImage(utils.markTextBoxes(imagen, boxes, QColor(255, 0, 0)));
    showImage(utils.markBlankRows(shown));
    // A staff that was not read is marked on the page and named by where
    // it stands.
    QStringList missed;
    if (!missedStaves.empty()) {
        showImage(utils.markTextBoxes(shown, missedStaves, QColor(0, 90, 255)));
        for (const QRect& staff : missedStaves)
            missed << QStringLiteral("the staff %1% down the page")
                          .arg(imagen.height() > 0 ? 100 * staff.center().y() / imagen.height() : 0);
    }

    // A page without text may still hold staves that were not read: they
    // are named all the same.
    if (results.empty()) {
        textoLabel->setPlainText(QString());
        say(missed.isEmpty() ? QStringLiteral("No text was found on the page.")
                             : readingSummary(QString(), {}, missed));
        updateButtons();
        return;
    }
    QStringList notRead;
    // The chart text comes back from the list master, and notRead is filled with the words that
    // were not taken as chords.
    const QString chart = textObjectsMaster->read(words, beatsPerBar, &notRead, imagen, staves, barStrokes);
    textoLabel->setPlainText(chart);
    say(readingSummary(chart, notRead, missed));
    updateButtons();
}

QString QRVScannerViewController::readingSummary(const QString& chart, const QStringList& notRead,
                                                 const QStringList& missedStaves)
{
    // What the chart holds, counted in the chart itself: its lines and the
    // chord names in its bars.
    const QStringList lines = chart.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    int chords = 0;
    for (const QString& line : lines)
        for (const QString& token : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            chords += token != QLatin1String("-") && !token.contains(QLatin1Char('|')) ? 1 : 0;
    QString message;
    if (chords == 0)
        message = QStringLiteral("No chord symbol was read on the page.");
    else
        message = QStringLiteral("%1 %2 read in %3 %4; check them against the page.")
                      .arg(chords)
                      .arg(chords == 1 ? QStringLiteral("chord") : QStringLiteral("chords"))
                      .arg(lines.size())
                      .arg(lines.size() == 1 ? QStringLiteral("line") : QStringLiteral("lines"));
    // Staves lost are no success: the chart is short of their bars.
    if (!missedStaves.isEmpty())
        message = QStringLiteral("%1 %2 of the page could not be read (%3): %4 bars are missing from the chart. ")
                      .arg(missedStaves.size())
                      .arg(missedStaves.size() == 1 ? QStringLiteral("staff") : QStringLiteral("staves"))
                      .arg(missedStaves.join(QStringLiteral(", ")))
                      .arg(missedStaves.size() == 1 ? QStringLiteral("its") : QStringLiteral("their")) +
            message;
    if (!notRead.isEmpty())
        message += QStringLiteral("\nNot read as chords (%1): ").arg(notRead.size()) +
            notRead.join(QStringLiteral("; "));
    return message;
}

void QRVScannerViewController::cancelAction()
{
    if (recognition) {
        // The flag stops the worker at its next check. Clearing the token at once drops any result
        // it still posts, and the buttons show the screen as idle straight away.
        recognition->cancel = true;
        recognition.reset();
        say(QStringLiteral("Reading cancelled."));
    }
    if (camera)
        camera->cancel();
    updateButtons();
}

void QRVScannerViewController::useChartAction()
{
    const QString chart = textoLabel->toPlainText().trimmed();
    if (chart.isEmpty()) {
        say(QStringLiteral("There is no chart to use yet."));
        return;
    }
    // A chart already on the chart input is replaced only when the user
    // says so.
    const QString held = currentChart ? currentChart().trimmed() : QString();
    if (!held.isEmpty() && held != chart) {
        plat::Alert alert(QStringLiteral("Replace the chart?"),
                          QStringLiteral("The chart input already holds a chart. Replace it with the chart read "
                                         "from the page?"));
        QPointer<QRVScannerViewController> self(this);
        // The alert's action may run after the screen is gone; the QPointer then skips the
        // hand-over.
        alert.addAction(QStringLiteral("Replace"), plat::AlertAction::Style::Default, [self, chart] {
            if (self)
                self->handOver(chart);
        });
        alert.addAction(QStringLiteral("Cancel"), plat::AlertAction::Style::Cancel);
        plat::AlertPresenter::present(alert, this);
        return;
    }
    handOver(chart);
}

void QRVScannerViewController::handOver(const QString& chart)
{
    // Without a receiver, the chart goes nowhere, but the screen still closes.
    if (chartReceiver)
        chartReceiver(chart);
    dismiss(true);
}

QWidget* QRVScannerViewController::viewForZoomingInScrollView() const
{
    // The label holding the scaled page is the view that zooming resizes.
    return imageView;
}

void QRVScannerViewController::setZoomScale(double scale)
{
    // The scale is clamped to 0.05 to 2.0 and rendered again from shown each time, not from the
    // last pixmap, so repeated zooming does not blur. A 2000 by 3000 page at 0.25 becomes a 500 by
    // 750 label, and neither side drops below 1 pixel.
    zoom = std::clamp(scale, kMinimumZoomScale, kMaximumZoomScale);
    imageView->setVisible(!shown.isNull());
    if (shown.isNull()) {
        imageView->clear();
        return;
    }
    const QSize size(std::max(1, int(shown.width() * zoom)), std::max(1, int(shown.height() * zoom)));
    imageView->setPixmap(QPixmap::fromImage(shown.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    imageView->resize(size);
}

void QRVScannerViewController::fitToHeight()
{
    if (shown.isNull() || shown.height() <= 10)
        return;
    // The scale is the viewport height over the page height: a viewport 600 high shows a
    // 3000-pixel page at 0.2, still clamped by setZoomScale.
    setZoomScale(double(scrollView->viewport()->height()) / shown.height());
}

void QRVScannerViewController::showImage(const QImage& image)
{
    shown = image;
    // A new image keeps the current zoom; performTextRecognition fits it separately when a page
    // first arrives.
    setZoomScale(zoom);
}

void QRVScannerViewController::say(const QString& message)
{
    messageLabel->setText(message);
}

void QRVScannerViewController::updateButtons()
{
    // The screen counts as busy exactly while a recognition token is held.
    const bool busy = recognition != nullptr;
    QString reason;
    const bool hasCamera = camera && camera->available(&reason);
    cameraButton->setEnabled(hasCamera && !busy);
    // Without a camera, the tooltip gives the camera's reason instead of the button's purpose.
    cameraButton->setToolTip(hasCamera ? QStringLiteral("Take a picture of a printed chart") : reason);
    openButton->setEnabled(!busy);
    cancelButton->setEnabled(busy);
    progressView->setVisible(busy);
    const bool hasPage = !shown.isNull();
    // The zoom and fit buttons work only when a page is shown.
    for (QPushButton* b : {zoomOutButton.data(), zoomInButton.data(), fitButton.data()})
        b->setEnabled(hasPage);
}

void QRVScannerViewController::keyPressed(const QString& key)
{
    // Each key from the chord keyboard is inserted into the chart text.
    QRVKeyboardInputView::insertKeyText(key, textoLabel);
}

void QRVScannerViewController::hideKeyboard()
{
    // Focus is cleared first, so the eventFilter does not show the keyboard again until the text
    // is focused anew.
    textoLabel->clearFocus();
    inputKeyboardView->setVisible(false);
}
