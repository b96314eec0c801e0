#pragma once
// Small MusicXML documents for the import tests, written the way notation
// programs write them: a DOCTYPE naming the public DTD, one part, bars with
// harmonies before the notes they sound with.
#include <QByteArray>
#include <QString>

namespace mxl {

// A partwise score around the given bars; head goes before the part list
// (titles, identification).
inline QByteArray score(const QString& bars, const QString& head = QString())
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                          "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" "
                          "\"http://www.musicxml.org/dtds/partwise.dtd\">\n"
                          "<score-partwise version=\"4.0\">%1<part-list><score-part id=\"P1\"><part-name>Lead"
                          "</part-name></score-part></part-list><part id=\"P1\">%2</part></score-partwise>\n")
        .arg(head, bars)
        .toUtf8();
}

// The first bar's attributes: divisions, meter and a key.
inline QString attributes(int divisions = 1, const QString& meter = QStringLiteral("4/4"), int fifths = 0)
{
    const QStringList parts = meter.split(QLatin1Char('/'));
    return QStringLiteral("<attributes><divisions>%1</divisions><key><fifths>%2</fifths></key><time><beats>%3"
                          "</beats><beat-type>%4</beat-type></time></attributes>")
        .arg(divisions)
        .arg(fifths)
        .arg(parts.value(0), parts.value(1));
}

inline QString bar(int number, const QString& content, const QString& extra = QString())
{
    return QStringLiteral("<measure number=\"%1\"%2>%3</measure>").arg(number).arg(extra, content);
}

// A harmony; kind is the kind value, more goes inside after the kind
// (degrees, inversion, bass, offset).
inline QString harmony(const QString& root, const QString& kind, const QString& more = QString(),
                       const QString& kindAttributes = QString())
{
    QString step = root.left(1);
    QString alter;
    if (root.mid(1) == QLatin1String("b"))
        alter = QStringLiteral("<root-alter>-1</root-alter>");
    else if (root.mid(1) == QLatin1String("#"))
        alter = QStringLiteral("<root-alter>1</root-alter>");
    return QStringLiteral("<harmony><root><root-step>%1</root-step>%2</root><kind%3>%4</kind>%5</harmony>")
        .arg(step, alter, kindAttributes, kind, more);
}

inline QString note(int duration, const QString& extra = QString())
{
    return QStringLiteral("<note>%2<pitch><step>C</step><octave>5</octave></pitch><duration>%1</duration></note>")
        .arg(duration)
        .arg(extra);
}

inline QString degree(int value, int alter, const QString& type)
{
    return QStringLiteral("<degree><degree-value>%1</degree-value><degree-alter>%2</degree-alter><degree-type>%3"
                          "</degree-type></degree>")
        .arg(value)
        .arg(alter)
        .arg(type);
}

inline QString words(const QString& text)
{
    return QStringLiteral("<direction><direction-type><words>%1</words></direction-type></direction>").arg(text);
}

inline QString sound(const QString& attribute)
{
    return QStringLiteral("<sound %1/>").arg(attribute);
}

} // namespace mxl
