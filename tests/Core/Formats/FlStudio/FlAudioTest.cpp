/*
 * Checks how playlist clips, sampler channels and unplaced audio channels of a gathered project
 * become sample references and findings, without touching a real disk. Each test builds its
 * project by hand, passes it on with a lookup answered from an in-memory set of paths, and
 * compares the resulting nodes, missing references and findings by value. Lists are compared in
 * order, so findings that change places fail a test just as a wrong count does. The lookup reads
 * the set at the moment it is asked, so tests that alter the disk between calls depend on their
 * own sequence.
 */
#include "Core/Formats/FlStudio/FlAudio.h"
#include "FlGatheredFrom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
using namespace tonvik::test;
using tonvik::ImportFinding;
using tonvik::MissingSampleRef;
using tonvik::SampleFile;
using tonvik::flstudio::FlAudioPlacement;
using tonvik::flstudio::FlGathered;
using tonvik::flstudio::PlaceholderRoots;
using Strings = std::vector<std::string>;

const std::string folder = "/P";

/** A lookup over a set of files that exist, each with a one-second header, which counts its questions. */
struct Disk
{
    std::set<std::string> files;
    std::optional<tonvik::AudioHeader> header = tonvik::AudioHeader { "wav", "pcm", 44100, 2, 44100, 16 };
    // Mutable because the lookup is made by a const method and still has to record. Nothing resets
    // it, so a count has to be checked before the same disk is used for further lookups.
    mutable Strings asked;

    tonvik::SampleLookup lookup() const
    {
        // Captures the disk by pointer: the disk must outlive the lookup, and later changes to its
        // files or header show in lookups already handed out.
        return [this] (const std::string& path)
        {
            asked.push_back (path);
            return files.contains (path) ? SampleFile { true, header } : SampleFile {};
        };
    }
};

// Channel 0 has a sample and channel 1 has none. There is no channel 2, so a placement naming it
// points at nothing.
FlGathered audioProject (std::optional<double> tempo, std::vector<FlAudioPlacement> clips)
{
    FlGathered gathered;
    gathered.channels.push_back ({ 0, "Kick", "C:\\Users\\x\\Samples\\kick.wav", {}, 4u, {}, {}, {} });
    gathered.channels.push_back ({ 1, "Auto", {}, {}, 5u, {}, {}, {} });
    gathered.tempo = tempo;
    gathered.channelClips = std::move (clips);
    return gathered;
}

struct Clips
{
    std::vector<std::pair<std::int32_t, tonvik::XmlNode>> clips;
    std::vector<MissingSampleRef> missing;
    std::vector<ImportFinding> findings;
};

// With the default 960 ticks per beat, a position of 1920 comes out as time 2. No placeholder
// roots are passed, so a sample is sought only at its written path and under the folder.
Clips clipsOf (const FlGathered& gathered, const tonvik::SampleLookup& lookup, std::int32_t ppq = 960)
{
    Clips result;
    result.clips = tonvik::flstudio::audioClips (gathered, ppq, folder, {}, lookup, result.missing, result.findings);
    return result;
}

TEST (FlAudio, PlacesToLookForASample)
{
    const PlaceholderRoots roots { { "%P%", "/R" } };
    struct Case
    {
        std::string path;
        PlaceholderRoots roots;
        Strings places;
    };
    // The order is part of the result: an absolute or expanded path comes first, then the folder
    // with the bare file name, then with one more parent at a time; the drive letter is left out.
    // In a path that starts with a slash, a backslash belongs to the name, so `a\b.wav` stays one
    // part. The last two cases mark the length limit: 4096 characters still give a place, 4097
    // give none.
    const Case cases[] {
        { "C:\\Users\\x\\Samples\\kick.wav", {},
          { "C:\\Users\\x\\Samples\\kick.wav", "F/kick.wav", "F/Samples/kick.wav", "F/x/Samples/kick.wav", "F/Users/x/Samples/kick.wav" } },
        { "/Samples/a\\b.wav", {}, { "/Samples/a\\b.wav", "F/a\\b.wav", "F/Samples/a\\b.wav" } },
        { "%P%\\Packs\\..\\x.wav", roots, { "F/x.wav", "F/../x.wav", "F/Packs/../x.wav" } },
        { "%P%\\Drums\\kick.wav", roots, { "/R/Drums/kick.wav", "F/kick.wav", "F/Drums/kick.wav" } },
        { "%P%", roots, {} },
        { "kick.wav", {}, { "F/kick.wav" } },
        { "", {}, {} },
        { std::string (4096, 'a'), {}, { "F/" + std::string (4096, 'a') } },
        { std::string (4097, 'a'), {}, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tonvik::flstudio::flSamplePlaces (c.path, "F", c.roots), c.places) << c.path.substr (0, 40);
    // Without a project folder only the path as written is left to try.
    EXPECT_EQ (tonvik::flstudio::flSamplePlaces ("C:\\a.wav", "", {}), (Strings { "C:\\a.wav" }));
    EXPECT_EQ (tonvik::flstudio::flPathParts ("\\\\a//b\\"), (Strings { "a", "b" }));
}

TEST (FlAudio, OffsetsAndTempo)
{
    // Starts at beat 2, lasts 4 beats, and plays the sample from 500 ms to 2500 ms. At 120 beats
    // per minute 4 beats take 2 s, which is exactly the span between the offsets. At 130 they take
    // about 1.85 s, so the same offsets no longer fit and are reported.
    const FlAudioPlacement placed { 1920, 3840, 0, false, 500.0f, 2500.0f };
    struct Case
    {
        const char* what;
        std::optional<double> tempo;
        FlAudioPlacement placement;
        std::string playStart;
        std::vector<ImportFinding> offsets;
    };
    const auto detail = [] (const char* text) { return std::vector<ImportFinding> { { "fl_audio_versatz_ungeprueft", text, 1 } }; };
    // A doubtful span is reported but its start is still written, as 500 ms = "0.5" seconds. A
    // start of 0 is left out, and -1 for both offsets means none were set, which gives no finding
    // even at 130. An end without a usable start, be it -1 or NAN, counts as unreadable and writes
    // no start.
    const Case cases[] {
        { "offsets that fit the length", 120.0, placed, "0.5", {} },
        { "offsets set at another tempo", 130.0, placed, "0.5", detail ("gedehnt oder bei anderem Tempo gesetzt: 1") },
        { "no project tempo", std::nullopt, placed, "0.5", detail ("Versatz nicht pruefbar, Projekttempo unbekannt: 1") },
        { "no offsets at all", 130.0, { 0, 3840, 0, false, -1.0f, -1.0f }, "(none)", {} },
        { "from the start", 120.0, { 0, 3840, 0, false, 0.0f, 2000.0f }, "(none)", {} },
        { "only an end", 120.0, { 0, 3840, 0, false, -1.0f, 1000.0f }, "(none)", detail ("Punkte nicht lesbar: 1") },
        { "not a number", 120.0, { 0, 3840, 0, false, NAN, 1000.0f }, "(none)", detail ("Punkte nicht lesbar: 1") },
    };
    Disk disk;
    disk.files = { "/P/Samples/kick.wav" };
    for (const auto& c : cases)
    {
        const auto result = clipsOf (audioProject (c.tempo, { c.placement }), disk.lookup());
        ASSERT_EQ (result.clips.size(), 1u) << c.what;
        const auto& clip = result.clips[0].second;
        const auto* playStart = clip.findAttribute ("playStart");
        // "(none)" means the attribute is absent, which keeps an omitted start apart from one
        // written as "0".
        EXPECT_EQ (playStart != nullptr ? *playStart : "(none)", c.playStart) << c.what;
        EXPECT_EQ (result.findings, c.offsets) << c.what;
    }

    const auto found = clipsOf (audioProject (120.0, { placed }), disk.lookup());
    const auto& clip = found.clips[0].second;
    EXPECT_EQ (found.clips[0].first, 0);
    // Position and length are in beats (1920 / 960 = 2, 3840 / 960 = 4), while the start inside
    // the sample is in seconds, as the content time unit says.
    EXPECT_EQ (clip.attributes, (tonvik::AttributeList { { "time", "2" }, { "duration", "4" }, { "contentTimeUnit", "seconds" },
                                                          { "name", "Kick" }, { "playStart", "0.5" } }));
    ASSERT_EQ (clip.children.size(), 1u);
    EXPECT_EQ (clip.children[0].attributes, (tonvik::AttributeList { { "duration", "1" }, { "sampleRate", "44100" }, { "channels", "2" } }));
    EXPECT_EQ (clip.children[0].children.at (0).attributes,
               (tonvik::AttributeList { { "path", "/P/Samples/kick.wav" }, { "external", "true" } }));
    EXPECT_TRUE (found.missing.empty());
}

TEST (FlAudio, ClipsWithoutSound)
{
    Disk disk;
    // Two clips of the Kick, the first of them muted, two of the channel without a sample, and one
    // of a channel that does not exist. Only the first two can become clips.
    const auto placements = std::vector<FlAudioPlacement> { { 0, 960, 0, true }, { 960, 960, 0, false }, { 0, 960, 1, false },
                                                            { 0, 960, 1, false }, { 0, 960, 2, false } };
    const auto missing = clipsOf (audioProject (120.0, placements), disk.lookup());
    ASSERT_EQ (missing.clips.size(), 2u) << "clips whose file is missing keep their place";
    EXPECT_TRUE (missing.clips[0].second.children.empty());
    EXPECT_EQ (*missing.clips[0].second.findAttribute ("enable"), "false");
    // Each clip gets its own reference, told apart by "0" and "1", even though both want the same
    // file. The path is the first place under the folder, while the path as written in the project
    // is kept in the last field.
    EXPECT_EQ (missing.missing, (std::vector<MissingSampleRef> { { "/P/kick.wav", "fl_track_0", "0", "", "C:\\Users\\x\\Samples\\kick.wav" },
                                                                 { "/P/kick.wav", "fl_track_0", "1", "", "C:\\Users\\x\\Samples\\kick.wav" } }));
    EXPECT_EQ (missing.findings, (std::vector<ImportFinding> {
                                     { "fl_audio_ohne_tonquelle", "Datei nicht gefunden: 2", 2 },
                                     { "playlist_eintrag_nicht_uebernommen", "Kanal fehlt: 1 Eintraege", 1 },
                                     { "playlist_eintrag_nicht_uebernommen", "Kanal ohne Sample, meist ein Automationsclip: 2 Eintraege", 2 },
                                 }));
    // Every place is asked once, also for the second clip of the same file.
    EXPECT_EQ (disk.asked.size(), 5u);

    disk.files = { "/P/kick.wav" };
    // The file is now found, but a header with zero channels counts as unreadable. The change
    // stays in force for the rest of the test.
    disk.header->channels = 0;
    const auto unreadable = clipsOf (audioProject (120.0, { placements[0] }), disk.lookup());
    EXPECT_EQ (unreadable.findings, (std::vector<ImportFinding> { { "fl_audio_ohne_tonquelle", "Kopf nicht lesbar: 1", 1 } }));

    // An empty lookup means nobody searched, so the clip is counted as such and no file is
    // reported as missing.
    const auto unasked = clipsOf (audioProject (120.0, { placements[0] }), {});
    EXPECT_EQ (unasked.findings, (std::vector<ImportFinding> { { "fl_audio_ohne_tonquelle", "nicht gesucht: 1", 1 } }));
    EXPECT_TRUE (unasked.missing.empty());

    // Zero ticks per beat leave no way to compute a time, so the clip is dropped. That is its only
    // finding, although the header is still unreadable.
    const auto noTime = clipsOf (audioProject (120.0, { placements[0] }), disk.lookup(), 0);
    EXPECT_TRUE (noTime.clips.empty());
    EXPECT_EQ (noTime.findings,
               (std::vector<ImportFinding> { { "fl_audio_ohne_tonquelle", "Zeit oder Dauer nicht schreibbar: 1", 1 } }));
}

TEST (FlAudio, SamplerSamples)
{
    FlGathered gathered;
    gathered.channels = {
        { 0, "Kick", "C:\\S\\kick.wav", {}, 0u, {}, {}, {} },
        { 1, "Gone", "C:\\S\\gone.wav", {}, 0u, {}, {}, {} },
        { 2, "Drum", "C:\\S\\drum.DS", {}, 0u, {}, {}, {} },
        { 3, "Pads", "C:\\S\\pad.wav", "FPC", 0u, {}, {}, {} },
        { 4, "Synth", "C:\\S\\synth.wav", "Sytrus", 2u, {}, {}, {} },
        { 5, "Old", "/Old/old.wav", {}, {}, {}, {}, {} },
    };
    Disk disk;
    disk.files = { "/P/kick.wav", "/P/pad.wav", "/Old/old.wav" };
    // Sets the flag on the shared project at each call, so the calls do not depend on their order.
    // Found samples come first and missing ones after them in one list, so a single comparison
    // covers both.
    const auto samplers = [&] (bool untyped, const tonvik::SampleLookup& lookup)
    {
        gathered.untypedAreSamplers = untyped;
        std::vector<tonvik::InstrumentSample> samples;
        std::vector<MissingSampleRef> missing;
        std::vector<ImportFinding> findings;
        tonvik::flstudio::samplerSamples (gathered, folder, {}, lookup, samples, missing, findings);
        Strings paths;
        for (const auto& sample : samples)
            paths.push_back (sample.path + " " + *sample.trackDawId + " " + sample.part);
        for (const auto& ref : missing)
            paths.push_back ("missing " + ref.path + " " + ref.lookupPath);
        return std::pair { paths, findings };
    };
    const std::vector<ImportFinding> counted { { "fl_drumsynth_nicht_gelesen", "1 Kanaele", 1 },
                                               { "fl_plugin_samples_nicht_gelesen", "1 Kanaele", 1 } };
    EXPECT_EQ (samplers (true, disk.lookup()),
               std::pair (Strings { "/P/kick.wav fl_track_0 Kick", "/P/pad.wav fl_track_3 Pads", "/Old/old.wav fl_track_5 Old",
                                    "missing /P/gone.wav C:\\S\\gone.wav" },
                          counted));
    // Three are left: Kick, Pads and the missing Gone. Old has no type and drops out.
    EXPECT_EQ (samplers (false, disk.lookup()).first.size(), 3u) << "a channel without a type is a sampler only in the oldest files";
    // The two counts come from the channels alone, so they stay the same without a lookup.
    EXPECT_EQ (samplers (true, {}), std::pair (Strings {}, counted));
}
TEST (FlAudio, AudioChannelsOffThePlaylistStillNameTheirFiles)
{
    FlGathered gathered;
    // Each channel but Unplaced has one reason to stay out: a clip on the playlist, a file that
    // exists, another type, or no path.
    gathered.channels = {
        { 0, "Placed", "C:\\S\\placed.wav", {}, 4u, {}, {}, {} },
        { 1, "Unplaced", "C:\\S\\unplaced.wav", {}, 4u, {}, {}, {} },
        { 2, "Found", "C:\\S\\found.wav", {}, 4u, {}, {}, {} },
        { 3, "Sampler", "C:\\S\\sampler.wav", {}, 0u, {}, {}, {} },
        { 4, "Empty", {}, {}, 4u, {}, {}, {} },
    };
    gathered.channelClips = { { 0, 960, 0, false } };
    Disk disk;
    disk.files = { "/P/found.wav" };
    const auto unplaced = [&] (const tonvik::SampleLookup& lookup)
    {
        std::vector<MissingSampleRef> missing;
        tonvik::flstudio::unplacedAudioSamples (gathered, folder, {}, lookup, missing);
        return missing;
    };
    // The placed channel is the playlist's to report, the sampler the sampler samples'.
    EXPECT_EQ (unplaced (disk.lookup()), (std::vector<MissingSampleRef> { { "/P/unplaced.wav", "", "", "", "C:\\S\\unplaced.wav" } }));
    EXPECT_TRUE (unplaced ({}).empty());
}
} // namespace
