#pragma once
#include "Chordwell/core/XMLString.h"
#include "Chordwell/structures/QRVVectorString.h"

#include <QString>
#include <memory>
#include <vector>

class QRVMusicMaster;
class QRVStructure;

// A mode family: every distinct rotation of one interval vector as a
// structure, one of them the source. The modes are ordered around the circle
// of fifths (structures, nodeModeIndex) and by the pitch of their first note
// (structuresByModeNumber, modeModeIndex); the family steps through both
// orders and writes itself as a "mMode" element.
//
// A refused vector (see QRVSimpleStructure) gives a family without modes.
class QRVStructureModes {
public:
    QRVStructureModes(int id, const QString& vectorStringSepByComas, int sourceFirstNode);

    std::shared_ptr<QRVMusicMaster> mM;
    int originalId = 0;
    int indexInMainStructuresArray = 0;
    std::vector<std::shared_ptr<QRVStructure>> structures;
    std::vector<std::shared_ptr<QRVStructure>> structuresByModeNumber;
    QRVVectorString vectorString;
    std::shared_ptr<QRVStructure> sourceStructure;
    int sourceN = 1;
    int nodeCount = 0;
    int modeCount = 0;
    XMLString modeXml;

    // modeCount * 12 / nodeCount; 0 for a family without modes.
    int transpositions() const;

    void createModeXML();
    void loadStructuresInfo(int sourceFirstNode);
    // Neighbouring modes, wrapping; the given mode itself when it is not one
    // of this family's modes.
    std::shared_ptr<QRVStructure> getNextModeOverCircle(const std::shared_ptr<QRVStructure>& st) const;
    std::shared_ptr<QRVStructure> getPrevModeOverCircle(const std::shared_ptr<QRVStructure>& st) const;
    std::shared_ptr<QRVStructure> getNextModeByNumber(const std::shared_ptr<QRVStructure>& st) const;
    std::shared_ptr<QRVStructure> getPrevModeByNumber(const std::shared_ptr<QRVStructure>& st) const;
    void makeSource(const std::shared_ptr<QRVStructure>& st);
    void demo();

private:
    bool holds(const std::shared_ptr<QRVStructure>& st) const;
};
