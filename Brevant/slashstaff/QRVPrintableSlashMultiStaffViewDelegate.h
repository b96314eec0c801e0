#pragma once

// Told by the printable lead sheet when it is built, laid out and drawn: the
// print screen enables printing then.
class QRVPrintableSlashMultiStaffViewDelegate {
public:
    virtual ~QRVPrintableSlashMultiStaffViewDelegate() = default;
    virtual void finishPreparingPrint() = 0;
};
