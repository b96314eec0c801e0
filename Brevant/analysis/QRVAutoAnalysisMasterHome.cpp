// The key a chart is at home in, and the cadences that bring it back there:
// the smoothing passes leave a return home in its key, and the dominant that
// leads into it is heard in that key too.
#include "Brevant/analysis/QRVAnalysisFunctionRoles.h"
#include "Brevant/analysis/QRVAutoAnalysisMaster.h"

#include <algorithm>

namespace roles = QRVAnalysisFunctionRoles;

bool QRVAutoAnalysisMaster::isTonicAt(qint64 key, qint64 c) const
{
    if (key < 0 || key >= 24)
        return false;
    const auto& tonics = allfNodesInAllkeysArray[size_t(key)].tonicIndexArray;
    return std::binary_search(tonics.begin(), tonics.end(), c);
}

bool QRVAutoAnalysisMaster::cadenceOntoTonicAt(qint64 key, qint64 c)
{
    if (c < 1 || c >= chordCount() || key < 0 || key >= 24)
        return false;
    const auto& column = allfNodesInAllkeysArray[size_t(key)];
    // The I7 a tune opens on is its tonic wherever it comes back.
    const bool tonic = isTonicAt(key, c) ||
        (key == homeKey && homeOpensOnISeven &&
         QRVfNodesColAllProgressionInAKey::sameChord(column.fNodesColArray.front(), column.fNodesColArray[size_t(c)]));
    return tonic && column.readsAs(c - 1, roles::isDominant);
}

void QRVAutoAnalysisMaster::findHomeKey()
{
    homeKey = -1;
    homeOpensAndCloses = false;
    homeOpensOnISeven = false;
    const qint64 last = chordCount() - 1;
    if (last < 1)
        return;
    // Whether the chart opens on the I7 of key k.
    auto opensOnISeven = [this](qint64 k) {
        if (k < 0 || k >= 12)
            return false;
        for (const auto& r : allfNodesInAllkeysArray[size_t(k)].fNodesColArray.front().fNodeArray)
            if (r->originalID == roles::bluesTonic && r->chordID == roles::dominantSeventhChord)
                return true;
        return false;
    };
    const qint64 opening = best(0);
    const auto& column = allfNodesInAllkeysArray[size_t(opening)];
    if (isTonicAt(opening, 0) && isTonicAt(opening, last) &&
        QRVfNodesColAllProgressionInAKey::sameChord(column.fNodesColArray.front(), column.fNodesColArray.back())) {
        homeKey = opening;
        homeOpensAndCloses = true;
        homeOpensOnISeven = opensOnISeven(homeKey);
        return;
    }
    // The closing tonic, reached from its dominant past its own repeats.
    const qint64 closing = best(last);
    const auto& closingColumn = allfNodesInAllkeysArray[size_t(closing)];
    const qint64 before = closingColumn.chordBefore(last);
    if (isTonicAt(closing, last) && closingColumn.readsAs(before, roles::isDominant)) {
        homeKey = closing;
        homeOpensOnISeven = best(0) == homeKey && opensOnISeven(homeKey);
    }
}

qint64 QRVAutoAnalysisMaster::lastRepeatOf(qint64 key, qint64 t) const
{
    const auto& column = allfNodesInAllkeysArray[size_t(key)];
    qint64 end = t;
    while (end + 1 < chordCount() &&
           QRVfNodesColAllProgressionInAKey::sameChord(column.fNodesColArray[size_t(end + 1)],
                                                       column.fNodesColArray[size_t(t)]))
        ++end;
    return end;
}

void QRVAutoAnalysisMaster::holdInKey(qint64 key, qint64 from, qint64 to)
{
    bool changed = false;
    for (qint64 c = from; c <= to; ++c)
        if (best(c) != key) {
            amort(key, c) = L(c)[0].Cost - 0.1f;
            changed = true;
        }
    if (changed)
        refreshBestKeys(from, to);
}

bool QRVAutoAnalysisMaster::returnsHome(qint64 from, qint64 to)
{
    if (homeKey < 0)
        return false;
    for (qint64 t = std::max<qint64>(from, 0); t <= std::min(to, chordCount() - 1); ++t)
        if (best(t) == homeKey && cadenceOntoTonicAt(homeKey, t))
            return true;
    return false;
}

void QRVAutoAnalysisMaster::settleReturnsHome()
{
    if (homeKey < 0)
        return;
    const qint64 n = chordCount();
    for (qint64 t = 1; t < n; ++t) {
        if (!cadenceOntoTonicAt(homeKey, t))
            continue;
        const qint64 end = lastRepeatOf(homeKey, t);
        bool changed = false;
        for (qint64 k = t; k <= end; ++k)
            if (best(k) != homeKey) {
                amort(homeKey, k) = L(k)[0].Cost - 0.1f;
                changed = true;
            }
        if (changed || logs())
            refreshBestKeys(t, end);
        t = end;
    }
}

void QRVAutoAnalysisMaster::endInTheOpeningKey()
{
    const qint64 last = chordCount() - 1;
    if (!homeOpensAndCloses || best(last) == homeKey || !hasReading(homeKey, last))
        return;
    const qint64 away = best(last);
    qint64 from = last;
    while (from > 0 && best(from - 1) == away)
        --from;
    bool whole = from > 0;
    for (qint64 t = from; t <= last && whole; ++t)
        whole = hasReading(homeKey, t) && !resolvesToTonicAt(away, t);
    if (!whole) {
        const auto& home = allfNodesInAllkeysArray[size_t(homeKey)];
        from = last;
        while (from > 0 && best(from - 1) == away &&
               QRVfNodesColAllProgressionInAKey::sameChord(home.fNodesColArray[size_t(from - 1)],
                                                           home.fNodesColArray[size_t(last)]))
            --from;
    }
    for (qint64 t = from; t <= last; ++t)
        amort(homeKey, t) = L(t)[0].Cost - 0.1f;
    refreshBestKeys(from, last);
}

void QRVAutoAnalysisMaster::absorbRunsAwayFromHome()
{
    if (homeKey < 0)
        return;
    const auto& home = allfNodesInAllkeysArray[size_t(homeKey)];
    // The chord is the home key's major I, as a dominant seventh or at all.
    auto homeTonic = [&](qint64 c, bool seventh) {
        for (const auto& r : home.fNodesColArray[size_t(c)].fNodeArray)
            if (roles::isMajorTonic(r->originalID) && (!seventh || r->chordID == roles::dominantSeventhChord))
                return true;
        return false;
    };
    const bool minorHome = homeKey >= 12;
    auto homeOwnChord = [minorHome](qint64 id) { return roles::isDiatonic(id, minorHome); };
    const qint64 n = chordCount();
    for (qint64 c = 0; c < n;) {
        qint64 end = c;
        while (end + 1 < n && best(end + 1) == best(c))
            ++end;
        const qint64 away = best(c);
        const auto& column = allfNodesInAllkeysArray[size_t(away)];
        // The chord before each chord of the run past its repeats: a tonic
        // said again after its V7 is still reached from it.
        qint64 prior = column.chordBefore(c);
        qint64 homeOwn = 0, awayOwn = 0;
        bool absorbed = away != homeKey;
        // The home key's I7 going to IV is no cadence in IV; nor is its I
        // where the passage holds the home key's own chords alone, or with
        // the minor iv a major key borrows (a song that opens on IV, "IV I
        // IV I V V I I" or "IV iv I I", is no passage in IV).
        bool allHomeOwn = true;
        for (qint64 t = c; t <= end && allHomeOwn; ++t)
            allHomeOwn = home.readsAs(t, [minorHome](qint64 id) {
                return roles::isDiatonic(id, minorHome) || (!minorHome && id == roles::borrowedIv);
            });
        for (qint64 t = c; t <= end && absorbed; ++t) {
            if (t > c &&
                !QRVfNodesColAllProgressionInAKey::sameChord(column.fNodesColArray[size_t(t - 1)],
                                                             column.fNodesColArray[size_t(t)]))
                prior = t - 1;
            const bool cadence = isTonicAt(away, t) && prior >= 0 && column.readsAs(prior, roles::isDominant) &&
                !homeTonic(prior, !allHomeOwn);
            absorbed = hasReading(homeKey, t) && !cadence;
            homeOwn += home.readsAs(t, homeOwnChord);
            awayOwn += column.readsAs(t, [minor = away >= 12](qint64 id) { return roles::isDiatonic(id, minor); });
        }
        // Only where the home key holds the passage's chords as its own as
        // often as the passage's key does (a last chorus a step up is no
        // passage of the new key's bVII and bIII), or where the passage comes
        // back to the home tonic the chart opens on: a Mixolydian
        // song's I7-bVII-IV-I7 is no V-IV-I-V of its IV.
        const bool opensOnTheTonic = home.readsAs(
            0, [minorHome](qint64 id) { return minorHome ? roles::isMinorTonic(id) : roles::isMajorTonic(id); });
        bool backOnTheTonic = false;
        for (qint64 t = c; t <= end && opensOnTheTonic && !backOnTheTonic; ++t)
            backOnTheTonic = QRVfNodesColAllProgressionInAKey::sameChord(home.fNodesColArray.front(),
                                                                         home.fNodesColArray[size_t(t)]);
        absorbed = absorbed && (homeOwn >= awayOwn || backOnTheTonic);
        // A passage whose last chord is its dominant, resolving onto its
        // tonic where the next key takes over, has its cadence too.
        absorbed = absorbed && !(end + 1 < n && isTonicAt(away, end + 1) && column.readsAs(end, roles::isDominant));
        if (absorbed) {
            for (qint64 t = c; t <= end; ++t)
                amort(homeKey, t) = L(t)[0].Cost - 0.1f;
            refreshBestKeys(c, end);
        }
        c = end + 1;
    }
}

void QRVAutoAnalysisMaster::holdTheOpeningMinorTonic()
{
    if (homeKey < 12 || best(0) != homeKey || !isTonicAt(homeKey, 0))
        return;
    const auto& home = allfNodesInAllkeysArray[size_t(homeKey)];
    for (qint64 t = 1; t + 1 < chordCount(); ++t) {
        const qint64 end = lastRepeatOf(homeKey, t);
        if (end > t && best(t) != homeKey && home.readsAs(t, roles::isMinorTonic) &&
            QRVfNodesColAllProgressionInAKey::sameChord(home.fNodesColArray.front(), home.fNodesColArray[size_t(t)])) {
            log(QStringLiteral("opening tonic held again: %1-%2").arg(t).arg(end));
            holdInKey(homeKey, t, end);
        }
        t = end;
    }
}

void QRVAutoAnalysisMaster::leadIntoReturnsHome()
{
    if (homeKey < 0)
        return;
    const auto& home = allfNodesInAllkeysArray[size_t(homeKey)];
    const bool minor = homeKey >= 12;
    auto leadsToTheDominant = [minor](qint64 id) {
        return id == (minor ? roles::minorSupertonic : roles::supertonic) || roles::isMinorSubdominant(id) ||
            id == roles::subdominant;
    };
    for (qint64 t = 2; t < chordCount(); ++t) {
        if (best(t) != homeKey || best(t - 1) == homeKey || !cadenceOntoTonicAt(homeKey, t))
            continue;
        qint64 from = t - 1;
        if (best(t - 2) != homeKey && best(t - 2) == best(t - 1) && home.readsAs(t - 2, leadsToTheDominant))
            from = t - 2;
        for (qint64 k = from; k < t; ++k)
            amort(homeKey, k) = L(k)[0].Cost - 0.1f;
        refreshBestKeys(from, t - 1);
    }
}

void QRVAutoAnalysisMaster::hearMinorTonicAreas()
{
    const qint64 n = chordCount();
    for (qint64 minor = 12; minor < 24; ++minor) {
        const qint64 relative = (minor + 3) % 12;
        const auto& column = allfNodesInAllkeysArray[size_t(minor)];
        const auto& major = allfNodesInAllkeysArray[size_t(relative)];
        // The minor key's i, or the relative major's vi (a minor seventh
        // i the minor key reads only where the chart allows it).
        auto tonic = [&](qint64 c) {
            return column.readsAs(c, roles::isMinorTonic) ||
                major.readsAs(c, [](qint64 id) { return id == roles::submediant; });
        };
        auto dominant = [&](qint64 c) { return c >= 0 && column.readsAs(c, roles::isDominant); };
        auto leadIn = [&](qint64 c) {
            return dominant(c) || column.readsAs(c, [](qint64 id) { return id == roles::minorSupertonic; });
        };
        for (qint64 c = 0; c < n; ++c) {
            if (!tonic(c))
                continue;
            qint64 from = c;
            if (dominant(c - 1))
                from = c > 1 && leadIn(c - 2) && !dominant(c - 2) ? c - 2 : c - 1;
            // The area goes on through the tonic's repeats and the iiø-V
            // that come back to it.
            qint64 cadences = 0, last = c;
            bool colour = false;
            for (qint64 t = c; t < n;) {
                if (tonic(t)) {
                    cadences += dominant(t - 1) ? 1 : 0;
                    colour = colour ||
                        (column.readsAs(t, roles::isMinorTonic) &&
                         !major.readsAs(t, [](qint64 id) { return roles::isDiatonic(id, false); }));
                    last = t++;
                    continue;
                }
                qint64 u = t;
                while (u < n && leadIn(u))
                    ++u;
                if (u == t || u == n || !tonic(u))
                    break;
                t = u;
            }
            // A half cadence closing the area (iiø-V of the minor key) is
            // the area's too.
            qint64 to = last;
            while (to + 1 < n && leadIn(to + 1))
                ++to;
            if (cadences >= 2 || colour) {
                bool changed = false;
                for (qint64 k = from; k <= to; ++k)
                    if (best(k) == relative && hasReading(minor, k)) {
                        amort(minor, k) = L(k)[0].Cost - 0.1f;
                        changed = true;
                    }
                if (changed) {
                    log(QStringLiteral("minor tonic area %1: %2-%3").arg(niceKeys[int(minor)]).arg(from).arg(to));
                    refreshBestKeys(from, to);
                }
            }
            c = to;
        }
    }
}

void QRVAutoAnalysisMaster::closeOnTheOpeningFunction()
{
    const qint64 last = chordCount() - 1;
    if (last < 1)
        return;
    for (qint64 k = 0; k < 24; ++k) {
        auto& column = allfNodesInAllkeysArray[size_t(k)];
        auto& opening = column.fNodesColArray.front();
        auto& closing = column.fNodesColArray.back();
        if (!QRVfNodesColAllProgressionInAKey::sameChord(opening, closing))
            continue;
        const qint64 id = opening.fNodeArray.front()->originalID;
        auto& readings = closing.fNodeArray;
        const auto same =
            std::find_if(readings.begin(), readings.end(), [id](const auto& n) { return n->originalID == id; });
        if (same != readings.end())
            closing.bringToFront(same);
    }
}

void QRVAutoAnalysisMaster::openOnTheHomeTonic()
{
    const qint64 n = chordCount();
    if (homeKey < 0 || homeKey >= 12 || best(0) != homeKey)
        return;
    auto& home = allfNodesInAllkeysArray[size_t(homeKey)];
    auto asTonic = [](QRVfNodesColInAKey& list) {
        // Only a dominant seventh read as V/IV: a sixth chord that the
        // blues' I also writes stays the major key's I.
        auto& readings = list.fNodeArray;
        if (readings.empty() || readings.front()->originalID != roles::dominantOfIV)
            return false;
        const auto tonic = std::find_if(readings.begin(), readings.end(),
                                        [](const auto& r) { return r->originalID == roles::bluesTonic; });
        if (tonic == readings.end())
            return false;
        list.bringToFront(tonic);
        return true;
    };
    auto sameAsOpening = [&](qint64 t) {
        return QRVfNodesColAllProgressionInAKey::sameChord(home.fNodesColArray.front(), home.fNodesColArray[size_t(t)]);
    };
    if (!asTonic(home.fNodesColArray.front()) &&
        home.fNodesColArray.front().fNodeArray.front()->originalID != roles::bluesTonic)
        return;
    for (qint64 t = 1; t < n; ++t)
        if (best(t) == homeKey && sameAsOpening(t))
            asTonic(home.fNodesColArray[size_t(t)]);
}

std::pair<qint64, qint64> QRVAutoAnalysisMaster::chordAt(qint64 c) const
{
    for (qint64 k = 0; k < 24; ++k)
        if (hasReading(k, c)) {
            const auto& r = allfNodesInAllkeysArray[size_t(k)].fNodesColArray[size_t(c)].fNodeArray.front();
            return {r->rootMod12, r->chordID};
        }
    return {-1, -1};
}

qint64 QRVAutoAnalysisMaster::loopLength() const
{
    const qint64 n = chordCount();
    for (qint64 p = 2; p <= 4; ++p) {
        if (n < 2 * p)
            break;
        qint64 same = 0;
        for (qint64 c = 0; c + p < n; ++c)
            same += chordAt(c) == chordAt(c + p) ? 1 : 0;
        if (same * 5 >= (n - p) * 4)
            return p;
    }
    return 0;
}

qint64 QRVAutoAnalysisMaster::tonicEvidence(qint64 key, qint64 loop, qint64* cadences)
{
    const auto& column = allfNodesInAllkeysArray[size_t(key)];
    const bool minor = key >= 12;
    auto tonic = [minor](qint64 id) { return minor ? roles::isMinorTonic(id) : roles::isMajorTonic(id); };
    // A cadence lands on a plain tonic: a blues' I7 reached from its V7 is
    // as much a V of IV going on.
    auto plainTonic = [minor](qint64 id) { return minor ? roles::isMinorTonic(id) : id == roles::majorTonic; };
    auto subtonic = [](qint64 id) { return id == roles::minorSubtonic; };
    const qint64 last = chordCount() - 1;
    qint64 evidence = 0;
    if (cadences)
        *cadences = 0;
    for (qint64 c = 0; c <= last; ++c) {
        if (!column.readsAs(c, tonic))
            continue;
        // A tonic that settles: no dominant seventh itself (a blues' I7, or
        // a minor tune's V7 held for bars, goes on).
        bool settles = false;
        for (const auto& r : column.fNodesColArray[size_t(c)].fNodeArray)
            settles = settles || (plainTonic(r->originalID) && r->chordID != roles::dominantSeventhChord);
        // Such a tonic held for a second chord is a resting point.
        const bool held = settles && c > 0 &&
            QRVfNodesColAllProgressionInAKey::sameChord(column.fNodesColArray[size_t(c - 1)],
                                                        column.fNodesColArray[size_t(c)]);
        const bool loopStart = loop > 0 && c % loop == 0;
        // A tonic counts once, more where the chart opens or closes on it
        // and where each turn of a loop starts on it, and more again where
        // its dominant resolves onto it (or, at the start of a loop, the
        // bVII of minor rock).
        // A major tonic reached from IV through the minor iv (IV-iv-I) is a
        // cadence only its own key hears (a minor tune's i-V is no iv-I of
        // V's key: no IV comes before its i).
        const bool fromMinorIv = !minor && c >= 2 &&
            column.readsAs(c - 1, [](qint64 id) { return id == roles::borrowedIv; }) &&
            column.readsAs(c - 2, [](qint64 id) { return id == roles::subdominant; });
        const bool cadence = column.readsAs(c, plainTonic) &&
            (resolvesToTonicAt(key, c) || fromMinorIv ||
             (minor && loopStart && c > 0 && column.readsAs(c - 1, subtonic)));
        // A loop's last chord closing the chart is no ending, the loop
        // would go round again, unless the chart holds it.
        const bool closes = c == last && (held || !(loop > 0 && c % loop == loop - 1));
        evidence += 1 + (c == 0 ? 1 : 0) + (closes ? 2 : 0) + (loopStart ? 1 : 0) + (cadence ? 3 : 0) + (held ? 1 : 0);
        // A cadence counts where it settles and cannot be heard as a tonic
        // going to its IV: onto a minor tonic, or from a dominant seventh
        // (C-F may be I-IV of C, G7-C and E-Am are cadences).
        bool seventhBefore = false;
        if (c > 0)
            for (const auto& r : column.fNodesColArray[size_t(c - 1)].fNodeArray)
                seventhBefore =
                    seventhBefore || (roles::isDominant(r->originalID) && r->chordID == roles::dominantSeventhChord);
        if (cadences && cadence && settles && (minor || seventhBefore))
            ++*cadences;
    }
    return evidence;
}

void QRVAutoAnalysisMaster::preferTheTonalCentre()
{
    std::vector<qint64> evidence(24, 0), cadences(24, 0);
    qint64 centre = -1;
    const qint64 loop = loopLength();
    for (qint64 k = 0; k < 24; ++k) {
        evidence[size_t(k)] = tonicEvidence(k, loop, &cadences[size_t(k)]);
        // Of two keys with as much evidence, the one reached by more
        // cadences.
        if (centre < 0 || evidence[size_t(k)] > evidence[size_t(centre)] ||
            (evidence[size_t(k)] == evidence[size_t(centre)] && cadences[size_t(k)] > cadences[size_t(centre)]))
            centre = k;
    }
    const qint64 current = homeKey >= 0 ? evidence[size_t(homeKey)] : 0;
    qint64 runnerUp = 0, otherCadences = 0;
    for (qint64 k = 0; k < 24; ++k)
        if (k != centre) {
            runnerUp = std::max(runnerUp, evidence[size_t(k)]);
            otherCadences = std::max(otherCadences, cadences[size_t(k)]);
        }
    // Only a clear centre, which outweighs the home the first and last
    // chords gave, and every other key, by half as much again; or, where
    // there is no such home or it is the centre's dominant, never reached by
    // a cadence, and the centre is reached by two and by more than any other
    // key, one that weighs as much as they do (a chorale on an upbeat V that
    // ends on a half cadence, its V-i cadences no I-iv; not a minor tune
    // whose relative major cadences as often).
    const bool cadencesDecide =
        (homeKey < 0 || ((homeKey + 5) % 12 == centre % 12 && cadences[size_t(homeKey)] == 0)) &&
        cadences[size_t(centre)] >= 2 && cadences[size_t(centre)] > otherCadences;
    if (centre < 0 || centre == homeKey || evidence[size_t(centre)] < 4 ||
        (cadencesDecide ? evidence[size_t(centre)] < std::max(current, runnerUp)
                        : 2 * evidence[size_t(centre)] < 3 * std::max(current, runnerUp)))
        return;
    log(QStringLiteral("tonal centre %1 (%2) before home %3 (%4)")
            .arg(niceKeys[int(centre)])
            .arg(evidence[size_t(centre)])
            .arg(homeKey >= 0 ? niceKeys[int(homeKey)] : QStringLiteral("none"))
            .arg(current));
    homeKey = centre;
    homeOpensAndCloses = false;
    homeOpensOnISeven = false;
    settleReturnsHome();
}

void QRVAutoAnalysisMaster::holdOneScaleInOneKey()
{
    const qint64 n = chordCount();
    // The major keys whose scale holds every chord: each is one of its own
    // chords (I ii iii IV V vi vii and their sevenths). A chart that leaves
    // out a note may lie in two (Cadd9 G Em7 Dsus4 in C and in G).
    std::vector<qint64> scales;
    for (qint64 m = 0; m < 12; ++m) {
        const auto& column = allfNodesInAllkeysArray[size_t(m)];
        bool all = true;
        for (qint64 c = 0; c < n && all; ++c)
            all = column.readsAs(c, [](qint64 id) { return roles::isDiatonic(id, false); });
        if (all)
            scales.push_back(m);
    }
    // The modes a musician names on such a scale, where they read every
    // chord: its major key, its relative minor, Mixolydian (named by its
    // tonic's major key) and Dorian (by its tonic's minor key). A home key a
    // cadence settles on stays where it is one of them (a chorale phrase on
    // an upbeat V that pauses on V is in the key its V7-I reaches); else a
    // chart that opens and closes on one chord is in the key of which it is
    // the tonic (G C Em C ... Em G is I-IV-vi-IV of G, not V-I-iii-I of C,
    // though each G-C could be a V-I of C); else the home key stays where it
    // is one of them; else, without a home key, the one whose tonics weigh
    // twice as much as any other's; else the one that holds most of the
    // chart's chords already; else the one whose tonics weigh most, a mode
    // only where the chart opens on its tonic (a loop that ends on V is no
    // Mixolydian song).
    std::vector<qint64> keys;
    for (qint64 scale : scales)
        for (qint64 k : {scale, 12 + (scale + 9) % 12, (scale + 7) % 12, 12 + (scale + 2) % 12}) {
            bool reads = std::find(keys.begin(), keys.end(), k) == keys.end();
            for (qint64 c = 0; c < n && reads; ++c)
                reads = hasReading(k, c);
            if (reads)
                keys.push_back(k);
        }
    if (keys.empty())
        return;
    auto isMode = [&](qint64 k) {
        return std::none_of(scales.begin(), scales.end(),
                            [k](qint64 scale) { return k == scale || k == 12 + (scale + 9) % 12; });
    };
    auto opensOnTheTonic = [&](qint64 k) {
        return allfNodesInAllkeysArray[size_t(k)].readsAs(
            0, [minor = k >= 12](qint64 id) { return minor ? roles::isMinorTonic(id) : roles::isMajorTonic(id); });
    };
    auto closesOnTheOpeningTonic = [&](qint64 k) {
        const auto& column = allfNodesInAllkeysArray[size_t(k)];
        return opensOnTheTonic(k) &&
            column.readsAs(n - 1, [minor = k >= 12](qint64 id) {
                return minor ? roles::isMinorTonic(id) : roles::isMajorTonic(id);
            }) &&
            QRVfNodesColAllProgressionInAKey::sameChord(column.fNodesColArray.front(), column.fNodesColArray.back());
    };
    const qint64 loop = loopLength();
    qint64 homeCadences = 0;
    if (std::find(keys.begin(), keys.end(), homeKey) != keys.end())
        tonicEvidence(homeKey, loop, &homeCadences);
    const auto framed =
        homeCadences > 0 ? keys.end() : std::find_if(keys.begin(), keys.end(), closesOnTheOpeningTonic);
    std::vector<qint64> held(keys.size(), 0);
    for (qint64 c = 0; c < n; ++c)
        for (size_t i = 0; i < keys.size(); ++i)
            held[i] += best(c) == keys[i] ? 1 : 0;
    // The tonics of each key, weighed; a mode only where the chart opens on
    // its tonic.
    std::vector<qint64> evidence(keys.size(), 0), cadences(keys.size(), 0);
    std::vector<bool> mayBeHome(keys.size(), false);
    for (size_t i = 0; i < keys.size(); ++i) {
        evidence[i] = tonicEvidence(keys[i], loop, &cadences[i]);
        mayBeHome[i] = !isMode(keys[i]) || opensOnTheTonic(keys[i]);
    }
    // Tonics that weigh twice as much as any other key's outweigh where the
    // costs of single chords placed the chart (Bm E A D ... A E is in A
    // however many of its E chords were first heard as E's I).
    size_t heaviest = 0;
    for (size_t i = 0; i < keys.size(); ++i)
        if (mayBeHome[i] && (!mayBeHome[heaviest] || evidence[i] > evidence[heaviest]))
            heaviest = i;
    bool outweighs = homeKey < 0 && mayBeHome[heaviest] && evidence[heaviest] > 0;
    for (size_t i = 0; i < keys.size() && outweighs; ++i)
        outweighs = i == heaviest || evidence[heaviest] >= 2 * evidence[i];
    qint64 key = framed != keys.end() ? *framed : outweighs ? keys[heaviest] : -1;
    const bool decided = key >= 0;
    qint64 mostHeld = 0, most = -1, mostCadences = -1;
    for (size_t i = 0; i < keys.size() && !decided; ++i) {
        const qint64 k = keys[i];
        if (k == homeKey) {
            key = k;
            break;
        }
        if (held[i] < mostHeld || (held[i] == 0 && !mayBeHome[i]))
            continue;
        if (held[i] > mostHeld || evidence[i] > most || (evidence[i] == most && cadences[i] > mostCadences)) {
            key = k;
            mostHeld = held[i];
            most = evidence[i];
            mostCadences = cadences[i];
        }
    }
    if (key < 0)
        return;
    bool away = false;
    for (qint64 c = 0; c < n && !away; ++c)
        away = best(c) != key;
    if (!away)
        return;
    log(QStringLiteral("one scale: %1 throughout").arg(niceKeys[int(key)]));
    if (key != homeKey) {
        homeKey = key;
        homeOpensAndCloses = false;
        homeOpensOnISeven = false;
    }
    holdInKey(key, 0, n - 1);
}
