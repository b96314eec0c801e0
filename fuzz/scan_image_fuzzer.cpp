// A page image the user opens in the scanner (PNG, JPEG, TIFF or BMP), read
// and prepared as the scanner prepares a page for text recognition: grey,
// high contrast, turned level.
#include "FuzzEnvironment.h"

#include "Brevant/input/QRVUtilsMaster.h"
#include "Platform/vision/Deskew.h"

#include <QBuffer>

namespace {
// The program takes pages up to 100 megapixels; the harness a small page
// (512 x 512), so that a tiny compressed input cannot spend each execution
// on millions of pixels. Decoding, the preparation and the levelling take
// the same paths at any size.
constexpr qint64 kFuzzMaxPixels = 512 * 512;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::setUp();
    QByteArray input = fuzzenv::bytes(data, size);
    QBuffer buffer(&input);
    if (!buffer.open(QIODevice::ReadOnly))
        return 0;
    const QImage image = QRVUtilsMaster::readScanImage(&buffer, kFuzzMaxPixels);
    if (image.isNull())
        return 0;
    const QImage prepared = QRVUtilsMaster::shared().prepareScan(image);
    plat::Deskew::straightened(prepared);
    return 0;
}
