/*
 * Wraps Tesseract for two kinds of reading: a whole image in sparse-text mode, giving words with
 * boxes and confidences, and a list of cut pieces, each read as one line or one character. Both go
 * through start(), which loads the English engine on first use, loads it again when the
 * language-correction choice has changed, and applies the whitelist and resolution on every call.
 * A Cleared guard drops the image and results on every return while the engine stays loaded.
 * recognize reports progress and cancellation through a Monitor the engine calls back, while
 * readPieces checks the cancel flag between pieces.
 */
#include "Platform/vision/TextRecognizer.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <memory>

namespace plat {

namespace {

// What the engine is handed during Recognize: its own descriptor plus the caller's progress
// callback and cancel flag. cancel_this points back at this struct so the callback can find them.
struct Monitor {
    tesseract::ETEXT_DESC desc;
    const std::function<void(int)>* progress = nullptr;
    const std::atomic<bool>* cancel = nullptr;
};

// Called by the engine while it works, with the Monitor as data. It forwards the engine's progress
// to the callback when one is set, and returns true, which stops the engine, once the cancel flag
// is raised.
bool cancelled(void* data, int)
{
    auto* monitor = static_cast<Monitor*>(data);
    if (monitor->progress && *monitor->progress)
        (*monitor->progress)(monitor->desc.progress);
    return monitor->cancel && monitor->cancel->load();
}

// The page and its results let go when a reading ends (the engine stays
// loaded for the next).
struct Cleared {
    tesseract::TessBaseAPI* api;
    ~Cleared() { api->Clear(); }
};

// Callers may pass no error pointer, so the message is written only when one is given.
void fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

TextRecognizer::TextRecognizer() = default;
TextRecognizer::~TextRecognizer() = default;

// The engine is left null, so the copy loads its own on its first start().
TextRecognizer::TextRecognizer(const TextRecognizer& other)
    : characterWhitelist(other.characterWhitelist), minimumTextHeight(other.minimumTextHeight),
      usesLanguageCorrection(other.usesLanguageCorrection)
{
}

TextRecognizer& TextRecognizer::operator=(const TextRecognizer& other)
{
    if (this != &other) {
        characterWhitelist = other.characterWhitelist;
        minimumTextHeight = other.minimumTextHeight;
        usesLanguageCorrection = other.usesLanguageCorrection;
        // The old engine was loaded for this object's earlier settings and must not be shared, so
        // it is dropped and the next start() loads a fresh one.
        engine.reset();
    }
    return *this;
}

tesseract::TessBaseAPI* TextRecognizer::start(QString* error) const
{
    // Loading the English data costs about as much as reading a typed page:
    // the engine is loaded once and kept for this request's next readings
    // (a page is read in several passes). Word lists are chosen when it is
    // loaded: one loaded with the other choice is loaded again.
    if (engine && engineCorrects != usesLanguageCorrection)
        engine.reset();
    if (!engine) {
        // No word lists: chord symbols are no English words.
        std::vector<std::string> keys{"load_system_dawg", "load_freq_dawg"};
        std::vector<std::string> values{"0", "0"};
        // Language correction turns both word lists back on.
        if (usesLanguageCorrection)
            values = {"1", "1"};
        auto loaded = std::make_unique<tesseract::TessBaseAPI>();
        // On failure the engine stays unset, so the next call tries to load it again.
        if (loaded->Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY, nullptr, 0, &keys, &values, false) != 0) {
            fail(error, QStringLiteral("The English text-recognition data is not installed (tesseract-ocr-eng)."));
            return nullptr;
        }
        engine = std::move(loaded);
        engineCorrects = usesLanguageCorrection;
    }
    // Set on every call, since the whitelist may have changed since the engine was loaded.
    engine->SetVariable("tessedit_char_whitelist", characterWhitelist.toUtf8().constData());
    engine->SetVariable("user_defined_dpi", "150");
    return engine.get();
}

std::optional<std::vector<QString>> TextRecognizer::readPieces(const std::vector<Piece>& pieces, QString* error,
                                                               const std::function<void(int)>& progress,
                                                               const std::atomic<bool>* cancel,
                                                               std::vector<double>* confidences) const
{
    tesseract::TessBaseAPI* engine = start(error);
    if (!engine)
        return std::nullopt;
    tesseract::TessBaseAPI& api = *engine;
    // Clears the engine on every path out, including cancellation and the early returns.
    const Cleared cleared{engine};
    std::vector<QString> texts;
    if (confidences)
        confidences->clear();
    for (const Piece& piece : pieces) {
        if (cancel && cancel->load()) {
            fail(error, QStringLiteral("The recognition was cancelled."));
            return std::nullopt;
        }
        const QImage& image = piece.image;
        // A null or oversized piece reads empty with confidence 0 and reports no progress. It
        // still pushes an entry, so texts and confidences stay index-aligned with pieces.
        if (image.isNull() || qint64(image.width()) * image.height() > kMaxPixels) {
            texts.push_back(QString());
            if (confidences)
                confidences->push_back(0);
            continue;
        }
        api.SetPageSegMode(piece.oneCharacter ? tesseract::PSM_SINGLE_CHAR : tesseract::PSM_SINGLE_LINE);
        // Grayscale8 gives one byte per pixel. bytesPerLine is passed because rows may be padded
        // past the width.
        const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        api.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
        std::unique_ptr<char[]> text(api.GetUTF8Text());
        texts.push_back(text ? QString::fromUtf8(text.get()).simplified() : QString());
        if (confidences)
            confidences->push_back(texts.back().isEmpty() ? 0.0 : double(std::max(0, api.MeanTextConf())));
        // Integer percentage of pieces done: after 3 of 4 pieces it reports 75.
        if (progress)
            progress(int(100 * texts.size() / pieces.size()));
    }
    if (progress)
        progress(100);
    return texts;
}

std::optional<std::vector<TextRecognizer::Observation>>
TextRecognizer::recognize(const QImage& image, QString* error, const std::function<void(int)>& progress,
                          const std::atomic<bool>* cancel) const
{
    // Both checks come before start(), so a bad image never loads the engine.
    if (image.isNull() || image.width() < 1 || image.height() < 1) {
        fail(error, QStringLiteral("The image is empty."));
        return std::nullopt;
    }
    if (qint64(image.width()) * image.height() > kMaxPixels) {
        fail(error, QStringLiteral("The image is larger than 100 megapixels."));
        return std::nullopt;
    }
    tesseract::TessBaseAPI* engine = start(error);
    if (!engine)
        return std::nullopt;
    tesseract::TessBaseAPI& api = *engine;
    const Cleared cleared{engine};
    api.SetPageSegMode(tesseract::PSM_SPARSE_TEXT);

    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    api.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    // Lives on the stack for the whole of Recognize, which holds pointers to it.
    Monitor monitor;
    monitor.progress = &progress;
    monitor.cancel = cancel;
    monitor.desc.cancel = &cancelled;
    monitor.desc.cancel_this = &monitor;
    // The flag is read again after Recognize, so a cancel raised while the engine was finishing
    // still ends as cancelled rather than returning words.
    if (api.Recognize(&monitor.desc) != 0 || (cancel && cancel->load())) {
        fail(error,
             cancel && cancel->load() ? QStringLiteral("The recognition was cancelled.")
                                      : QStringLiteral("The text recognition failed."));
        return std::nullopt;
    }
    std::vector<Observation> words;
    // For example, 0.02 on a 1000-pixel-high image drops words lower than 20 pixels.
    const int minimumHeight = int(minimumTextHeight * image.height());
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (it) {
        // continue in a do-while jumps to the Next() condition, so a skipped word still advances
        // the iterator.
        do {
            std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_WORD));
            if (!text)
                continue;
            int left = 0, top = 0, right = 0, bottom = 0;
            if (!it->BoundingBox(tesseract::RIL_WORD, &left, &top, &right, &bottom))
                continue;
            if (bottom - top < minimumHeight)
                continue;
            const QString word = QString::fromUtf8(text.get()).trimmed();
            if (word.isEmpty())
                continue;
            // The engine's right and bottom edges are exclusive, while QRect's corner constructor
            // is inclusive, hence the minus one. For example, left 10 and right 20 give a width of
            // 10.
            words.push_back({word, QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)),
                             double(it->Confidence(tesseract::RIL_WORD))});
        } while (it->Next(tesseract::RIL_WORD));
    }
    if (progress)
        progress(100);
    return words;
}

} // namespace plat
