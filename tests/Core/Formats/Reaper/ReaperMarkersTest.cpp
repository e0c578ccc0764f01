/*
 * Checks what is read from the project level of a document: markers, the save stamp, the version
 * and the state of the tempo map. The tests first build a document with a fixture that expects the
 * read to succeed, then pass it to the marker or date functions or look at its fields. Marker
 * times come out in quarter notes, so they depend on a readable tempo.
 */
#include "Core/Formats/Reaper/ReaperMarkers.h"
#include "Core/Formats/Reaper/ReaperSaveDate.h"
#include "ReaperFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
using namespace tonvik::reaper;

struct Markers
{
    std::vector<std::string> times;
    std::vector<std::string> findings;
};

Markers markersOf (const std::string& text)
{
    const auto document = reaperDocument (text);
    std::vector<tonvik::ImportFinding> findings;
    Markers markers;
    for (const auto& marker : markerNodes (document, findings))
    {
        auto text = attr (marker, "time");
        // An unnamed marker has the time as its only attribute and is shown as the bare time.
        if (marker.attributes.size() > 1)
            text.append (" ").append (attr (marker, "name"));
        markers.times.push_back (std::move (text));
    }
    markers.findings = findingSummary (findings);
    return markers;
}

TEST (ReaperMarkers, MarkersInQuarterNotesRegionsAndUnreadableLinesCounted)
{
    const auto read = markersOf (reaperAt120 ("MARKER 1 2 Intro 0 0 1 R\nMARKER 2 1.5 \"\" 0\nMARKER 3 4 \"\" 1\nMARKER 3 6 \"\" 1\n"
                                              "MARKER 4 8 \"\" 1\nMARKER 5 1 x\nMARKER 6 -1 x 0\nMARKER 7 y x 0\nMARKER 8 1 x z\n"));
    EXPECT_EQ (read.times, (std::vector<std::string> { "4 Intro", "3" }));
    EXPECT_EQ (read.findings, (std::vector<std::string> { "reaper_region_nicht_uebernommen=2", "reaper_marker_nicht_lesbar=4" }));

    const auto withoutTempo = markersOf (reaperProject ("MARKER 1 1 a 0\nMARKER 2 2 b 0\nMARKER 3 3 c 0\nMARKER 4 3 c 1\n"));
    EXPECT_TRUE (withoutTempo.times.empty());
    EXPECT_EQ (withoutTempo.findings,
               (std::vector<std::string> { "reaper_marker_ohne_tempo=3", "reaper_region_nicht_uebernommen=1" }));
}

TEST (ReaperSaveDate, TheHeaderStampIsASaveDateWithinItsBounds)
{
    constexpr std::int64_t modified = 1700000000;
    // The upper bound lies one day (86400 s) after `modified` and is itself still accepted:
    // 1700086400 passes, one second more does not.
    const std::int64_t latest = modified + 86400;
    const struct
    {
        std::string header;
        std::int64_t seconds;
        std::string reason;
    } cases[] = {
        { "<REAPER_PROJECT 0.1 \"7.0\" 1700000000", modified, "" },
        { "<REAPER_PROJECT 0.1 \"7.0\" 1700086400", latest, "" },
        { "<REAPER_PROJECT 0.1 \"7.0\" 1700086401", 0, "Zeitstempel nach dem Dateidatum" },
        { "<REAPER_PROJECT 0.1 \"7.0\" 1104537600", 1104537600, "" },
        { "<REAPER_PROJECT 0.1 \"7.0\" 1104537599", 0, "Zeitstempel vor 2005" },
        { "<REAPER_PROJECT 0.1 \"7.0\" 0", 0, "Zeitstempel leer" },
        { "<REAPER_PROJECT 0.1 \"7.0\" 0000", 0, "Zeitstempel leer" },
        { "<REAPER_PROJECT 0.1 \"7.0\" +1", 0, "Zeitstempel nicht lesbar" },
        { "<REAPER_PROJECT 0.1 \"7.0\" \"\"", 0, "Zeitstempel nicht lesbar" },
        { "<REAPER_PROJECT 0.1 \"7.0\" 1234567890123456789", 0, "Zeitstempel nicht lesbar" },
        { "<REAPER_PROJECT 0.1 \"7.0\" 000001700000000", modified, "" },
        { "<REAPER_PROJECT 0.1 \"7.0\"", 0, "kein Zeitstempel in der Kopfzeile" },
    };
    // A refused stamp yields 0 seconds and a reason, while kind and origin are set either way.
    for (const auto& c : cases)
    {
        const auto date = savedDate (reaperDocument (reaperProject ("", c.header)), latest);
        EXPECT_EQ (date.known, c.reason.empty()) << c.header;
        EXPECT_EQ (date.value.seconds, c.seconds) << c.header;
        EXPECT_EQ (date.value.kind, 1) << c.header;
        EXPECT_EQ (date.reason, c.reason) << c.header;
        EXPECT_EQ (date.origin, tonvik::Origin::file) << c.header;
    }
}

TEST (ReaperDocument, VersionIsTheSecondHeaderValueBeforeItsSlash)
{
    const auto document = reaperDocument ("<REAPER_PROJECT 0.1 \"7.07/macOS-arm64\" 1700000000\n>\n");
    EXPECT_EQ (document.version, "7.07");
    EXPECT_TRUE (document.tempo.points.empty());
    EXPECT_EQ (document.tempoError, "");
    EXPECT_EQ (reaperDocument ("<REAPER_PROJECT 0.1 5.50c\n>\n").version, "5.50c");
    EXPECT_EQ (reaperDocument ("<REAPER_PROJECT\n>\n").version, "");

    const auto badTempo = reaperDocument (reaperProject ("TEMPO 120 4 4\n<TEMPOENVEX\nPT 1 120 7\n>\n"));
    EXPECT_TRUE (badTempo.tempo.points.empty());
    EXPECT_EQ (badTempo.tempoError, "line 4: tempo point is invalid");
    EXPECT_EQ (tonvik::reaper::read ("nonsense").error, "Zeile 1: REAPER_PROJECT fehlt");
}
} // namespace
