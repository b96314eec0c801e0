#include "Chordwell/pitch/QRVStoredMasterCalculator.h"

const std::shared_ptr<QRVStoredMasterCalculator>& QRVStoredMasterCalculator::sMC()
{
    static const std::shared_ptr<QRVStoredMasterCalculator> shared = std::make_shared<QRVStoredMasterCalculator>();
    return shared;
}
