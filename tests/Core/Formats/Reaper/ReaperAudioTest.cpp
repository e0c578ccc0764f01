/*
 * Checks how the audio items of a REAPER project become clips and how their files are then put
 * into those clips. The work has two halves: the conversion writes the clips and a list of
 * references with clip index, path and playing range, and applyAudio later takes one resolution
 * per reference, in the same order, and fills the clips they point to. The path candidates say
 * where a file may lie in between. The later tests skip the conversion and build tree and
 * references by hand with Applied, so that single values can be changed before applyAudio runs. An
 * empty returned text means success.
 */
#include "Core/Formats/Reaper/ReaperAudio.h"
#include "ReaperFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
using namespace tonvik::reaper;
using tonvik::XmlNode;
using Paths = std::vector<std::string>;

TEST (ReaperAudio, CandidatesTryThePathAsWrittenThenBelowTheProject)
{
    // The order of the candidates counts. An absolute path comes first as written, then below the
    // project without its drive or leading slashes: C:\Audio\kick.WAV gives C:/Audio/kick.WAV,
    // then /Users/a/Song/Audio/kick.WAV. A relative path is tried by itself only when the folder
    // is empty. The ending may be in capitals, but must belong to the last part of the path, so
    // folder.wav/track gives nothing.
    const struct
    {
        std::string path, folder;
        Paths candidates;
    } cases[] = {
        { "C:\\Audio\\kick.WAV", "/Users/a/Song", { "C:/Audio/kick.WAV", "/Users/a/Song/Audio/kick.WAV" } },
        { "Media/kick.wav", "/Users/a/Song", { "/Users/a/Song/Media/kick.wav" } },
        { "/Volumes/x/kick.wav", "/Users/a/Song", { "/Volumes/x/kick.wav", "/Users/a/Song/Volumes/x/kick.wav" } },
        { "//server/share/a.wav", "/P", { "//server/share/a.wav", "/P/server/share/a.wav" } },
        { "/abs/a.flac", "", { "/abs/a.flac" } },
        { "rel/a.Flac", "", { "rel/a.Flac" } },
        { "a.aifc", "/P", { "/P/a.aifc" } },
        { "a.m4a", "/P", {} },
        { "noending", "/P", {} },
        { "folder.wav/track", "/P", {} },
        { "", "/P", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (audioPathCandidates (c.path, c.folder), c.candidates) << c.path;
}

TEST (ReaperAudio, AudioItemsBecomeClipsWithAReferenceEach)
{
    // Seven items give seven clips but six references, since the MIDI item needs no file.
    // clipIndex therefore counts clips, not references: from the second reference on it is one
    // above the reference's own index.
    const auto conversion = reaperConversion (reaperAt120 (
        reaperTrack (reaperItem ("POSITION 2\nLENGTH 1\nLOOP 1\nSOFFS 0.5\nPLAYRATE 1.5\nNAME Vox\n" + reaperWave ("Audio\\a.wav"))
                     + reaperItem (reaperMidiSource (reaperOneNote))
                     + reaperItem ("SM 0 0\nPLAYRATE 1 1 -2\n" + reaperWave ("b.wav"))
                     + reaperItem ("PLAYRATE 1 1 -2\n" + reaperWave ("b.wav")) + reaperItem ("<SOURCE WAVE\n>\n")
                     + reaperItem (reaperWave ("notes.txt")) + reaperItem ("<SOURCE SECTION\n" + reaperWave ("c.wav") + ">\n"))));
    ASSERT_TRUE (conversion.project) << conversion.error;
    const auto clips = laneClips (conversion);
    ASSERT_EQ (clips.size(), 7u);
    // At 120 bpm a beat lasts half a second, so POSITION 2 and LENGTH 1 become beat 4 and 2 beats.
    // The reference keeps its length as 1.0 second, the unit in which a file's length is known.
    EXPECT_EQ (clips[0].attributes, (tonvik::AttributeList { { "time", "4" }, { "duration", "2" }, { "contentTimeUnit", "seconds" },
                                                             { "name", "Vox" } }));
    EXPECT_EQ (attr (*reaperNode (*conversion.project, { "Structure", "Track" }), "contentType"), "notes audio");

    ASSERT_EQ (conversion.audio.size(), 6u);
    const auto& first = conversion.audio[0];
    EXPECT_EQ (first.path, "Audio\\a.wav");
    EXPECT_EQ (first.candidates, (Paths { "/P/Audio/a.wav" }));
    EXPECT_EQ (first.clipIndex, 0u);
    EXPECT_EQ (first.laneIndex, 0u);
    EXPECT_EQ (first.length, 1.0);
    EXPECT_EQ (first.offset, 0.5);
    EXPECT_EQ (first.rate, 1.5);
    EXPECT_TRUE (first.loop);
    EXPECT_EQ (first.reason, "");

    std::vector<std::pair<std::size_t, std::string>> reasons;
    for (std::size_t i = 1; i < conversion.audio.size(); ++i)
        reasons.emplace_back (conversion.audio[i].clipIndex, conversion.audio[i].reason);
    // The item with stretch markers is shifted in pitch as well, yet gives a single reason:
    // Dehnmarken goes ahead of the pitch.
    EXPECT_EQ (reasons, (std::vector<std::pair<std::size_t, std::string>> {
                            { 2, "Dehnmarken" }, { 3, "Tonhoehe verschoben" }, { 4, "Dateipfad fehlt" }, { 5, "keine Audio-Endung" },
                            { 6, "SECTION" } }));
    EXPECT_EQ (conversion.audio[4].path, "notes.txt");
    EXPECT_EQ (conversion.audio[3].path, "");
}

TEST (ReaperAudio, WithoutTempoAudioClipsStayInSeconds)
{
    // Seconds cannot be turned into beats here, so 2 and 1 stay as the item has them. The empty
    // track in front makes the index of the track (1) differ from that of the lane (0).
    const auto conversion = reaperConversion (reaperProject (reaperTrack ("") + reaperTrack (reaperItem ("POSITION 2\nLENGTH 1\n" + reaperWave ("a.wav")))));
    const auto clips = laneClips (conversion);
    ASSERT_EQ (clips.size(), 1u);
    EXPECT_EQ (attr (clips[0], "time"), "2");
    EXPECT_EQ (attr (clips[0], "duration"), "1");
    EXPECT_EQ (conversion.audio.front().laneIndex, 0u) << "the first track has no clip list";
}

/** A project tree with one lane of `clips` clips and one reference per clip. */
struct Applied
{
    XmlNode project { "Project", {}, {}, {} };
    std::vector<AudioReference> references;
    std::vector<tonvik::ImportFinding> findings;

    explicit Applied (std::size_t clips)
    {
        // The lane must be filled before it goes into the tree: the braces below copy it, so later
        // changes to this local would not reach the project.
        XmlNode lane { "Clips", {}, {}, {} };
        for (std::size_t i = 0; i < clips; ++i)
        {
            lane.children.push_back ({ "Clip", {}, {}, {} });
            // The length of one second equals that of the file from found(), so an unchanged
            // reference plays its file exactly once. Offset, rate, loop and lane keep their
            // defaults, on which the tests rely.
            AudioReference reference;
            reference.clipIndex = i;
            reference.length = 1.0;
            references.push_back (reference);
        }
        project.children.push_back ({ "Arrangement", {}, { { "Lanes", {}, { lane }, {} } }, {} });
    }

    // Follows the nesting built by the constructor: Arrangement, Lanes, the clip list, the clip.
    // Bounds are not checked, so i must be below the count given to the constructor.
    const XmlNode& clip (std::size_t i) const { return project.children[0].children[0].children[0].children[i]; }
};

// A file that was found and whose header was read. The default of 44100 frames at 44100 Hz makes
// one second; with 0 frames applyAudio counts the header as unreadable.
AudioResolution found (std::uint64_t frames = 44100)
{
    return { "/P/a.wav", tonvik::AudioHeader { "wav", "pcm", frames, 2, 44100, 16 } };
}

TEST (ReaperAudio, FoundFilesGoIntoTheirClips)
{
    Applied plain (1);
    EXPECT_EQ (applyAudio (plain.references, { found() }, plain.project, plain.findings), "");
    const auto& clip = plain.clip (0);
    EXPECT_TRUE (clip.attributes.empty()) << "no play start at offset 0";
    ASSERT_EQ (clip.children.size(), 1u);
    EXPECT_EQ (clip.children[0].attributes,
               (tonvik::AttributeList { { "duration", "1" }, { "sampleRate", "44100" }, { "channels", "2" } }));
    EXPECT_EQ (clip.children[0].children.front().attributes,
               (tonvik::AttributeList { { "path", "/P/a.wav" }, { "external", "true" } }));
    EXPECT_TRUE (plain.findings.empty());

    // At rate 2 the clip's 3 seconds run through 6 seconds of content, from 1 to 1 + 3 * 2 = 7.
    // The two warp points carry offset and rate together, which is why the clip gets no playStart
    // although its offset is not 0.
    Applied warped (1);
    warped.references[0].rate = 2.0;
    warped.references[0].offset = 1.0;
    warped.references[0].length = 3.0;
    EXPECT_EQ (applyAudio (warped.references, { found() }, warped.project, warped.findings), "");
    const auto& warps = warped.clip (0).children.front();
    EXPECT_EQ (warps.attributes, (tonvik::AttributeList { { "timeUnit", "seconds" }, { "contentTimeUnit", "seconds" } }));
    ASSERT_EQ (warps.children.size(), 3u);
    EXPECT_EQ (warps.children[0].attributes, (tonvik::AttributeList { { "time", "0" }, { "contentTime", "1" } }));
    EXPECT_EQ (warps.children[1].attributes, (tonvik::AttributeList { { "time", "3" }, { "contentTime", "7" } }));
    EXPECT_EQ (warps.children[2].name, "Audio");
    EXPECT_TRUE (warped.clip (0).attributes.empty());
}

TEST (ReaperAudio, ALoopIsNeededOnlyPastHalfASample)
{
    // The file lasts 1 second, so what counts is how far offset plus length go past it. 0.25 + 1
    // needs the loop, and so does a length of 2, but half a sample too much (about 11
    // microseconds) is taken as rounding.
    const double halfSample = 0.5 / 44100.0;
    Applied loops (3);
    for (auto& reference : loops.references)
        reference.loop = true;
    loops.references[0].offset = 0.25;
    loops.references[1].length = 1.0 + halfSample;
    loops.references[2].length = 2.0;
    EXPECT_EQ (applyAudio (loops.references, { found(), found(), found() }, loops.project, loops.findings), "");
    EXPECT_EQ (loops.clip (0).attributes, (tonvik::AttributeList { { "playStart", "0.25" }, { "loopStart", "0" }, { "loopEnd", "1" } }));
    EXPECT_TRUE (loops.clip (1).attributes.empty());
    EXPECT_EQ (loops.clip (2).attributes, (tonvik::AttributeList { { "loopStart", "0" }, { "loopEnd", "1" } }));

    // 4 seconds at rate 0.5 take 2 seconds of a file that has 1, so the loop is needed. Loop and
    // warp are not combined: the clip stays empty and is counted instead.
    Applied withRate (1);
    withRate.references[0].loop = true;
    withRate.references[0].rate = 0.5;
    withRate.references[0].length = 4.0;
    EXPECT_EQ (applyAudio (withRate.references, { found() }, withRate.project, withRate.findings), "");
    EXPECT_TRUE (withRate.clip (0).children.empty());
    EXPECT_EQ (withRate.findings.front().detail, "Schleife mit Rate: 1");
}

TEST (ReaperAudio, ClipsThatCannotPlayTheirFileAreCountedByReason)
{
    // The file without a header and the one with 0 frames share a reason, which gives 2 + 2 + 1 =
    // 5. Clip 3 has a file that could be played, but a reason already set in its reference wins
    // over the resolution.
    Applied applied (5);
    applied.references[3].reason = "SECTION";
    const std::vector<AudioResolution> resolutions { {}, {}, { "/P/b.wav", std::nullopt }, found(), found (0) };
    EXPECT_EQ (applyAudio (applied.references, resolutions, applied.project, applied.findings), "");
    EXPECT_EQ (applied.findings, (std::vector<tonvik::ImportFinding> {
                                     { "reaper_audio_ohne_tonquelle", "Datei nicht gefunden: 2; Kopf nicht lesbar: 2; SECTION: 1", 5 } }));
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_TRUE (applied.clip (i).children.empty()) << i;
}

TEST (ReaperAudio, ReferencesMustLeadToClips)
{
    // Resolutions belong to references by index alone, so lists of different lengths cannot be
    // matched and are refused.
    Applied applied (2);
    EXPECT_EQ (applyAudio (applied.references, { found() }, applied.project, applied.findings),
               "Audioreferenzen und Aufloesungen unterscheiden sich");

    XmlNode bare { "Project", {}, {}, {} };
    EXPECT_EQ (applyAudio (applied.references, { found(), found() }, bare, applied.findings), "REAPER-Audiolanes fehlen");
    // Without references even a tree that has no lanes is accepted, so a project without audio
    // passes.
    EXPECT_EQ (applyAudio ({}, {}, bare, applied.findings), "");

    Applied outOfRange (3);
    outOfRange.references[2].clipIndex = 5;
    EXPECT_EQ (applyAudio (outOfRange.references, { found(), found(), found() }, outOfRange.project, outOfRange.findings),
               "REAPER-Audioclip fehlt");
    // Nothing is rolled back: the third reference fails after two clips have been filled. After an
    // error text the tree must not be taken as unchanged.
    EXPECT_FALSE (outOfRange.clip (0).children.empty()) << "what was written before stays";
    EXPECT_FALSE (outOfRange.clip (1).children.empty());
    EXPECT_TRUE (outOfRange.findings.empty());
    EXPECT_TRUE (applied.findings.empty());
}
} // namespace
