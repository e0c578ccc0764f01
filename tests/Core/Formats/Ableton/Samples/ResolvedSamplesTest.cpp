/*
 * Checks how located samples are judged against the data a Live set stored, and how they are then
 * written into a converted project. Small builders make a stored reference, an audio header and a
 * resolution. abletonRowState turns one such pair into a state, evidence and a duration, while
 * applyAbletonSamples takes whole lists, matched by index, and puts Audio and Warps nodes into the
 * clips that the references point at. Findings and sample rows come back through vectors the
 * caller owns. The returned text is empty on success and holds an error message otherwise.
 */
#include "Core/Formats/Ableton/LiveSetFixtures.h"
#include "Core/Formats/Ableton/Samples/ResolvedSamples.h"

namespace tonvik::test
{
namespace
{
// Stereo is the default, which is why the Audio nodes expected further down carry channels="2".
AudioHeader headerOf (std::uint64_t frames, std::uint64_t rate, std::int32_t channels = 2)
{
    AudioHeader header;
    header.format = "wav";
    header.frames = frames;
    header.sampleRate = rate;
    header.channels = channels;
    return header;
}

// Either value can be left out to model a set that stored nothing. The node path 0, 0, 0 leads to
// the first arrangement clip of projectWithClips, so a test that aims at another clip has to
// replace it.
SampleReference storedAs (std::optional<std::string> frames, std::optional<std::string> rate)
{
    SampleReference reference;
    reference.location = "arrangement/0/0";
    reference.defaultDuration = std::move (frames);
    reference.defaultSampleRate = std::move (rate);
    reference.originalFileSize = "1000";
    reference.projectRoot = "/m/P";
    reference.container = "Arrangement";
    reference.nodePath = { 0, 0, 0 };
    return reference;
}

// The default state zu_pruefen is the one that still waits for a verdict from the header. An empty
// path without a header models a sample that was not located.
SampleResolution found (const std::string& path, std::optional<AudioHeader> header, std::string state = "zu_pruefen",
                        std::string evidence = "erwarteter relativer Pfad")
{
    SampleResolution resolution;
    resolution.state = std::move (state);
    resolution.evidence = std::move (evidence);
    resolution.foundPath = path;
    resolution.header = std::move (header);
    return resolution;
}

// An absent duration is an expected result of its own: the verdict then gives no length to write
// into a clip.
struct StateCase
{
    const char* name;
    SampleReference reference;
    SampleResolution resolution;
    std::string state, evidence;
    std::optional<std::string> duration;
};

TEST (ResolvedSamples, TheHeaderConfirmsOrContradictsWhatTheSetStored)
{
    const auto stored = storedAs ("88200", "44100");
    // For this case and the one chosen by hand, the evidence passed in stays in front of the frame
    // text. The default evidence of found() is replaced by that text instead.
    auto folder = found ("/s/Kick.wav", headerOf (88200, 44100), "kandidat", "Sample-Ordner /s, Regel name");
    // Even a header that matches the stored values does not promote a sample folder hit; it keeps
    // the state kandidat but still gets a duration.
    folder.fromSampleFolder = true;
    auto byHand = found ("/h/Kick.wav", headerOf (88200, 44100), "zu_pruefen", "von Hand gewaehlt");
    byHand.chosenByHand = true;
    auto unreadable = found ("/a.wav", std::nullopt);
    unreadable.headerError = "Kein bekanntes Audioformat";

    // The duration is frames divided by rate: 88200 / 44100 gives 2, 88201 / 44100 gives
    // 2.0000226757369615 and 88200 / 48000 gives 1.8375. One frame at a rate of 100000000000 would
    // last 0.00000000001 seconds, which is refused just like rate 0. Stored values that are
    // missing or unreadable count as a deviation, not as agreement, yet the header still supplies
    // the duration. Without a header, the incoming state is kept unless there is a header error to
    // report.
    const std::vector<StateCase> cases = {
        { "agrees", stored, found ("/a.wav", headerOf (88200, 44100)), "gefunden_bestaetigt", "Frames 88200; Rate 44100; Dauer 2", "2" },
        { "other frame count", stored, found ("/a.wav", headerOf (88201, 44100)), "gefunden_weicht_ab",
          "Frames 88201; Rate 44100; Dauer 2.0000226757369615", "2.0000226757369615" },
        { "other rate", stored, found ("/a.wav", headerOf (88200, 48000)), "gefunden_weicht_ab", "Frames 88200; Rate 48000; Dauer 1.8375",
          "1.8375" },
        { "nothing stored", storedAs (std::nullopt, std::nullopt), found ("/a.wav", headerOf (88200, 44100)), "gefunden_weicht_ab",
          "Frames 88200; Rate 44100; Dauer 2", "2" },
        { "an empty file agrees with nothing stored", storedAs (std::nullopt, std::nullopt), found ("/a.wav", headerOf (0, 0)),
          "dauer_nicht_schreibbar", "Frames 0; Rate 0", std::nullopt },
        { "unreadable stored rate", storedAs ("88200", "fast"), found ("/a.wav", headerOf (88200, 44100)), "gefunden_weicht_ab",
          "Frames 88200; Rate 44100; Dauer 2", "2" },
        { "rate 0", stored, found ("/a.wav", headerOf (100, 0)), "dauer_nicht_schreibbar", "Frames 100; Rate 0", std::nullopt },
        { "no plain duration", stored, found ("/a.wav", headerOf (1, 100000000000)), "dauer_nicht_schreibbar", "Frames 1; Rate 100000000000",
          std::nullopt },
        { "header not readable", stored, unreadable, "kopf_nicht_lesbar", "Kein bekanntes Audioformat", std::nullopt },
        { "not read", stored, found ("", std::nullopt, "mehrdeutig", "2 Kandidaten mit Name und Groesse"), "mehrdeutig",
          "2 Kandidaten mit Name und Groesse", std::nullopt },
        { "sample folder stays a candidate", stored, folder, "kandidat",
          "Sample-Ordner /s, Regel name; Frames 88200; Rate 44100; Dauer 2", "2" },
        { "chosen by hand is judged", stored, byHand, "gefunden_bestaetigt", "von Hand gewaehlt; Frames 88200; Rate 44100; Dauer 2", "2" },
    };

    for (const auto& c : cases)
    {
        const auto verdict = abletonRowState (c.reference, c.resolution);
        // The case name is streamed because all cases fail on the same source line and could not
        // be told apart otherwise.
        EXPECT_EQ (verdict.state, c.state) << c.name;
        EXPECT_EQ (verdict.evidence, c.evidence) << c.name;
        EXPECT_EQ (verdict.duration, c.duration) << c.name;
    }
}

/** A converted project with one arrangement lane of `clips` clips and one scene slot. */
XmlNode projectWithClips (int clips)
{
    // Clip i starts at time i, so the time attribute shows which clip an expected text belongs to.
    std::string lane;
    for (int i = 0; i < clips; ++i)
        lane += "<Clip time=\"" + std::to_string (i) + "\" duration=\"1\"/>";
    // Tests index this tree by position: Structure is child 0, Arrangement child 1 and Scenes
    // child 2. An arrangement clip lies three steps below its container (Lanes, Clips, Clip) and a
    // scene clip four (Scene, Lanes, ClipSlot, Clip), so nodePath needs three or four indexes
    // accordingly.
    return parsed ("<Project><Structure/><Arrangement><Lanes><Clips track=\"t\">" + lane + "</Clips></Lanes></Arrangement>"
                   "<Scenes><Scene><Lanes><ClipSlot><Clip time=\"0\" duration=\"1\"/></ClipSlot></Lanes></Scene></Scenes></Project>");
}

TEST (ResolvedSamples, ClipsGetTheirAudioWithWarpsWhereTheyHaveThem)
{
    auto warped = storedAs ("88200", "44100");
    warped.warped = true;
    // The second marker has no content time, so its Warp node must appear without a contentTime
    // attribute, not with an empty or zero one.
    warped.warpMarkers = { { "0", "0" }, { "4", std::nullopt } };

    auto repitched = storedAs ("88200", "44100");
    repitched.repitch = true;
    // With repitch and rate 2, the expected Warps run from 0/0 to 1/2: one second of clip time
    // uses up two seconds of content. Both axes are then in seconds, whereas the marker-based
    // Warps count clip time in beats.
    repitched.rate = "2";
    repitched.nodePath = { 0, 0, 1 };

    auto plain = storedAs ("88200", "44100");
    plain.nodePath = { 0, 0, 2 };

    auto warpedWithoutMarkers = plain;
    // Being warped is not enough for a Warps node. Without markers the clip gets a bare Audio
    // node, and the case is counted in a finding of its own.
    warpedWithoutMarkers.warped = true;
    warpedWithoutMarkers.container = "Scenes";
    warpedWithoutMarkers.nodePath = { 0, 0, 0, 0 };
    warpedWithoutMarkers.location = "session/0/0";

    auto warpedMissing = storedAs ("1", "1");
    warpedMissing.warped = true;
    // This reference points at an existing clip, so what leaves that clip untouched is the missing
    // audio and not a wrong place.
    warpedMissing.nodePath = { 0, 0, 3 };

    // Four arrangement clips and the scene slot give each of the five references its own target.
    auto tree = projectWithClips (4);
    std::vector<ImportFinding> findings;
    std::vector<SampleRef> rows;
    const auto header = headerOf (88200, 44100);
    // ASSERT stops the test here on an error, since the checks below index into nodes that would
    // not have been written.
    ASSERT_EQ (applyAbletonSamples ({ warped, repitched, plain, warpedWithoutMarkers, warpedMissing },
                                    { found ("/m/P/a.wav", header), found ("/m/P/b.wav", header), found ("/m/P/c.wav", header),
                                      found ("/m/P/a.wav", header), found ("", std::nullopt, "nicht_gefunden", "erwarteter Pfad und Kandidat fehlen") },
                                    tree, findings, rows),
               "");

    const auto audio = [] (const std::string& file, const std::string& more = {})
    {
        return "<Audio duration=\"2\" channels=\"2\" sampleRate=\"44100\"" + more + "><File path=\"" + file + "\" external=\"true\"/></Audio>";
    };
    // Arrangement, then Lanes, then Clips: the same steps that the first two indexes of an
    // arrangement nodePath take.
    const auto& clips = tree.children[1].children[0].children[0].children;
    EXPECT_EQ (xml (clips[0]), "<Clip time=\"0\" duration=\"1\"><Warps contentTimeUnit=\"seconds\" timeUnit=\"beats\">" + audio ("/m/P/a.wav")
                                   + "<Warp time=\"0\" contentTime=\"0\"/><Warp time=\"4\"/></Warps></Clip>");
    EXPECT_EQ (xml (clips[1]), "<Clip time=\"1\" duration=\"1\"><Warps contentTimeUnit=\"seconds\" timeUnit=\"seconds\">"
                                   + audio ("/m/P/b.wav", " algorithm=\"repitch\"")
                                   + "<Warp time=\"0\" contentTime=\"0\"/><Warp time=\"1\" contentTime=\"2\"/></Warps></Clip>");
    EXPECT_EQ (xml (clips[2]), "<Clip time=\"2\" duration=\"1\">" + audio ("/m/P/c.wav") + "</Clip>");
    // The clip whose sample was not found stays exactly as it was built.
    EXPECT_EQ (xml (clips[3]), "<Clip time=\"3\" duration=\"1\"/>");
    EXPECT_EQ (xml (tree.children[2].children[0].children[0].children[0].children[0]),
               "<Clip time=\"0\" duration=\"1\">" + audio ("/m/P/a.wav") + "</Clip>");

    // The four warp points are the two markers of the first clip and the two generated for the
    // repitched one. The two kinds of warped clips left without Warps are reported apart, one for
    // missing audio with its reason and one for missing markers.
    EXPECT_EQ (findings, (std::vector<ImportFinding> {
                             { "sampleaufloesung", "Verweise: 5; Zeilen: 4; Zustaende: gefunden_bestaetigt: 4; nicht_gefunden: 1", 1 },
                             { "audio_warp_zeit_uebernommen", "Warps-Knoten: 2; Warp-Punkte: 4", std::nullopt },
                             { "audio_warp_zeit_nicht_uebernommen",
                               "Gewarpte Clips ohne Warps wegen fehlendem Audio: 1; Gruende: nicht_gefunden: 1", 1 },
                             { "audio_warp_zeit_nicht_uebernommen", "Gewarpte Clips ohne Warps wegen fehlender WarpMarker: 1", 1 },
                         }));

    // The first and the fourth reference name the same file with the same stored data.
    ASSERT_EQ (rows.size(), 4u);
    // Location, node path and warp settings are not part of a row. That is why an arrangement clip
    // and a scene clip can share this one although they differ in all three.
    EXPECT_EQ (rows[0], (SampleRef { "gefunden_bestaetigt", std::nullopt, "/m/P/a.wav", "Frames 88200; Rate 44100; Dauer 2", "1000",
                                     std::nullopt, std::nullopt, std::nullopt, std::nullopt, "/m/P" }));
    EXPECT_EQ (rows[3].state, "nicht_gefunden");
    EXPECT_EQ (rows[3].resolvedPath, "");
}

TEST (ResolvedSamples, RowsDifferInAnyFieldOrInWhetherItIsThere)
{
    auto a = storedAs ("88200", "44100");
    auto b = a;
    // An empty checksum and an absent one are different values, so this reference must not
    // collapse into the first.
    b.originalCrc = "";
    auto c = a;
    c.originalCrc = std::nullopt;
    c.searchCrc = "";
    auto tree = projectWithClips (1);
    std::vector<ImportFinding> findings;
    std::vector<SampleRef> rows;
    // One shared resolution ensures that any difference between rows can only come from the
    // references.
    const auto missing = found ("", std::nullopt, "nicht_gefunden", "x");
    // Four references give three rows, because the last repeats the first.
    ASSERT_EQ (applyAbletonSamples ({ a, b, c, a }, { missing, missing, missing, missing }, tree, findings, rows), "");
    EXPECT_EQ (rows.size(), 3u);

    // Instrument rows go into the same list and are compared with what is already there: the first
    // two add nothing and only the third is new, giving four.
    abletonInstrumentRows ({ a, b, storedAs ("1", "1") }, { missing, missing, found ("/m/P/i.wav", std::nullopt, "kandidat", "y") }, rows);
    ASSERT_EQ (rows.size(), 4u);
    EXPECT_EQ (rows[3].resolvedPath, "/m/P/i.wav");
    EXPECT_EQ (rows[3].state, "kandidat");
}

TEST (ResolvedSamples, ClipsThatAreNotWhereTheirReferenceSaysFailTheFile)
{
    const auto header = headerOf (44100, 44100);
    std::vector<ImportFinding> findings;
    std::vector<SampleRef> rows;
    auto tree = projectWithClips (1);

    // The lists are matched by index, so unequal lengths are refused with both counts in the
    // message.
    EXPECT_EQ (applyAbletonSamples ({ storedAs ("1", "1") }, {}, tree, findings, rows), "Sample resolution: 1 references, 0 results");

    // In order: a path that stops at Clips, an index past the only clip, a path that stops at the
    // ClipSlot, an unknown container, and a path that goes on below a clip that has no children.
    const std::vector<std::pair<std::string, std::vector<std::uint64_t>>> places = {
        { "Arrangement", { 0, 0 } },
        { "Arrangement", { 0, 0, 1 } },
        { "Scenes", { 0, 0, 0 } },
        { "Nowhere", {} },
        { "Arrangement", { 0, 0, 0, 0 } },
    };
    for (const auto& [container, nodePath] : places)
    {
        auto reference = storedAs ("1", "1");
        reference.container = container;
        reference.nodePath = nodePath;
        // The header yields a duration of 44100 / 44100 = 1, so there is something to write and
        // the target has to exist.
        EXPECT_EQ (applyAbletonSamples ({ reference }, { found ("/a.wav", header) }, tree, findings, rows),
                   "Sample resolution arrangement/0/0: target clip is missing")
            << container << " " << nodePath.size();
    }

    // Without a duration nothing is written, so the place is never looked at.
    auto nowhere = storedAs ("1", "1");
    nowhere.container = "Nowhere";
    EXPECT_EQ (applyAbletonSamples ({ nowhere }, { found ("/a.wav", headerOf (1, 0)) }, tree, findings, rows), "");
    // All four findings stem from the last call. The failed calls before it share this vector and
    // must leave nothing in it.
    EXPECT_EQ (findings.size(), 4u);
}

TEST (ResolvedSamples, NoReferencesStillGiveTheFourFindings)
{
    // A tree without any children will do, because with no references no clip is looked up.
    XmlNode tree;
    std::vector<ImportFinding> findings;
    std::vector<SampleRef> rows;
    ASSERT_EQ (applyAbletonSamples ({}, {}, tree, findings, rows), "");
    // The findings are reported even when their counts are zero, and an empty list of states or
    // reasons reads keine.
    EXPECT_EQ (findings, (std::vector<ImportFinding> {
                             { "sampleaufloesung", "Verweise: 0; Zeilen: 0; Zustaende: keine", 0 },
                             { "audio_warp_zeit_uebernommen", "Warps-Knoten: 0; Warp-Punkte: 0", std::nullopt },
                             { "audio_warp_zeit_nicht_uebernommen", "Gewarpte Clips ohne Warps wegen fehlendem Audio: 0; Gruende: keine", 0 },
                             { "audio_warp_zeit_nicht_uebernommen", "Gewarpte Clips ohne Warps wegen fehlender WarpMarker: 0", 0 },
                         }));
}
} // namespace
} // namespace tonvik::test
