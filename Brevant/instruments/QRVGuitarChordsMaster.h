#pragma once
#include "Brevant/instruments/QRVGuitarChordData.h"
#include "Platform/foundation/XMLParser.h"

#include <QByteArray>
#include <QString>
#include <vector>

class QRVData;

// The guitar chord catalogue: every shape of the resource "guitarChords.xml",
// read once into a table indexed by the shape's id (index 0 the default
// shape). Ids run from 1 to the number of shapes; a shape whose id lies
// outside 0-100, one beyond the hundredth, or a shape element without any
// id, name or data is skipped with a console line. Once the catalogue ("gs")
// is read to its end the table ends after the highest id read; a catalogue
// that is no well-formed XML keeps every slot.
class QRVGuitarChordsMaster : public plat::XMLParserDelegate {
public:
    static constexpr qint64 kTableSlots = 101;

    // The shared catalogue, read from the program's resources on first use.
    static QRVGuitarChordsMaster& sharedGuitarChordsMaster();

    // A catalogue read from XML text (the resource's form).
    explicit QRVGuitarChordsMaster(const QByteArray& xml);
    // A catalogue of default shapes only (no resource read).
    QRVGuitarChordsMaster();

    QRVData& datix;
    std::vector<QRVGuitarChordData> guitarChordsDataArray;
    QString currentContent;
    qint64 curID = 0;
    QString curNombre;
    QString curDotString;
    qint64 contador = 0;

    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;
    void foundCharacters(const QString& text) override;
    void didEndElement(const QString& name) override;

    // The shape of an id; the default shape for an id outside the table.
    const QRVGuitarChordData& shape(qint64 id) const;

private:
    void read(const QByteArray& xml);
    void storeShape();
    void trimTable();
    qint64 highestID = 0;
    bool shapeHasContent = false; // of the shape element being read
    bool catalogueEnded = false;  // a "gs" element closed
};
