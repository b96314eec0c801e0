#include "Platform/vision/StaffFinder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace plat {

namespace {

// A row of the page that holds a long horizontal run of ink (for a line,
// rows its rows in the page).
struct RuledRow {
    int y = 0;
    int left = 0, right = 0;
    int rows = 1;
    // For a run of rows, the columns all its rows' runs cover together (a
    // line drifting across rows is long only so).
    int spanLeft = 0, spanRight = -1;
};

// The longest run of ink in the row, gaps of up to bridge pixels bridged
// (a thin line on a copy breaks up); the row above and below count too, so
// a line turned a fraction of a degree still reads as one run.
RuledRow longestRun(const QImage& grey, int y, int bridge)
{
    RuledRow best{y, 0, -1};
    const int width = grey.width();
    const uchar* rows[3] = {grey.constScanLine(std::max(y - 1, 0)), grey.constScanLine(y),
                            grey.constScanLine(std::min(y + 1, grey.height() - 1))};
    int start = -1, lastDark = -10;
    for (int x = 0; x <= width; ++x) {
        const bool dark = x < width &&
            (rows[0][x] < StaffFinder::kInk || rows[1][x] < StaffFinder::kInk || rows[2][x] < StaffFinder::kInk);
        if (dark) {
            if (start < 0 || x - lastDark > bridge)
                start = x;
            lastDark = x;
            if (lastDark - start > best.right - best.left) {
                best.left = start;
                best.right = lastDark;
            }
        }
    }
    return best;
}

// Ink for telling bar lines from stems: darker than the light grey that
// blur and noise leave round strokes on a copy.
constexpr int kStrokeInk = 160;

bool dark(const QImage& grey, int x, int y)
{
    return x >= 0 && y >= 0 && x < grey.width() && y < grey.height() && grey.constScanLine(y)[x] < kStrokeInk;
}

// Three or more long ruled lines near each other that are no part of a
// staff found: a staff printed too faint, too broken or too crowded to be
// read, each as the rectangle its lines cover. Long is half as wide as the
// staves found; near is within two and a half of their spaces. The lines
// are the runs of rows as found, thick ones unsplit: a staff photographed
// at a slant has lines drifting across rows, its neighbouring lines merge
// into one thick run, and such a run holds as many lines as staff spaces
// fit in it (one more than its rows over a space), and is as long as the
// columns its rows cover together.
std::vector<QRect> linesLeftOver(const std::vector<RuledRow>& lines, const std::vector<StaffFinder::Staff>& staves)
{
    std::vector<int> widths;
    std::vector<double> spaces;
    for (const StaffFinder::Staff& s : staves) {
        widths.push_back(s.right - s.left);
        spaces.push_back(s.spacing);
    }
    std::sort(widths.begin(), widths.end());
    std::sort(spaces.begin(), spaces.end());
    const int longLine = widths[widths.size() / 2] / 2;
    const double space = spaces[spaces.size() / 2];
    const double near = 2.5 * space;
    auto top = [](const RuledRow& line) { return line.y - (line.rows - 1) / 2; };
    auto bottom = [&](const RuledRow& line) { return top(line) + line.rows - 1; };
    std::vector<QRect> left;
    std::vector<const RuledRow*> group;
    int held = 0; // the lines the group's runs hold
    auto close = [&] {
        if (held >= 3) {
            QRect box;
            for (const RuledRow* line : group)
                box = box.united(QRect(line->spanLeft, top(*line), line->spanRight - line->spanLeft + 1, line->rows));
            left.push_back(box);
        }
        group.clear();
        held = 0;
    };
    for (const RuledRow& line : lines) {
        const bool inStaff = std::any_of(staves.begin(), staves.end(), [&](const StaffFinder::Staff& s) {
            return bottom(line) >= s.top() - s.spacing && top(line) <= s.bottom() + s.spacing;
        });
        if (inStaff || line.spanRight - line.spanLeft < longLine)
            continue;
        if (!group.empty() && top(line) - bottom(*group.back()) > near)
            close();
        group.push_back(&line);
        held += 1 + int(std::floor(line.rows / space));
    }
    close();
    return left;
}

// Staves whose lines broke up too far to be followed as lines (a worn copy
// leaves them dashes with gaps wider than any bridge): rows of the page
// where ink runs thin and even across the staves' width, four or five of
// them evenly spaced and none part of a staff found or already named. Each
// such row holds ink over a third of that width, spread over all of it; a
// line of text holds its ink in a few words, in rows too thick or too
// unevenly spaced to be a staff's. Without staves found the page's own
// width counts, and any even spacing a staff of the page could have.
std::vector<QRect> brokenStaves(const QImage& grey, const std::vector<StaffFinder::Staff>& found,
                                const std::vector<QRect>& named)
{
    std::vector<QRect> broken;
    int left = 0, right = grey.width() - 1;
    double spacing = 0;
    if (!found.empty()) {
        std::vector<int> lefts, rights;
        std::vector<double> spaces;
        for (const StaffFinder::Staff& s : found) {
            lefts.push_back(s.left);
            rights.push_back(s.right);
            spaces.push_back(s.spacing);
        }
        std::sort(lefts.begin(), lefts.end());
        std::sort(rights.begin(), rights.end());
        std::sort(spaces.begin(), spaces.end());
        left = lefts[lefts.size() / 2];
        right = rights[rights.size() / 2];
        spacing = spaces[spaces.size() / 2];
    }
    const int width = right - left + 1;
    if (width < 40)
        return broken;
    // Ink in each row, and in each quarter of the width.
    struct Ridge {
        int from = 0, to = 0, ink = 0;
        double y() const { return (from + to) / 2.0; }
    };
    const int quarter = std::max(1, width / 4);
    std::vector<int> ink(size_t(grey.height()), 0);
    std::vector<std::array<int, 4>> quarters(size_t(grey.height()));
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = left; x <= right; ++x)
            if (row[x] < StaffFinder::kInk) {
                ++ink[size_t(y)];
                ++quarters[size_t(y)][size_t(std::min(3, (x - left) / quarter))];
            }
    }
    const int rich = width / 3;
    auto spread = [&](int y) {
        return std::all_of(quarters[size_t(y)].begin(), quarters[size_t(y)].end(),
                           [&](int n) { return n * 6 >= quarter; });
    };
    // Ridges: runs of neighbouring rich rows.
    std::vector<Ridge> ridges;
    for (int y = 0; y < grey.height(); ++y) {
        if (ink[size_t(y)] < rich || !spread(y))
            continue;
        if (!ridges.empty() && ridges.back().to == y - 1) {
            ridges.back().to = y;
            ridges.back().ink = std::max(ridges.back().ink, ink[size_t(y)]);
        } else {
            ridges.push_back({y, y, ink[size_t(y)]});
        }
    }
    auto taken = [&](double y) {
        const bool inStaff = std::any_of(found.begin(), found.end(), [&](const StaffFinder::Staff& s) {
            return y >= s.top() - s.spacing && y <= s.bottom() + s.spacing;
        });
        const bool inNamed = std::any_of(broken.begin(), broken.end(), [&](const QRect& r) {
            return y >= r.top() - 2 && y <= r.bottom() + 2;
        }) || std::any_of(named.begin(), named.end(), [&](const QRect& r) {
            return y >= r.top() - 2 && y <= r.bottom() + 2;
        });
        return inStaff || inNamed;
    };
    const int widest = std::max(4, grey.width() / 25);
    for (size_t i = 0; i + 3 < ridges.size(); ++i) {
        if (taken(ridges[i].y()))
            continue;
        // Four or five ridges, each a gap under the one before, all thin
        // beside the gap and about as rich as each other.
        for (size_t j = i + 1; j < ridges.size() && j <= i + 2; ++j) {
            const double gap = ridges[j].y() - ridges[i].y();
            if (gap < 4 || gap > widest || (spacing > 0 && (gap < 0.7 * spacing || gap > 1.4 * spacing)))
                continue;
            const double tolerance = std::max(1.5, 0.15 * gap);
            std::vector<size_t> picked{i, j};
            for (size_t k = j + 1; k < ridges.size() && picked.size() < 5; ++k) {
                const double expected = ridges[picked.back()].y() + gap;
                if (ridges[k].y() > expected + tolerance)
                    break;
                if (std::abs(ridges[k].y() - expected) <= tolerance)
                    picked.push_back(k);
            }
            if (picked.size() < 4)
                continue;
            int richest = 0;
            bool thin = true;
            for (size_t k : picked) {
                richest = std::max(richest, ridges[k].ink);
                thin &= ridges[k].to - ridges[k].from + 1 <= std::max(3.0, 0.35 * gap);
            }
            const bool even = std::all_of(picked.begin(), picked.end(),
                                          [&](size_t k) { return ridges[k].ink * 2 >= richest; });
            if (!thin || !even)
                continue;
            broken.push_back(QRect(left, ridges[picked.front()].from, width,
                                   ridges[picked.back()].to - ridges[picked.front()].from + 1));
            i = picked.back();
            break;
        }
    }
    return broken;
}
} // namespace

bool StaffFinder::isBarLine(const QImage& grey, const Staff& s, int x)
{
    const double space = s.spacing;
    const int height = s.bottom() - s.top() + 1;
    // The stroke's columns: dark over the whole staff but for a row or two,
    // next to x (a stem from a note inside the staff leaves a part open).
    auto full = [&](int column) {
        int rows = 0;
        for (int y = s.top(); y <= s.bottom(); ++y)
            rows += dark(grey, column, y) || dark(grey, column - 1, y) || dark(grey, column + 1, y) ? 1 : 0;
        return rows >= height - std::max(2.0, 0.1 * space);
    };
    if (!full(x))
        return false;
    int left = x, right = x;
    while (left > x - space && full(left - 1))
        --left;
    while (right < x + space && full(right + 1))
        ++right;
    // Thicker than a thick bar line: a beam or a blot, no bar line.
    if (right - left + 1 > std::max(4.0, 0.8 * space))
        return false;
    // A stem of a note over or under the staff runs on past its outer
    // lines; a bar line stops there.
    auto runsOn = [&](int from, int step) {
        int rows = 0;
        for (int y = from; std::abs(y - from) <= space; y += step) {
            bool hit = false;
            for (int c = left; c <= right && !hit; ++c)
                hit = dark(grey, c, y);
            if (!hit)
                break;
            ++rows;
        }
        return rows > 0.6 * space;
    };
    if (runsOn(s.top() - 1, -1) || runsOn(s.bottom() + 1, 1))
        return false;
    // A note head (or a beam) at either end, on either side: ink touching
    // the stroke there, taller than a staff line is thick or off its rows. A
    // bar line has paper next to it but for the staff lines (a stem or an
    // accidental a little way off at most, a thick line of a pair a gap
    // away), or a tie or slur crossing it: thin ink on both sides at the
    // same rows, where a head stands on one side of its stem.
    struct Touch {
        int longest = 0, offLines = 0, from = 0, to = -1;
    };
    auto touchAt = [&](int end, int column) {
        Touch t;
        int run = 0;
        for (int y = int(end - 0.7 * space); y <= int(end + 0.7 * space); ++y) {
            const bool inked = dark(grey, column, y);
            run = inked ? run + 1 : 0;
            t.longest = std::max(t.longest, run);
            bool onLine = false;
            for (int line : s.lines)
                onLine |= std::abs(y - line) <= std::max(1.0, space / 8);
            if (inked && !onLine) {
                if (t.offLines++ == 0)
                    t.from = y;
                t.to = y;
            }
        }
        return t;
    };
    // How thick the staff's lines are printed: the middle line's rows beside
    // the stroke (the thinner side, a note may sit on it).
    auto lineRows = [&](int column) {
        int rows = 0;
        for (int y = s.lines[2] - 3; y <= s.lines[2] + 3; ++y)
            rows += dark(grey, column, y) ? 1 : 0;
        return rows;
    };
    const int lineThickness = std::max(1, std::min(lineRows(left - 1), lineRows(right + 1)));
    // A filled head or a beam: one tall run; the ring of a hollow head: ink
    // off the staff lines.
    auto head = [&](const Touch& t) {
        return t.longest > std::max(3.0, 0.35 * space) || t.offLines >= std::max(3.0, 0.3 * space);
    };
    // A tie is thin, a beam half a space thick: down a column a tie's
    // slanted stroke spans at most twice a staff line's rows, or four
    // tenths of a space.
    auto crossing = [&](const Touch& a, const Touch& b) {
        const double thin = std::max(2.0 * lineThickness, 0.4 * space);
        return a.offLines > 0 && b.offLines > 0 && a.from <= b.to && b.from <= a.to && a.longest <= thin &&
            b.longest <= thin;
    };
    for (int end : {s.top(), s.bottom()}) {
        const Touch before = touchAt(end, left - 1), after = touchAt(end, right + 1);
        if ((head(before) || head(after)) && !crossing(before, after))
            return false;
    }
    return true;
}

std::vector<int> StaffFinder::Staff::barEdges() const
{
    std::vector<int> edges;
    const double near = 1.5 * spacing;
    if (barLines.empty() || barLines.front() - left > near)
        edges.push_back(left);
    edges.insert(edges.end(), barLines.begin(), barLines.end());
    if (barLines.empty() || right - barLines.back() > near)
        edges.push_back(right);
    return edges;
}

std::vector<StaffFinder::Staff> StaffFinder::staves(const QImage& page, std::vector<QRect>* missed)
{
    std::vector<Staff> found;
    if (missed)
        missed->clear();
    if (page.width() < 40 || page.height() < 20)
        return found;
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    // A staff line runs at least a twentieth of the page across (a last line
    // of one bar included); text never does.
    const int minimumRun = std::max(40, grey.width() / 20);
    const int bridge = std::max(4, grey.width() / 150);
    // Rows with such a run, neighbouring rows joined into one line each.
    std::vector<RuledRow> lines;
    int groupStart = -1, spanLeft = 0, spanRight = -1;
    RuledRow widest;
    for (int y = 0; y <= grey.height(); ++y) {
        const RuledRow row = y < grey.height() ? longestRun(grey, y, bridge) : RuledRow{y, 0, -1};
        const bool ruled = row.right - row.left + 1 >= minimumRun;
        if (ruled) {
            if (groupStart < 0) {
                groupStart = y;
                widest = row;
                spanLeft = row.left;
                spanRight = row.right;
            } else if (row.right - row.left > widest.right - widest.left) {
                widest = row;
            }
            spanLeft = std::min(spanLeft, row.left);
            spanRight = std::max(spanRight, row.right);
            continue;
        }
        if (groupStart >= 0) {
            lines.push_back({(groupStart + y - 1) / 2, widest.left, widest.right, y - groupStart, spanLeft, spanRight});
            groupStart = -1;
        }
    }
    // A beam lying next to a staff line joins its rows into one thick run:
    // such a run stands for a line at its top and one at its foot (one of
    // them the staff line, the other the beam's edge, which the search
    // below passes over).
    const std::vector<RuledRow> runs = lines;
    if (!lines.empty()) {
        std::vector<int> thickness;
        for (const RuledRow& line : lines)
            thickness.push_back(line.rows);
        std::nth_element(thickness.begin(), thickness.begin() + qsizetype(thickness.size() / 2), thickness.end());
        const int usual = thickness[thickness.size() / 2];
        std::vector<RuledRow> split;
        for (const RuledRow& line : lines) {
            if (line.rows <= 2 * usual + 1) {
                split.push_back(line);
                continue;
            }
            const int first = line.y - line.rows / 2, last = first + line.rows - 1;
            split.push_back({first + usual / 2, line.left, line.right, usual, line.spanLeft, line.spanRight});
            split.push_back({last - usual / 2, line.left, line.right, usual, line.spanLeft, line.spanRight});
        }
        lines = std::move(split);
    }
    // Five lines evenly spaced over the same columns make a staff. A beam
    // or a bracket lying flat between two of them, or over or under the
    // staff, is a ruled row too: up to two such rows may come between the
    // staff's lines.
    auto sharesColumns = [&](const RuledRow& a, const RuledRow& b) {
        // On a copy a line may break off early: half of the shorter one
        // shared will do.
        const int shared = std::min(a.right, b.right) - std::max(a.left, b.left);
        const int shorter = std::min(a.right - a.left, b.right - b.left);
        return shared * 2 >= shorter;
    };
    auto staffFrom = [&](size_t i, std::array<size_t, 5>& picked, double& spacing) {
        for (size_t j = i + 1; j < lines.size() && j <= i + 3; ++j) {
            const double gap = lines[j].y - lines[i].y;
            if (gap < 4 || gap > 80 || !sharesColumns(lines[i], lines[j]))
                continue;
            // A bracket over the staff is no top line: far shorter than
            // the line under it.
            if ((lines[i].right - lines[i].left) * 2 < lines[j].right - lines[j].left)
                continue;
            // The gap is measured between thin lines only.
            if (lines[j].rows - 2 > std::max(3.0, 0.6 * gap))
                continue;
            picked = {i, j, 0, 0, 0};
            bool found = true;
            double at = lines[j].y;
            for (int m = 2; m < 5 && found; ++m) {
                // Each line a gap under the one before. A line thickened by
                // a beam lying on or next to it is one run of rows that
                // holds the place.
                const double expected = at + gap;
                const double tolerance = std::max(2.0, 0.2 * gap);
                found = false;
                for (size_t k = picked[size_t(m - 1)] + 1;
                     k < lines.size() && lines[k].y - lines[k].rows / 2.0 <= expected + tolerance; ++k) {
                    const bool near = std::abs(lines[k].y - expected) <= tolerance;
                    const bool holds = std::abs(lines[k].y - expected) <= lines[k].rows / 2.0;
                    if ((near || holds) && sharesColumns(lines[i], lines[k])) {
                        picked[size_t(m)] = k;
                        at = near ? lines[k].y : expected;
                        found = true;
                        break;
                    }
                }
            }
            if (!found || picked[4] - i > 6)
                continue;
            spacing = (lines[picked[4]].y - lines[i].y) / 4.0;
            // Staff lines are thin beside the space between them (the
            // three-row reach adds two rows to each): lines of small text
            // bridged into runs are not. A beam lying on a line makes that
            // one thick; most stay thin.
            int thin = 0;
            for (size_t k : picked)
                thin += lines[k].rows - 2 <= std::max(3.0, 0.6 * spacing) ? 1 : 0;
            if (thin >= 3 && spacing >= 4 && spacing <= 80)
                return true;
        }
        return false;
    };
    // Every run of lines that could be a staff, then the longest lines first: a
    // beam, a bracket or the lines of a few bars lying next to a staff make
    // short runs of even rows too, and one of them taken first would use up
    // lines of the staff beside it.
    struct Candidate {
        std::array<size_t, 5> picked{};
        double spacing = 0;
        int left = 0, right = 0;
        int inked = 0; // the five lines' lengths together
    };
    std::vector<Candidate> candidates;
    for (size_t i = 0; i + 4 < lines.size(); ++i) {
        Candidate c;
        if (!staffFrom(i, c.picked, c.spacing))
            continue;
        std::vector<int> lefts, rights;
        for (size_t k : c.picked) {
            lefts.push_back(lines[k].left);
            rights.push_back(lines[k].right);
            c.inked += lines[k].right - lines[k].left + 1;
        }
        std::sort(lefts.begin(), lefts.end());
        std::sort(rights.begin(), rights.end());
        c.left = lefts[2];
        c.right = rights[2];
        candidates.push_back(c);
    }
    // The staves of a page share their size: lines of several staves (a
    // line or two of each, on a page photographed askew) are even rows too,
    // but spaced far wider than the page's staves, and taken first (their
    // lines are as long) they would use up the lines of real staves. The
    // page's size is the spacing of the candidates with the most line
    // length between them (a candidate counting for every one of about its
    // spacing); a candidate far wider than that goes.
    auto inkedAlike = [&](double spacing) {
        qint64 inked = 0;
        for (const Candidate& c : candidates)
            inked += c.spacing >= 0.75 * spacing && c.spacing <= 1.33 * spacing ? c.inked : 0;
        return inked;
    };
    double usual = 0;
    qint64 heaviest = 0;
    for (const Candidate& c : candidates)
        if (const qint64 inked = inkedAlike(c.spacing); inked > heaviest) {
            heaviest = inked;
            usual = c.spacing;
        }
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [&](const Candidate& c) { return c.spacing > 1.6 * usual; }),
                     candidates.end());
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.inked > b.inked; });
    std::vector<Candidate> chosen;
    for (const Candidate& c : candidates) {
        const int top = lines[c.picked[0]].y, bottom = lines[c.picked[4]].y;
        const bool overlaps = std::any_of(chosen.begin(), chosen.end(), [&](const Candidate& o) {
            return top <= lines[o.picked[4]].y && bottom >= lines[o.picked[0]].y;
        });
        if (!overlaps)
            chosen.push_back(c);
    }
    std::sort(chosen.begin(), chosen.end(),
              [&](const Candidate& a, const Candidate& b) { return lines[a.picked[0]].y < lines[b.picked[0]].y; });
    for (const Candidate& c : chosen) {
        const std::array<size_t, 5>& picked = c.picked;
        const double spacing = c.spacing;
        Staff s;
        // A line thickened by a beam, a slur or notes lying on it has its
        // middle off the line: the staff's spacing and first line come from
        // the thin lines alone (fitted through them), and a thick line is
        // where they put it.
        auto thick = [&](const RuledRow& line) { return line.rows - 2 > std::max(3.0, 0.6 * spacing); };
        double n = 0, sm = 0, sy = 0, smm = 0, smy = 0;
        for (size_t m = 0; m < 5; ++m)
            if (!thick(lines[picked[m]])) {
                const double y = lines[picked[m]].y;
                n += 1;
                sm += double(m);
                sy += y;
                smm += double(m * m);
                smy += double(m) * y;
            }
        const double step = n * smm - sm * sm > 0 ? (n * smy - sm * sy) / (n * smm - sm * sm) : spacing;
        const double first = n > 0 ? (sy - step * sm) / n : lines[picked[0]].y;
        for (size_t m = 0; m < 5; ++m) {
            const RuledRow& line = lines[picked[m]];
            s.lines.push_back(thick(line) ? int(std::lround(first + double(m) * step)) : line.y);
        }
        s.left = c.left;
        s.right = c.right;
        s.spacing = step > 0 ? step : spacing;
        // Bar lines: columns dark over the whole staff but for a few rows;
        // note stems and slashes cover half of it at most. A stem of a
        // melody may cross the whole staff too: it is told from a bar line
        // by running on beyond the staff, by its note head, or by a beam.
        const int reach = 1;
        std::vector<int> columns =
            verticalLines(grey, QRect(s.left - 2, s.top(), s.right - s.left + 5, s.bottom() - s.top() + 1), 0.9, reach);
        // A double or final bar line is one edge: the first line of the pair.
        for (int x : columns) {
            if (!isBarLine(grey, s, x))
                continue;
            if (!s.barLines.empty() && x - s.barLines.back() < spacing)
                continue;
            s.barLines.push_back(x);
        }
        found.push_back(s);
    }
    if (missed) {
        if (!found.empty())
            *missed = linesLeftOver(runs, found);
        const std::vector<QRect> broken = brokenStaves(grey, found, *missed);
        missed->insert(missed->end(), broken.begin(), broken.end());
        std::sort(missed->begin(), missed->end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    }
    return found;
}

QImage StaffFinder::linesKept(const QImage& page, int margin)
{
    QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull())
        return grey;
    std::array<qint64, 256> counts{};
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            ++counts[line[x]];
    }
    const int paper = int(std::max_element(counts.begin(), counts.end()) - counts.begin());
    const int ink = std::max(0, paper - margin);
    for (int y = 0; y < grey.height(); ++y) {
        uchar* line = grey.scanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            line[x] = line[x] < ink ? 0 : 255;
    }
    return grey;
}

QImage StaffFinder::linesKeptLocally(const QImage& page, int window, int margin)
{
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull())
        return grey;
    const int width = grey.width(), height = grey.height();
    // The window's sum slides down the page: the grey of each column over
    // the window's rows, kept up to date a row at a time, then summed along
    // the row as the window slides across. Memory for one row of columns,
    // not a table of the whole page (which cost more to clear than to use).
    const int half = std::max(1, window / 2);
    std::vector<qint64> columns(size_t(width), 0);
    for (int y = 0; y < std::min(height, half); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < width; ++x)
            columns[size_t(x)] += line[x];
    }
    QImage kept(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        // The window's rows: top (inclusive) to bottom (exclusive).
        const int top = std::max(0, y - half), bottom = std::min(height, y + half + 1);
        if (y + half < height) {
            const uchar* entering = grey.constScanLine(y + half);
            for (int x = 0; x < width; ++x)
                columns[size_t(x)] += entering[x];
        }
        if (y - half - 1 >= 0) {
            const uchar* leaving = grey.constScanLine(y - half - 1);
            for (int x = 0; x < width; ++x)
                columns[size_t(x)] -= leaving[x];
        }
        const uchar* line = grey.constScanLine(y);
        uchar* out = kept.scanLine(y);
        qint64 sum = 0;
        for (int x = 0; x < std::min(width, half); ++x)
            sum += columns[size_t(x)];
        for (int x = 0; x < width; ++x) {
            if (x + half < width)
                sum += columns[size_t(x + half)];
            if (x - half - 1 >= 0)
                sum -= columns[size_t(x - half - 1)];
            const int left = std::max(0, x - half), right = std::min(width, x + half + 1);
            const qint64 count = qint64(right - left) * (bottom - top);
            out[x] = qint64(line[x] + margin) * count < sum ? 0 : 255;
        }
    }
    return kept;
}

std::vector<int> StaffFinder::verticalLines(const QImage& page, const QRect& area, double share, int reach, int dark)
{
    std::vector<int> lines;
    const QRect band = area.intersected(page.rect());
    if (band.width() < 1 || band.height() < 8)
        return lines;
    // Only the band is turned grey: this may run once per printed line.
    const QImage grey = page.copy(band).convertToFormat(QImage::Format_Grayscale8);
    std::vector<int> counts(size_t(band.width()), 0);
    std::vector<uchar> row(size_t(band.width()));
    for (int y = 0; y < band.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < band.width(); ++x)
            row[size_t(x)] = line[x] < dark ? 1 : 0;
        for (int x = 0; x < band.width(); ++x) {
            bool hit = false;
            for (int d = -reach; d <= reach && !hit; ++d)
                hit = x + d >= 0 && x + d < band.width() && row[size_t(x + d)];
            counts[size_t(x)] += hit ? 1 : 0;
        }
    }
    const int needed = int(std::ceil(band.height() * share));
    for (int x = 0; x < band.width();) {
        if (counts[size_t(x)] < needed) {
            ++x;
            continue;
        }
        int end = x;
        while (end + 1 < band.width() && counts[size_t(end + 1)] >= needed)
            ++end;
        lines.push_back(band.left() + (x + end) / 2);
        x = end + 1;
    }
    return lines;
}

} // namespace plat
