#!/usr/bin/env bash
# Regenerates, on purpose, the committed images that tests compare against:
# the staff view's clef images (Chordwell/resources), the reference
# renders of the staff view (tests/fixtures/staff), the map's background
# pictures (Brevant/resources) and the reference renders of the map, one per
# colour theme and the dark theme at levels 1, 3 and 7 (tests/fixtures/map),
# the lead-sheet systems (grand staff, target notes, tab lines:
# tests/fixtures/slashstaff), the lead sheet's analysis marks
# (tests/fixtures/arrows) and the lead sheets (the AABA test song with its
# form marks, and in stage mode; the blues with upper-structure triads:
# tests/fixtures/leadsheet) and the instruments
# (chord diagrams, fretboards, keyboards: tests/fixtures/instruments), the
# printed pages (tests/fixtures/print), the chart input's chord keyboard,
# input and analysis screens (tests/fixtures/input) and the lead sheet's
# guide-tone lines in treble and bass (tests/fixtures/reharm). Review the new
# pictures (git diff shows them as
# changed binaries; open them) before committing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BREVANT_BUILD:-$root/build}"
cmake --build "$build" -j "${BREVANT_JOBS:-3}" --target generate-clef-images chordwell_notation_tests
export QT_QPA_PLATFORM=offscreen
"$build/bin/generate-clef-images" "$root/Chordwell/resources"
# The clef images are copied into the bundle at build time.
cmake --build "$build" -j "${BREVANT_JOBS:-3}" --target chordwell_resources
BREVANT_HOME="$(mktemp -d)" BREVANT_UPDATE_REFERENCE_IMAGES="$root/tests/fixtures/staff" \
  "$build/bin/chordwell_notation_tests" --gtest_filter='QRVStaffViewReferenceRender.*'
cmake --build "$build" -j "${BREVANT_JOBS:-3}" --target generate-map-backgrounds brevant_map_ui_tests
BREVANT_HOME="$(mktemp -d)" "$build/bin/generate-map-backgrounds" "$root/Brevant/resources/brvmastermap.xml" \
  "$root/Brevant/resources"
# The pictures are copied into the bundle at build time.
cmake --build "$build" -j "${BREVANT_JOBS:-3}" --target brevant_resources
BREVANT_HOME="$(mktemp -d)" BREVANT_UPDATE_REFERENCE_IMAGES="$root/tests/fixtures/map" \
  "$build/bin/brevant_map_ui_tests" --gtest_filter='MapPictures.EachThemesRenderMatchesItsReference:MapAsAMap.DarkRenders*'
cmake --build "$build" -j "${BREVANT_JOBS:-3}" --target brevant_slashstaff_tests brevant_slashstaff_ui_tests
BREVANT_HOME="$(mktemp -d)" BREVANT_UPDATE_REFERENCE_IMAGES="$root/tests/fixtures/slashstaff" \
  "$build/bin/brevant_slashstaff_tests" --gtest_filter='SlashStaffReferenceRender.*MatchTheReference:StaffTemplatesRender.*MatchTheReferences'
BREVANT_HOME="$(mktemp -d)" BREVANT_UPDATE_REFERENCE_IMAGES="$root/tests/fixtures/slashstaff" \
  "$build/bin/brevant_slashstaff_ui_tests" --gtest_filter='HistoryRender.*MatchTheReference'
cmake --build "$build" -j "${BREVANT_JOBS:-3}" --target brevant_leadsheet_tests brevant_leadsheet_ui_tests
BREVANT_HOME="$(mktemp -d)" BREVANT_UPDATE_REFERENCE_IMAGES="$root/tests/fixtures/arrows" \
  "$build/bin/brevant_leadsheet_tests" --gtest_filter='ArrowsReferenceRender.*MatchesTheReference'
BREVANT_HOME="$(mktemp -d)" BREVANT_UPDATE_REFERENCE_IMAGES="$root/tests/fixtures/leadsheet" \
  "$build/bin/brevant_leadsheet_ui_tests" --gtest_filter='LeadSheetRender.*MatchesTheReference:UpperStructuresRender.*MatchesTheReference'
BREVANT_HOME="$(mktemp -d)" BREVANT_UPDATE_REFERENCE_IMAGES="$root/tests/fixtures/leadsheet" \
  "$build/bin/brevant_leadsheet_tests" --gtest_filter='StaffWithFunctionsRender.*MatchTheReference'
cmake --build "$build" -j "${BREVANT_JOBS:-3}" --target brevant_instruments_ui_tests
BREVANT_HOME="$(mktemp -d)" BREVANT_UPDATE_REFERENCE_IMAGES="$root/tests/fixtures/instruments" \
  "$build/bin/brevant_instruments_ui_tests" --gtest_filter='InstrumentsReferenceRender.*MatchTheReferences'
cmake --build "$build" -j "${BREVANT_JOBS:-3}" --target brevant_menus_ui_tests
BREVANT_HOME="$(mktemp -d)" BREVANT_UPDATE_REFERENCE_IMAGES="$root/tests/fixtures/menus" \
  "$build/bin/brevant_menus_ui_tests" --gtest_filter='ConfigurationIcons.*'
# The printable lead sheet: pages 1 and 2 of the pagination example
# (tests/fixtures/print).
cmake --build "$build" -j "${BREVANT_JOBS:-3}" --target brevant_print_ui_tests
BREVANT_HOME="$(mktemp -d)" BREVANT_UPDATE_REFERENCE_IMAGES="$root/tests/fixtures/print" \
  "$build/bin/brevant_print_ui_tests" --gtest_filter='PrintReferenceRender.PagesOneAndTwoMatchTheReference'
cmake --build "$build" -j "${BREVANT_JOBS:-3}" --target brevant_input_ui_tests
BREVANT_HOME="$(mktemp -d)" BREVANT_UPDATE_REFERENCE_IMAGES="$root/tests/fixtures/input" \
  "$build/bin/brevant_input_ui_tests" --gtest_filter='ChartInputRender.*MatchesTheReference'
cmake --build "$build" -j "${BREVANT_JOBS:-3}" --target brevant_reharm_ui_tests
BREVANT_HOME="$(mktemp -d)" BREVANT_UPDATE_REFERENCE_IMAGES="$root/tests/fixtures/reharm" \
  "$build/bin/brevant_reharm_ui_tests" --gtest_filter='GuideToneLinesRender.*MatchTheReferences'
# The chord-chart tool panel and the song written through the main screen
# (tests/fixtures/songs).
cmake --build "$build" -j "${BREVANT_JOBS:-3}" --target brevant_songs_ui_tests
BREVANT_HOME="$(mktemp -d)" BREVANT_UPDATE_REFERENCE_IMAGES="$root/tests/fixtures/songs" \
  "$build/bin/brevant_songs_ui_tests" --gtest_filter='ChordChartToolBar.ThePanelOnTheLastChordMatchesItsReferencePicture'
BREVANT_HOME="$(mktemp -d)" BREVANT_UPDATE_REFERENCE_SONGS=1 \
  "$build/bin/brevant_songs_ui_tests" --gtest_filter='EditedSongSession.*'
# The share menu's export and import rows, open (tests/fixtures/sharecells).
cmake --build "$build" -j "${BREVANT_JOBS:-3}" --target brevant_import_ui_tests
BREVANT_HOME="$(mktemp -d)" BREVANT_UPDATE_REFERENCE_IMAGES="$root/tests/fixtures/sharecells" \
  "$build/bin/brevant_import_ui_tests" --gtest_filter='ShareCellsRender.*MatchesTheReference'
# The engraving test charts with every form mark (tests/fixtures/engraving):
# on the lead sheet in the default layout and the first eight bars in every
# built-in layout, and the printed pages.
cmake --build "$build" -j "${BREVANT_JOBS:-3}" --target brevant_leadsheet_ui_tests brevant_print_ui_tests
BREVANT_HOME="$(mktemp -d)" BREVANT_UPDATE_REFERENCE_IMAGES="$root/tests/fixtures/engraving" \
  "$build/bin/brevant_leadsheet_ui_tests" --gtest_filter='EngravingRender.*MatchesTheReference:EngravingRender.*MatchesItsReference'
BREVANT_HOME="$(mktemp -d)" BREVANT_UPDATE_REFERENCE_IMAGES="$root/tests/fixtures/engraving" \
  "$build/bin/brevant_print_ui_tests" --gtest_filter='EngravingPrint.ThePrintedPagesMatchTheReference'
echo "Reference images written; review them before committing."
