// The attributed texts of a structure: its chord symbol, key and name in the
// fonts and theme colours of the shared text decoder. Kept apart from the plain
// texts so that a program that only reads chord names links no colour service.
#include "Chordwell/structures/QRVStructure.h"

#include "Chordwell/settings/QRVGlobalStructuresSettings.h"
#include "Chordwell/structures/QRVDataDecoder.h"

plat::AttributedText QRVStructure::chordSymbolAttributed(double fsize, bool usingNodeShift) const
{
    return chordSymbolAttributed(fsize, 8, gStructuresS->showTensionsInChordSymbols, usingNodeShift);
}

plat::AttributedText QRVStructure::chordSymbolAttributed(double fsize, int attrK, std::optional<bool> includeTensions,
                                                         bool usingNodeShift) const
{
    const bool withTensions = includeTensions.value_or(gStructuresS->showTensionsInChordSymbols);
    const QString rootName = usingNodeShift ? rootLSAccUsingNodeShift() : rootLSAcc();
    QString text;
    const std::shared_ptr<QRVStructure> source = sourceStructure();
    if (isInversion && source) {
        text = (usingNodeShift ? sourceRootLSAccUsingNodeShift() : sourceRootLSAcc()) +
            source->chordSymbol(source->gStructuresS->showTensionsInChordSymbols, false, true) + "/" + rootName;
    } else {
        text = rootName + chordSymbol(withTensions, false, true);
    }
    return dd->attributedString(text, attrK, fsize);
}

plat::AttributedText QRVStructure::keyAndNameAttributedString(double keyFontS, double nameFontS, int keyAttrK,
                                                              int nameAttrK) const
{
    return dd->attributedStringByAppendingTo(dd->attributedString(rootLSAcc(), keyAttrK, keyFontS),
                                             dd->attributedString(defaultName(), nameAttrK, nameFontS), true);
}

plat::AttributedText QRVStructure::keyAndNameUsingShiftAttributedString(double keyFontS, double nameFontS, int keyAttrK,
                                                                        int nameAttrK) const
{
    return dd->attributedStringByAppendingTo(dd->attributedString(rootLSAccUsingNodeShift(), keyAttrK, keyFontS),
                                             dd->attributedString(defaultName(), nameAttrK, nameFontS), true);
}
