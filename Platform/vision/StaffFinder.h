#pragma once
#include <QImage>
#include <QRect>

#include <vector>

namespace plat {

// Finds the five-line staves printed on a page and the bar lines crossing
// them: what places the chord names of an engraved lead sheet in their bars.
// Works on a level page (straightened first) in any format. Thin lines of a
// copy come out light grey from the scanner's preparation, so any pixel not
// paper-white (grey under kInk) counts as ink here.
class StaffFinder {
public:
    static constexpr int kInk = 250;

    struct Staff {
        std::vector<int> lines;  // the five lines' rows, top to bottom
        int left = 0, right = 0; // where the lines start and end
        double spacing = 0;      // between two lines
        // The bar lines crossing all five lines, left to right (a double or
        // final bar line counts once).
        std::vector<int> barLines;

        int top() const { return lines.front(); }
        int bottom() const { return lines.back(); }
        QRect rect() const { return QRect(left, top(), right - left + 1, bottom() - top() + 1); }
        // The bars' edges, left to right: the staff's start unless a bar line
        // stands there, the bar lines, and its end unless one stands there.
        std::vector<int> barEdges() const;
    };

    // The staves, top to bottom. With missed, also where lines of a staff
    // are printed that could not be read as one (three or more long lines
    // near each other outside the staves found, a thick run of lines merged
    // by drifting across rows counting as the lines it holds, or four or
    // five evenly spaced rows of ink across the page whose lines broke up
    // into dashes, also on a page where no staff was found at all), top to
    // bottom, so that the reader can name what it lost.
    static std::vector<Staff> staves(const QImage& page, std::vector<QRect>* missed = nullptr);
    // A black-and-white copy of a page in which thin grey lines survive
    // (a high-contrast preparation loses the staff lines of a blurred copy):
    // ink is what is margin levels darker than the paper, its commonest
    // grey. Noise on the paper stays within a few tens of levels of it; a
    // thin line blurred to light grey is darker still, and a thick line
    // blurred at that margin may run into the next.
    static QImage linesKept(const QImage& page, int margin = 65);
    // The same with the paper measured round each pixel (the mean grey of
    // the window pixels square about it): ink is margin levels darker than
    // that. On a worn or unevenly lit copy one threshold for the page breaks
    // thin lines up where the paper is dark and keeps noise where it is
    // light; this keeps the lines everywhere, for finding staves and bar
    // lines (it hollows out thick strokes, so words are read from the page).
    static QImage linesKeptLocally(const QImage& page, int window = 21, int margin = 24);
    // The columns of the page dark (grey under dark) over at least share of
    // the band's rows, within reach columns either way (a line turned a
    // little still counts), a run of such columns giving its middle; sorted.
    static std::vector<int> verticalLines(const QImage& page, const QRect& band, double share, int reach,
                                          int dark = kInk);
    // Whether the stroke crossing the staff at column x of the grey page is
    // a bar line: it crosses the whole staff, stops at its outer lines, is
    // no thicker than a thick bar line and has no note head or beam at
    // either end.
    static bool isBarLine(const QImage& grey, const Staff& staff, int x);
};

} // namespace plat
