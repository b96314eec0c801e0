#include "Brevant/input/QRVLeadSheetReader.h"

#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>

using plat::InkComponents;
using plat::MusicSigns;
using plat::StaffFinder;

namespace {

// "sus" is the only word of a chord with a u: its small letters read as
// figures of like shape ("5us4", "75u84") are put right.
QString susPutRight(QString text)
{
    static const QRegularExpression sus(QStringLiteral("[5Ss8P]u[5Ss8]"));
    return text.replace(sus, QStringLiteral("sus"));
}

} // namespace

QRect QRVLeadSheetReader::Piece::box() const
{
    QRect united;
    for (const auto& glyph : glyphs)
        united = united.united(glyph.box);
    return united;
}

std::vector<QRVLeadSheetReader::Word> QRVLeadSheetReader::words(const QImage& page, const StaffFinder::Staff& staff,
                                                                int bandTop)
{
    std::vector<Word> found;
    const double space = staff.spacing;
    const int bottom = staff.top() - std::max(2, int(space / 4));
    if (bottom - bandTop < space)
        return found;
    // Glyphs over the staff; specks of dust and bar numbers to the left of
    // the staff's start are left out.
    std::vector<InkComponents::Component> glyphs;
    // Any grey but paper is ink: the thin strokes of small raised figures
    // come out light grey on a prepared copy and would break apart.
    const int ink = 230;
    for (auto& c : InkComponents::find(page, QRect(0, bandTop, page.width(), bottom - bandTop + 1), ink)) {
        const bool speck = c.box.width() < space / 4 && c.box.height() < space / 4;
        const bool leftOfStaff = c.box.right() < staff.left + space / 2;
        const bool rightOfStaff = c.box.left() > staff.right + space;
        if (!speck && !leftOfStaff && !rightOfStaff)
            glyphs.push_back(std::move(c));
    }
    // A tuplet bracket set at the names' height over high notes (as
    // MuseScore sets it), and a tie or slur reaching up there, is no text:
    // a thin stroke far wider than high, longer than any letter or dash of
    // a name. Such a stroke close beside a name joined it into one word with
    // the bracket's figure ("Cm7/A" read as "3-Cm7/A"). The figure standing
    // between the bracket's two halves goes with them.
    // A bracket's half is a line with a hook down at its outer end: a row at
    // its top inked across its whole width, the ink under it at an end only.
    auto bracketHalf = [&](const InkComponents::Component& c) {
        const int w = c.box.width(), h = c.box.height();
        if (w < 1.5 * space || h > 1.6 * space || c.pixels > 3 * (w + h))
            return false;
        int lineRow = 0, most = 0;
        for (int y = 0; y < h; ++y) {
            int n = 0;
            for (int x = 0; x < w; ++x)
                n += c.ink(x, y) ? 1 : 0;
            if (n > most) {
                most = n;
                lineRow = y;
            }
        }
        if (most < 0.85 * w || lineRow > std::max(2, h / 4))
            return false;
        for (int y = lineRow + 3; y < h; ++y)
            for (int x = int(0.25 * w); x < int(0.75 * w); ++x)
                if (c.ink(x, y))
                    return false;
        return true;
    };
    auto flat = [&](const InkComponents::Component& c) {
        const bool thinStroke =
            c.box.width() >= 1.5 * space && c.box.width() >= 3 * c.box.height() && c.box.height() <= 1.2 * space;
        return thinStroke || bracketHalf(c);
    };
    std::vector<QRect> strokes;
    for (const auto& c : glyphs)
        if (flat(c))
            strokes.push_back(c.box);
    auto bracketFigure = [&](const InkComponents::Component& c) {
        if (c.box.height() > 1.5 * space || c.box.width() > 1.5 * space)
            return false;
        auto beside = [&](const QRect& s, bool left) {
            const int gap = left ? c.box.left() - s.right() : s.left() - c.box.right();
            return gap >= -1 && gap <= 1.5 * space && s.top() <= c.box.bottom() && s.bottom() >= c.box.top() - space / 2;
        };
        return std::any_of(strokes.begin(), strokes.end(), [&](const QRect& s) { return beside(s, true); }) &&
            std::any_of(strokes.begin(), strokes.end(), [&](const QRect& s) { return beside(s, false); });
    };
    glyphs.erase(std::remove_if(glyphs.begin(), glyphs.end(),
                                [&](const InkComponents::Component& c) { return flat(c) || bracketFigure(c); }),
                 glyphs.end());
    // The text line nearest the staff: its baseline is where the feet of
    // letter-high glyphs stand together, three or more within a third of a
    // space (two, or one, when no line has three); its letters are as high
    // as the tallest glyph standing there. A glyph far wider than high (a
    // triplet bracket, a tie) or taller than three spaces (a note with its
    // stem over the staff) stands on no text line, nor does a music sign (a
    // flat reaches lower). The line's glyphs stand on it or are raised off
    // it by up to a letter's height; a title or a tempo mark higher up, or a
    // triplet's figure lower down, is no part of it.
    std::vector<MusicSigns::Sign> signs;
    for (const auto& c : glyphs)
        signs.push_back(MusicSigns::classify(c));
    auto letterHigh = [&](size_t i) {
        const QRect& box = glyphs[i].box;
        return box.height() >= 0.8 * space && box.height() <= 3 * space && box.width() <= 2.5 * box.height() &&
            signs[i] == MusicSigns::Sign::None;
    };
    // LilyPond prints a triplet's "3" without a bracket over beamed notes:
    // a small narrow figure standing alone, just under the names' line and
    // shorter than its letters. A row of them nearer the staff was taken
    // for the text line and the names over it were lost. Such a figure
    // stands on no text line. A bar number at the staff's start is left as
    // it was: it stands with the names.
    auto loneFigure = [&](size_t i) {
        const QRect& box = glyphs[i].box;
        if (box.height() >= 1.6 * space || box.width() > 0.8 * box.height() || box.left() < staff.left + 2 * space)
            return false;
        bool taller = false;
        for (size_t j = 0; j < glyphs.size(); ++j) {
            if (j == i)
                continue;
            const QRect& other = glyphs[j].box;
            const int gap = std::max(other.left() - box.right(), box.left() - other.right());
            const bool overlapping = other.top() <= box.bottom() && other.bottom() >= box.top();
            if (overlapping && gap <= 1.5 * space)
                return false;
            const int above = box.top() - other.bottom();
            if (letterHigh(j) && other.height() >= 1.2 * box.height() && above >= -1 && above <= space)
                taller = true;
        }
        return taller;
    };
    // Only figures nearer the staff than every other glyph of a letter's
    // height are left out: a figure higher up (a bracket's "3" under a
    // stacked name, its bracket not found on a blurred copy) does not decide
    // the line.
    std::vector<bool> figure(glyphs.size(), false);
    int lowestOther = -1;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        figure[i] = letterHigh(i) && loneFigure(i);
        if (letterHigh(i) && !figure[i])
            lowestOther = std::max(lowestOther, glyphs[i].box.bottom());
    }
    std::vector<int> feet;
    for (size_t i = 0; i < glyphs.size(); ++i)
        if (letterHigh(i) && !(figure[i] && glyphs[i].box.bottom() > lowestOther))
            feet.push_back(glyphs[i].box.bottom());
    if (feet.empty())
        return found;
    // Lowest first; the feet standing together, and how many.
    std::sort(feet.begin(), feet.end(), std::greater<>());
    int baseline = feet.front(), together = 0;
    for (size_t i = 0; i < feet.size();) {
        size_t next = i;
        while (next < feet.size() && feet[i] - feet[next] <= space / 3)
            ++next;
        const int count = int(next - i);
        if (std::min(count, 3) > together) {
            baseline = feet[i];
            together = std::min(count, 3);
        }
        i = next;
    }
    int letter = 0;
    for (size_t i = 0; i < glyphs.size(); ++i)
        if (letterHigh(i) && std::abs(glyphs[i].box.bottom() - baseline) <= space / 3)
            letter = std::max(letter, glyphs[i].box.height());
    if (letter == 0)
        letter = int(1.5 * space);
    std::vector<InkComponents::Component> inLine;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        auto& c = glyphs[i];
        const int foot = c.box.bottom();
        // A music sign may reach a letter's height below the baseline.
        const int below = signs[i] == MusicSigns::Sign::None ? letter / 2 : letter;
        const bool standing = foot >= baseline - letter / 2 && foot <= baseline + below;
        const bool raised = foot < baseline && foot >= baseline - 1.2 * letter && c.box.top() >= baseline - 2 * letter;
        if (standing || raised)
            inLine.push_back(std::move(c));
    }

    // Words: glyphs closer than a space and a half, left to right.
    std::vector<std::vector<InkComponents::Component>> groups;
    int groupRight = 0;
    for (auto& c : inLine) {
        if (groups.empty() || c.box.left() - groupRight > 1.5 * space) {
            groups.emplace_back();
            groupRight = c.box.right();
        }
        groupRight = std::max(groupRight, c.box.right());
        groups.back().push_back(std::move(c));
    }
    for (auto& group : groups) {
        // The root is the first glyph; its foot is the line's baseline.
        const QRect root = group.front().box;
        const int baseline = root.bottom();
        // The dot of an i or a j is part of the letter under it, and a bit
        // of a letter broken off within its box (the ball of an "a") part
        // of that letter, not raised glyphs of their own: each goes with
        // the glyph whose columns it shares.
        std::vector<InkComponents::Component> dots;
        for (size_t g = group.size(); g-- > 1;) {
            const QRect& box = group[g].box;
            if (box.height() * 10 > root.height() * 3 || box.width() * 10 > root.height() * 4)
                continue;
            for (size_t under = 1; under < group.size(); ++under) {
                const QRect& letter = group[under].box;
                const bool shares = std::min(letter.right(), box.right()) >= std::max(letter.left(), box.left());
                const bool dot = letter.top() > box.bottom() && letter.height() > 2 * box.height();
                const bool inside = letter.adjusted(-1, -1, 1, 1).contains(box);
                if (under != g && shares && (dot || inside)) {
                    dots.push_back(std::move(group[g]));
                    group.erase(group.begin() + qsizetype(g));
                    break;
                }
            }
        }
        // A sharp or flat after the root touching the major seventh's
        // triangle beside it (LilyPond sets them close: "F#" and the
        // triangle as one glyph read "Fb") is two glyphs.
        for (size_t g = 1; g < group.size(); ++g)
            if (MusicSigns::classify(group[g]) == MusicSigns::Sign::None)
                if (auto cut = MusicSigns::signRunIntoFigure(group[g]);
                    cut && MusicSigns::classify(cut->second) == MusicSigns::Sign::Triangle) {
                    group[g] = std::move(cut->second);
                    group.insert(group.begin() + qsizetype(g), std::move(cut->first));
                    ++g;
                }
        Word word;
        for (auto& c : group) {
            word.box = word.box.united(c.box);
            MusicSigns::Sign sign = &c == &group.front() ? MusicSigns::Sign::None : MusicSigns::classify(c);
            const bool raised = c.box.bottom() < baseline - 0.3 * root.height();
            // A sharp on the line reaches below it; a figure of like shape
            // (a 6 drawn thick, its bowl's side a second stem) stands on it
            // and is no taller than the root.
            const bool standsLikeAFigure =
                c.box.bottom() <= baseline + std::max(1, root.height() / 10) && c.box.height() <= root.height() * 1.15;
            if (sign == MusicSigns::Sign::Sharp && !raised && standsLikeAFigure)
                sign = MusicSigns::Sign::None;
            // Glyphs stacked in one column (a dotted letter, a broken
            // stroke) stay in the piece they overlap.
            if (!word.pieces.empty() && sign == MusicSigns::Sign::None) {
                Piece& last = word.pieces.back();
                const QRect lastBox = last.box();
                const int overlap = std::min(lastBox.right(), c.box.right()) - std::max(lastBox.left(), c.box.left());
                const bool sameRun = last.sign == MusicSigns::Sign::None && last.raised == raised;
                if (last.sign == MusicSigns::Sign::None && (sameRun || overlap > c.box.width() / 2)) {
                    last.glyphs.push_back(std::move(c));
                    continue;
                }
            }
            Piece piece;
            piece.raised = raised;
            piece.sign = sign;
            piece.glyphs.push_back(std::move(c));
            word.pieces.push_back(std::move(piece));
        }
        for (auto& dot : dots) {
            word.box = word.box.united(dot.box);
            for (Piece& piece : word.pieces) {
                const QRect box = piece.box();
                if (piece.sign == MusicSigns::Sign::None && box.left() <= dot.box.right() &&
                    box.right() >= dot.box.left()) {
                    piece.glyphs.push_back(std::move(dot));
                    break;
                }
            }
        }
        // A raised flat or sharp alters the figure after it; one that ends
        // the name is a figure of like shape (a small 6 or 5 whose bowl ran
        // shut), read as such.
        if (word.pieces.size() > 1) {
            Piece& last = word.pieces.back();
            if (last.raised && (last.sign == MusicSigns::Sign::Sharp || last.sign == MusicSigns::Sign::Flat))
                last.sign = MusicSigns::Sign::None;
        }
        found.push_back(std::move(word));
    }
    return found;
}

QRVLeadSheetReader::Piece QRVLeadSheetReader::withRoot(const Piece& piece, const Piece& root)
{
    Piece joined = piece;
    if (root.glyphs.empty() || piece.glyphs.empty())
        return joined;
    InkComponents::Component lead = root.glyphs.front();
    const QRect box = piece.box();
    const int printed = lead.box.left();
    lead.box.moveRight(box.left() - std::max(2, lead.box.height() / 6));
    joined.leadShift = lead.box.left() - printed;
    joined.glyphs.insert(joined.glyphs.begin(), lead);
    return joined;
}

QImage QRVLeadSheetReader::pieceImage(const Piece& piece, int height, const QImage& shades)
{
    const QRect box = piece.box();
    if (box.isEmpty())
        return QImage();
    QImage ink(box.size(), QImage::Format_Grayscale8);
    ink.fill(255);
    const QImage grey = shades.isNull() ? QImage() : shades.convertToFormat(QImage::Format_Grayscale8);
    int darkest = 255;
    for (size_t g = 0; g < piece.glyphs.size(); ++g) {
        const auto& glyph = piece.glyphs[g];
        const int shift = g == 0 ? piece.leadShift : 0;
        for (int y = 0; y < glyph.box.height(); ++y) {
            uchar* row = ink.scanLine(glyph.box.top() - box.top() + y);
            for (int x = 0; x < glyph.box.width(); ++x) {
                if (grey.isNull()) {
                    if (glyph.ink(x, y))
                        row[glyph.box.left() - box.left() + x] = 0;
                    continue;
                }
                // The glyph's ink and the pixels next to it, in their grey.
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = glyph.ink(x + dx, y + dy);
                const QPoint at(glyph.box.left() - shift + x, glyph.box.top() + y);
                if (!near || !grey.rect().contains(at))
                    continue;
                uchar& out = row[glyph.box.left() - box.left() + x];
                out = std::min(out, grey.constScanLine(at.y())[at.x()]);
                darkest = std::min(darkest, int(out));
            }
        }
    }
    if (!grey.isNull() && darkest < 250)
        for (int y = 0; y < ink.height(); ++y) {
            uchar* row = ink.scanLine(y);
            for (int x = 0; x < ink.width(); ++x)
                row[x] = uchar(std::clamp(255 * (row[x] - darkest) / (255 - darkest), 0, 255));
        }
    return grownOnPaper(ink, height);
}

QImage QRVLeadSheetReader::grownOnPaper(const QImage& ink, int height)
{
    // Letters about height pixels high, with a margin of paper round them.
    const double scale = std::clamp(double(height) / std::max(1, ink.height()), 0.5, 6.0);
    const QImage grown = ink.convertToFormat(QImage::Format_Grayscale8)
                             .scaled(std::max(1, int(ink.width() * scale)), std::max(1, int(ink.height() * scale)),
                                     Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int margin = 16;
    QImage paper(grown.width() + 2 * margin, grown.height() + 2 * margin, QImage::Format_Grayscale8);
    paper.fill(255);
    QPainter(&paper).drawImage(margin, margin, grown);
    return paper;
}

QString QRVLeadSheetReader::chordText(const Word& word, const std::vector<QString>& pieceTexts)
{
    QString text;
    for (size_t i = 0; i < word.pieces.size(); ++i) {
        const Piece& piece = word.pieces[i];
        QString part = piece.sign == MusicSigns::Sign::None ? (i < pieceTexts.size() ? pieceTexts[i] : QString())
                                                            : MusicSigns::text(piece.sign);
        part.remove(QLatin1Char(' '));
        // A triangle blurred shut reads as a letter of its shape; raised
        // first after the root, no letter or figure of a chord looks so.
        const bool first = i == 1 ||
            (i == 2 && word.pieces[1].sign != MusicSigns::Sign::None &&
             word.pieces[1].sign != MusicSigns::Sign::Triangle);
        // It may run into the figure after it ("P9" for a major ninth).
        static const QRegularExpression triangleRead(QStringLiteral("^[AP\\x{0394}](\\d*)$"));
        const QRegularExpressionMatch shut = triangleRead.match(part);
        if (piece.raised && first && (part == QLatin1String("4") || shut.hasMatch()))
            part = QStringLiteral("^") + shut.captured(1);
        text += part;
    }
    // A bar number glued to the root: figures before the root letter.
    qsizetype start = 0;
    while (start < text.size() && text[start].isDigit())
        ++start;
    if (start > 0 && start < text.size() && QStringLiteral("ABCDEFGabcdefg").contains(text[start]))
        text = text.mid(start);
    // The root is a capital; a sharp right after it may read as a letter
    // of like shape.
    if (!text.isEmpty() && QStringLiteral("abcdefg").contains(text[0]))
        text[0] = text[0].toUpper();
    if (text.size() >= 2 && QStringLiteral("ABCDEFG").contains(text[0]) && QStringLiteral("Ht").contains(text[1]))
        text[1] = QLatin1Char('#');
    // "sus" is the only word of a chord with a u: its small letters read
    // as figures of like shape ("5us4", "75u84") are put right. A circle
    // right after the root (a diminished chord's) reads as a capital O or
    // a nought.
    text = susPutRight(text);
    // Names printed on one level (as MuseScore prints them): a sharp
    // between the root and a minor's m reads as an i ("Fim7"; no name has an
    // i there, a diminished one is "dim"); a slash run into the root or the
    // figure before it as a capital U, V or W, which no name holds, before
    // the bass ("AWD", "A7VBb"); the sharp of a "7#9" as a 4 ("E749"); a 7
    // right after the root as an l, where no word of a name starts with
    // one ("Abl", "Abl#9").
    static const QRegularExpression sharpAsI(QStringLiteral("^([A-G])i(?=m)"));
    text.replace(sharpAsI, QStringLiteral("\\1#"));
    static const QRegularExpression slashAsLetter(QStringLiteral("^([A-G].*)[UVW](?=[A-G][b#]?$)"));
    text.replace(slashAsLetter, QStringLiteral("\\1/"));
    static const QRegularExpression sharpNineAsFour(QStringLiteral("(?<=7)49$"));
    text.replace(sharpNineAsFour, QStringLiteral("#9"));
    static const QRegularExpression sevenAsL(QStringLiteral("^([A-G][b#]?)l(?=$|[b#]\\d)"));
    text.replace(sevenAsL, QStringLiteral("\\17"));
    // A figure after a raised flat or sharp: a 5 read as the s of its
    // shape ("G7#s"). The triangle standing next to the root reads as a P
    // ("FP9"); no chord name has a P.
    static const QRegularExpression alteredFive(QStringLiteral("(?<=\\d[#b])[sS](?=\\d|$)"));
    text.replace(alteredFive, QStringLiteral("5"));
    static const QRegularExpression triangleBesideRoot(QStringLiteral("^([A-G][b#]?)P"));
    text.replace(triangleBesideRoot, QStringLiteral("\\1^"));
    const qsizetype afterRoot =
        text.size() >= 2 && (text[1] == QLatin1Char('b') || text[1] == QLatin1Char('#')) ? 2 : 1;
    if (text.size() > afterRoot && (text[afterRoot] == QLatin1Char('O') || text[afterRoot] == QLatin1Char('0')) &&
        (afterRoot + 1 == text.size() || text[afterRoot + 1].isDigit()))
        text[afterRoot] = QLatin1Char('o');
    // Figures listed as some engravers stack them: a ninth with a
    // thirteenth is the thirteenth chord, with an eleventh the eleventh.
    static const QRegularExpression listed(QStringLiteral("(?<=\\D)9(1[13])$"));
    text.replace(listed, QStringLiteral("\\1"));
    // The half-diminished sign is a minor seventh with a flat fifth (its
    // seventh may be printed after it).
    const QString halfDiminished(QChar(0x00F8));
    text.replace(halfDiminished + QLatin1Char('7'), halfDiminished);
    text.replace(halfDiminished, QStringLiteral("m7b5"));
    // The triangle is a major seventh, or major with the figure after it.
    const qsizetype triangle = text.indexOf(QLatin1Char('^'));
    if (triangle >= 0) {
        const bool figure = triangle + 1 < text.size() && text[triangle + 1].isDigit();
        text.replace(triangle, 1, figure ? QStringLiteral("maj") : QStringLiteral("maj7"));
    }
    return text;
}

std::vector<size_t> QRVLeadSheetReader::nameStarts(const Word& word, const std::vector<QString>& pieceTexts)
{
    // A name's raised figures end it: a run standing on the line after a
    // raised one that reads as a root letter begins the next name ("C7sus4"
    // then "Co7"). A bass after a slash follows the slash, no raised run.
    std::vector<size_t> starts{0};
    for (size_t p = 1; p < word.pieces.size() && p < pieceTexts.size(); ++p) {
        const Piece& before = word.pieces[p - 1];
        const Piece& piece = word.pieces[p];
        const QString& text = pieceTexts[p];
        if (!piece.raised && before.raised && piece.sign == MusicSigns::Sign::None && !text.isEmpty() &&
            QStringLiteral("ABCDEFG").contains(text.front()))
            starts.push_back(p);
    }
    return starts;
}

std::vector<QRVLeadSheetReader::Piece> QRVLeadSheetReader::characterPieces(const Piece& run)
{
    std::vector<InkComponents::Component> glyphs = run.glyphs;
    std::sort(glyphs.begin(), glyphs.end(),
              [](const auto& a, const auto& b) { return a.box.left() < b.box.left(); });
    std::vector<Piece> characters;
    int right = 0;
    for (size_t g = 0; g < glyphs.size(); ++g) {
        // A flat or sharp touching the figure after it: two characters.
        if (MusicSigns::classify(glyphs[g]) == MusicSigns::Sign::None)
            if (auto cut = MusicSigns::signRunIntoFigure(glyphs[g])) {
                glyphs[g] = std::move(cut->second);
                glyphs.insert(glyphs.begin() + qsizetype(g), std::move(cut->first));
            }
    }
    for (auto& glyph : glyphs) {
        // A glyph over or under the one before (the dot of a j) is part of
        // its character.
        const bool stacked = !characters.empty() &&
            std::min(right, glyph.box.right()) - glyph.box.left() >= glyph.box.width() / 2;
        if (!stacked) {
            characters.emplace_back();
            characters.back().raised = run.raised;
            right = glyph.box.right();
        }
        right = std::max(right, glyph.box.right());
        characters.back().glyphs.push_back(std::move(glyph));
    }
    for (Piece& character : characters)
        if (character.glyphs.size() == 1)
            character.sign = MusicSigns::classify(character.glyphs.front());
    return characters;
}

QString QRVLeadSheetReader::withSignsPutBack(const std::vector<Piece>& characters, const QString& letters)
{
    // One letter or figure read for each character that is no sign, or the
    // places of the signs are not known.
    const auto others = std::count_if(characters.begin(), characters.end(),
                                      [](const Piece& c) { return c.sign == MusicSigns::Sign::None; });
    if (others != letters.size())
        return QString();
    QString spelled;
    qsizetype next = 0;
    for (const Piece& character : characters)
        spelled += character.sign == MusicSigns::Sign::None ? QString(letters[next++]) : MusicSigns::text(character.sign);
    return spelled;
}

QString QRVLeadSheetReader::withLostSignPutBack(const Piece& run, const QString& letters)
{
    QString read = letters;
    read.remove(QLatin1Char(' '));
    static const QRegularExpression lost(QStringLiteral("7[59]$"));
    const QRegularExpressionMatch at = lost.match(read);
    const std::vector<Piece> characters = characterPieces(run);
    if (!at.hasMatch() || characters.size() < 2 || characters[characters.size() - 2].glyphs.size() != 1)
        return letters;
    // The character before the last figure: the sign alone, or the 7 with
    // the sign run into it (about as wide as high), cut where the two
    // touch, through its thinnest columns in its right half.
    const plat::InkComponents::Component& before = characters[characters.size() - 2].glyphs.front();
    const int w = before.box.width(), h = before.box.height();
    MusicSigns::Sign told = MusicSigns::Sign::None;
    if (qsizetype(characters.size()) == read.size() + 1) {
        told = MusicSigns::blurredAccidental(before);
    } else if (w * 10 >= h * 8) {
        std::vector<std::pair<int, int>> cuts; // ink rows, column
        for (int x = w / 3; x < w - 2; ++x) {
            int rows = 0;
            for (int y = 0; y < h; ++y)
                rows += before.ink(x, y) ? 1 : 0;
            cuts.push_back({rows, x});
        }
        std::stable_sort(cuts.begin(), cuts.end());
        for (size_t i = 0; i < cuts.size() && i < 4 && told == MusicSigns::Sign::None; ++i) {
            const plat::InkComponents::Component sign = MusicSigns::columns(before, cuts[i].second + 1, w);
            if (sign.pixels > 0 && sign.box.height() * 10 >= h * 7)
                told = MusicSigns::blurredAccidental(sign);
        }
    }
    if (told != MusicSigns::Sign::Flat && told != MusicSigns::Sign::Sharp)
        return letters;
    return read.insert(at.capturedStart() + 1, MusicSigns::text(told));
}

bool QRVLeadSheetReader::agrees(const QString& spelled, const QString& read)
{
    // The small letters of "sus" read as figures of like shape are put
    // right the same way in either reading.
    QString a = spelled, b = read;
    a.remove(QLatin1Char(' '));
    b.remove(QLatin1Char(' '));
    a = susPutRight(a);
    return !a.isEmpty() && a == susPutRight(b);
}

std::optional<std::vector<plat::TextRecognizer::Observation>>
QRVLeadSheetReader::read(const QImage& page, const std::vector<StaffFinder::Staff>& staves,
                         const plat::TextRecognizer& recognizer, QString* error,
                         const std::function<void(int)>& progress, const std::atomic<bool>* cancel,
                         const QImage& shades)
{
    std::vector<Word> all;
    // Each run of letters or figures as it is read (letters after the root
    // with the root before them), and its image; a music sign has none.
    std::vector<Piece> runs;
    std::vector<plat::TextRecognizer::Piece> pieces;
    for (size_t i = 0; i < staves.size(); ++i) {
        const StaffFinder::Staff& staff = staves[i];
        // The band over the staff: up to eight spaces, not into the staff
        // above.
        int top = std::max(0, staff.top() - int(8 * staff.spacing));
        if (i > 0)
            top = std::max(top, staves[i - 1].bottom() + 1);
        for (Word& word : words(page, staff, top)) {
            for (size_t p = 0; p < word.pieces.size(); ++p) {
                const Piece& piece = word.pieces[p];
                if (piece.sign != MusicSigns::Sign::None) {
                    runs.push_back({});
                    pieces.push_back({});
                    continue;
                }
                // Letters after the root ("m" of "Bbm") read with the root
                // before them, which shows how high a capital is here; the
                // root's letter is dropped from the result.
                const bool afterRoot = p > 0 && !piece.raised;
                runs.push_back(afterRoot ? withRoot(piece, word.pieces.front()) : piece);
                const bool oneCharacter = !afterRoot && piece.glyphs.size() == 1;
                pieces.push_back({pieceImage(runs.back(), 36, piece.raised || oneCharacter ? QImage() : shades),
                                  oneCharacter});
            }
            all.push_back(std::move(word));
        }
    }
    std::vector<double> sure;
    auto texts = recognizer.readPieces(pieces, error, progress, cancel, &sure);
    if (!texts)
        return std::nullopt;
    // Runs read again: the same text read again makes a run as sure as
    // that reading, and where other readings count, a surer other reading
    // replaces the first. False when the recognition stopped.
    auto readAgain = [&](const std::vector<size_t>& which, const std::vector<plat::TextRecognizer::Piece>& images,
                         const plat::TextRecognizer& reader, bool other, QChar seen, QChar meant) {
        std::vector<double> sureAgain;
        const auto textsAgain = which.empty() ? std::optional<std::vector<QString>>(std::vector<QString>())
                                              : reader.readPieces(images, error, {}, cancel, &sureAgain);
        if (!textsAgain)
            return false;
        for (size_t u = 0; u < which.size() && u < textsAgain->size() && u < sureAgain.size(); ++u) {
            const size_t k = which[u];
            // Read free of the list, a gap between raised figures comes out
            // as a blank, which the list leaves out.
            const QString read = QString((*textsAgain)[u]).replace(seen, meant).remove(QLatin1Char(' '));
            if (read == (*texts)[k] || (other && sureAgain[u] > sure[k])) {
                (*texts)[k] = read;
                sure[k] = std::max(sure[k], sureAgain[u]);
            }
        }
        return true;
    };
    // A run the recognition is unsure of is read once more, drawn larger.
    std::vector<size_t> unsure;
    std::vector<plat::TextRecognizer::Piece> larger;
    for (size_t k = 0; k < pieces.size() && k < sure.size(); ++k)
        if (!pieces[k].image.isNull() && !pieces[k].oneCharacter && sure[k] < kSure) {
            unsure.push_back(k);
            larger.push_back({pieceImage(runs[k], 56, runs[k].raised ? QImage() : shades), false});
        }
    if (!readAgain(unsure, larger, recognizer, true, QChar(), QChar()))
        return std::nullopt;
    // Still unsure: held to the letters and figures of chord names, the
    // recognition is forced off a character it sees better as another (a
    // serif 7 with a curled top is a "?" to it). Read free of that list,
    // such a character taken as the chord character of its shape.
    std::vector<size_t> stillUnsure;
    std::vector<plat::TextRecognizer::Piece> free;
    for (size_t k : unsure)
        if (sure[k] < kSure) {
            stillUnsure.push_back(k);
            free.push_back(pieces[k]);
        }
    plat::TextRecognizer unlisted = recognizer;
    unlisted.characterWhitelist.clear();
    if (!readAgain(stillUnsure, free, unlisted, false, QLatin1Char('?'), QLatin1Char('7')))
        return std::nullopt;
    // Still unsure, where the run holds a flat or sharp (the recognition is
    // least sure of these small signs): the signs are told by their shape,
    // also where one touches the figure after it, and the run is read again
    // without them. Where those figures and letters, sure, with the signs
    // put back in their places spell what the run read, two readings of
    // another kind agree and the run is taken as sure; otherwise it stays
    // unsure, and is listed.
    std::vector<size_t> againRuns;
    std::vector<std::vector<Piece>> againCharacters;
    std::vector<plat::TextRecognizer::Piece> withoutSigns;
    for (size_t k : unsure) {
        if (sure[k] >= kSure || (*texts)[k].isEmpty())
            continue;
        std::vector<Piece> characters = characterPieces(runs[k]);
        Piece rest;
        bool signs = false;
        for (const Piece& character : characters) {
            signs |= character.sign != MusicSigns::Sign::None;
            if (character.sign == MusicSigns::Sign::None)
                rest.glyphs.insert(rest.glyphs.end(), character.glyphs.begin(), character.glyphs.end());
        }
        if (!signs || rest.glyphs.empty())
            continue;
        againRuns.push_back(k);
        againCharacters.push_back(std::move(characters));
        withoutSigns.push_back({pieceImage(rest, 36, runs[k].raised ? QImage() : shades), false});
    }
    if (!withoutSigns.empty()) {
        std::vector<double> sureAgain;
        const auto read = recognizer.readPieces(withoutSigns, error, {}, cancel, &sureAgain);
        if (!read)
            return std::nullopt;
        for (size_t r = 0; r < againRuns.size() && r < read->size() && r < sureAgain.size(); ++r) {
            const size_t k = againRuns[r];
            QString letters = (*read)[r];
            letters.remove(QLatin1Char(' '));
            const QString spelled = withSignsPutBack(againCharacters[r], letters);
            if (sureAgain[r] >= kSure && agrees(spelled, (*texts)[k]))
                sure[k] = sureAgain[r];
        }
    }
    // A sign a blurred copy filled in is passed over by the recognition.
    for (size_t k = 0; k < texts->size() && k < runs.size(); ++k)
        if (!runs[k].glyphs.empty())
            (*texts)[k] = withLostSignPutBack(runs[k], (*texts)[k]);
    std::vector<plat::TextRecognizer::Observation> chords;
    size_t at = 0;
    for (const Word& word : all) {
        std::vector<QString> own(texts->begin() + qsizetype(at), texts->begin() + qsizetype(at + word.pieces.size()));
        for (size_t p = 1; p < own.size(); ++p)
            if (word.pieces[p].sign == MusicSigns::Sign::None && !word.pieces[p].raised)
                own[p] = own[p].mid(1);
        // A root of one glyph is one letter ("Cc" is a C read twice).
        if (!own.empty() && word.pieces.front().glyphs.size() == 1)
            own.front() = own.front().left(1);
        // Two names printed close together are one word: each name is read
        // on its own, with its own box and confidence.
        const std::vector<size_t> starts = nameStarts(word, own);
        for (size_t n = 0; n < starts.size(); ++n) {
            const size_t from = starts[n], to = n + 1 < starts.size() ? starts[n + 1] : word.pieces.size();
            Word name;
            std::vector<QString> nameTexts;
            // The name is as sure as its least sure run of letters or
            // figures (a music sign is told by its shape, not read; a lone
            // glyph read as one character gets no useful confidence from
            // the recognition).
            double confidence = 100;
            for (size_t p = from; p < to; ++p) {
                name.pieces.push_back(word.pieces[p]);
                name.box = name.box.united(word.pieces[p].box());
                nameTexts.push_back(own[p]);
                if (word.pieces[p].sign == MusicSigns::Sign::None && at + p < sure.size() &&
                    !pieces[at + p].oneCharacter)
                    confidence = std::min(confidence, sure[at + p]);
            }
            const QString text = chordText(name, nameTexts);
            if (!text.isEmpty())
                chords.push_back({text, name.box, confidence});
        }
        at += word.pieces.size();
    }
    return chords;
}
