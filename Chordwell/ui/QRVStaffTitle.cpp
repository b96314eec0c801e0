/*
 * Builds a staff title's text field without a parent, sets its text and origin, and sizes it to
 * fit. The field is deleted on destruction only if no view has adopted it.
 */
#include "Chordwell/ui/QRVStaffTitle.h"

#include "Chordwell/ui/NSTextField.h"

QRVStaffTitle::QRVStaffTitle(const plat::AttributedText& text, const QPointF& origen)
    : title(new NSTextField())
{
    title->setAttributedStringValue(text);
    title->setFrameOrigin(origen);
    // Sizing comes after the text is set, since the size hint is taken from the text.
    title->adjustSize();
}

QRVStaffTitle::~QRVStaffTitle()
{
    // The QPointer is null if an owning view already deleted the field. The parent check leaves an
    // adopted field to its parent, so it is not deleted twice.
    if (title && !title->parent())
        delete title.data();
}
