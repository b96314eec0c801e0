// The grooves of the catalogue, written out as pattern grids (see the header
// for the notation). Drum sounds are General MIDI kit notes; in the brush kit
// 38 is the brush tap, 39 the slap and 40 the swirl.
#include "GrooveTables.h"

namespace grooves {
namespace {

// General MIDI kit notes.
constexpr int kick = 36, stick = 37, snare = 38, clap = 39, swirl = 40, floorTom = 41, hatClosed = 42, lowTom = 45,
              hatPedal = 44, hatOpen = 46, crash = 49, highTom = 50, ride = 51, cowbell = 56, muteConga = 62,
              openConga = 63, lowConga = 64, claves = 75, tambourine = 54;
// The brush bars name this constant but play note 38, the snare's note: in the brush kit 38 sounds
// the tap, and the clap (39) and swirl (40) rows sound the slap and the swirl.
constexpr int brushTap = snare;

// ---- swing in 4/4, two steps a beat ---------------------------------------

const DrumBar swingTime{{ride, "7. 67 7. 67"}, {hatPedal, ".. 6. .. 6."}, {kick, "3. 3. 3. 3."}};
// Each DrumBar row pairs a kit note with a grid: spaces divide the bar into beats, here two
// characters a beat, a digit marks a hit and '.' a step with none. So swingTime's ride "7. 67 7.
// 67" strikes every beat and again on the second step of beats two and four. This comp bar adds
// one snare hit, on the second step of beat four.
const DrumBar swingTimeComp{{ride, "7. 67 7. 67"},
                            {hatPedal, ".. 6. .. 6."},
                            {kick, "3. 3. 3. 3."},
                            {snare, ".. .. .. .4"}};
// Going by the gospel piano's note, a digit is a level and a lower one is softer; the kick's 6 on
// the bar's last step stands over its 3s on the beats, and the snare takes the second step of beat
// two.
const DrumBar swingTimeComp2{{ride, "7. 67 7. 67"},
                             {hatPedal, ".. 6. .. 6."},
                             {kick, "3. 3. 3. 36"},
                             {snare, ".. .3 .. .."}};
// The B bars lift the ride's downbeats on beats one and three from 7 to 8 and put snare hits on
// the second step of those beats.
const DrumBar swingTimeB{{ride, "8. 67 8. 67"},
                         {hatPedal, ".. 6. .. 6."},
                         {kick, "3. 3. 3. 3."},
                         {snare, ".3 .. .3 .."}};
const DrumBar swingTimeB2{{ride, "8. 67 8. 67"},
                          {hatPedal, ".. 6. .. 6."},
                          {kick, "3. 3. 3. 3."},
                          {snare, ".. .. 5. .4"}};
// The ride stops after beat two while the snare fills both steps of beats three and four, rising
// 4, 5, 5, 6, and the kick lands on the bar's last step.
const DrumBar swingFill{{ride, "7. 67 .. .."}, {snare, ".. .. 45 56"}, {kick, ".. .. .. .7"}};
// The fill walks down the kit: snare on the second steps of beats one and two, high tom on beat
// three, low tom on its second step, floor tom on beat four, kick on the last step.
const DrumBar swingFill2{{ride, "7. .. .. .."},   {snare, ".4 .5 .. .."},    {highTom, ".. .. 5. .."},
                         {lowTom, ".. .. .5 .."}, {floorTom, ".. .. .. 6."}, {kick, ".. .. .. .7"}};
const DrumBar swingFill3{{ride, "7. 67 7. .."}, {snare, ".. .4 .. 56"}, {kick, ".. .. .6 .."}};
// No kick or snare, only ride and hat pedal, the ride a level below swingTime's; it opens the
// first group of swingSticks.
const DrumBar swingIntro1{{ride, "6. 56 6. 56"}, {hatPedal, ".. 6. .. 6."}};
// One downbeat hit from crash, kick and snare; fastSticks, balladStickBars and twoSticks also end
// with it.
const DrumBar swingEnding{{crash, "8. .. .. .."}, {kick, "8. .. .. .."}, {snare, "7. .. .. .."}};

// The taps follow the ride's pattern at lower levels, the swirl sounds on every beat, the pedal on
// two and four and the kick on one and three.
const DrumBar brushTime{{brushTap, "5. 45 5. 45"},
                        {swirl, "4. 4. 4. 4."},
                        {hatPedal, ".. 5. .. 5."},
                        {kick, "2. .. 2. .."}};
const DrumBar brushTime2{{brushTap, "5. 45 5. 46"},
                         {swirl, "4. 4. 4. 4."},
                         {hatPedal, ".. 5. .. 5."},
                         {kick, "2. .. 2. .."}};
// Taps a level up on the beats, with a kick added on the bar's last step.
const DrumBar brushTimeB{{brushTap, "6. 46 6. 46"},
                         {swirl, "4. 4. 4. 4."},
                         {hatPedal, ".. 5. .. 5."},
                         {kick, "2. .. 2. .3"}};
// Taps on both steps of beats two to four rising to 7, the slap (clap, note 39) on beat four and a
// kick on the last step.
const DrumBar brushFill{{brushTap, "5. 45 56 67"}, {clap, ".. .. .. 6."}, {kick, ".. .. .. .5"}};
// Taps on the second steps of beats two to four, swirl on beats one and two only, slap on beat
// three; balladStickBars borrows this bar.
const DrumBar brushFill2{{brushTap, "5. .5 .5 .6"}, {swirl, "4. 4. .. .."}, {clap, ".. .. 6. .."}};
const DrumBar brushEnding{{clap, "7. .. .. .."}, {swirl, "5. .. .. .."}, {kick, "5. .. .. .."}};

// A PartBars lists its bars in five groups, here of two, four, four, three and one bar. In the
// second and third groups, time bars alternate with comp or B variants, and swingTime appears
// twice in the second. In the table below, these bars serve only Medium Swing's sticks variant.
const PartBars<DrumBar> swingSticks{{swingIntro1, swingFill},
                                    {swingTime, swingTimeComp, swingTime, swingTimeComp2},
                                    {swingTimeB, swingTimeB2, swingTimeB, swingTimeComp},
                                    {swingFill, swingFill2, swingFill3},
                                    {swingEnding}};
// Same five-group shape with a two-bar fourth group. The table uses these brush bars for Medium
// Swing, Jazz Ballad and Two Feel Swing, each in the lower of its two ranges.
const PartBars<DrumBar> swingBrushes{{brushTime, brushFill},
                                     {brushTime, brushTime2, brushTime, brushTime2},
                                     {brushTimeB, brushTime2, brushTimeB, brushTime},
                                     {brushFill, brushFill2},
                                     {brushEnding}};

// Walking lines: four quarters, a skip eighth now and then.
const PartBars<std::string> walkingBass{
    {"C1 - - - G0 - - -", "C1 - - - G0 - B0 -"},
    {"C1 - D1 - E1 - G0 -", "C1 - G0 - A0 - B0 -", "C1 - E1 - D1 - B0 B0", "C1 - A0 - G0 - E0 -"},
    {"C1 - E1 - G0 - E1 -", "C1 - B0 - A0 - G0 -", "C1 - D1 - E1 - F1 F1", "C1 - G0 - E0 - G0 -"},
    {"C1 - E1 - G0 - B0 -", "C1 - G0 - C1 - G0 G0", "C1 - B0 - A0 - G0 -"},
    {"C1 - - - - - - -"}};
// Comping: Charleston, pushes and anticipations of the next bar.
const PartBars<std::string> swingPiano{{"6- -5 .. ..", ".. .. 5- .6"},
                                       {"6- -5 .. ..", ".. .6 -- ..", "5- .. .5 --", ".. 6- .. .6"},
                                       {".5 -- .. 6.", "6- .. .5 -.", ".. .6 .. 5.", "6- -- .5 .."},
                                       {".6 .6 .6 .6", "6. .. 6. .6", "6- -6 -- --"},
                                       {"7- -- -- --"}};

// ---- up-tempo swing -----------------------------------------------------

const DrumBar fastTime{{ride, "6. 56 6. 56"}, {hatPedal, ".. 7. .. 7."}, {kick, "2. .. 2. .."}};
// The comp bar drops the kick and puts the snare on the second steps of beats two and four; the
// pedal plays two and four at 7.
const DrumBar fastTimeComp{{ride, "6. 56 6. 56"}, {hatPedal, ".. 7. .. 7."}, {snare, ".. .4 .. .5"}};
const DrumBar fastTimeB{{ride, "7. 56 7. 56"},
                        {hatPedal, ".. 7. .. 7."},
                        {snare, ".4 .. .4 .."},
                        {kick, ".. .. .. .5"}};
// Snare on every beat rising 4, 4, 5, 6, with a kick on the last step and one ride hit on the
// downbeat.
const DrumBar fastFill{{snare, "4. 4. 5. 6."}, {kick, ".. .. .. .7"}, {ride, "6. .. .. .."}};
const DrumBar fastFill2{{snare, ".4 .5 .. .."}, {highTom, ".. .. 5. .."}, {floorTom, ".. .. .. 6."}};
// Up-tempo swing has one sticks variant spanning 38 to 300 in the table; its ending group borrows
// swingEnding.
const PartBars<DrumBar> fastSticks{{fastTime, fastFill},
                                   {fastTime, fastTimeComp, fastTime, fastTimeComp},
                                   {fastTimeB, fastTime, fastTimeB, fastTimeComp},
                                   {fastFill, fastFill2},
                                   {swingEnding}};
// Bass rows are tokens separated by spaces, one per eighth in 4/4: a note name with its octave
// starts a note, and '-' carries it on. Written against C, "C1 - D1 - E1 - G0 -" is four quarters:
// C, D, E and the G below. The intro's first bar is two halves, C then G.
const PartBars<std::string> fastBass{
    {"C1 - - - G0 - - -", "C1 - G0 - A0 - B0 -"},
    {"C1 - D1 - E1 - G0 -", "C1 - B0 - A0 - G0 -", "C1 - E1 - G0 - E1 -", "C1 - D1 - E1 - B0 -"},
    {"C1 - G0 - A0 - B0 -", "C1 - E1 - D1 - B0 -", "C1 - A0 - G0 - E0 -", "C1 - G0 - E0 - G0 -"},
    {"C1 - E1 - G0 - B0 -", "C1 - G0 - C1 - G0 -"},
    {"C1 - - - - - - -"}};
// Sparse comping: most bars strike once or twice on a second step, as ".. .6 .. .." strikes one
// chord on the second step of beat two. The ending "7- -- -- --" strikes on one and, as '-' does
// in the bass, carries the chord through the bar.
const PartBars<std::string> fastPiano{{".. .6 .. ..", ".. .. .. 5-"},
                                      {".. .6 .. ..", "6. .. .. .5", ".. .. .5 ..", ".5 .. .. .."},
                                      {"6. .. .5 ..", ".. .5 .. ..", ".6 .. .. .5", ".. .. 5. .."},
                                      {".6 .6 .6 ..", "6. .. .6 .."},
                                      {"7- -- -- --"}};

// ---- jazz ballad ----------------------------------------------------------

const DrumBar balladSticks{{ride, "5. 45 5. 45"}, {hatPedal, ".. 6. .. 6."}, {stick, ".. .. .. 5."}};
// Like balladSticks, but the side stick (note 37) plays beats two and four instead of four alone,
// and the ride's downbeats rise to 6.
const DrumBar balladSticksB{{ride, "6. 45 6. 45"}, {hatPedal, ".. 6. .. 6."}, {stick, ".. 5. .. 5."}};
// Ride on beats one and two, snare on both steps of beats three and four rising 3, 4, 4, 5, kick
// on the last step.
const DrumBar balladFill{{ride, "5. 45 .. .."}, {snare, ".. .. 34 45"}, {kick, ".. .. .. .5"}};
// The fill group borrows brushFill2 from the brush bars and the ending group borrows swingEnding;
// the second group keeps balladSticks for three bars before one B bar.
const PartBars<DrumBar> balladStickBars{{balladSticks, balladFill},
                                        {balladSticks, balladSticks, balladSticks, balladSticksB},
                                        {balladSticksB, balladSticks, balladSticksB, balladSticksB},
                                        {balladFill, brushFill2},
                                        {swingEnding}};
// Half notes in most bars, as the description says: "C1 - - - G0 - - -" holds C for four eighths,
// then G for four. The intro opens with a whole note and the fill group moves in quarters.
const PartBars<std::string> balladBass{
    {"C1 - - - - - - -", "C1 - - - G0 - - -"},
    {"C1 - - - G0 - - -", "C1 - - - E1 - - -", "C1 - - - A0 - G0 -", "C1 - - - G0 - - -"},
    {"C1 - - - E1 - - -", "C1 - - - G0 - B0 -", "C1 - - - B0 - - -", "C1 - G0 - A0 - B0 -"},
    {"C1 - E1 - G0 - B0 -", "C1 - - - G0 - A0 -"},
    {"C1 - - - - - - -"}};
// Long chords: "5- -- -- --" is one chord held all bar and "5- -- 5- --" two held halves, while a
// few bars start late, as ".5 -- -- --".
const PartBars<std::string> balladPiano{{"5- -- -- --", "5- -- 5- --"},
                                        {"5- -- -- --", ".. .. 5- --", "5- -- .5 --", "5- -- -- .5"},
                                        {"6- -- 5- --", "5- -- -- --", ".5 -- -- --", "5- -- 5- --"},
                                        {"5- .5 -- 5-", "5- -- -- .5"},
                                        {"6- -- -- --"}};

// ---- two-feel swing -------------------------------------------------------

const DrumBar twoTime{{ride, "6. 56 6. 56"}, {hatPedal, ".. 6. .. 6."}, {stick, ".. .. .. 5."}};
// twoTime plus a kick on the bar's last step, leading into the next bar.
const DrumBar twoTimeComp{{ride, "6. 56 6. 56"},
                          {hatPedal, ".. 6. .. 6."},
                          {stick, ".. .. .. 5."},
                          {kick, ".. .. .. .4"}};
// No side stick; the snare plays the second step of beat two and beat four.
const DrumBar twoTimeB{{ride, "7. 56 7. 56"}, {hatPedal, ".. 6. .. 6."}, {snare, ".. .4 .. .3"}};
const PartBars<DrumBar> twoSticks{{twoTime, swingFill},
                                  {twoTime, twoTimeComp, twoTime, twoTime},
                                  {twoTimeB, twoTime, twoTimeB, twoTimeComp},
                                  {swingFill, swingFill3},
                                  {swingEnding}};
// Two feel: notes on the first and fifth tokens, beats one and three, as in "C1 - - - G0 - - -";
// some bars add a note on the last eighth, as "C1 - - - G0 - - G0".
const PartBars<std::string> twoBass{
    {"C1 - - - G0 - - -", "C1 - - - G0 - - G0"},
    {"C1 - - - G0 - - -", "C1 - - - E1 - - G0", "C1 - - - A0 - - -", "C1 - - - G0 - - B0"},
    {"C1 - - - G0 - - -", "C1 - - - B0 - - -", "C1 - - - E1 - - D1", "C1 - - - G0 - - -"},
    {"C1 - - - G0 - B0 -", "C1 - E1 - G0 - - -"},
    {"C1 - - - - - - -"}};

// ---- bossa nova (straight eighths) ----------------------------------------

const DrumBar bossa1{{stick, "5. .5 .. 5."}, {hatClosed, "64 54 64 54"}, {kick, "6. .4 6. .4"}};
// bossa1's side stick strikes three times (beat one, the second step of beat two, beat four) and
// bossa2's twice (beat two, the second step of beat three): the five hits of the two-bar clave the
// description names. The hat plays every step, and the kick plays one and three with a pickup on
// the second step of beats two and four.
const DrumBar bossa2{{stick, ".. 5. .5 .."}, {hatClosed, "64 54 64 54"}, {kick, "6. .4 6. .4"}};
// The B bars keep the clave and kick and move the steady eighths from the closed hat to the ride.
const DrumBar bossaB1{{stick, "5. .5 .. 5."}, {ride, "54 54 54 54"}, {kick, "6. .4 6. .4"}};
const DrumBar bossaB2{{stick, ".. 5. .5 .."}, {ride, "54 54 54 54"}, {kick, "6. .4 6. .4"}};
// Four side-stick hits, a snare on the last step, and the hat silent on beat four.
const DrumBar bossaFill{{stick, "5. .5 .5 5."},
                        {snare, ".. .. .. .6"},
                        {hatClosed, "64 54 64 .."},
                        {kick, "6. .4 6. .4"}};
// Side stick on the second steps of beats one to three, low tom on four, kick on one, three and
// the last step.
const DrumBar bossaFill2{{stick, ".5 .5 .5 .."}, {lowTom, ".. .. .. 6."}, {kick, "6. .. 6. .6"}};
const DrumBar bossaEnding{{stick, "6. .. .. .."}, {kick, "7. .. .. .."}, {hatOpen, "5. .. .. .."}};
// Each of the first three groups alternates the two clave bars, three-hit bar first, so the pair
// stays in order across a four-bar group.
const PartBars<DrumBar> bossaDrums{{bossa1, bossa2},
                                   {bossa1, bossa2, bossa1, bossa2},
                                   {bossaB1, bossaB2, bossaB1, bossaB2},
                                   {bossaFill, bossaFill2},
                                   {bossaEnding}};
// "C1 - - G0 G0 - - -" holds the root for three eighths, then plays the fifth on the second step
// of beat two and again on beat three, held to the bar's end: the root-and-fifth bass of the
// description.
const PartBars<std::string> bossaBass{
    {"C1 - - G0 G0 - - -", "C1 - - G0 G0 - - -"},
    {"C1 - - G0 G0 - - -", "C1 - - G0 G0 - - C1", "C1 - - E1 G0 - - -", "C1 - - G0 G0 - - G0"},
    {"C1 - - G0 G0 - - -", "C1 - - E1 E1 - - -", "C1 - - G0 A0 - - -", "C1 - - G0 G0 - G0 -"},
    {"C1 - - G0 G0 - G0 -", "C1 - - G0 E1 - D1 -"},
    {"C1 - - - - - - -"}};
// The first two bars repeat the side-stick rows of bossa1 and bossa2 step for step, so piano and
// rim share the clave.
const PartBars<std::string> bossaPiano{{"5. .5 .. 5.", ".. 5. .5 .."},
                                       {"5. .5 .. 5.", ".. 5. .5 ..", "5- .5 .. 5-", ".5 .. 5. .5"},
                                       {".5 .5 .. 5.", "5. .. 5. .5", ".. 5. .5 ..", "5- .5 .5 .."},
                                       {".5 .5 .5 ..", "5. 5. .5 .."},
                                       {"6- -- -- --"}};

// ---- samba (straight sixteenths) ------------------------------------------

const DrumBar samba1{{kick, "7..5 8..6 7..5 8..6"}, {hatClosed, "5353 5353 5353 5353"}, {stick, "5..5 ..5. ..5. .5.."}};
// Samba grids have four characters a beat, one per sixteenth. The kick strikes the first and last
// sixteenth of each beat and starts at 8 on beats two and four against 7 on one and three, the
// accent on two. samba2's side-stick row answers samba1's, as bossa2 answers bossa1.
const DrumBar samba2{{kick, "7..5 8..6 7..5 8..6"}, {hatClosed, "5353 5353 5353 5353"}, {stick, ".5.. 5..5 ..5. .5.."}};
// Ride on every other sixteenth and a snare row at level 3, over samba1's kick and side stick.
const DrumBar sambaB{{kick, "7..5 8..6 7..5 8..6"},
                     {ride, "5.5. 5.5. 5.5. 5.5."},
                     {snare, "3.33 .33. 3.33 .33."},
                     {stick, "5..5 ..5. ..5. .5.."}};
// Snare in eighths rising from 5 to 7 across the bar, kick on each beat.
const DrumBar sambaFill{{snare, "5.5. 5.6. 6.6. 7.7."}, {kick, "7... 8... 7... 8..."}};
const DrumBar sambaFill2{{snare, "5555 6666 ...."},
                         {lowTom, ".... .... 66.."},
                         {floorTom, ".... .... ..77 ...."},
                         {kick, "7... 8... 7... 8..."}};
const DrumBar sambaEnding{{crash, "9... .... .... ...."}, {kick, "9... .... .... ...."}};
// The B group interleaves sambaB with both plain bars.
const PartBars<DrumBar> sambaDrums{{samba1, sambaFill},
                                   {samba1, samba2, samba1, samba2},
                                   {sambaB, samba2, sambaB, samba1},
                                   {sambaFill, sambaFill2},
                                   {sambaEnding}};
// Eight tokens a bar, so the bass moves in eighths while the drums move in sixteenths: in the
// first bar, C on beats one and three and G on the second step of beats two and four.
const PartBars<std::string> sambaBass{
    {"C1 - - G0 C1 - - G0", "C1 - - G0 C1 - - G0"},
    {"C1 - - G0 C1 - - G0", "C1 - - G0 G0 - - G0", "C1 - - E1 G0 - - E1", "C1 - - G0 C1 - - C1"},
    {"C1 - - G0 G0 - - G0", "C1 - - E1 G0 - - A0", "C1 - - G0 C1 - - G0", "C1 - - B0 A0 - - G0"},
    {"C1 - G0 - C1 - G0 -", "C1 - - G0 E1 - D1 -"},
    {"C1 - - - - - - -"}};
// The intro's two bars copy the side-stick rows of samba1 and samba2, the partido alto figure of
// the description, played as chords.
const PartBars<std::string> sambaPiano{
    {"5..5 ..5. ..5. .5..", ".5.. 5..5 ..5. .5.."},
    {"5..5 ..5. ..5. .5..", ".5.. 5..5 ..5. .5..", "5..5 ..5. .5.. 5...", "..5. .5.. 5..5 ..5."},
    {".5.. 5..5 ..5. .5..", "5..5 ..5. ..5. .5..", "..5. ..5. 5..5 ....", "5... 5..5 ..5. .5.."},
    {"5.5. 5.5. 5... ....", ".5.5 .5.5 5... ...."},
    {"6--- ---- ---- ----"}};

// ---- Afro-Cuban: son clave 3-2, cowbell, tumbao (straight sixteenths) ------

const DrumBar afro3{{cowbell, "8.5. 8.5. 8.5. 8.5."},
                    {claves, "6..6 ..6. .... ...."},
                    {muteConga, ".... 5... .... ...."},
                    {openConga, ".... .... .... 6.6."},
                    {kick, ".... ..6. .... 6..."}};
// afro3's claves hit sixteenths 1, 4 and 7 (beat one, its last sixteenth, and the third sixteenth
// of beat two), and afro2's hit beats two and three: the three and two sides of the son clave. The
// cowbell plays every beat at 8, with a 5 on each beat's third sixteenth.
const DrumBar afro2{{cowbell, "8.5. 8.5. 8.5. 8.5."},
                    {claves, ".... 6... 6... ...."},
                    {muteConga, ".... 5... .... ...."},
                    {openConga, ".... .... .... 6.6."},
                    {kick, ".... ..6. .... 6..."}};
// The B bars replace the mute and open congas with one low-conga row, raise the cowbell's off-beat
// from 5 to 6, and add closed hat in eighths.
const DrumBar afroB3{{cowbell, "8.6. 8.6. 8.6. 8.6."},
                     {claves, "6..6 ..6. .... ...."},
                     {lowConga, ".... 5... .... 6.6."},
                     {hatClosed, "4.4. 4.4. 4.4. 4.4."},
                     {kick, ".... ..6. .... 6..."}};
const DrumBar afroB2{{cowbell, "8.6. 8.6. 8.6. 8.6."},
                     {claves, ".... 6... 6... ...."},
                     {lowConga, ".... 5... .... 6.6."},
                     {hatClosed, "4.4. 4.4. 4.4. 4.4."},
                     {kick, ".... ..6. .... 6..."}};
// Toms descend across the bar, high, low, then floor, with kick on the downbeat and the last
// sixteenth.
const DrumBar afroFill{{highTom, "6.6. 6... .... ...."},
                       {lowTom, ".... ..6. 6.6. ...."},
                       {floorTom, ".... .... .... 7.7."},
                       {kick, "6... .... .... ...7"}};
const DrumBar afroFill2{{snare, "5.5. .5.5 5.5. 6..."},
                        {openConga, ".... .... .... ..66"},
                        {kick, ".... ..6. .... 6..."}};
const DrumBar afroEnding{{crash, "9... .... .... ...."},
                         {cowbell, "8... .... .... ...."},
                         {kick, "9... .... .... ...."}};
// Each four-bar group alternates the three side and the two side, keeping the clave 3-2 as the
// heading gives it; the intro pairs afro3 with afroFill2.
const PartBars<DrumBar> afroDrums{{afro3, afroFill2},
                                  {afro3, afro2, afro3, afro2},
                                  {afroB3, afroB2, afroB3, afroB2},
                                  {afroFill, afroFill2},
                                  {afroEnding}};
// Tumbao: "C1 - - G0 - - C1 -" puts C on beat one, G on the second step of beat two and C on beat
// four. Bars opening with '.', as ". - - G0 - - C1 -", leave beat one silent, so the G is the
// bar's first note.
const PartBars<std::string> afroBass{
    {"C1 - - G0 - - C1 -", "C1 - - G0 - - C1 -"},
    {"C1 - - G0 - - C1 -", ". - - G0 - - C1 -", "C1 - - E1 - - G0 -", ". - - G0 - - C1 -"},
    {"C1 - - G0 - - G0 -", ". - - E1 - - G0 -", "C1 - - G0 - - A0 -", ". - - G0 - - C1 -"},
    {"C1 - G0 - C1 - G0 -", "C1 - - G0 - G0 C1 -"},
    {"C1 - - - - - - -"}};
// The second group's bars stab eight or nine times a bar, and the third group's five.
const PartBars<std::string> afroPiano{
    {"5.55 .5.5 .5.5 5.5.", ".5.5 5.55 .5.5 .5.5"},
    {"5.55 .5.5 .5.5 5.5.", ".5.5 5.55 .5.5 .5.5", "5.5. .5.5 5.5. .5.5", ".5.5 .5.5 5.55 .5.."},
    {"5..5 ..5. ..5. 5...", ".5.. 5..5 ..5. .5..", "5..5 ..5. 5... 5...", "..5. .5.. 5..5 ..5."},
    {"5.5. 5.5. 5... ....", ".5.5 .5.5 .... 6..."},
    {"6--- ---- ---- ----"}};

// ---- straight-eighth rock -------------------------------------------------

const DrumBar rock1{{hatClosed, "75 65 75 65"}, {snare, ".. 8. .. 8."}, {kick, "8. .. 8. .."}};
// Rock grids have two steps a beat: hat on every eighth, snare backbeat at 8 on two and four, kick
// on one and three; rock2 adds a kick on beat four.
const DrumBar rock2{{hatClosed, "75 65 75 65"}, {snare, ".. 8. .. 8."}, {kick, "8. .. 8. 6."}};
// Ride in place of hat, and a kick on the second step of beat two.
const DrumBar rockB1{{ride, "75 65 75 65"}, {snare, ".. 8. .. 8."}, {kick, "8. .7 8. .."}};
const DrumBar rockB2{{ride, "75 65 75 65"}, {snare, ".. 8. .. 8."}, {kick, "8. .7 .7 .."}, {crash, ".. .. .. .."}};
// Hat for two beats, then snare on beat two and on both steps of beats three and four, rising to
// 7.
const DrumBar rockFill{{hatClosed, "75 65 .. .."}, {snare, ".. 8. 66 77"}, {kick, "8. .. .. .."}};
const DrumBar rockFill2{{snare, "66 .. .. .."},
                        {highTom, ".. 77 .. .."},
                        {lowTom, ".. .. 77 .."},
                        {floorTom, ".. .. .. 88"},
                        {kick, "8. .. 8. .."}};
// Downbeat crash and kick at 9 with snare at 8; the pop, funk, shuffle and gospel tables also end
// with it.
const DrumBar rockEnding{{crash, "9. .. .. .."}, {kick, "9. .. .. .."}, {snare, "8. .. .. .."}};
const PartBars<DrumBar> rockDrums{{rock1, rockFill},
                                  {rock1, rock2, rock1, rock2},
                                  {rockB1, rockB2, rockB1, rockB2},
                                  {rockFill, rockFill2},
                                  {rockEnding}};
// Driving eighths: a note on every token, so repeated C1 tokens are separate attacks rather than
// one note carried by '-'. The fill group's second bar changes to quarters.
const PartBars<std::string> rockBass{
    {"C1 C1 C1 C1 C1 C1 C1 C1", "C1 C1 C1 C1 G0 G0 G0 G0"},
    {"C1 C1 C1 C1 C1 C1 C1 C1", "C1 C1 C1 C1 G0 G0 A0 A0", "C1 C1 C1 C1 C1 C1 G0 G0", "C1 C1 E1 E1 G0 G0 E1 E1"},
    {"C1 C1 C1 C1 G0 G0 G0 G0", "C1 C1 C1 C1 C1 C1 C1 C1", "C1 C1 G0 G0 A0 A0 G0 G0", "C1 C1 C1 C1 G0 G0 B0 B0"},
    {"C1 C1 C1 C1 G0 G0 E1 E1", "C1 - G0 - C1 - G0 -"},
    {"C1 - - - - - - -"}};
// A chord on every beat with a silent step after it; the third group's "66 66 66 66" strikes every
// eighth.
const PartBars<std::string> rockPiano{{"6. 6. 6. 6.", "6. 6. 6. 6-"},
                                      {"6. 6. 6. 6.", "6. 6. 6. .6", "6- .6 -- 6.", "6. 6. 6. .6"},
                                      {"66 66 66 66", "6- -6 -- 6.", "66 66 66 .6", "6. 6. 6. 6."},
                                      {"6. 6. 66 66", "6. .. 6. 6."},
                                      {"7- -- -- --"}};

// ---- pop (straight sixteenths) --------------------------------------------

const DrumBar pop1{{hatClosed, "5353 5353 5353 5353"}, {snare, ".... 8... .... 8..."}, {kick, "8... ..7. 8... ...."}};
// Pop grids are in sixteenths: closed hat on every step, snare on two and four, and kick on one,
// the third sixteenth of two, and three; pop2 adds the third sixteenth of beat three.
const DrumBar pop2{{hatClosed, "5353 5353 5353 5353"}, {snare, ".... 8... .... 8..."}, {kick, "8... ..7. 8.6. ...."}};
// Open hat on each beat and closed hat on each third sixteenth, with tambourine doubling the
// backbeat and an extra kick late in beat four.
const DrumBar popB1{{hatOpen, "5... 5... 5... 5..."},
                    {hatClosed, "..4. ..4. ..4. ..4."},
                    {snare, ".... 8... .... 8..."},
                    {kick, "8... ..7. 8... ..6."},
                    {tambourine, ".... 5... .... 5..."}};
const DrumBar popFill{{hatClosed, "5353 5353 .... ...."},
                      {snare, ".... 8... 5656 7788"},
                      {kick, "8... .... 8... ...."}};
// Snare backbeat on two; high and low tom split beat three, and floor tom opens beat four.
const DrumBar popFill2{{snare, ".... 8... .... ...."},
                       {highTom, ".... .... 66.. ...."},
                       {lowTom, ".... .... ..66 ...."},
                       {floorTom, ".... .... .... 77.."},
                       {kick, "8... ..7. .... ...."}};
const PartBars<DrumBar> popDrums{{pop1, popFill},
                                 {pop1, pop2, pop1, pop2},
                                 {popB1, pop2, popB1, pop2},
                                 {popFill, popFill2},
                                 {rockEnding}};
// "C1 - - C1 - - C1 -" strikes on eighths one, four and seven, a 3+3+2 figure across the bar.
const PartBars<std::string> popBass{
    {"C1 - - C1 - - C1 -", "C1 - - C1 - - G0 -"},
    {"C1 - - C1 - - C1 -", "C1 - - C1 - - G0 -", "C1 - - G0 - - A0 -", "C1 - - C1 - G0 A0 -"},
    {"C1 - - G0 - - C1 -", "C1 - - E1 - - G0 -", "C1 - - C1 - - C1 -", "C1 - - G0 - - B0 -"},
    {"C1 - G0 - C1 - G0 G0", "C1 - - C1 - - G0 -"},
    {"C1 - - - - - - -"}};
// Piano rows keep two steps a beat while the drums use four: "6- .5 -- .5" holds a chord from beat
// one, strikes on the second step of beat two and holds it through beat three, then pushes on the
// second step of beat four.
const PartBars<std::string> popPiano{{"6- .5 -- .5", "6- .5 -- --"},
                                     {"6- .5 -- .5", "6- -- .5 --", "6- .5 -- .5", "6- .5 .5 .6"},
                                     {"6- -- 6- --", "6- .5 -- .5", "6- -- 6- -6", "6- .5 -- .5"},
                                     {"6. 6. 6. 66", "6- .5 .5 .5"},
                                     {"7- -- -- --"}};

// ---- funk (straight sixteenths, ghost notes) ------------------------------

const DrumBar funk1{{hatClosed, "6363 6363 6363 6353"},
                    {hatOpen, ".... .... .... ..5."},
                    {snare, ".... 8..3 .3.. 8..3"},
                    {kick, "8..7 ..7. ..8. ...."}};
// Ghost notes: backbeats at 8 on two and four, with snare strokes at 3 between them.
const DrumBar funk2{{hatClosed, "6363 6363 6363 6363"}, {snare, ".3.. 8..3 .3.3 8..."}, {kick, "8... ..7. 8.7. ..6."}};
// Ride on the eighths and closed hat on the sixteenths between, over funk1's snare and kick.
const DrumBar funkB{{ride, "6.6. 6.6. 6.6. 6.6."},
                    {hatClosed, ".3.3 .3.3 .3.3 .3.3"},
                    {snare, ".... 8..3 .3.. 8..3"},
                    {kick, "8..7 ..7. ..8. ...."}};
const DrumBar funkFill{{hatClosed, "6363 6363 .... ...."}, {snare, ".... 8..3 5656 7878"}, {kick, "8..7 .... ...."}};
const DrumBar funkFill2{{snare, ".... 8..3 .... ...."},
                        {highTom, ".... .... 77.. ...."},
                        {lowTom, ".... .... ..77 ...."},
                        {floorTom, ".... .... .... 8.8."},
                        {kick, "8..7 .... ...."}};
const PartBars<DrumBar> funkDrums{{funk1, funkFill},
                                  {funk1, funk2, funk1, funk2},
                                  {funkB, funk2, funkB, funk1},
                                  {funkFill, funkFill2},
                                  {rockEnding}};
// Funk bass rows hold sixteen tokens, one per sixteenth, and '.' is a silent step. So "C1 . . C1"
// is two short Cs three sixteenths apart, while "C1 - . C1" holds the first C over two steps
// before a rest.
const PartBars<std::string> funkBass{
    {"C1 . . C1 . . C1 . . . G0 . B0 . C1 .", "C1 . . C1 . . C1 . . . G0 . A0 . G0 ."},
    {"C1 . . C1 . . C1 . . . G0 . B0 . C1 .", "C1 - . C1 . . G0 . C1 . . C1 . B0 G0 .",
     "C1 . . C1 . . C1 . . . E1 . G0 . A0 .", "C1 - . C1 . . G0 . B0 . C1 . G0 . C1 ."},
    {"C1 . . G0 . . C1 . . . B0 . G0 . C1 .", "C1 - . C1 . . E1 . G0 . . G0 . A0 B0 .",
     "C1 . . C1 . . G0 . C1 . . C1 . G0 . .", "C1 - . E1 . . G0 . B0 . . C1 . G0 E1 ."},
    {"C1 . C1 . G0 . G0 . B0 . B0 . C1 . C1 .", "C1 . . C1 . . G0 . E1 . G0 . B0 . G0 ."},
    {"C1 - - - - - - - - - - - - - - -"}};
// Off-beat stabs on sixteenth steps: "..6. ..6. .6.. 6..." strikes the third sixteenth of beats
// one and two, the second of beat three, and beat four.
const PartBars<std::string> funkPiano{
    {"..6. ..6. .6.. 6...", "..6. ..6. .6.. ..6."},
    {"..6. ..6. .6.. 6...", "..6. .6.. ..6. .6..", "..6. ..6. .6.. 6...", ".6.. 6... ..6. .6.."},
    {"6... ..6. 6... ..6.", ".6.. ..6. .6.. ..6.", "6..6 ..6. 6... ....", "..6. ..6. .6.. 6..."},
    {"6.6. 6.6. 6.6. 6...", "..6. .6.. ..6. 6.6."},
    {"7--- ---- ---- ----"}};

// ---- shuffle blues (triplet eighths) --------------------------------------

const DrumBar shuffle1{{hatClosed, "7.57.57.57.5"}, {snare, "...8.....8.."}, {kick, "8.....8....."}};
// Shuffle grids have twelve steps without spaces, three triplets a beat. "7.57.57.57.5" strikes
// each beat's first and third triplet, the shuffle's long-short; snare steps 4 and 10 are beats
// two and four, and kick steps 1 and 7 are beats one and three. shuffle2 adds a kick on beat
// three's third triplet and a soft snare on the last step.
const DrumBar shuffle2{{hatClosed, "7.57.57.57.5"}, {snare, "...8.....8.3"}, {kick, "8.....8.6..."}};
const DrumBar shuffleB{{ride, "7.57.57.57.5"}, {snare, "...8.....8.."}, {kick, "8.....8....."}};
const DrumBar shuffleFill{{hatClosed, "7.57.5......"}, {snare, "...8..5.56.7"}, {kick, "8..........8"}};
const DrumBar shuffleFill2{{snare, "6.56.5......"}, {highTom, "......7.7..."}, {floorTom, ".........8.8"}};
const PartBars<DrumBar> shuffleDrums{{shuffle1, shuffleFill},
                                     {shuffle1, shuffle2, shuffle1, shuffle2},
                                     {shuffleB, shuffle2, shuffleB, shuffle1},
                                     {shuffleFill, shuffleFill2},
                                     {rockEnding}};
// Twelve tokens, three a beat: "C1 - E1" holds C over two triplets and plays E on the third, and
// the bar runs C, E, G, A, B, A, G, E, the boogie figure of the description.
const PartBars<std::string> shuffleBass{{"C1 - E1 G0 - A0 B0 - A0 G0 - E1", "C1 - E1 G0 - A0 B0 - A0 G0 - E1"},
                                        {"C1 - E1 G0 - A0 B0 - A0 G0 - E1", "C1 - E1 G0 - A0 C1 - A0 G0 - E1",
                                         "C1 - E1 G0 - A0 B0 - A0 G0 - E1", "C1 - - G0 - - A0 - - B0 - -"},
                                        {"C1 - C1 E1 - E1 G0 - G0 A0 - A0", "C1 - E1 G0 - A0 B0 - A0 G0 - E1",
                                         "C1 - C1 E1 - E1 G0 - G0 A0 - G0", "C1 - E1 G0 - A0 B0 - A0 G0 - E1"},
                                        {"C1 - E1 G0 - A0 B0 - B0 B0 - B0", "C1 - - G0 - - C1 - - G0 - -"},
                                        {"C1 - - - - - - - - - - -"}};
// Chords in the same long-short: "5-5" strikes the first triplet, holds the second and strikes the
// third, beat by beat.
const PartBars<std::string> shufflePiano{{"5-56-56-56-5", "5-56-56-5..."},
                                         {"...5.5...5.5", "6-56-5...5.5", "...5.5...5.5", "6-56-56-56-5"},
                                         {"6-56-56-56-5", "...6.5...6.5", "6-56-5...6.5", "...5.56-56-5"},
                                         {"6-56-56-56-5", "6--.....6.6."},
                                         {"7-----------"}};

// ---- gospel (slow triplet feel) -------------------------------------------

const DrumBar gospel1{{hatClosed, "533533533533"}, {snare, "...8.....8.."}, {kick, "8.....7.6..."}};
// Hat on every triplet, with each beat's first at 5 over 3s. gospel2 moves the extra kick from
// beat three's third triplet to beat two's and adds claps on the backbeat.
const DrumBar gospel2{{hatClosed, "533533533533"},
                      {snare, "...8.....8.."},
                      {kick, "8....67....."},
                      {clap, "...6.....6.."}};
const DrumBar gospelB{{ride, "633633633633"}, {snare, "...8.....8.."}, {kick, "8.....7.6..."}, {clap, "...6.....6.."}};
const DrumBar gospelFill{{snare, "...8..566677"}, {kick, "8.....7....8"}, {hatClosed, "533533......"}};
const DrumBar gospelFill2{{highTom, "...777......"},
                          {lowTom, "......777..."},
                          {floorTom, ".........888"},
                          {kick, "8.....7....."}};
const PartBars<DrumBar> gospelDrums{{gospel1, gospelFill},
                                    {gospel1, gospel2, gospel1, gospel2},
                                    {gospelB, gospel2, gospelB, gospel1},
                                    {gospelFill, gospelFill2},
                                    {rockEnding}};
// "C1 - - - - - G0 - - - - -" is two halves; the fill group's second bar is the shuffle's boogie
// line.
const PartBars<std::string> gospelBass{{"C1 - - - - - G0 - - - - -", "C1 - - - - G0 C1 - - - - -"},
                                       {"C1 - - - - G0 C1 - - E1 - G0", "C1 - - - - - G0 - - A0 - B0",
                                        "C1 - - - - G0 C1 - - - - -", "C1 - - E1 - - G0 - - A0 - B0"},
                                       {"C1 - - - - - C1 - - G0 - -", "C1 - - B0 - - A0 - - G0 - -",
                                        "C1 - - - - G0 C1 - - E1 - G0", "C1 - - - - - G0 - - B0 - -"},
                                       {"C1 - - G0 - - A0 - - B0 - -", "C1 - E1 G0 - A0 B0 - A0 G0 - E1"},
                                       {"C1 - - - - - - - - - - -"}};
// The gospel piano a step softer than the other grooves' (its full chords on
// every off-beat sat 3.7 dB over the bass).
const PartBars<std::string> gospelPiano{{"5--4-45--4-4", "5--4-45-----"},
                                        {"5--4-45--4-4", "5--4-4..45-4", "5--4-45--4-4", "5-45-45-45-4"},
                                        {"6--4-45--4-4", "5--4-45-----", "5-45-45--4-4", "5--4-4..45-4"},
                                        {"5-45-45-45-5", "5--.......45"},
                                        {"6-----------"}};

// ---- jazz waltz (3/4, swing) ----------------------------------------------

const DrumBar waltzTime{{ride, "7. 67 7."}, {hatPedal, ".. 5. 5."}, {kick, "3. .. .."}};
// 3/4 grids have three beats of two steps. The comp bar drops the kick and adds a snare on the
// last step, with the pedal on two and three.
const DrumBar waltzComp{{ride, "7. 67 7."}, {hatPedal, ".. 5. 5."}, {snare, ".. .. .4"}};
// Ride 8 on the downbeat and on both steps of beats two and three, snare on the second step of
// beat one.
const DrumBar waltzB{{ride, "8. 67 67"}, {hatPedal, ".. 5. 5."}, {snare, ".3 .. .."}, {kick, "3. .. .."}};
const DrumBar waltzFill{{snare, "4. 45 56"}, {kick, ".. .. .7"}};
const DrumBar waltzFill2{{snare, ".4 .. .."}, {highTom, ".. 5. .."}, {floorTom, ".. .5 6."}};
const DrumBar waltzEnding{{crash, "8. .. .."}, {kick, "8. .. .."}};
// Brush waltz: taps in the ride's pattern, swirl on each beat, pedal on two and three, no kick.
const DrumBar waltzBrush{{brushTap, "5. 45 5."}, {swirl, "4. 4. 4."}, {hatPedal, ".. 5. 5."}};
const DrumBar waltzBrushB{{brushTap, "6. 46 46"}, {swirl, "4. 4. 4."}, {hatPedal, ".. 5. 5."}};
const DrumBar waltzBrushFill{{brushTap, "5. 56 67"}, {clap, ".. .. 6."}};
const DrumBar waltzBrushEnding{{clap, "7. .. .."}, {swirl, "5. .. .."}};
const PartBars<DrumBar> waltzSticks{{waltzTime, waltzFill},
                                    {waltzTime, waltzComp, waltzTime, waltzComp},
                                    {waltzB, waltzComp, waltzB, waltzTime},
                                    {waltzFill, waltzFill2},
                                    {waltzEnding}};
const PartBars<DrumBar> waltzBrushes{{waltzBrush, waltzBrushFill},
                                     {waltzBrush, waltzBrushB, waltzBrush, waltzBrush},
                                     {waltzBrushB, waltzBrush, waltzBrushB, waltzBrush},
                                     {waltzBrushFill, waltzBrushFill},
                                     {waltzBrushEnding}};
// Six tokens a bar, one per eighth in 3/4: "C1 - E1 - G0 -" is a walking line of three quarters.
const PartBars<std::string> waltzBass{{"C1 - - - G0 -", "C1 - - - G0 -"},
                                      {"C1 - E1 - G0 -", "C1 - G0 - A0 -", "C1 - - - G0 -", "C1 - B0 - A0 -"},
                                      {"C1 - D1 - E1 -", "C1 - - - G0 -", "C1 - A0 - G0 -", "C1 - E1 - B0 -"},
                                      {"C1 - E1 - G0 -", "C1 - G0 - B0 -"},
                                      {"C1 - - - - -"}};
// Piano on beats two and three, leaving beat one to the bass.
const PartBars<std::string> waltzPiano{{".. 5. 5.", ".. 5. .5"},
                                       {".. 5. 5.", "5- .5 ..", ".. 5. .5", ".5 -- 5."},
                                       {"5- .. 5.", ".. .5 5.", "5- .5 ..", ".. 5. .5"},
                                       {".5 .5 .5", "5. 5. 5."},
                                       {"6- -- --"}};

// ---- slow waltz (3/4, straight) -------------------------------------------

const DrumBar slowWaltz{{kick, "7. .. .."}, {stick, ".. 5. 5."}, {hatPedal, ".. 4. 4."}};
const DrumBar slowWaltzB{{kick, "7. .. .."}, {stick, ".. 5. 5."}, {ride, "5. 5. 5."}};
const DrumBar slowWaltzFill{{stick, ".. 5. 5."}, {snare, ".. .. 56"}, {kick, "7. .. .."}};
// Swirl struck and carried on each beat, taps on two and three, kick on one.
const DrumBar slowBrush{{kick, "5. .. .."}, {brushTap, ".. 5. 5."}, {swirl, "4- 4- 4-"}};
const DrumBar slowBrushB{{kick, "5. .. .."}, {brushTap, ".5 5. 5."}, {swirl, "4- 4- 4-"}};
// The fill group borrows waltzFill2 from the jazz waltz, and the ending borrows waltzEnding.
const PartBars<DrumBar> slowWaltzSticks{{slowWaltz, slowWaltzFill},
                                        {slowWaltz, slowWaltz, slowWaltz, slowWaltzFill},
                                        {slowWaltzB, slowWaltz, slowWaltzB, slowWaltz},
                                        {slowWaltzFill, waltzFill2},
                                        {waltzEnding}};
const PartBars<DrumBar> slowWaltzBrushes{{slowBrush, waltzBrushFill},
                                         {slowBrush, slowBrushB, slowBrush, slowBrush},
                                         {slowBrushB, slowBrush, slowBrushB, slowBrush},
                                         {waltzBrushFill, slowBrushB},
                                         {waltzBrushEnding}};
// "C1 - - - - -" is one note held through the bar; some bars start on G or E instead, always on
// beat one, as the description's bass on one.
const PartBars<std::string> slowWaltzBass{{"C1 - - - - -", "C1 - - - G0 -"},
                                          {"C1 - - - - -", "G0 - - - - -", "C1 - - - - -", "C1 - - - G0 -"},
                                          {"C1 - - - - -", "E1 - - - - -", "G0 - - - - -", "C1 - - - B0 -"},
                                          {"C1 - G0 - E1 -", "C1 - - - G0 -"},
                                          {"C1 - - - - -"}};
// Chords held on two and three, ".. 5- 5-", as the description says; the second group's last bar
// adds beat one.
const PartBars<std::string> slowWaltzPiano{{".. 5- 5-", ".. 5- 5-"},
                                           {".. 5- 5-", ".. 5- 5-", ".. 5- 5-", "5- 5- 5-"},
                                           {".. 6- 5-", ".. 5- 5-", ".. 6- 5-", "5- -- 5-"},
                                           {"5- 5- 5-", ".. 5. 55"},
                                           {"6- -- --"}};

// ---- ballad in three (3/4, brushes) ---------------------------------------

const DrumBar threeBallad{{swirl, "4- -- --"}, {brushTap, ".. 4. 4."}, {hatPedal, ".. 4. 4."}, {kick, "3. .. .."}};
// The swirl starts on beat one and is carried through the bar; taps and pedal play beats two and
// three, kick beat one. The B bar adds taps on beat one and on the second step of beat three.
const DrumBar threeBalladB{{swirl, "4- -- --"}, {brushTap, "5. 4. 45"}, {hatPedal, ".. 4. 4."}, {kick, "3. .. .."}};
const DrumBar threeBalladFill{{brushTap, ".. 45 56"}, {clap, ".. .. .6"}, {swirl, "4- .. .."}};
// Borrows waltzBrushFill and waltzBrushEnding; its one variant in the table spans 38 to 300.
const PartBars<DrumBar> threeBalladBrushes{{threeBallad, threeBalladFill},
                                           {threeBallad, threeBallad, threeBallad, threeBalladB},
                                           {threeBalladB, threeBallad, threeBalladB, threeBallad},
                                           {threeBalladFill, waltzBrushFill},
                                           {waltzBrushEnding}};
const PartBars<std::string> threeBalladBass{{"C1 - - - - -", "C1 - - - - -"},
                                            {"C1 - - - - -", "C1 - - - G0 -", "C1 - - - - -", "C1 - - - E1 -"},
                                            {"C1 - - - G0 -", "C1 - - - - -", "C1 - - - A0 -", "C1 - - - B0 -"},
                                            {"C1 - G0 - B0 -", "C1 - - - G0 -"},
                                            {"C1 - - - - -"}};
const PartBars<std::string> threeBalladPiano{{"5- -- --", "5- -- 5-"},
                                             {"5- -- --", "5- .5 --", "5- -- .5", "5- -- --"},
                                             {"5- 5- --", ".5 -- 5-", "5- -- --", "5- .5 5-"},
                                             {"5- 5- 5-", "5- .. .5"},
                                             {"6- -- --"}};

// ---- chorale in 4/4: hymn-book accompaniment, no drum kit ------------------

// A chorale has no percussion: the groove has no drums variant, and only the
// organ-like piano chords and the bass play.
// The bass moves in halves and quarters with the chords, the piano holds
// four-part chords on the beats.
const PartBars<std::string> choraleBass{{"C1 - - - - - - -", "C1 - - - C1 - - -"},
                                        {"C1 - - - C1 - - -", "C1 - C1 - C1 - C1 -"},
                                        {"C1 - C1 - C1 - - -", "C1 - - - C1 - C1 -"},
                                        {"C1 - C1 - C1 - C1 -"},
                                        {"C1 - - - - - - -"}};
// Groups of two, two, two, one and one bar, where most grooves' second and third groups have four.
// "6- 6- 6- 6-" strikes a chord on each beat and holds it to the next.
const PartBars<std::string> choralePiano{{"6- -- -- --", "6- -- 6- --"},
                                         {"6- -- 6- --", "6- 6- 6- 6-"},
                                         {"6- 6- 6- --", "6- -- 6- 6-"},
                                         {"6- 6- 6- 6-"},
                                         {"6- -- -- --"}};

} // namespace

// Each entry gives, in order: a number (1 to 16 down the list), a short key, a display name, a
// description, three integers, a fraction, a flag, the drum variants, the bass bars and the piano
// bars. Six entries add a flag, and five of those add a character. The first integer runs 0 to 14
// in list order and is 21 for the chorale; the second equals it except for medium and up-tempo
// swing, Afro Cuban, pop, funk and shuffle. The third integer is 2 for the three 3/4 grooves and 0
// otherwise.
const std::vector<GrooveTable>& grooveTables()
{
    // The fraction is 0.5 for each groove whose heading says straight, 0.66 for the medium,
    // ballad, two-feel, jazz-waltz and three-ballad grooves, and 0.58 for up-tempo swing. A drum
    // variant gives two bounds, a flag, its bars and an integer. By the jazz ballad's description
    // the bounds are tempos, and a groove's ranges meet without a gap from 38 to 300. The flag is
    // true exactly for the brush tables. The chorale's empty list gives it no drum variant.
    static const std::vector<GrooveTable> tables{
        {1,
         "medswing",
         "Medium Swing",
         "Ride cymbal swing with walking bass and Charleston comping",
         0,
         20,
         0,
         0.66,
         true,
         {{38, 99, true, swingBrushes, 4}, {100, 300, false, swingSticks, 5}},
         walkingBass,
         swingPiano,
         true,
         '4'},
        {2,
         "upswing",
         "Up Tempo Swing",
         "Light fast swing with walking bass and sparse comping",
         1,
         15,
         0,
         0.58,
         false,
         {{38, 300, false, fastSticks, 6}},
         fastBass,
         fastPiano,
         true,
         '4'},
        {3,
         "jazzballad",
         "Jazz Ballad",
         "Slow ballad: brushes below 80, sticks above; bass in half notes",
         2,
         2,
         0,
         0.66,
         false,
         {{38, 79, true, swingBrushes, 2}, {80, 300, false, balladStickBars, 7}},
         balladBass,
         balladPiano,
         true,
         '4'},
        {4,
         "twofeel",
         "Two Feel Swing",
         "Swing in two: bass on beats one and three",
         3,
         3,
         0,
         0.66,
         false,
         {{38, 89, true, swingBrushes, 3}, {90, 300, false, twoSticks, 5}},
         twoBass,
         swingPiano,
         true,
         '4'},
        {5,
         "bossa",
         "Bossa Nova",
         "Cross-stick clave, root and fifth bass, syncopated comping",
         4,
         4,
         0,
         0.5,
         true,
         {{38, 300, false, bossaDrums, 1}},
         bossaBass,
         bossaPiano},
        {6,
         "samba",
         "Samba",
         "Surdo kick on two, partido alto rim and piano",
         5,
         5,
         0,
         0.5,
         false,
         {{38, 300, false, sambaDrums, -5}},
         sambaBass,
         sambaPiano},
        {7,
         "afrocuban",
         "Afro Cuban",
         "Son clave 3-2, cowbell, congas and tumbao bass",
         6,
         16,
         0,
         0.5,
         false,
         {{38, 300, false, afroDrums, -4}},
         afroBass,
         afroPiano},
        {8,
         "rock",
         "Straight Eighth Rock",
         "Eighth-note hi-hat, backbeat and driving eighth bass",
         7,
         7,
         0,
         0.5,
         false,
         {{38, 300, false, rockDrums, 0}},
         rockBass,
         rockPiano},
        {9,
         "pop",
         "Pop",
         "Sixteenth hi-hat, syncopated kick and pushed piano",
         8,
         19,
         0,
         0.5,
         false,
         {{38, 300, false, popDrums, -3}},
         popBass,
         popPiano},
        {10,
         "funk",
         "Funk",
         "Sixteenth funk with ghost notes, syncopated bass and stabs",
         9,
         17,
         0,
         0.5,
         false,
         {{38, 300, false, funkDrums, -4}},
         funkBass,
         funkPiano},
        {11,
         "shuffle",
         "Shuffle Blues",
         "Triplet shuffle with boogie bass",
         10,
         18,
         0,
         0.5,
         false,
         {{38, 300, false, shuffleDrums, -2}},
         shuffleBass,
         shufflePiano},
        {12,
         "gospel",
         "Gospel",
         "Slow triplet feel with hand claps on the backbeat",
         11,
         11,
         0,
         0.5,
         false,
         {{38, 300, false, gospelDrums, -1}},
         gospelBass,
         gospelPiano},
        {13,
         "jazzwaltz",
         "Jazz Waltz",
         "Swing in three: ride, walking bass in three",
         12,
         12,
         2,
         0.66,
         false,
         {{38, 109, true, waltzBrushes, 4}, {110, 300, false, waltzSticks, 5}},
         waltzBass,
         waltzPiano,
         true,
         '4'},
        {14,
         "slowwaltz",
         "Slow Waltz",
         "Bass on one, piano on two and three",
         13,
         13,
         2,
         0.5,
         false,
         {{38, 89, true, slowWaltzBrushes, 2}, {90, 300, false, slowWaltzSticks, 1}},
         slowWaltzBass,
         slowWaltzPiano},
        {15,
         "ballad3",
         "Ballad in Three",
         "Brushes ballad in three with long piano chords",
         14,
         14,
         2,
         0.66,
         false,
         {{38, 300, true, threeBalladBrushes, 5}},
         threeBalladBass,
         threeBalladPiano},
        {16,
         "chorale",
         "Chorale",
         "Hymn-book four-part chords over a moving bass, without drums",
         21,
         21,
         0,
         0.5,
         false,
         {},
         choraleBass,
         choralePiano,
         false},
    };
    // Every call returns the same vector, built on the first call.
    return tables;
}

} // namespace grooves
