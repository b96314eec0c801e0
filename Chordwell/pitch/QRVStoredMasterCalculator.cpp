#include "Chordwell/pitch/QRVStoredMasterCalculator.h"

#include "Chordwell/settings/QRVGlobalMMSettings.h"

namespace {

// The spelling settings, below this folder, keep a reference to the calculator.
const bool linkedToSpellingSettings = [] {
    QRVGlobalMMSettings::calculatorLink().install([] { return QRVStoredMasterCalculator::sMC(); });
    return true;
}();

} // namespace

const std::shared_ptr<QRVStoredMasterCalculator>& QRVStoredMasterCalculator::sMC()
{
    static const std::shared_ptr<QRVStoredMasterCalculator> shared = std::make_shared<QRVStoredMasterCalculator>();
    return shared;
}
