% The engraving test charts of tests/fixtures/engraving/engraving.txt as
% LilyPond engraves them, for comparing our printed lead sheet with an
% engraver's (bench/print/compare.sh): the same title and composer, chord
% names over slashes, the same form marks and the same four-bar lines. Written
% by hand from that table (songs_generator --lilypond writes chords and
% slashes only): change both together. The chord names are those our lead
% sheet prints ("-" for minor, "maj7"); like our sheet, the slashes carry no
% key signature, so the bridge's turn to E flat shows in the chords alone.
%   1. "Every Form Mark": an A section played three times (first ending over
%      two bars, "1.2." in LilyPond's numbering, then the third ending), a
%      bridge with first and second endings, the last A from the segno with
%      To Coda and D.S. al Coda, and the coda.
%   2. "D.S. al Fine": the segno, Fine and D.S. al Fine.
\version "2.24.0"

\paper {
  #(set-paper-size "a4")
  print-page-number = ##f
}

\layout {
  indent = 0
  \context {
    \ChordNames
    majorSevenSymbol = \markup { "maj7" }
    minorChordModifier = \markup { "-" }
  }
}

slashes = { b'4 b'4 b'4 b'4 }

\book {
  \bookOutputSuffix "every-form-mark"
  \header {
    title = "Every Form Mark"
    composer = "Engraving Fixtures"
    tagline = ##f
  }
  \score {
    <<
      \new ChordNames \chordmode {
      bes2:maj7 g2:m7 | c2:m7 f2:7 | d2:m7 g2:m7 | c2:m7 f2:7 |
      bes2:maj7 bes2:7 | ees2:maj7 ees2:m7 | d2:m7 g2:m7 | c2:m7 f2:7 |
      bes1:maj7 | bes1:maj7 | bes1:7 | ees1:maj7 |
      f2:m7 bes2:7 | ees2:maj7 c2:m7 | f2:m7 bes2:7 | f2:m7 bes2:7 |
      c1:m7 | f1:7 | bes2:maj7 g2:m7 | c2:m7 f2:7 |
      d2:m7 g2:m7 | c2:m7 f2:7 | bes2:maj7 bes2:7 | ees2:maj7 ees2:m7 |
      d2:m7 g2:m7 | c2:m7 f2:7 |
      d2:m7 g2:m7 | c2:m7 f2:7 | bes1:maj7 | bes1:maj7 |
      }
      \new Staff {
        \clef treble
        \time 4/4
        \improvisationOn
        \bar ".|:"
        \repeat volta 3 {
          \textMark \markup \box "A"
          \slashes | \slashes | \slashes | \slashes | \break
          \slashes | \slashes |
          \alternative {
            \volta 1,2 { \slashes | \slashes | \break }
            \volta 3 { \slashes | \slashes \bar ".|:-||" }
          }
        }
        \repeat volta 2 {
          \textMark \markup \box "B"
          \slashes | \slashes | \break
          \slashes | \slashes | \slashes |
          \alternative {
            \volta 1 { \slashes | \break }
            \volta 2 { \slashes | }
          }
        }
        \slashes \bar "||"
        \segnoMark 1
        \textMark \markup \box "C"
        \slashes | \slashes | \break
        \slashes | \slashes | \slashes | \slashes \jump "To Coda" | \break
        \slashes | \slashes \jump "D.S. al Coda" \bar "||" \break
        \once \override Score.CodaMark.break-visibility = #end-of-line-invisible
        \codaMark 1
        \slashes | \slashes | \slashes | \slashes \bar "|."
      }
    >>
  }
}

\book {
  \bookOutputSuffix "ds-al-fine"
  \header {
    title = "D.S. al Fine"
    composer = "Engraving Fixtures"
    tagline = ##f
  }
  \score {
    <<
      \new ChordNames \chordmode {
      f2:maj7 d2:m7 | g2:m7 c2:7 | f2:maj7 f2:7 | bes2:maj7 bes2:m7 |
      a2:m7 d2:m7 | g2:m7 c2:7 | f1:maj7 | f1:maj7 |
      d1:7 | g1:m7 | g1:7 | c1:7 |
      a2:m7 d2:m7 | g2:m7 c2:7 | g1:7 | c1:7 |
      }
      \new Staff {
        \clef treble
        \time 4/4
        \improvisationOn
        \textMark \markup \box "A"
        \slashes | \slashes |
        \segnoMark 1
        \slashes | \slashes | \break
        \slashes | \slashes | \slashes | \slashes \textEndMark \markup \italic "Fine" \bar "||" \break
        \textMark \markup \box "B"
        \slashes | \slashes | \slashes | \slashes | \break
        \slashes | \slashes | \slashes | \slashes \jump "D.S. al Fine" \bar "||"
      }
    >>
  }
}
