% Written by songs_generator --lilypond from the printing test songs: the song
% as a lead sheet of slashes under chord names, one line per line of bars.
\version "2.24.0"

\header {
  title = "Sixty-Four Bar Study"
  composer = "Print Fixtures"
  tagline = ##f
}

\paper {
  #(set-paper-size "letter")
}

\score {
  \new Staff {
    \clef treble
    \time 4/4
    \improvisationOn
    b'4^\markup { "Cmaj7" } b'4 b'4 b'4 |
    b'4^\markup { "Am7" } b'4 b'4 b'4 |
    b'4^\markup { "Dm7" } b'4 b'4 b'4 |
    b'4^\markup { "G7" } b'4 b'4 b'4 |
    \break
    b'4^\markup { "Em7" } b'4 b'4 b'4 |
    b'4^\markup { "Am7" } b'4 b'4 b'4 |
    b'4^\markup { "Dm7" } b'4 b'4^\markup { "G7" } b'4 |
    b'4^\markup { "Cmaj7" } b'4 b'4^\markup { "A7" } b'4 |
    \break
    b'4^\markup { "Cmaj7" } b'4 b'4 b'4 |
    b'4^\markup { "Fmaj7" } b'4 b'4 b'4 |
    b'4^\markup { "D7" } b'4 b'4 b'4 |
    b'4^\markup { "G7" } b'4 b'4 b'4 |
    \break
    b'4^\markup { "Cmaj7" } b'4 b'4 b'4 |
    b'4^\markup { "C7" } b'4 b'4 b'4 |
    b'4^\markup { "Fmaj7" } b'4 b'4 b'4 |
    b'4^\markup { "Fm7" } b'4 b'4 b'4 |
    \break
    b'4^\markup { "Em7" } b'4 b'4 b'4 |
    b'4^\markup { "Am7" } b'4 b'4 b'4 |
    b'4^\markup { "Dm7" } b'4 b'4^\markup { "G7" } b'4 |
    b'4^\markup { "Cmaj7" } b'4 b'4 b'4 |
    \break
    b'4^\markup { "Am7" } b'4 b'4 b'4 |
    b'4^\markup { "D7" } b'4 b'4 b'4 |
    b'4^\markup { "Gmaj7" } b'4 b'4 b'4 |
    b'4^\markup { "Em7" } b'4 b'4 b'4 |
    \break
    b'4^\markup { "Am7" } b'4 b'4 b'4 |
    b'4^\markup { "D7" } b'4 b'4 b'4 |
    b'4^\markup { "Bm7" } b'4 b'4^\markup { "Em7" } b'4 |
    b'4^\markup { "Am7" } b'4 b'4^\markup { "D7" } b'4 |
    \break
    b'4^\markup { "Gmaj7" } b'4 b'4 b'4 |
    b'4^\markup { "Cmaj7" } b'4 b'4 b'4 |
    b'4^\markup { "Go7" } b'4 b'4 b'4 |
    b'4^\markup { "Ab7" } b'4 b'4 b'4 |
    \break
    b'4^\markup { "Dbmaj7" } b'4 b'4 b'4 |
    b'4^\markup { "Bbm7" } b'4 b'4 b'4 |
    b'4^\markup { "Ebm7" } b'4 b'4 b'4 |
    b'4^\markup { "Ab7" } b'4 b'4 b'4 |
    \break
    b'4^\markup { "Fm7" } b'4 b'4 b'4 |
    b'4^\markup { "Bb7" } b'4 b'4 b'4 |
    b'4^\markup { "Ebm7" } b'4 b'4 b'4 |
    b'4^\markup { "Ab7" } b'4 b'4 b'4 |
    \break
    b'4^\markup { "Dbmaj7" } b'4 b'4 b'4 |
    b'4^\markup { "F#maj7" } b'4 b'4 b'4 |
    b'4^\markup { "Ebm7" } b'4 b'4^\markup { "Ab7" } b'4 |
    b'4^\markup { "Dbmaj7" } b'4 b'4 b'4 |
    \break
    b'4^\markup { "Dbmaj7" } b'4 b'4 b'4 |
    b'4^\markup { "F#maj7" } b'4 b'4 b'4 |
    b'4^\markup { "Ebm7" } b'4 b'4 b'4 |
    b'4^\markup { "Abm7" } b'4 b'4^\markup { "Db7" } b'4 |
    \break
    b'4^\markup { "F#maj7" } b'4 b'4 b'4 |
    b'4^\markup { "F#7" } b'4 b'4 b'4 |
    b'4^\markup { "Bmaj7" } b'4 b'4 b'4 |
    b'4^\markup { "Bm7" } b'4 b'4 b'4 |
    \break
    b'4^\markup { "Bbm7" } b'4 b'4 b'4 |
    b'4^\markup { "Ebm7" } b'4 b'4 b'4 |
    b'4^\markup { "Abm7" } b'4 b'4 b'4 |
    b'4^\markup { "Db7" } b'4 b'4 b'4 |
    \break
    b'4^\markup { "F#maj7" } b'4 b'4 b'4 |
    b'4^\markup { "Ebm7" } b'4 b'4 b'4 |
    b'4^\markup { "Abm7" } b'4 b'4 b'4 |
    b'4^\markup { "Db7" } b'4 b'4 b'4 |
    \break
    b'4^\markup { "Bbm7" } b'4 b'4^\markup { "Ebm7" } b'4 |
    b'4^\markup { "Abm7" } b'4 b'4^\markup { "Db7" } b'4 |
    b'4^\markup { "F#maj7" } b'4 b'4 b'4 |
    b'4^\markup { "F#maj7" } b'4 b'4 b'4 \bar "|."
  }
  \layout { indent = 0 }
}
