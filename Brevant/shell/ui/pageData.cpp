/*
 * Holds the what's-new pages and fills their placeholders. format replaces every "%v" and then
 * every "%n" in a copy of the text; text without placeholders comes back unchanged.
 * formattedTitulo and formattedDesc read the version and name from the shared controller manager
 * on each call. pageList hands out references to function-local statics, so callers may keep the
 * reference for the program's life.
 */
#include "Brevant/shell/ui/pageData.h"

#include "Brevant/shell/ui/QRVMasterControllerManager.h"

QString pageData::format(const QString& text, const QString& version, const QString& name)
{
    QString result = text;
    result.replace(QStringLiteral("%v"), version);
    result.replace(QStringLiteral("%n"), name);
    return result;
}

QString pageData::formattedTitulo() const
{
    // Looked up on every call rather than cached, so the page text follows the manager's current
    // appVersion and appName.
    const auto& manager = QRVMasterControllerManager::sharedManager();
    return format(titulo, manager.appVersion, manager.appName);
}

QString pageData::formattedDesc() const
{
    const auto& manager = QRVMasterControllerManager::sharedManager();
    return format(desc, manager.appVersion, manager.appName);
}

const std::vector<pageData>& pageList(int listID)
{
    // Built once, on the first call, and kept in display order. Each entry gives the title, the
    // text, the picture resource and the button text in that order; only the last page has a
    // button.
    static const std::vector<pageData> whatsNewPages = {
        {QStringLiteral("New Preloaded Progressions"),
         QStringLiteral("The song catalogue now comes with four collections ready to play and study. Search for "
                        "\"cadence\" to find the Cadence Drills, \"blues\" for the Blues Forms in every key, "
                        "\"folk\" for the Folk and Hymn Classics, and \"jazz\" for the Jazz Practice Progressions."),
         QStringLiteral("p4"), QString()},
        {QStringLiteral("Cadence Drills, Volume 2"),
         QStringLiteral("A second volume of Cadence Drills is here: deceptive cadences, backdoor resolutions and minor "
                        "ii-V-i chains through all twelve keys. Search for \"cadence\" in the song catalogue to "
                        "find them."),
         QStringLiteral("p6"), QString()},
        {QStringLiteral("What's new in version %v"),
         QStringLiteral("Use - for minor chords. Jazz Analysis using Jazz Roman Numerals notation with inversions "
                        "showing the bass chord-tone"),
         QStringLiteral("p2"), QString()},
        {QStringLiteral("Improved Loop UI"),
         QStringLiteral("Press and hold a bar of the lead sheet: the loop panel opens with the first bar and the "
                        "number of bars to loop, and its Loop these bars button loops them. No more drum breaks "
                        "every time the loop restarts, and the song keeps its own number of repeats."),
         QStringLiteral("p3"), QString()},
        {QStringLiteral("Drum Breaks Option"),
         QStringLiteral("12-Key Workout has a new switch: Drum hit at each key change. Type a song's chords on the "
                        "chart input (Chord chart in the song editor menu) and the analysis does the rest. Import "
                        "MusicXML files directly from iReal Pro."),
         QStringLiteral("p1"), QString()},
        // The program has no video channel: this page points at the help
        // panel and the user guide that come with it.
        {QStringLiteral("Help and User Guide"),
         QStringLiteral("Tutorials are in the help panel, which explains every feature of version %v. The user "
                        "guide that comes with %n has lessons on upper structures, harmonic analysis, tonal "
                        "harmony, reharmonization techniques and more."),
         QStringLiteral("p5"), QStringLiteral("START")},
    };
    // Any list ID other than 0, negative ones included, gets this empty list, so a caller that
    // loops over the pages shows none.
    static const std::vector<pageData> none;
    return listID == 0 ? whatsNewPages : none;
}
