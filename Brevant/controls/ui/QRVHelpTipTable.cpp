/*
 * Builds the help-tip texts once, as a static id-to-text map, and hands every caller the same
 * read-only table. The ids fall in bands that follow the texts: 1 to 9 the top menus, the 20s song
 * editing, the 30s play-along settings, the 40s the map, the 50s the staff, the 60s the panels,
 * the 70s the tools, the 80s import, export and print, 90 the player, 100 and 101 the split view,
 * and 300 and 301 the global settings. The ids are not contiguous, so an id between bands, such as
 * 25, has no entry.
 */
#include "Brevant/controls/ui/QRVHelpTipsMaster.h"

// The texts of the help tips, by id.
const std::map<int, QString>& QRVHelpTipsMaster::tipTable()
{
    // A function-local static is built on the first call only, and C++ runs that initialisation
    // once even when several threads make the first call together; later calls reuse it, and being
    // const it never changes afterwards. The expandable cell's default tip id, -1, is not a key
    // here, and that cell skips the lookup for it. Adjacent string literals inside one
    // QStringLiteral are joined at compile time into one text, and the escaped quotes in tips 90
    // and 100 are part of the text shown.
    static const std::map<int, QString> table = {
        {1,
         QStringLiteral(
             "SONG CATALOG: Search for songs by name, use category filters, load any song or get more songs.")},
        {2, QStringLiteral("SONG EDITOR: Create, edit or duplicate a song. You can enable edit mode here.")},
        {3,
         QStringLiteral("PLAY-ALONG SETTINGS: Adjust any feature related to the play-along, e.g., tempo, mix, groove "
                        "style and transposition.")},
        {4,
         QStringLiteral("MAP MENU: This menu is used to customize any feature within the harmony map. Choose the map "
                        "style, level, key, theme, etc.")},
        {5,
         QStringLiteral("STAFF MENU: Customize the visual appearance of the chart. Adjust things like line spacing, "
                        "font size, chord placement, etc.")},
        {6,
         QStringLiteral("PANELS MENU: Use this menu to customize your panels. View and load different visual aids such "
                        "as keyboards, fretboards, staff history, etc.")},
        {7,
         QStringLiteral("TOOLS MENU: Transform the current progression by applying various music tools. Reharmonize, "
                        "create workouts, study upper structures and target notes.")},
        {8, QStringLiteral("SHARE & PRINT MENU: Import, export and print songs.")},
        {9,
         QStringLiteral("PLAYER MENU: Load an A.I. voicings player in the current map style. Adjust any setting "
                        "related to that player such as voicing range, instrument, volumes, etc.")},
        {10, QString()},
        {20,
         QStringLiteral("Create, duplicate and/or edit any song. (Duplication is required in order to edit an imported "
                        "or preloaded song.)")},
        {21, QStringLiteral("Song Header Editor. Enter all the song info. Title, composer, category, style, etc.")},
        {30, QStringLiteral("Change the key and transposition. Choose the repeat count.")},
        {31, QStringLiteral("Adjust audio volumes and reverb.")},
        {32,
         QStringLiteral("Adjust the midi volume and level of compression. Increasing compression will result in a loss "
                        "of dynamic contrast.")},
        {33,
         QStringLiteral("Choose from a list of different styles. Changing the tempo will automatically adjust the "
                        "overall feel of the groove.")},
        {34,
         QStringLiteral("Adjust the tempo and repeat times. Loop any number of bars (press and hold the first "
                        "bar of the loop on the lead sheet). Toggle metronome on/off and play "
                        "the song only using block chord voicings.")},
        {40,
         QStringLiteral("You can change the Map Style (jazz, classical, pop, etc). Every style has different "
                        "piano/guitar players you can choose from.")},
        {41,
         QStringLiteral("Choose the map's harmony level 1-7. Higher levels show more advanced harmonic functions.")},
        {42,
         QStringLiteral(
             "Change the key of the Map & Song. On empty songs you can select between major and minor keys.")},
        {43,
         QStringLiteral("Personalize the way you want the map to show you the harmonic landscape. Functions vs. "
                        "Chords. Cadences. Enharmonic spellings, etc.")},
        {44,
         QStringLiteral("Personalize the sound when you play a chord on the map. Choose from different instruments. "
                        "Adjust volumes. Rolling Chords")},
        {45,
         QStringLiteral(
             "There are three Map Themes you can choose from. You can also customize each theme to your liking.")},
        {50,
         QStringLiteral("Turn on auto-spacing to avoid clashes between chords. Turn on double system breaks for small "
                        "devices. Switch Stage Mode for a darker staff background.")},
        {51,
         QStringLiteral("The staff can present several layers of harmonic analysis. There are plenty of staff presets "
                        "to choose from. Full harmonic analysis, just chords, etc.")},
        {52,
         QStringLiteral("You can create your own staff presets using the current preset as a starting point. "
                        "Personalize every single aspect of how you want to see the music here.")},
        {60, QStringLiteral("Choose what to load on each panel.")},
        {61, QStringLiteral("Show the last chord you play using different views.")},
        {70, QStringLiteral("Create a 12 Key workout using the first 1-8 bars")},
        {71, QStringLiteral("Reharmonize the current song combining different reharmonization techniques")},
        {75,
         QStringLiteral("UPPER STRUCTURES: Show the whole song with an upper-structure triad or a quartal voicing over "
                        "every chord, so you can see and hear the colours that sit on top of each harmony.")},
        {76,
         QStringLiteral("TARGET NOTES: Turn the current song into a target-note workout: every chord gets a chord tone "
                        "or tension to aim for, so you can practise landing on the notes that define each harmony.")},
        {77,
         QStringLiteral("CHORD CHART: Type the chords of a song as plain text on the chart input and its analysis "
                        "turns them into a harmonic progression with its functions, ready to play and study.")},
        {80, QStringLiteral("Import a MusicXML file or a Brevant song book.")},
        {81, QStringLiteral("Export the current song in XML format or as a MIDI file.")},
        {82, QStringLiteral("Print the loaded song using the current staff layout")},
        {90,
         QStringLiteral("Load an A.I. player from a list of suitable players for current map. Adjust the highest note "
                        "allowed. Force the player to play all the chords in the harmony or give it some freedom. Turn "
                        "off the \"Prioritize repeated voicings\" button to reduce the amount of repeated voicings on "
                        "the same chord or turn it on if you want the player to prioritize repeating the voicing.")},
        {100,
         QStringLiteral("Click anywhere on the split line to resize the two panels. The \"i\" button of the top bar "
                        "turns these tips on and off.")},
        {101, QStringLiteral("Click this button to split the main view back into the top and bottom panels.")},
        {300, QStringLiteral("GLOBAL SETTINGS MENU: General settings such as: Enabling MIDI OUT.")},
        {301,
         QStringLiteral("Turn MIDI OUT on/off. When MIDI OUT is enabled the app sends the MIDI info via a MIDI PORT "
                        "instead of using the internal sampler sounds.")},
    };
    // The reference points at the static, so it stays valid for the life of the program and
    // callers may keep it. std::map keeps the entries sorted by id, so a walk over the table
    // visits the tips in id order, the menu titles first.
    return table;
}
