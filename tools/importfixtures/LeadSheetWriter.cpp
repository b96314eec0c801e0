/*
 * Builds MusicXML partwise scores as plain strings and packs them into .mxl archives. Each helper
 * in the anonymous namespace returns one XML fragment: a harmony, a note, a rest, a direction, or
 * a key's fifths. write walks the text staff bar by bar and appends those fragments to a lead
 * measure and a piano measure. It then joins the measures into parts and wraps them in the score
 * header. The only state carried from bar to bar is whether a first ending is open. compressed
 * takes write's output afterwards and builds the archive in memory through libzip.
 */
#include "LeadSheetWriter.h"

#include "Brevant/input/QRVTextStaff.h"

#include <QStringList>

#include <zip.h>

#include <map>

namespace {

// Chart spellings that a MusicXML kind says alone.
const std::map<QString, QString>& kindOfSpelling()
{
    // Keyed by the canonical type that harmony looks up. A hit means the kind alone says the
    // chord, so the symbol needs no printed text and no degree elements.
    static const std::map<QString, QString> kinds{
        {"", "major"},
        {"m", "minor"},
        {"7", "dominant"},
        {"maj7", "major-seventh"},
        {"m7", "minor-seventh"},
        {"o", "diminished"},
        {"o7", "diminished-seventh"},
        {"m7b5", "half-diminished"},
        {"mmaj7", "major-minor"},
        {"6", "major-sixth"},
        {"m6", "minor-sixth"},
        {"aug", "augmented"},
        {"sus4", "suspended-fourth"},
        {"sus2", "suspended-second"},
        {"aug7", "augmented-seventh"},
    };
    return kinds;
}

// The kind a longer spelling starts from, and its tensions as degrees.
QString baseKind(const QString& type, QString* rest)
{
    // The order matters: a longer prefix must come before any shorter prefix it starts with.
    // Otherwise "m7b5" would be read as "m7" plus a flat five, and "m6" as "m" plus an added 6.
    // For example, "m9" matches only "m", so it gives minor with rest "9".
    static const QStringList prefixes{"m7b5", "mmaj7", "maj7", "m7", "o7", "m6", "7", "6", "m", "o", "aug"};
    for (const QString& prefix : prefixes)
        if (type.startsWith(prefix)) {
            *rest = type.mid(prefix.size());
            return kindOfSpelling().at(prefix);
        }
    *rest = type;
    return QStringLiteral("major");
}

// Turns a tension string into MusicXML degree elements. For example, "(b9,#11)" loses its
// parentheses and gives 9 altered -1 and 11 altered +1, both of type add. A 5 is typed alter
// instead, so "#5" raises the fifth rather than adding one.
QString degrees(const QString& tensions)
{
    QString text = tensions;
    text.remove('(').remove(')');
    QString out;
    // Tensions: an optional b or # before a number, commas between.
    int i = 0;
    while (i < text.size()) {
        int alter = 0;
        if (text[i] == 'b' || text[i] == '#') {
            alter = text[i] == 'b' ? -1 : 1;
            ++i;
        }
        int j = i;
        while (j < text.size() && text[j].isDigit())
            ++j;
        // A character that is neither an accidental nor part of a number is skipped one at a time.
        // So is an accidental with no digits after it.
        if (j == i) {
            ++i;
            continue;
        }
        const int value = text.mid(i, j - i).toInt();
        out += QStringLiteral("<degree><degree-value>%1</degree-value><degree-alter>%2</degree-alter>"
                              "<degree-type>%3</degree-type></degree>")
                   .arg(value)
                   .arg(alter)
                   .arg(value == 5 ? "alter" : "add");
        i = j;
        while (i < text.size() && text[i] == ',')
            ++i;
    }
    return out;
}

// Reads only the first letter as the step and the second character as a single accidental. For
// example, "Bb" gives step B with alter -1. A natural writes no alter element at all.
QString stepAndAlter(const QString& note, const char* stepTag, const char* alterTag)
{
    QString out = QStringLiteral("<%1>%2</%1>").arg(stepTag, note.left(1));
    if (note.mid(1, 1) == "b")
        out += QStringLiteral("<%1>-1</%1>").arg(alterTag);
    else if (note.mid(1, 1) == "#")
        out += QStringLiteral("<%1>1</%1>").arg(alterTag);
    return out;
}

QString harmony(const QRVTextNote& note, bool withText, int offset)
{
    const QString chord = note.chordString;
    // The root is the letter plus a following b or #. For example, "Bb-7" splits into root "Bb"
    // and type "-7", and "C7" into "C" and "7".
    const int rootLength = chord.size() > 1 && (chord[1] == 'b' || chord[1] == '#') ? 2 : 1;
    const QString root = chord.left(rootLength), type = chord.mid(rootLength);
    QString out = QStringLiteral("<harmony print-frame=\"no\"><root>%1</root>")
                      .arg(stepAndAlter(root, "root-step", "root-alter"));
    // The kind follows the dictionary's spelling ("-7" is "m7"); a suspended
    // seventh is a suspended fourth with an added seventh.
    QString canonical = QRVTextNote(note).chordTypeWithTensions();
    const auto known = kindOfSpelling().find(canonical);
    QString rest;
    QString kind;
    bool subtractFifth = false;
    if (known != kindOfSpelling().end()) {
        kind = known->second;
    } else if (canonical == QLatin1String("47")) {
        // The quartal chord: root, fourth and seventh, no fifth.
        kind = QStringLiteral("suspended-fourth");
        rest = "7";
        subtractFifth = true;
    } else if (canonical.startsWith(QLatin1String("7sus4"))) {
        kind = QStringLiteral("suspended-fourth");
        rest = "7" + canonical.mid(5);
    } else {
        kind = baseKind(canonical, &rest);
    }
    // A spelling the kind cannot say alone keeps its text in every style.
    const bool text = withText || known == kindOfSpelling().end();
    out += text ? QStringLiteral("<kind text=\"%1\">%2</kind>").arg(type.toHtmlEscaped(), kind)
                : QStringLiteral("<kind>%1</kind>").arg(kind);
    // The children go root, kind, bass, degrees, then offset, which is the order the harmony
    // element's schema expects.
    if (!note.bassString.isEmpty())
        out += QStringLiteral("<bass>%1</bass>").arg(stepAndAlter(note.bassString, "bass-step", "bass-alter"));
    out += degrees(rest);
    if (subtractFifth)
        out += "<degree><degree-value>5</degree-value><degree-alter>0</degree-alter><degree-type>subtract"
               "</degree-type></degree>";
    // An offset of 0 is left out, so a chord on the downbeat carries none.
    if (offset > 0)
        out += QStringLiteral("<offset>%1</offset>").arg(offset);
    return out + "</harmony>";
}

// extra only signals things. If it contains "<chord/>", that marker goes before the pitch. If it
// contains "<voice>", everything from that tag onward replaces the default voice 1 after the
// duration.
QString pitchedNote(const QString& name, int octave, int duration, const QString& type, const QString& extra = {})
{
    return QStringLiteral("<note>%1<pitch>%2<octave>%3</octave></pitch><duration>%4</duration>%5<type>%6</type></note>")
        .arg(extra.contains("<chord/>") ? "<chord/>" : "", stepAndAlter(name, "step", "alter"))
        .arg(octave)
        .arg(duration)
        .arg(extra.contains("<voice>") ? extra.mid(extra.indexOf("<voice>")) : "<voice>1</voice>", type);
}

// Used only by Offsets style, for the second voice that fills the bar under the whole note.
QString rest(int duration, const QString& type, int voice)
{
    return QStringLiteral("<note><rest/><duration>%1</duration><voice>%2</voice><type>%3</type></note>")
        .arg(duration)
        .arg(voice)
        .arg(type);
}

// The optional sound element goes after direction-type inside the same direction. This lets Piano
// style attach playback meaning to a mark.
QString direction(const QString& content, const QString& sound = {})
{
    return QStringLiteral("<direction placement=\"above\"><direction-type>%1</direction-type>%2</direction>")
        .arg(content, sound);
}

QString words(const QString& text)
{
    return QStringLiteral("<words>%1</words>").arg(text);
}

// Major-key signatures by the tonic's pitch class.
int fifthsOf(const BookChart& chart)
{
    static const int major[12] = {0, -5, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5};
    // A minor key is looked up by its relative major, three semitones up. For example, keyRoot 9
    // with minor reads entry 0.
    int fifths = major[(chart.keyRoot + (chart.minor ? 3 : 0)) % 12];
    // The entry with six sharps can also be spelled with six flats; a flat key accidental picks
    // the flats.
    if (fifths == 6 && chart.keyAccidental < 0)
        fifths = -6;
    return fifths;
}

} // namespace

QByteArray LeadSheetWriter::write(const BookChart& chart, Style style)
{
    const QRVTextStaff staff(chart.chart, chart.beats);
    // Divisions are per quarter, and every bar's durations add up to beats × divisions. For
    // example, a Piano 4/4 bar has eight eighths of duration 2, which is 16. A Plain bar has four
    // quarters of duration 1.
    const int divisions = style == Style::Plain ? 1 : style == Style::Piano ? 4 : 2;
    const bool soundMarks = style == Style::Piano;
    const bool texts = style != Style::Piano;
    const int fifths = fifthsOf(chart);
    QString lead, piano;
    bool inFirstEnding = false;
    // Each pass builds m for the lead part and p for the piano part of the same measure number.
    for (size_t b = 0; b < staff.textBars.size(); ++b) {
        const QRVTextBar& bar = *staff.textBars[b];
        const bool last = b + 1 == staff.textBars.size();
        QString m, p;
        // Only the first bar declares divisions, key, time and clef: G clef for the lead and F
        // clef for the piano. The lead also gets a tempo direction, "Moderately" when the composer
        // text contains "folk" and "Swing" otherwise.
        if (b == 0) {
            m += QStringLiteral("<attributes><divisions>%1</divisions><key><fifths>%2</fifths><mode>%3</mode></key>"
                                "<time><beats>%4</beats><beat-type>4</beat-type></time><clef><sign>G</sign>"
                                "<line>2</line></clef></attributes>")
                     .arg(divisions)
                     .arg(fifths)
                     .arg(chart.minor ? "minor" : "major")
                     .arg(chart.beats);
            p += QStringLiteral("<attributes><divisions>%1</divisions><key><fifths>%2</fifths></key><time><beats>%3"
                                "</beats><beat-type>4</beat-type></time><clef><sign>F</sign><line>4</line></clef>"
                                "</attributes>")
                     .arg(divisions)
                     .arg(fifths)
                     .arg(chart.beats);
            m += direction(words(chart.composer.contains("folk") ? "Moderately" : "Swing"),
                           QStringLiteral("<sound tempo=\"%1\"/>").arg(chart.tempo));
        } else if (bar.leftBreakSystem) {
            m += "<print new-system=\"yes\"/>";
        }
        // A key change at each section after the first, back home at the next
        // (only listed under the chart).
        if (style == Style::Piano && b > 0 && bar.sectionLetterID > 0)
            m += QStringLiteral("<attributes><key><fifths>%1</fifths></key></attributes>")
                     .arg(bar.sectionLetterID % 2 ? fifths + 1 : fifths);
        // A second ending follows the bar that closes a first ending.
        const bool secondEnding = b > 0 && staff.textBars[b - 1]->endRepeatCount > 0 && inFirstEnding;
        // Set before closesEnding is computed below, so a bar that both opens the first ending and
        // ends a repeat also stops it.
        if (bar.hasFirstEndingLeft)
            inFirstEnding = true;
        if (bar.hasStartRepeatLeft || bar.hasFirstEndingLeft || secondEnding) {
            m += "<barline location=\"left\">";
            if (bar.hasStartRepeatLeft)
                m += "<bar-style>heavy-light</bar-style>";
            if (bar.hasFirstEndingLeft)
                m += "<ending number=\"1\" type=\"start\">1.</ending>";
            if (secondEnding)
                m += "<ending number=\"2\" type=\"start\">2.</ending>";
            if (bar.hasStartRepeatLeft)
                m += "<repeat direction=\"forward\"/>";
            m += "</barline>";
        }
        // A negative ID means the bar starts no section. letterList().value gives an empty string
        // for an ID outside the list.
        if (bar.sectionLetterID >= 0)
            m += direction(QStringLiteral("<rehearsal>%1</rehearsal>")
                               .arg(QRVTextBar::letterList().value(int(bar.sectionLetterID))));
        if (bar.hasSegnoLeft)
            m += direction("<segno/>", soundMarks ? "<sound segno=\"segno\"/>" : "");
        if (bar.hasCodaLeft)
            m += direction("<coda/>", soundMarks ? "<sound coda=\"coda\"/>" : "");

        // Chords over the melody.
        const int beatCount = int(bar.textNotes.size());
        // Offsets style places every new chord at its beat in divisions. For example, a chord on
        // the third beat (s = 2) with divisions 2 gets offset 4. The melody is one note spanning
        // the bar.
        if (style == Style::Offsets) {
            for (int s = 0; s < beatCount; ++s)
                if (!bar.textNotes[size_t(s)]->isContinuation())
                    m += harmony(*bar.textNotes[size_t(s)], texts, s * divisions);
            // The bar's note is the first chord's root, or C when the bar opens on a continuation.
            const QString root = bar.textNotes.front()->isContinuation() ? "C" : bar.textNotes.front()->rootString();
            // A three-beat bar takes the type name "half", and any other count takes "whole".
            m += pitchedNote(root, 5, beatCount * divisions, beatCount == 3 ? "half" : "whole");
            // The backup rewinds the whole bar so that voice 2's rest starts at the downbeat.
            m += QStringLiteral("<backup><duration>%1</duration></backup>").arg(beatCount * divisions);
            m += rest(beatCount * divisions, beatCount == 3 ? "half" : "whole", 2);
        } else {
            // sounding holds the latest root, so a continuation beat repeats it. It restarts at C
            // in every bar.
            QString sounding = "C";
            for (int s = 0; s < beatCount; ++s) {
                const QRVTextNote& note = *bar.textNotes[size_t(s)];
                if (!note.isContinuation()) {
                    m += harmony(note, texts, 0);
                    sounding = note.rootString();
                }
                if (style == Style::Plain) {
                    m += pitchedNote(sounding, 5, divisions, "quarter");
                } else {
                    m += pitchedNote(sounding, 5, divisions / 2, "eighth");
                    m += pitchedNote(sounding, 4, divisions / 2, "eighth");
                }
            }
        }
        // The right hand plays the root with E and G stacked as chord notes on each beat. After a
        // backup of the full bar, voice 2 holds the bar's first root two octaves down.
        if (style == Style::Piano) {
            // Chord notes in the right hand, a bass line after a backup.
            QString sounding = "C";
            for (int s = 0; s < beatCount; ++s) {
                if (!bar.textNotes[size_t(s)]->isContinuation())
                    sounding = bar.textNotes[size_t(s)]->rootString();
                p += pitchedNote(sounding, 4, divisions, "quarter");
                p += pitchedNote("E", 4, divisions, "quarter", "<chord/>");
                p += pitchedNote("G", 4, divisions, "quarter", "<chord/>");
            }
            p += QStringLiteral("<backup><duration>%1</duration></backup>").arg(beatCount * divisions);
            p += pitchedNote(bar.textNotes.front()->isContinuation() ? "C" : bar.textNotes.front()->rootString(), 2,
                             beatCount * divisions, beatCount == 3 ? "half" : "whole", "<voice>2</voice>");
        }

        // With soundMarks, To Coda is a coda sign with a tocoda sound; otherwise it is the words.
        if (bar.hasToCodaRight)
            m += direction(soundMarks ? "<coda/>" : words("To Coda"), soundMarks ? "<sound tocoda=\"coda\"/>" : "");
        if (bar.hasFineRight)
            m += direction(words("Fine"), soundMarks ? "<sound fine=\"yes\"/>" : "");
        if (bar.hasDSalCodaRight)
            m += direction(words("D.S. al Coda"), soundMarks ? "<sound dalsegno=\"segno\"/>" : "");
        if (bar.hasDSalFineRight)
            m += direction(words("D.S. al Fine"), soundMarks ? "<sound dalsegno=\"segno\"/>" : "");

        // A bar with an end repeat inside an open first ending stops ending 1.
        const bool closesEnding = inFirstEnding && bar.endRepeatCount > 0;
        if (bar.endRepeatCount > 0 || bar.hasDoubleBarlineRight || last || secondEnding) {
            m += "<barline location=\"right\">";
            // End repeats and the final bar get light-heavy; a double barline gets light-light;
            // anything else gets no bar-style.
            m += bar.endRepeatCount > 0 || last ? "<bar-style>light-heavy</bar-style>"
                : bar.hasDoubleBarlineRight     ? "<bar-style>light-light</bar-style>"
                                                : "";
            if (closesEnding)
                m += "<ending number=\"1\" type=\"stop\"/>";
            if (secondEnding)
                m += "<ending number=\"2\" type=\"discontinue\"/>";
            // The times attribute is written only when the count differs from 2. For example,
            // timesPlayed 3 gives times="3".
            if (bar.endRepeatCount > 0)
                m += bar.timesPlayed != 2
                    ? QStringLiteral("<repeat direction=\"backward\" times=\"%1\"/>").arg(bar.timesPlayed)
                    : QStringLiteral("<repeat direction=\"backward\"/>");
            m += "</barline>";
        }
        if (secondEnding || closesEnding)
            inFirstEnding = false;
        // Measures are numbered from 1, one per text bar, with a newline after each.
        lead += QStringLiteral("<measure number=\"%1\">%2</measure>\n").arg(b + 1).arg(m);
        piano += QStringLiteral("<measure number=\"%1\">%2</measure>\n").arg(b + 1).arg(p);
    }
    // P1 is always the lead. P2 and its measures are added only in Piano style, and the piano
    // measures built for other styles are dropped.
    QString parts = "<part-list><score-part id=\"P1\"><part-name>Lead</part-name></score-part>";
    if (style == Style::Piano)
        parts += "<score-part id=\"P2\"><part-name>Piano</part-name></score-part>";
    parts += "</part-list>\n<part id=\"P1\">\n" + lead + "</part>\n";
    if (style == Style::Piano)
        parts += "<part id=\"P2\">\n" + piano + "</part>\n";
    // Title and composer are escaped here. The measure XML is inserted as built.
    const QString score =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                       "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" "
                       "\"http://www.musicxml.org/dtds/partwise.dtd\">\n"
                       "<score-partwise version=\"4.0\">\n<work><work-title>%1</work-title></work>\n"
                       "<identification><creator type=\"composer\">%2</creator><encoding><software>Brevant test "
                       "writer</software></encoding></identification>\n%3</score-partwise>\n")
            .arg(chart.title.toHtmlEscaped(), chart.composer.toHtmlEscaped(), parts);
    return score.toUtf8();
}

QByteArray LeadSheetWriter::compressed(const QByteArray& score, const QString& scoreName)
{
    // The rootfile path must equal the score entry's name added below, or a reader will not find
    // the score.
    const QByteArray container =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<container><rootfiles><rootfile full-path=\"%1\" "
                       "media-type=\"application/vnd.recordare.musicxml+xml\"/></rootfiles></container>\n")
            .arg(scoreName)
            .toUtf8();
    zip_error_t error;
    zip_error_init(&error);
    // The archive is written into an empty in-memory buffer. zip_open_from_source takes that
    // source over, so without zip_source_keep, zip_close would free the buffer before it could be
    // read back.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    // An empty result tells the caller that no archive was made.
    if (!archive)
        return {};
    zip_source_keep(buffer);
    // container.xml is added before the score.
    const std::pair<QString, const QByteArray*> entries[] = {{"META-INF/container.xml", &container},
                                                             {scoreName, &score}};
    for (const auto& [name, bytes] : entries) {
        // The buffer source refers to the bytes without freeing them. container and score stay
        // alive until zip_close writes them.
        zip_source_t* source = zip_source_buffer(archive, bytes->constData(), zip_uint64_t(bytes->size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        // A fixed time: the same archive every time it is written.
        if (index >= 0)
            zip_file_set_mtime(archive, zip_uint64_t(index), 1577880000, 0);
    }
    // zip_close writes the finished archive into buffer. On failure, only the kept reference is
    // left to release.
    if (zip_close(archive) != 0) {
        zip_source_free(buffer);
        return {};
    }
    QByteArray out;
    // The archive is read back in 64 KiB chunks until the read returns 0 or an error.
    if (zip_source_open(buffer) == 0) {
        char chunk[65536];
        zip_int64_t n;
        while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0)
            out.append(chunk, qsizetype(n));
        zip_source_close(buffer);
    }
    // This releases the reference taken by zip_source_keep.
    zip_source_free(buffer);
    return out;
}
