#pragma once
#include <QImage>
#include <QRect>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tesseract {
class TessBaseAPI;
}

namespace plat {

// Printed-text recognition on an image (Tesseract with its English data): the
// words found with their boxes in image pixels.
class TextRecognizer {
public:
    TextRecognizer();
    ~TextRecognizer();
    // A copy takes the settings, not the loaded engine: each copy may be
    // used on a thread of its own.
    TextRecognizer(const TextRecognizer& other);
    TextRecognizer& operator=(const TextRecognizer& other);

    struct Observation {
        QString text;
        QRect box;
        double confidence = 0; // 0 to 100
    };

    // Only these characters are read (empty: any).
    QString characterWhitelist;
    // Text lower than this part of the image height is not read.
    double minimumTextHeight = 0.0;
    // Word lists and language correction (off: letters as seen).
    bool usesLanguageCorrection = false;

    // Images larger than this are refused.
    static constexpr qint64 kMaxPixels = 100'000'000;

    // The words of the image; none when the recognition could not start (no
    // English data, an empty or oversized image) or was cancelled, with the
    // reason in error. progress (0-100) is called from the working thread;
    // cancel is read there and ends the work early.
    std::optional<std::vector<Observation>> recognize(const QImage& image, QString* error = nullptr,
                                                      const std::function<void(int)>& progress = {},
                                                      const std::atomic<bool>* cancel = nullptr) const;
    // A piece cut from a page to read alone: a line of text or one
    // character (recognition reads a lone character better told so).
    struct Piece {
        QImage image;
        bool oneCharacter = false;
    };
    // Each piece read with one engine for them all; a null image or one with
    // no text reads empty. None when the recognition could not start or was
    // cancelled. progress (0-100) is called after each piece. confidences,
    // when given, gets how sure the recognition was of each piece (0 to 100;
    // 0 for a piece that read empty).
    std::optional<std::vector<QString>> readPieces(const std::vector<Piece>& pieces, QString* error = nullptr,
                                                   const std::function<void(int)>& progress = {},
                                                   const std::atomic<bool>* cancel = nullptr,
                                                   std::vector<double>* confidences = nullptr) const;

private:
    // The engine with the English data and this request's settings, loaded
    // on first use and kept, or null with the reason in error. One request
    // is used by one thread at a time.
    tesseract::TessBaseAPI* start(QString* error) const;
    mutable std::unique_ptr<tesseract::TessBaseAPI> engine;
    mutable bool engineCorrects = false;
};

} // namespace plat
