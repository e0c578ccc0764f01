/*
 * Checks the step that gives converted Cubase audio clips their times, file and warps: a test
 * builds a small project tree, passes it in with one resolution per reference, and compares the
 * printed clip and the findings. Name lookup is tested apart from this, so the clip tests bring
 * ready-made resolutions from the helper functions. Musical lengths and offsets count ticks, 480
 * to the beat, while linear ones count samples. The clip step edits the tree in place, appends to
 * the caller's findings and returns an error text that is empty on success.
 */
#include "Core/Formats/Cubase/CubaseAudio.h"

#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/FindingPrinter.h"
#include "Core/Formats/TreeXml.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using tonvik::AudioHeader;
using tonvik::CubaseAudioClip;
using tonvik::CubaseAudioReference;
using tonvik::CubaseAudioResolution;
using tonvik::ImportFinding;
using tonvik::XmlNode;
using tonvik::test::xml;
using Timebase = CubaseAudioClip::Timebase;

/** A project with one lane of `clips` bare audio clips, as the conversion leaves them. */
XmlNode projectWithClips (std::size_t clips)
{
    XmlNode lane = tonvik::xmlElement ("Clips", { { "track", "cubase_track_0" } });
    for (std::size_t i = 0; i < clips; ++i)
        lane.children.push_back (tonvik::xmlElement ("Clip", { { "time", "0" } }));
    // Arrangement is the fourth and last child, at index 3. The tests reach clips by that index
    // and remove the arrangement with pop_back, so a child added or moved here breaks them.
    return tonvik::xmlElement (
        "Project", { { "version", "1.0" } },
        { tonvik::xmlElement ("Application", { { "name", "" }, { "version", "" } }),
          tonvik::xmlElement ("Transport", {}, { tonvik::xmlElement ("Tempo", { { "unit", "bpm" }, { "value", "120" } }) }),
          tonvik::xmlElement ("Structure", {}, { tonvik::xmlElement ("Track", { { "id", "cubase_track_0" }, { "name", "A" }, { "contentType", "audio" } }) }),
          tonvik::xmlElement ("Arrangement", {}, { tonvik::xmlElement ("Lanes", {}, { lane }) }) });
}

// Length and offset are in the unit of the timebase: 960 is 2 beats for a musical clip, 88200 is 2
// seconds for a linear one at 44100 samples a second. A warp pairs a sample position in the file
// with a position in the clip's own unit. Lane and clip index keep their defaults, which point at
// the first clip of the first lane.
CubaseAudioReference reference (Timebase timebase, double length, double offset = 0, std::vector<CubaseAudioClip::Warp> warps = {})
{
    CubaseAudioReference r;
    r.key = "a.wav";
    r.timebase = timebase;
    r.length = length;
    r.offset = offset;
    r.warps = std::move (warps);
    return r;
}

/** A linear clip that keeps the rate its samples count. */
CubaseAudioReference linearAt (double rate, double length, double offset = 0)
{
    auto r = reference (Timebase::linear, length, offset);
    // Without this rate a linear clip is measured with the rate in the file's header; with it,
    // times can be worked out even when no file was found.
    r.sampleRate = rate;
    return r;
}

CubaseAudioResolution found (std::uint64_t frames = 88200, std::uint64_t rate = 44100)
{
    AudioHeader header;
    header.frames = frames;
    header.sampleRate = rate;
    header.channels = 2;
    return { "/P/Audio/a.wav", header, "" };
}

const std::string audio = "<Audio duration=\"2\" sampleRate=\"44100\" channels=\"2\"><File path=\"/P/Audio/a.wav\" external=\"true\"/></Audio>";

TEST (CubaseAudio, ReferencesResolveByTheExactNameToTheFirstFile)
{
    std::vector<CubaseAudioReference> references (3);
    references[0].key = "Kick.wav";
    references[1].key = "kick.wav";
    references[2].key = "Snare.wav";
    // Two entries match Kick.wav and the first in the list wins. The lower-case k and the trailing
    // space after Snare.wav each prevent a match. Those references still get a resolution, with an
    // empty path, so references and resolutions stay paired by index.
    const auto resolutions = tonvik::resolveCubaseAudio (references, { { "Kick.wav", "/a/Kick.wav" }, { "Kick.wav", "/b/Kick.wav" }, { "Snare.wav ", "/c" } });
    ASSERT_EQ (resolutions.size(), 3u);
    EXPECT_EQ (resolutions[0].path, "/a/Kick.wav");
    EXPECT_EQ (resolutions[1].path, "");
    EXPECT_EQ (resolutions[2].path, "");
    EXPECT_FALSE (resolutions[0].header);
}

TEST (CubaseAudio, ClipsGetTheirTimesAudioAndWarps)
{
    struct Case
    {
        const char* what;
        CubaseAudioReference reference;
        CubaseAudioResolution resolution;
        std::optional<double> tempo;
        std::string clip;
        std::vector<ImportFinding> findings;
    };
    // Durations come out in beats for both timebases. A musical 960 gives 960 / 480 = 2; a linear
    // 88200 at 44100 lasts 2 seconds, which is 4 beats at 120 bpm. The play start follows the
    // content unit instead: 240 ticks become 0.5 beats, 22050 samples become 0.5 seconds. The
    // linear warp { 44100, 88200 } becomes content time 1 at clip time 2. With a clip rate of
    // 22050 the same 88200 last 4 seconds, or 8 beats, while the audio element keeps the 2 seconds
    // of its header.
    const std::vector<Case> cases {
        { "musical without warps", reference (Timebase::musical, 960), found(), 120.0,
          "<Clip time=\"0\" contentTimeUnit=\"beats\" duration=\"2\"/>",
          { { "cubase_audio_musical_ohne_warps", "1 Musical-Clips ohne Warp-Punkte", 1 } } },
        { "musical with warps and a play start", reference (Timebase::musical, 960, 240, { { 0, 0 }, { 44100, 480 } }), found(), std::nullopt,
          "<Clip time=\"0\" contentTimeUnit=\"beats\" duration=\"2\" playStart=\"0.5\"><Warps timeUnit=\"beats\" contentTimeUnit=\"seconds\">"
          "<Warp time=\"0\" contentTime=\"0\"/><Warp time=\"1\" contentTime=\"1\"/>" + audio + "</Warps></Clip>",
          {} },
        { "linear at a fixed tempo", reference (Timebase::linear, 88200, 22050), found(), 120.0,
          "<Clip time=\"0\" contentTimeUnit=\"seconds\" duration=\"4\" playStart=\"0.5\">" + audio + "</Clip>", {} },
        { "linear without tempo", reference (Timebase::linear, 88200), found(), std::nullopt,
          "<Clip time=\"0\" contentTimeUnit=\"seconds\">" + audio + "</Clip>",
          { { "cubase_audio_laenge_nicht_pruefbar", "1 Audiolängen ohne festes Tempo", 1 } } },
        { "linear warps", reference (Timebase::linear, 88200, 0, { { 44100, 88200 } }), found(), 120.0,
          "<Clip time=\"0\" contentTimeUnit=\"seconds\" duration=\"4\"><Warps timeUnit=\"seconds\" contentTimeUnit=\"seconds\">"
          "<Warp time=\"2\" contentTime=\"1\"/>" + audio + "</Warps></Clip>",
          {} },
        { "linear keeping its rate, file not found", linearAt (44100, 88200, 22050), {}, 120.0,
          "<Clip time=\"0\" contentTimeUnit=\"seconds\" duration=\"4\" playStart=\"0.5\"/>",
          { { "cubase_audio_nicht_gefunden", "1 Audiodateien nicht gefunden", 1 } } },
        { "linear keeping its rate, no tempo", linearAt (44100, 88200), {}, std::nullopt, "<Clip time=\"0\" contentTimeUnit=\"seconds\"/>",
          { { "cubase_audio_nicht_gefunden", "1 Audiodateien nicht gefunden", 1 },
            { "cubase_audio_laenge_nicht_pruefbar", "1 Audiolängen ohne festes Tempo", 1 } } },
        { "the clip's rate counts its samples, the header's the file's", linearAt (22050, 88200), found(), 120.0,
          "<Clip time=\"0\" contentTimeUnit=\"seconds\" duration=\"8\">" + audio + "</Clip>", {} },
        { "header with sample rate 0", reference (Timebase::linear, 88200), found (88200, 0), 120.0,
          "<Clip time=\"0\" contentTimeUnit=\"seconds\"/>", { { "cubase_audio_kopf_nicht_lesbar", "1 Audioköpfe nicht lesbar", 1 } } },
        { "no header", reference (Timebase::linear, 88200), { "/P/Audio/a.wav", std::nullopt, "kaputt" }, 120.0,
          "<Clip time=\"0\" contentTimeUnit=\"seconds\"/>", { { "cubase_audio_kopf_nicht_lesbar", "1 Audioköpfe nicht lesbar", 1 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto project = projectWithClips (1);
        std::vector<ImportFinding> findings;
        EXPECT_EQ (tonvik::applyCubaseAudio ({ c.reference }, { c.resolution }, c.tempo, project, findings), "");
        EXPECT_EQ (xml (project.children[3].children[0].children[0].children[0]), c.clip);
        // Comparing the whole list also fixes its order: a file not found is reported ahead of a
        // length that lacks a tempo.
        EXPECT_EQ (findings, c.findings);
        const auto checked = tonvik::readDawProject (project);
        // GoogleTest evaluates the streamed message only when the expectation fails, so front() is
        // not called on an empty list.
        EXPECT_TRUE (checked.errors.empty()) << checked.errors.front();
    }
}

TEST (CubaseAudio, ClipsWithoutSoundAreCountedInOneFindingPerReason)
{
    auto project = projectWithClips (4);
    // Clips 0, 2 and 3 have a known timebase but an empty resolution and count as not found. Clip
    // 1 has no file either, yet is counted for its timebase alone, so 3 + 1 covers the four clips
    // once each.
    std::vector<CubaseAudioReference> references { reference (Timebase::linear, 1), reference (Timebase::unknown, 1),
                                                   reference (Timebase::linear, 1), reference (Timebase::musical, 1, 0, { { 0, 0 } }) };
    for (std::size_t i = 0; i < references.size(); ++i)
        references[i].clipIndex = i;
    // A finding already in the list must stay in front, since the call appends to the list.
    std::vector<ImportFinding> findings { { "earlier", "", std::nullopt } };
    EXPECT_EQ (tonvik::applyCubaseAudio (references, std::vector<CubaseAudioResolution> (4), 120.0, project, findings), "");
    EXPECT_EQ (findings, (std::vector<ImportFinding> { { "earlier", "", std::nullopt },
                                                       { "cubase_audio_nicht_gefunden", "3 Audiodateien nicht gefunden", 3 },
                                                       { "cubase_audio_zeitbasis_unbekannt", "1 Audioclips mit unbekannter Zeitbasis", 1 } }));
    // The clip with the unknown timebase is still marked as counting its content in seconds, but
    // gets neither duration nor audio.
    EXPECT_EQ (xml (project.children[3].children[0].children[0].children[1]), "<Clip time=\"0\" contentTimeUnit=\"seconds\"/>");
}

TEST (CubaseAudio, EachErrorEndsTheCallWithoutFindings)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    auto noArrangement = projectWithClips (1);
    noArrangement.children.pop_back();
    auto noLanes = projectWithClips (1);
    noLanes.children[3].children.clear();
    auto outside = reference (Timebase::linear, 1);
    // The project has a single lane with a single clip, so index 1 is the first without a target.
    outside.clipIndex = 1;
    auto otherLane = reference (Timebase::linear, 1);
    otherLane.laneIndex = 1;

    struct Case
    {
        XmlNode project;
        std::vector<CubaseAudioReference> references;
        std::size_t resolutions;
        std::string error;
    };
    const std::vector<Case> cases {
        { projectWithClips (1), { reference (Timebase::linear, 1) }, 2, "Audio references and resolutions differ" },
        { noArrangement, { reference (Timebase::linear, 1) }, 1, "Arrangement is missing" },
        { noLanes, { reference (Timebase::linear, 1) }, 1, "Lanes are missing" },
        { projectWithClips (1), { outside }, 1, "Audio clip target is missing" },
        { projectWithClips (1), { otherLane }, 1, "Audio clip target is missing" },
        { projectWithClips (1), { reference (Timebase::musical, nan) }, 1, "Musical time cannot be written" },
        { projectWithClips (1), { reference (Timebase::musical, 1, 0, { { nan, 0 } }) }, 1, "Warp point cannot be written" },
    };
    for (const auto& c : cases)
    {
        // The call edits the tree it is given, so it works on a copy of the row's project.
        auto project = c.project;
        std::vector<ImportFinding> findings;
        std::vector<CubaseAudioResolution> resolutions (c.resolutions, found());
        EXPECT_EQ (tonvik::applyCubaseAudio (c.references, resolutions, 120.0, project, findings), c.error);
        EXPECT_TRUE (findings.empty()) << c.error;
    }

    // Without references a tree without arrangement is fine and stays as it is.
    std::vector<ImportFinding> findings;
    auto untouched = noArrangement;
    EXPECT_EQ (tonvik::applyCubaseAudio ({}, {}, std::nullopt, untouched, findings), "");
    EXPECT_EQ (xml (untouched), xml (noArrangement));
}
} // namespace
