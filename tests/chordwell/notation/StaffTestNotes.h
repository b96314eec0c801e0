#pragma once
#include "Chordwell/pitch/QRVStoredExactNote.h"

#include <QString>

namespace stafftest {

// A spelled note from its name ("F#", "Bb", "Cx") and MIDI number, spelled
// the same in the plain and the simplified form.
inline QRVStoredExactNote note(const QString& letterSAcc, int midi)
{
    static const QString letters = QStringLiteral("CDEFGAB");
    const int letter = int(letters.indexOf(letterSAcc.at(0)));
    const QString acc = letterSAcc.mid(1);
    int accID = 0;
    if (acc == QLatin1String("bb"))
        accID = -2;
    else if (acc == QLatin1String("b"))
        accID = -1;
    else if (acc == QLatin1String("#"))
        accID = 1;
    else if (acc == QLatin1String("x"))
        accID = 2;
    return QRVStoredExactNote(
        QRVStoredNoteName::make(letterSAcc, ((midi % 12) + 12) % 12, accID, letter, letterSAcc, accID, letter), midi);
}

} // namespace stafftest

#include "Chordwell/notation/QRVNotaFigureWithStartAndLength.h"
#include "Chordwell/notation/QRVNotaStaff.h"
#include "Chordwell/notation/QRVPureNote.h"
#include "Chordwell/notation/QRVRhythmElement.h"
#include "Chordwell/notation/QRVRhythmMaster.h"

#include <memory>
#include <vector>

namespace stafftest {

using Element = std::shared_ptr<QRVRhythmElement>;

// A clone of a figure-table element.
inline Element clone(const Element& element)
{
    return QRVRhythmElement::makeByCloning(*element);
}

// A figure of the given left and right elements (clones) at a start tick.
inline std::shared_ptr<QRVNotaFigureWithStartAndLength> figure(std::vector<Element> left, std::vector<Element> right,
                                                               qint64 start = 0)
{
    for (auto& e : left)
        e = clone(e);
    for (auto& e : right)
        e = clone(e);
    return std::make_shared<QRVNotaFigureWithStartAndLength>(left, right, start, 0);
}

// A pure note of the notes carrying a figure (a quarter at 0 by default).
inline std::shared_ptr<QRVPureNote> pureNote(const std::vector<QRVStoredExactNote>& notes,
                                             std::shared_ptr<QRVNotaFigureWithStartAndLength> fig = nullptr)
{
    auto pn = std::make_shared<QRVPureNote>(notes, 0, 960, false, 0, QString(), QString(), QString(), -1);
    pn->fwsl = fig ? fig : figure({QRVRhythmMaster::sharedRhythmMaster().quarter}, {});
    return pn;
}

// A staff note of the notes on a single staff of the clef.
inline std::shared_ptr<QRVNotaStaff> staffNote(const std::vector<QRVStoredExactNote>& notes, int clef = 0,
                                               std::shared_ptr<QRVNotaFigureWithStartAndLength> fig = nullptr)
{
    auto nota = std::make_shared<QRVNotaStaff>(*pureNote(notes, fig));
    nota->realClefInt = clef;
    return nota;
}

// The same note on a grand staff.
inline std::shared_ptr<QRVNotaStaff> grandNote(const std::vector<QRVStoredExactNote>& notes)
{
    auto pn = pureNote(notes);
    pn->isInGrandStaff = true;
    return std::make_shared<QRVNotaStaff>(*pn);
}

} // namespace stafftest
