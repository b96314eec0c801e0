// Generated chord tokens against a speller of their own: every token the
// reader accepts must sound exactly the pitch classes its letters,
// accidentals, numbers and signs spell, and every token it refuses must be
// refused in the user's own words. Junk forms no musician writes must be
// refused. The speller below knows nothing of the reader: it adds up the
// meaning of each piece the generator put into the token.
#include "Brevant/input/QRVTextNote.h"
#include "Chordwell/pitch/QRVMusicMaster.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <iostream>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>

namespace {

using Pitches = std::set<int>;

struct Accidental {
    const char16_t* text;
    int shift;
};

// Keyboard and music-sign accidentals of a root or bass.
const std::vector<Accidental>& accidentals()
{
    static const std::vector<Accidental> list{
        {u"", 0},        {u"b", -1},     {u"#", 1},           {u"bb", -2},        {u"x", 2},
        {u"\u266D", -1}, {u"\u266F", 1}, {u"\U0001D12B", -2}, {u"\U0001D12A", 2}, {u"\u266E", 0},
    };
    return list;
}

int letterPitch(QChar letter)
{
    static const int pitches[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    return pitches[letter.toUpper().unicode() - u'A'];
}

int mod12(int p)
{
    return ((p % 12) + 12) % 12;
}

// A chord body as musicians write it, with the semitones above the root it
// spells. Conventions of this program's chord spellings: a dominant
// eleventh leaves out the third ("11" is the ninth sus chord), "13" and
// "m13" name the seventh and the thirteenth, "maj13" and "13sus" the ninth
// too; a ninth that only the eleventh or a thirteenth implies gives way to
// a flat or sharp ninth typed with it.
struct Body {
    const char16_t* text;
    Pitches semitones;
    bool impliedNinth = false;
    bool endsInDigit = false; // a bare altered tension may follow ("7b9")
};

const std::vector<Body>& bodies()
{
    static const std::vector<Body> list{
        {u"", {0, 4, 7}},
        {u"m", {0, 3, 7}},
        {u"-", {0, 3, 7}},
        {u"mi", {0, 3, 7}},
        {u"min", {0, 3, 7}},
        {u"dim", {0, 3, 6}},
        {u"o", {0, 3, 6}},
        {u"\u00B0", {0, 3, 6}},
        {u"aug", {0, 4, 8}},
        {u"+", {0, 4, 8}},
        {u"sus4", {0, 5, 7}},
        {u"sus", {0, 5, 7}},
        {u"sus2", {0, 2, 7}},
        {u"6", {0, 4, 7, 9}, false, true},
        {u"m6", {0, 3, 7, 9}, false, true},
        {u"-6", {0, 3, 7, 9}, false, true},
        {u"69", {0, 2, 4, 7, 9}, false, true},
        {u"6/9", {0, 2, 4, 7, 9}, false, true},
        {u"m6/9", {0, 2, 3, 7, 9}, false, true},
        {u"add9", {0, 2, 4, 7}, false, true},
        {u"madd9", {0, 2, 3, 7}, false, true},
        {u"7", {0, 4, 7, 10}, false, true},
        {u"maj7", {0, 4, 7, 11}, false, true},
        {u"M7", {0, 4, 7, 11}, false, true},
        {u"ma7", {0, 4, 7, 11}, false, true},
        {u"\u0394", {0, 4, 7, 11}},
        {u"\u03947", {0, 4, 7, 11}, false, true},
        {u"^7", {0, 4, 7, 11}, false, true},
        {u"m7", {0, 3, 7, 10}, false, true},
        {u"-7", {0, 3, 7, 10}, false, true},
        {u"mi7", {0, 3, 7, 10}, false, true},
        {u"mmaj7", {0, 3, 7, 11}, false, true},
        {u"m(maj7)", {0, 3, 7, 11}},
        {u"-\u03947", {0, 3, 7, 11}, false, true},
        {u"m7b5", {0, 3, 6, 10}, false, true},
        {u"-7b5", {0, 3, 6, 10}, false, true},
        {u"\u00F8", {0, 3, 6, 10}},
        {u"\u00F87", {0, 3, 6, 10}, false, true},
        {u"dim7", {0, 3, 6, 9}, false, true},
        {u"o7", {0, 3, 6, 9}, false, true},
        {u"\u00B07", {0, 3, 6, 9}, false, true},
        {u"aug7", {0, 4, 8, 10}, false, true},
        {u"7#5", {0, 4, 8, 10}, false, true},
        {u"7\u266F5", {0, 4, 8, 10}, false, true},
        {u"7+", {0, 4, 8, 10}},
        {u"7b5", {0, 4, 6, 10}, false, true},
        {u"7\u266D5", {0, 4, 6, 10}, false, true},
        {u"maj7#5", {0, 4, 8, 11}, false, true},
        {u"7sus4", {0, 5, 7, 10}, false, true},
        {u"7sus", {0, 5, 7, 10}},
        {u"9", {0, 2, 4, 7, 10}, false, true},
        {u"m9", {0, 2, 3, 7, 10}, false, true},
        {u"-9", {0, 2, 3, 7, 10}, false, true},
        {u"maj9", {0, 2, 4, 7, 11}, false, true},
        {u"\u03949", {0, 2, 4, 7, 11}, false, true},
        {u"9sus4", {0, 2, 5, 7, 10}, false, true},
        {u"11", {0, 2, 5, 7, 10}, true, true},
        {u"m11", {0, 3, 5, 7, 10}, false, true},
        {u"13", {0, 4, 7, 9, 10}, false, true},
        {u"m13", {0, 3, 7, 9, 10}, false, true},
        {u"maj13", {0, 2, 4, 7, 9, 11}, true, true},
        {u"13sus", {0, 2, 5, 7, 9, 10}, true},
        {u"13sus4", {0, 2, 5, 7, 9, 10}, true, true},
        {u"7alt", {0, 1, 3, 4, 6, 8, 10}},
        {u"sus24", {0, 2, 5, 7}, false, true},
        {u"sus2sus4", {0, 2, 5, 7}, false, true},
        {u"sus4(2)", {0, 2, 5, 7}},
        {u"5", {0, 7}, false, true},
        {u"7(omit3)", {0, 7, 10}},
    };
    return list;
}

struct Tension {
    const char16_t* text;
    int semitones;
    bool altersNinth;
};

const std::vector<Tension>& tensions()
{
    static const std::vector<Tension> list{
        {u"b9", 1, true},      {u"9", 2, false},        {u"#9", 3, true},        {u"11", 5, false},
        {u"#11", 6, false},    {u"13", 9, false},       {u"b13", 8, false},      {u"\u266D9", 1, true},
        {u"\u266F9", 3, true}, {u"\u266F11", 6, false}, {u"\u266D13", 8, false}, {u"\u266E9", 2, false},
    };
    return list;
}

// Forms no musician writes, glued after a root: each must be refused.
const std::vector<const char16_t*>& junk()
{
    static const std::vector<const char16_t*> list{
        u"77",       u"136", u"7+99",    u"/7",      u"/o",    u"()",
        u"7maj7",    u"99",  u"1313",    u"7(7)",    u"m7()",  u"7M7",
        u"7\u03947", u"/",   u"7(b9",    u"7b9)",    u"maj7q", u"7//9",
        u"m7,",      u"9(",  u"m\u266E", u"7\u266E", u"mm7",   u"7alt7alt",
        u"6699",     u"/H",  u"/Cm",     u"1",       u"713(",  u"7\u266F\u266F9",
    };
    return list;
}

struct Token {
    QString text;
    Pitches pitches; // what it spells; empty for junk
    bool isJunk = false;
};

class TokenMaker {
public:
    explicit TokenMaker(unsigned seed)
        : random(seed)
    {
    }

    Token next()
    {
        Token token;
        const QChar letter = QChar(u'A' + pick(7));
        const Accidental& accidental = accidentals()[size_t(pick(int(accidentals().size())))];
        const int root = mod12(letterPitch(letter) + accidental.shift);
        token.text = (pick(8) == 0 ? letter.toLower() : letter) + QString::fromUtf16(accidental.text);
        if (pick(10) == 0) {
            token.isJunk = true;
            token.text += QString::fromUtf16(junk()[size_t(pick(int(junk().size())))]);
            return token;
        }
        const Body& body = bodies()[size_t(pick(int(bodies().size())))];
        token.text += QString::fromUtf16(body.text);
        Pitches above = body.semitones;
        // Tensions: none, bare altered ones after a number, or in
        // parentheses, separated by commas.
        std::vector<const Tension*> added;
        const int count = pick(3);
        for (int i = 0; i < count; ++i)
            added.push_back(&tensions()[size_t(pick(int(tensions().size())))]);
        const bool bare = body.endsInDigit && pick(2) == 0;
        QStringList written;
        for (const Tension* t : added) {
            const QString text = QString::fromUtf16(t->text);
            if (bare && !text.front().isDigit())
                token.text += text;
            else
                written << text;
        }
        if (!written.isEmpty())
            token.text += QLatin1Char('(') + written.join(QLatin1Char(',')) + QLatin1Char(')');
        bool altered = false;
        for (const Tension* t : added) {
            above.insert(t->semitones);
            altered = altered || t->altersNinth;
        }
        // "sus(b9)" is the Phrygian sus chord of the fake books: the seventh
        // sus chord with the flat ninth.
        if (QStringView(body.text) == u"sus" && !bare && written.size() == 1 && added.front()->semitones == 1)
            above.insert(10);
        if (body.impliedNinth && altered &&
            !std::any_of(added.begin(), added.end(), [](const Tension* t) { return t->semitones == 2; }))
            above.erase(2);
        for (int s : above)
            token.pitches.insert(mod12(root + s));
        if (pick(4) == 0) {
            const QChar bassLetter = QChar(u'A' + pick(7));
            const Accidental& bassAccidental = accidentals()[size_t(pick(int(accidentals().size())))];
            token.text += QLatin1Char('/') + bassLetter + QString::fromUtf16(bassAccidental.text);
            token.pitches.insert(mod12(letterPitch(bassLetter) + bassAccidental.shift));
        }
        return token;
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    std::mt19937 random;
};

// The catalogue's chord types by the semitones above the root they hold.
const std::map<QString, Pitches>& typeSemitones()
{
    static const std::map<QString, Pitches> types{
        {"", {0, 4, 7}},
        {"m", {0, 3, 7}},
        {"aug", {0, 4, 8}},
        {"o", {0, 3, 6}},
        {"sus2", {0, 2, 7}},
        {"sus4", {0, 5, 7}},
        {"47", {0, 5, 10}},
        {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},
        {"6", {0, 4, 7, 9}},
        {"m7b5", {0, 3, 6, 10}},
        {"m6", {0, 3, 7, 9}},
        {"7", {0, 4, 7, 10}},
        {"aug7", {0, 4, 8, 10}},
        {"add9", {0, 2, 4, 7}},
        {"madd9", {0, 2, 3, 7}},
        {"augmaj7", {0, 4, 8, 11}},
        {"7b5", {0, 4, 6, 10}},
        {"7sus4", {0, 5, 7, 10}},
        {"mmaj7", {0, 3, 7, 11}},
        {"maj7no5", {0, 4, 11}},
        {"m7no5", {0, 3, 10}},
        {"7no5", {0, 4, 10}},
        {"o7", {0, 3, 6, 9}},
        {"omaj7", {0, 3, 6, 11}},
        {"maj7sus4", {0, 5, 7, 11}},
        {"maj7b5", {0, 4, 6, 11}},
    };
    return types;
}

int tensionSemitones(const QString& tension)
{
    static const std::map<QString, int> names{{"b9", 1},  {"9", 2},  {"#9", 3}, {"11", 5},
                                              {"#11", 6}, {"13", 9}, {"b13", 8}};
    const auto it = names.find(tension);
    return it == names.end() ? -1 : it->second;
}

// The pitch classes of the chord the reader reached; absent when its type
// or a tension is none the catalogue knows.
std::optional<Pitches> pitchesRead(QRVTextNote& note)
{
    const auto type = typeSemitones().find(note.chordTypeWithoutTensions());
    if (type == typeSemitones().end())
        return std::nullopt;
    const int root = QRVMusicMaster::sharedMusicMaster()->letterWithSAccToNoteMod12(note.rootString(), false);
    Pitches pitches;
    for (int s : type->second)
        pitches.insert(mod12(root + s));
    for (const QString& t : note.tensionsString().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int s = tensionSemitones(t);
        if (s < 0)
            return std::nullopt;
        pitches.insert(mod12(root + s));
    }
    if (!note.bassString.isEmpty())
        pitches.insert(note.bassMidiMod12());
    return pitches;
}

std::string names(const Pitches& pitches)
{
    std::string text;
    for (int p : pitches)
        text += std::to_string(p) + " ";
    return text;
}

// Every text a reason puts in quotes is text of the token as typed.
QStringList quotesNotTyped(const QString& reason, const QString& typed)
{
    QStringList foreign;
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    for (auto it = quoted.globalMatch(reason); it.hasNext();) {
        const QString q = it.next().captured(1);
        if (!typed.contains(q))
            foreign << q;
    }
    return foreign;
}

TEST(ChordTokenPitches, EveryAcceptedTokenSoundsWhatItSpellsAndEveryRefusalQuotesTheToken)
{
    TokenMaker maker(20261215);
    constexpr int kTokens = 100000;
    int accepted = 0, spelled = 0, junkTokens = 0;
    int failures = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kTokens && failures < 20; ++i) {
        const Token token = maker.next();
        QRVTextNote note(token.text);
        const bool read = note.isChordToken() && note.readingFault().isEmpty() && note.unknownTensions().isEmpty();
        if (token.isJunk) {
            ++junkTokens;
            if (read) {
                ADD_FAILURE() << "junk accepted: \"" << token.text.toStdString() << "\" as "
                              << note.rootString().toStdString() << note.chordTypeWithTensions().toStdString()
                              << (note.bassString.isEmpty() ? "" : "/" + note.bassString.toStdString());
                ++failures;
            }
        } else {
            ++spelled;
        }
        if (read) {
            ++accepted;
            const std::optional<Pitches> pitches = pitchesRead(note);
            if (!token.isJunk && (!pitches || *pitches != token.pitches)) {
                ADD_FAILURE() << "\"" << token.text.toStdString() << "\" spells " << names(token.pitches)
                              << "but reads as " << note.rootString().toStdString()
                              << note.chordTypeWithTensions().toStdString()
                              << (note.bassString.isEmpty() ? "" : "/" + note.bassString.toStdString()) << ": "
                              << (pitches ? names(*pitches) : std::string("no catalogue chord"));
                ++failures;
            }
            continue;
        }
        const QString reason = note.isChordToken() ? note.readingFault() : QString();
        const QStringList foreign = quotesNotTyped(reason, token.text);
        if (!foreign.isEmpty()) {
            ADD_FAILURE() << "the reason for \"" << token.text.toStdString() << "\" quotes \""
                          << foreign.join(QStringLiteral("\", \"")).toStdString()
                          << "\", which was not typed: " << reason.toStdString();
            ++failures;
        }
    }
    // The generator's spellings are those musicians write: most of them are
    // chords of the catalogue and must be read, not refused.
    EXPECT_GT(accepted, spelled / 2) << accepted << " of " << spelled << " spelled tokens read";
    EXPECT_GT(junkTokens, kTokens / 20);
    std::cout << "[ tokens ] " << kTokens << " generated, " << spelled << " spelled, " << accepted << " read, "
              << junkTokens << " junk, in " << timer.elapsed() << " ms\n";
}

} // namespace
