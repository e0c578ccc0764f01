/*
 * Checks how the audio clips of a LUNA session reach the project tree in two steps. `audioClips`
 * writes a track's clips with their play ranges and collects, per source file, a reference listing
 * where it is played. `applyLunaAudio` later takes these references with one resolution each,
 * found or missing, and puts the files into the clips. Track id and clip index link the two steps,
 * so the order of the written clips matters. A last test reads sample files out of a sampler's
 * saved state.
 */
#include "Core/Formats/FindingPrinter.h"
#include "Core/Formats/Luna/LunaAudio.h"
#include "Core/Formats/TreeXml.h"
#include "Core/ArchiveFixtures.h"
#include "Core/PlistFixtures.h"
#include "LunaSessions.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
using namespace tonvik::test::luna;
using tonvik::ImportFinding;
using tonvik::LunaAudioReference;
using tonvik::LunaAudioResolution;

struct Placed
{
    std::string clips;
    std::vector<LunaAudioReference> references;
    tonvik::FindingTally tally;
};

// Runs the first step alone on one audio track and returns all it gives out. The id in the `Clips`
// element and the one passed on must agree, since the locations carry it.
Placed placed (const tonvik::LunaSession& session, bool tempoUsable = true)
{
    Placed out;
    auto clips = tonvik::xmlElement ("Clips", { { "track", "luna_track_1" } });
    const auto audioTrack = track ("1", 0);
    tonvik::luna::audioClips (session, audioTrack, "luna_track_1", tempoUsable, clips, out.references, out.tally);
    out.clips = xml (clips);
    return out;
}

TEST (LunaAudio, ClipsWithTheirPlayRangeAndWarps)
{
    auto session = session120();
    const auto a = uid ('1');
    session.audioDescriptors = { { a, "a", "wav", "audio/" + a + ".wav", 48000, 3, 900 * second } };
    auto named = audioClip ("p1", 0, beat, a, 0, second / 2);
    named.name = "Take";
    named.mute = 1;
    // Nine clips, of which five are written. A beat lasts half a second here, so the first clip
    // fits its source range, while the second plays a whole second in one beat and gets warps. A
    // start before 0 or an end past the descriptor's 900 seconds costs a clip its range but not
    // its place; zero length, an empty uid or a malformed one costs it its place. The last names a
    // file without a descriptor and is placed all the same.
    session.clips = { named, audioClip ("p1", beat, 2 * beat, a, 0, second), audioClip ("p2", 0, beat, a, 0, second),
                      audioClip ("p1", 0, beat, a, -1, 5), audioClip ("p1", 0, beat, a, 0, 901 * second),
                      audioClip ("p1", 5, 5, a, 0, 1), audioClip ("p1", 0, beat, "", 0, 1), audioClip ("p1", 0, beat, "BAD", 0, 1),
                      audioClip ("p1", 0, beat, uid ('2'), 0, second / 2) };
    // With another playlist and another type, this one leaves neither a clip nor a finding.
    session.clips[2].clipType = 1;
    const auto read = placed (session);
    EXPECT_EQ (read.clips, "<Clips track=\"luna_track_1\">"
                           "<Clip time=\"0\" duration=\"1\" name=\"Take\" enable=\"false\" contentTimeUnit=\"seconds\" playStart=\"0\" playStop=\"0.5\"/>"
                           "<Clip time=\"1\" duration=\"1\" contentTimeUnit=\"seconds\" playStart=\"0\" playStop=\"1\">"
                           "<Warps timeUnit=\"beats\" contentTimeUnit=\"seconds\"><Warp time=\"0\" contentTime=\"0\"/>"
                           "<Warp time=\"1\" contentTime=\"1\"/></Warps></Clip>"
                           "<Clip time=\"0\" duration=\"1\"/><Clip time=\"0\" duration=\"1\"/>"
                           "<Clip time=\"0\" duration=\"1\" contentTimeUnit=\"seconds\" playStart=\"0\" playStop=\"0.5\"/>"
                           "</Clips>");
    ASSERT_EQ (read.references.size(), 2u);
    EXPECT_EQ (read.references[0].uid, a);
    EXPECT_EQ (read.references[0].path, "audio/" + a + ".wav");
    EXPECT_EQ (read.references[0].fileName, a + ".wav");
    EXPECT_EQ (read.references[0].sampleRate, 0) << "the rate comes from the descriptor only in the conversion";
    EXPECT_EQ (read.references[0].locations.size(), 4u);
    // Locations count the clips written, not those of the session: the clip that ends at 901
    // seconds is the fifth in the session but has index 3, because the third was passed over.
    EXPECT_EQ (read.references[0].locations[3], (tonvik::LunaAudioLocation { "luna_track_1", 3 }));
    EXPECT_EQ (read.references[1].locations, (std::vector<tonvik::LunaAudioLocation> { { "luna_track_1", 4 } }));
    EXPECT_EQ (read.tally, (tonvik::FindingTally { { "luna_audio_source_missing", 1 },
                                                   { "luna_audio_source_range_unknown", 2 },
                                                   { "luna_clip_invalid_length", 1 },
                                                   { "luna_clip_length_mismatch", 1 },
                                                   { "luna_source_uid_invalid", 1 } }));

    // Without a usable tempo no clip can be placed. The count is five because the five clips
    // written above are the ones that lose their place.
    const auto unplaced = placed (session, false);
    EXPECT_EQ (unplaced.clips, "<Clips track=\"luna_track_1\"/>");
    ASSERT_EQ (unplaced.references.size(), 2u) << "the files are still referred to";
    EXPECT_TRUE (unplaced.references[0].locations.empty());
    EXPECT_EQ (unplaced.tally.at ("luna_audio_place_unknown"), 5);
}

// Puts `Clips` at `children[0].children[0].children[0]`, where the tests look for it. Its track id
// has to be the one `referenceAt` uses, or the locations would lead nowhere.
tonvik::XmlNode treeWith (std::vector<tonvik::XmlNode> clips)
{
    return tonvik::xmlElement ("Project", {}, { tonvik::xmlElement ("Arrangement", {}, { tonvik::xmlElement ("Lanes", {},
        { tonvik::xmlElement ("Clips", { { "track", "luna_track_1" } }, std::move (clips)) }) }) });
}

tonvik::XmlNode rangeClip (const std::string& playStop, bool warped)
{
    auto clip = tonvik::xmlElement ("Clip", { { "time", "0" }, { "contentTimeUnit", "seconds" }, { "playStart", "0" }, { "playStop", playStop } });
    if (warped)
        clip.children.push_back (tonvik::xmlElement ("Warps", {}, { tonvik::xmlElement ("Warp"), tonvik::xmlElement ("Warp") }));
    return clip;
}

// By default a file of one second: 44100 frames at a rate of 44100. Setting one of the values to 0
// gives a file that has a path but still counts as missing.
LunaAudioResolution found (std::uint64_t rate = 44100, std::uint64_t frames = 44100, std::int32_t channels = 2)
{
    tonvik::AudioHeader header;
    header.sampleRate = rate;
    header.frames = frames;
    header.channels = channels;
    return { "/p.luna/audio/a.wav", header };
}

LunaAudioReference referenceAt (std::int64_t rate, std::vector<std::uint64_t> clips)
{
    LunaAudioReference reference { uid ('1'), "audio/a.wav", "a.wav", rate, {} };
    for (const auto index : clips)
        reference.locations.push_back ({ "luna_track_1", index });
    return reference;
}

TEST (LunaAudio, FoundFilesGoIntoTheirClipsAndWarps)
{
    const std::string audio = "<Audio duration=\"1\" sampleRate=\"44100\" channels=\"2\"><File path=\"/p.luna/audio/a.wav\" external=\"true\"/></Audio>";
    // Against one second of audio, 1.0000005 overruns by half a microsecond and passes, while 1.01
    // is too long. Index 7 of the reference points past the three clips and is skipped without a
    // finding.
    auto tree = treeWith ({ rangeClip ("1.0000005", true), rangeClip ("1.01", true), rangeClip ("0.5", false) });
    std::vector<ImportFinding> findings { { "luna_audio_source_range_unknown", "1", 1 } };
    EXPECT_EQ (tonvik::applyLunaAudio ({ referenceAt (0, { 0, 1, 2, 7 }) }, { found() }, tree, findings), "");
    EXPECT_EQ (xml (tree.children[0].children[0].children[0]),
               "<Clips track=\"luna_track_1\">"
               "<Clip time=\"0\" contentTimeUnit=\"seconds\" playStart=\"0\" playStop=\"1.0000005\"><Warps><Warp/><Warp/>" + audio + "</Warps></Clip>"
               "<Clip time=\"0\">" + audio + "</Clip>"
               "<Clip time=\"0\" contentTimeUnit=\"seconds\" playStart=\"0\" playStop=\"0.5\">" + audio + "</Clip></Clips>")
        << "a range past the file loses its play range and warps; a reference without a rate always agrees";
    EXPECT_EQ (findings, (std::vector<ImportFinding> { { "luna_audio_source_range_unknown", "1", 1 },
                                                       { "luna_audio_source_range_unknown", "1", 1 } }))
        << "the apply step's findings stand apart from the conversion's";

    // The session says 48000 and the file 44100, so both clips give up their play range, though
    // 0.5 lies well within the file. One finding counts the two clips.
    tree = treeWith ({ rangeClip ("0.5", true), rangeClip ("0.5", false) });
    findings.clear();
    EXPECT_EQ (tonvik::applyLunaAudio ({ referenceAt (48000, { 0, 1 }) }, { found() }, tree, findings), "");
    EXPECT_EQ (xml (tree.children[0].children[0].children[0]),
               "<Clips track=\"luna_track_1\"><Clip time=\"0\">" + audio + "</Clip><Clip time=\"0\">" + audio + "</Clip></Clips>");
    EXPECT_EQ (findings, (std::vector<ImportFinding> { { "luna_audio_rate_mismatch", "2", 2 } }));
}

TEST (LunaAudio, MissingFilesLoseTheirWarpsAndCountOncePerReference)
{
    auto tree = treeWith ({ rangeClip ("0.5", true), rangeClip ("0.5", true) });
    std::vector<ImportFinding> findings;
    // Four ways to be missing: no path, no frames, no channels, no rate. The first reference has
    // two clips and the others none, so a count of 4 can't come from counting clips.
    const std::vector<LunaAudioResolution> resolutions { { "", std::nullopt }, found (44100, 0), found (44100, 10, 0), found (0) };
    EXPECT_EQ (tonvik::applyLunaAudio ({ referenceAt (0, { 0, 1 }), referenceAt (0, {}), referenceAt (0, {}), referenceAt (0, {}) },
                                       resolutions, tree, findings),
               "");
    EXPECT_EQ (xml (tree.children[0].children[0].children[0]),
               "<Clips track=\"luna_track_1\"><Clip time=\"0\" contentTimeUnit=\"seconds\" playStart=\"0\" playStop=\"0.5\"/>"
               "<Clip time=\"0\" contentTimeUnit=\"seconds\" playStart=\"0\" playStop=\"0.5\"/></Clips>");
    EXPECT_EQ (findings, (std::vector<ImportFinding> { { "luna_audio_missing", "4", 4 } }));

    // References and resolutions are paired by position, so lists of unequal length are refused as
    // a whole and the findings stay as they were.
    EXPECT_EQ (tonvik::applyLunaAudio ({ referenceAt (0, {}) }, {}, tree, findings), "LUNA audio references and resolutions differ");
    EXPECT_EQ (findings.size(), 1u);
}

TEST (LunaAudio, SamplerStatesNameTheirSampleFiles)
{
    // `PlistBuilder` hands out an index per object and a dictionary is made of such pairs, so keys
    // and values have to be added before the dictionary that holds them.
    const auto samplerState = [] (const std::vector<std::pair<std::string, std::string>>& references, const char* listKey = "file-references")
    {
        PlistBuilder plist;
        std::vector<std::pair<std::size_t, std::size_t>> entries;
        for (const auto& [key, value] : references)
            entries.push_back ({ plist.ascii (key), plist.ascii (value) });
        const auto files = plist.dictionary (entries);
        return plist.build (plist.dictionary ({ { plist.ascii ("data"), plist.data ({ 1 }) }, { plist.ascii (listKey), files } }));
    };
    auto sampler = effect ("1", "com.appl.au.aumu_samp", 65);
    // Two of the four count: the key without a colon and the empty path are passed over. The
    // Windows path comes back as written, backslashes included.
    sampler.chunk = samplerState ({ { "Sample:1", "/Users/me/Kick.wav" }, { "Sample2", "/x.wav" }, { "Sample:3", "" },
                                    { "Sample:4", "C:\\Loops\\Snare.wav" } });
    const auto samples = tonvik::luna::auSamplerFiles (sampler, "luna_track_1");
    ASSERT_EQ (samples.size(), 2u);
    tonvik::InstrumentSample kick;
    kick.path = "/Users/me/Kick.wav";
    kick.external = "true";
    kick.trackDawId = "luna_track_1";
    kick.device = "luna_sampler";
    EXPECT_EQ (samples[0], kick);
    EXPECT_EQ (samples[1].path, "C:\\Loops\\Snare.wav");

    // Four states that must give an empty list: 7 bytes, one fewer than the `bplist00` mark; a
    // file list under another key; another plugin id; and the mark followed by 32 bytes of plain
    // text, as many as the trailer of a binary property list takes.
    auto shortState = sampler;
    shortState.chunk.resize (7);
    auto otherKey = sampler;
    otherKey.chunk = samplerState ({ { "Sample:1", "/a.wav" } }, "files");
    auto otherPlugin = sampler;
    otherPlugin.pluginId = "com.appl.au.aumu_dls ";
    auto notAList = sampler;
    notAList.chunk = tonvik::test::bytesOf ("bplist00 but nothing more than this line");
    for (const auto* nothing : { &shortState, &otherKey, &otherPlugin, &notAList })
        EXPECT_TRUE (tonvik::luna::auSamplerFiles (*nothing, "luna_track_1").empty());
}
} // namespace
