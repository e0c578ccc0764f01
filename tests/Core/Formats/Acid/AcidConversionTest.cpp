/*
 * Assembles ACID files chunk by chunk in memory, reads and converts them, and checks the resulting
 * project tree, audio references, devices and findings. The helpers pass a missing node along as
 * null, so a long chain of lookups ends in a readable text and not in a crash. Records that cannot
 * be used are dropped and counted in findings, and the tests check those counts together with what
 * was kept. The tempo map is also tested alone, as it turns clip lengths in seconds into beats.
 */
#include "Core/Formats/Acid/AcidConversion.h"
#include "Core/Formats/Acid/AcidReader.h"
#include "Core/Formats/Acid/AcidTempoMap.h"
#include "Core/Formats/Acid/AcidWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
namespace w = tonvik::test::acid;
using w::Bytes;

// A failed read is recorded with its error and gives an empty conversion, so the missing document
// is never passed on.
tonvik::AcidConversion convert (const Bytes& bytes)
{
    auto read = tonvik::readAcid (bytes.data(), bytes.size());
    EXPECT_TRUE (read.document) << read.error;
    return read.document ? tonvik::convertAcid (*read.document) : tonvik::AcidConversion {};
}

// Two different texts tell a missing element from an element without the attribute, and the cases
// below rely on that difference.
std::string attribute (const tonvik::XmlNode* node, const char* name)
{
    if (node == nullptr)
        return "(no element)";
    const auto* value = node->findAttribute (name);
    return value != nullptr ? *value : "(none)";
}

// Null in gives null out, which lets the calls be nested without a check at each level.
const tonvik::XmlNode* child (const tonvik::XmlNode* node, const char* name)
{
    return node == nullptr ? nullptr : tonvik::firstChild (*node, name);
}

// Gives the first finding with the code, or null. The pointer leads into the conversion, which
// must therefore outlive it.
const tonvik::ImportFinding* findingOf (const tonvik::AcidConversion& conversion, const std::string& code)
{
    for (const auto& finding : conversion.findings)
        if (finding.code == code)
            return &finding;
    return nullptr;
}

// The default is 24576 ticks per beat and 500000 microseconds per beat, which is 120 beats per
// minute. Extra chunks such as buses, sources or tempo changes are placed before the track list.
Bytes oneTrack (const std::vector<Bytes>& trackChildren, const std::vector<Bytes>& more = {}, std::uint32_t tempo = 500000)
{
    std::vector<Bytes> chunks { w::projectChunk (11), w::tempoList (24576, tempo, 4, 4) };
    chunks.insert (chunks.end(), more.begin(), more.end());
    chunks.push_back (w::list (w::kTracks, { w::list (w::kTrack, trackChildren) }));
    return w::file (chunks);
}

TEST (AcidConversion, DrumsAndKeys)
{
    const auto conversion = convert (w::drumsAndKeys());
    ASSERT_TRUE (conversion.project);
    const auto* project = &*conversion.project;
    // The streamed text is worked out only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE (conversion.findings.empty()) << conversion.findings.front().code;
    EXPECT_EQ (attribute (child (project, "Application"), "name"), "ACID");
    EXPECT_EQ (attribute (child (project, "Application"), "version"), "11");
    EXPECT_EQ (attribute (child (child (project, "Transport"), "Tempo"), "value"), "120");
    EXPECT_EQ (attribute (child (child (project, "Transport"), "TimeSignature"), "numerator"), "4");

    // Tracks come first and buses follow in the same list. The drum track's destination is the id
    // of the bus at the end.
    const auto& structure = child (project, "Structure")->children;
    ASSERT_EQ (structure.size(), 3u);
    EXPECT_EQ (attribute (&structure[0], "id"), "acid_track_0");
    EXPECT_EQ (attribute (&structure[0], "name"), "Drums");
    EXPECT_EQ (attribute (&structure[0], "contentType"), "audio");
    const auto* channel = child (&structure[0], "Channel");
    EXPECT_EQ (attribute (channel, "destination"), "acid_bus_5");
    EXPECT_EQ (attribute (child (channel, "Volume"), "value"), "1");
    EXPECT_EQ (attribute (child (channel, "Pan"), "value"), "0.5");
    EXPECT_EQ (attribute (&structure[1], "name"), "Keys");
    EXPECT_EQ (attribute (&structure[1], "contentType"), "notes");
    EXPECT_EQ (child (&structure[1], "Channel"), nullptr);
    EXPECT_EQ (attribute (&structure[2], "id"), "acid_bus_5");
    EXPECT_EQ (attribute (&structure[2], "role"), "submix");
    EXPECT_EQ (attribute (&structure[2], "name"), "Bus 1");

    const auto* lanes = child (child (project, "Arrangement"), "Lanes");
    ASSERT_NE (lanes, nullptr);
    ASSERT_EQ (lanes->children.size(), 2u);
    const auto* clip = child (&lanes->children[0], "Clip");
    EXPECT_EQ (attribute (clip, "duration"), "4");
    EXPECT_EQ (attribute (clip, "contentTimeUnit"), "seconds");
    EXPECT_EQ (attribute (clip, "playStart"), "0.5");
    const auto* note = child (child (child (&lanes->children[1], "Clip"), "Notes"), "Note");
    EXPECT_EQ (attribute (note, "time"), "1");
    EXPECT_EQ (attribute (note, "duration"), "0.5");
    EXPECT_EQ (attribute (note, "key"), "60");
    EXPECT_EQ (attribute (note, "vel"), "1");
    EXPECT_EQ (attribute (note, "channel"), "3");

    // Lane and clip are positions in the finished tree, through which the audio step later finds
    // the clip to fill.
    ASSERT_EQ (conversion.audio.size(), 1u);
    EXPECT_EQ (conversion.audio[0].path, "C:\\Loops\\Beat.wav");
    EXPECT_EQ (conversion.audio[0].lane, 0u);
    EXPECT_EQ (conversion.audio[0].clip, 0u);

    ASSERT_EQ (conversion.devices.size(), 2u);
    EXPECT_EQ (conversion.devices[0].name, "EQ (VST3)");
    EXPECT_EQ (conversion.devices[0].format, "vst3");
    EXPECT_EQ (conversion.devices[0].slot, 0);
    EXPECT_EQ (conversion.devices[0].trackDawId, "acid_track_0");
    EXPECT_EQ (conversion.devices[0].role, "audioFX");
    EXPECT_EQ (conversion.devices[1].name, "Delay");
    EXPECT_EQ (conversion.devices[1].format, "unknown");
    EXPECT_EQ (conversion.devices[1].slot, 1);
}

TEST (AcidConversion, TempoAndTimeSignature)
{
    struct Case
    {
        std::uint32_t ticks, tempo;
        std::uint16_t numerator, denominator;
        const char* value;
        const char* unknownCode;
    };
    // 60000000 divided by 461538 is slightly more than 130 and is written as a plain 130. With 960
    // ticks per beat the tempo is left out, as only its element is missing. A denominator of 0
    // costs the time signature but not the tempo.
    const std::vector<Case> cases {
        { 24576, 461538, 4, 4, "130", nullptr },
        { 960, 500000, 4, 4, "(no element)", "acid_tempo_unbekannt" },
        { 24576, 500000, 4, 0, "120", "acid_taktart_unbekannt" },
    };
    for (const auto& c : cases)
    {
        const auto conversion = convert (w::file ({ w::projectChunk (11), w::tempoList (c.ticks, c.tempo, c.numerator, c.denominator) }));
        EXPECT_EQ (attribute (child (child (&*conversion.project, "Transport"), "Tempo"), "value"), c.value) << c.tempo;
        ASSERT_EQ (conversion.findings.size(), c.unknownCode ? 1u : 0u) << c.ticks;
        if (c.unknownCode)
        {
            EXPECT_EQ (conversion.findings[0].code, c.unknownCode);
            EXPECT_EQ (conversion.findings[0].count, 1);
        }
        EXPECT_EQ (child (&*conversion.project, "Arrangement"), nullptr);
    }
    EXPECT_EQ (convert (w::file ({ w::projectChunk (11), w::tempoList (960, 500000, 4, 4) })).findings[0].detail, "1 Anfangstempi");
    // A file without any chunks still converts. The version becomes 0 and is reported first.
    const auto unversioned = convert (w::file ({}));
    EXPECT_EQ (attribute (child (&*unversioned.project, "Application"), "version"), "0");
    EXPECT_EQ (unversioned.findings[0].code, "acid_version_unbekannt");
    EXPECT_EQ (unversioned.findings[0].detail, "0");
}

TEST (AcidConversion, TempoMapAndFixedTimeClips)
{
    const auto media = w::head64 ("C:\\a.wav", "A");
    // 2 seconds at 120 bpm from the start; the changes follow later.
    const auto conversion = convert (oneTrack ({ media, w::fixedTime (true), w::clipList ({ { 0, 20000000 } }) },
                                               { w::list (w::kTempoChange, { w::tempoChange (4 * 24576, 250000), w::tempoChange (0, 500000) }) }));
    const auto* arrangement = child (&*conversion.project, "Arrangement");
    EXPECT_EQ (attribute (child (child (child (arrangement, "Lanes"), "Clips"), "Clip"), "duration"), "4");
    EXPECT_NE (child (arrangement, "TempoAutomation"), nullptr);
    // A lookup by name would find both children in any order, so the position of Lanes is checked
    // separately.
    EXPECT_EQ (arrangement->children.front().name, "Lanes");
    // The change at beat 4 is only marked; the one repeating the start tempo changes nothing.
    const auto leftOut = std::find_if (conversion.findings.begin(), conversion.findings.end(),
                                       [] (const tonvik::ImportFinding& f) { return f.code == "tempowechsel_nicht_uebernommen"; });
    ASSERT_NE (leftOut, conversion.findings.end());
    EXPECT_EQ (leftOut->detail, "1 Tempowechsel");
    EXPECT_EQ (leftOut->count, 1);

    tonvik::acid::TempoMap map;
    map.baseTempo = 500000;
    // At 500000 microseconds per beat one second holds 2 beats, so 1.5 seconds give 3.
    EXPECT_EQ (map.beatsFor (0, 1.5), 3.0);
    map.changes = { { 2 * 24576, 250000 } };
    EXPECT_EQ (map.beatsFor (0, 1.0), 2.0) << "ends exactly at the change";
    // The first second reaches the change at beat 2. The remaining half second runs at 4 beats per
    // second and adds 2 more, which makes 4.
    EXPECT_EQ (map.beatsFor (0, 1.5), 4.0);
    // A length of zero has no answer, which is not the same as zero beats.
    EXPECT_EQ (map.beatsFor (0, 0), std::nullopt);
    EXPECT_TRUE (map.hasChange());
    // An entry that repeats the base tempo is not counted as a change.
    map.changes = { { 0, 500000 } };
    EXPECT_FALSE (map.hasChange());
}

TEST (AcidConversion, MidiSourcesByName)
{
    // The track names its source "S" through a path record of kind 4, and each clip points to path
    // 0. So the source is found by its name alone.
    const auto keys = [] (std::vector<Bytes> sources, int clips = 1) {
        std::vector<w::Clip> list (static_cast<std::size_t> (clips), { 0, 24576, 0, 0, 0 });
        return oneTrack ({ w::head56 ("K"), w::list (w::kTrackPaths, { w::pathChunk (4, "S") }), w::clipList (list) },
                         { w::sourceList (sources) });
    };
    // The values are time, note-on status, key, velocity and length. The other two events differ
    // from this one in a single value, a velocity of zero and a length of zero.
    const w::Event note { 0, 0x90, 60, 100, 24576 };
    const w::Event silent { 0, 0x90, 60, 0, 24576 };
    const w::Event noLength { 0, 0x90, 60, 100, 0 };

    struct Case
    {
        const char* what;
        std::vector<Bytes> sources;
        std::size_t clips;
        std::vector<std::pair<const char*, std::int64_t>> findings;
    };
    // A source needs a name of its own and exactly three groups of events, and notes are taken
    // from the first group only. In the first case one note is carried and the other three events
    // are split over two findings. Six zero bytes at the end are accepted as padding, eight are
    // not. A readable source without notes gets a different code from an unreadable one.
    const std::vector<Case> cases {
        { "a note and counted rest", { w::midiSource ("S", { { note, silent, noLength }, { note }, {} }) }, 1,
          { { "acid_noten_unlesbar", 1 }, { "acid_ereignisse_nicht_gelesen", 2 } } },
        { "two sources of one name", { w::midiSource ("S", { { note }, {}, {} }), w::midiSource ("S", { { note }, {}, {} }) }, 0,
          { { "acid_clips_unlesbar", 1 } } },
        { "no notes", { w::midiSource ("S", { {}, {}, {} }) }, 0, { { "acid_clips_ohne_noten", 1 } } },
        { "four groups", { w::midiSource ("S", { { note }, {}, {}, {} }) }, 0, { { "acid_clips_unlesbar", 1 } } },
        { "six zero bytes after", { w::midiSource ("S", { { note }, {}, {} }, Bytes (6, 0)) }, 1, {} },
        { "eight zero bytes after", { w::midiSource ("S", { { note }, {}, {} }, Bytes (8, 0)) }, 0, { { "acid_clips_unlesbar", 1 } } },
    };
    for (const auto& c : cases)
    {
        const auto conversion = convert (keys (c.sources));
        const auto* lanes = child (child (&*conversion.project, "Arrangement"), "Lanes");
        // When the last clip is dropped, the lanes disappear too, so null stands for zero clips
        // here.
        EXPECT_EQ (lanes == nullptr ? 0u : lanes->children[0].children.size(), c.clips) << c.what;
        ASSERT_EQ (conversion.findings.size(), c.findings.size()) << c.what;
        for (std::size_t i = 0; i < c.findings.size(); ++i)
        {
            EXPECT_EQ (conversion.findings[i].code, c.findings[i].first) << c.what;
            EXPECT_EQ (conversion.findings[i].count, c.findings[i].second) << c.what;
        }
        // The track still counts as a note track when none of its clips could be carried.
        EXPECT_EQ (attribute (&child (&*conversion.project, "Structure")->children[0], "contentType"), "notes") << c.what;
    }
}

TEST (AcidConversion, NotesAreCappedPerConversion)
{
    // All clips share one source, but its notes are counted again for each clip: 2000 clips with
    // 4000 notes would make 8000000. The first 1000 clips reach 4000000 and are kept whole, and
    // the other 1000 are dropped and reported. Without the cap a small file could grow into an
    // enormous project.
    std::vector<w::Event> events (4000, { 0, 0x90, 60, 100, 24576 });
    std::vector<w::Clip> clips (2000, { 0, 24576, 0, 0, 0 });
    const auto conversion = convert (oneTrack ({ w::head56 ("K"), w::list (w::kTrackPaths, { w::pathChunk (4, "S") }), w::clipList (clips) },
                                               { w::sourceList ({ w::midiSource ("S", { events, {}, {} }) }) }));
    const auto* lane = child (child (child (&*conversion.project, "Arrangement"), "Lanes"), "Clips");
    EXPECT_EQ (lane->children.size(), 1000u);
    const auto* unreadable = findingOf (conversion, "acid_clips_unlesbar");
    ASSERT_NE (unreadable, nullptr);
    EXPECT_EQ (unreadable->detail, "1000 Clips");
}

TEST (AcidConversion, ClipRecords)
{
    const auto media = w::head64 ("C:\\a.wav", "A");
    // Two of the five clips remain. The fourth value holds the bits of a floating-point pitch: the
    // top bit alone is minus zero and means no change, while the value 1 is a tiny number that is
    // not zero and is therefore reported. The fifth value picks a path, where 0 is b.wav, 1 has
    // the unusable kind 9, and 2 is past the end. A clip that gives no fifth value does not pick
    // b.wav but is still carried.
    const auto conversion = convert (oneTrack ({ media, w::list (w::kTrackPaths, { w::pathChunk (2, "C:\\b.wav"), w::pathChunk (9, "x") }),
                                                 w::clipList ({ { 0, 0 }, { 24576, 24576, 0, 0x8000000000000000ull },
                                                                { 0, 24576, 0, 1, 0 }, { 0, 24576, 0, 0, 1 }, { 0, 24576, 0, 0, 2 } }) }));
    const auto& clips = child (child (child (&*conversion.project, "Arrangement"), "Lanes"), "Clips")->children;
    ASSERT_EQ (clips.size(), 2u);
    // A start of 24576 ticks is beat 1. The clip of zero length before it has gone, so this one is
    // now at position 0.
    EXPECT_EQ (attribute (&clips[0], "time"), "1");
    EXPECT_EQ (attribute (&clips[0], "playStart"), "(none)");
    ASSERT_EQ (conversion.audio.size(), 2u);
    EXPECT_EQ (conversion.audio[1].path, "C:\\b.wav");
    EXPECT_EQ (conversion.audio[1].clip, 1u) << "counted in the final clip list";
    EXPECT_EQ (findingOf (conversion, "acid_clips_unlesbar")->count, 3) << "zero length, kind 9, index past the paths";
    EXPECT_EQ (findingOf (conversion, "acid_tonhoehe_nicht_uebernommen")->count, 1) << "minus zero is no pitch";

    // This track has neither a media file nor paths, so its clip is counted as having no known
    // source, apart from the unreadable clips.
    const auto bare = convert (oneTrack ({ w::head56 ("N"), w::clipList ({ { 0, 24576 } }) }));
    EXPECT_EQ (findingOf (bare, "acid_clipquelle_unbekannt")->count, 1);
    // A track without a head keeps its place in the structure but has no channel, so the numbers
    // of other tracks would not shift.
    const auto headless = convert (oneTrack ({}));
    EXPECT_EQ (findingOf (headless, "acid_spurkopf_unlesbar")->count, 1);
    EXPECT_TRUE (child (&*headless.project, "Structure")->children[0].children.empty());
}

TEST (AcidConversion, LevelsAndBuses)
{
    const auto head = w::head56 ("A");
    struct Case
    {
        const char* what;
        std::vector<Bytes> children;
        const char* volume;
        const char* pan;
    };
    // Pan runs from -1 to 1 in the source and from 0 to 1 in the project, so -1 becomes 0 and 0
    // becomes 0.5. Values out of range are left out, not clipped, each on its own: in the third
    // case the pan survives although the volume does not. An envelope with points takes away both
    // values, as a fixed level would then be wrong, and so does a clip list on this kind of track,
    // even an empty one.
    const std::vector<Case> cases {
        { "plain", { head, w::mixerList (0, 1.0f, 0.0f) }, "1", "0.5" },
        { "out of range", { head, w::mixerList (0, 4.5f, 1.5f) }, "(no element)", "(no element)" },
        { "too quiet", { head, w::mixerList (0, 0.0000005f, -1.0f) }, "(no element)", "0" },
        { "neutral envelope", { head, w::mixerList (0, 0.5f, 0.0f), w::list (w::kEnvelopeList, { w::envelope() }) }, "0.5", "0.5" },
        { "envelope with points", { head, w::mixerList (0, 0.5f, 0.0f), w::list (w::kEnvelopeList, { w::envelope (2) }) },
          "(no element)", "(no element)" },
        { "clip list on the track", { head, w::mixerList (0, 0.5f, 0.0f), w::clipList ({}) }, "(no element)", "(no element)" },
    };
    for (const auto& c : cases)
    {
        const auto conversion = convert (oneTrack (c.children));
        const auto* channel = child (&child (&*conversion.project, "Structure")->children[0], "Channel");
        EXPECT_EQ (attribute (child (channel, "Volume"), "value"), c.volume) << c.what;
        EXPECT_EQ (attribute (child (channel, "Pan"), "value"), c.pan) << c.what;
    }

    // The track sends to bus 5, so a test can see from its destination whether that bus was
    // accepted.
    const auto buses = [] (std::vector<Bytes> records) {
        return convert (oneTrack ({ w::head56 ("A"), w::mixerList (5, 1.0f, 0.0f) }, { w::list (w::kBusList, records) }));
    };
    // Two records with one id make the id ambiguous. Neither becomes a bus, and the track loses
    // its destination, which would otherwise point to nothing.
    const auto twice = buses ({ w::busRecord (3, 5, 1.0, 0.0f, {}), w::busRecord (3, 5, 1.0, 0.0f, {}) });
    const auto& twiceStructure = child (&*twice.project, "Structure")->children;
    EXPECT_EQ (twiceStructure.size(), 1u);
    EXPECT_EQ (attribute (child (&twiceStructure[0], "Channel"), "destination"), "(none)");

    // A bus name counts only if the same text stands there twice. Bus 6 also has volume and pan
    // out of range, so it is kept as an empty channel.
    const auto named = buses ({ w::busRecord (3, 5, 0.5, 1.0f, w::twiceNamed ("Bus 1", "Bus 2")),
                                w::busRecord (3, 6, 9.0, 3.0f, w::twiceNamed ("B", "B")) });
    const auto& structure = child (&*named.project, "Structure")->children;
    ASSERT_EQ (structure.size(), 3u);
    EXPECT_EQ (attribute (&structure[1], "name"), "(none)") << "two different runs";
    // A bus is itself the channel in the structure, so its volume sits directly beneath it,
    // whereas a track has a Channel node in between.
    EXPECT_EQ (attribute (child (&structure[1], "Volume"), "value"), "0.5");
    EXPECT_EQ (attribute (child (&structure[1], "Pan"), "value"), "1");
    EXPECT_EQ (attribute (&structure[2], "name"), "(none)") << "single characters are no runs";
    EXPECT_TRUE (structure[2].children.empty());
}

TEST (AcidConversion, Devices)
{
    // One device whose name is then damaged, so that it can no longer be read as UTF-16 text.
    auto broken = w::effectChain ({ { "Ok", 0 } });
    // A lone high surrogate in place of the name's first unit.
    broken[24 + 32 + 8] = 0x00;
    broken[24 + 32 + 9] = 0xd8;
    // The doubled text gives the device name and the third text its channel. The marker added
    // behind them makes the format vst3; "Pad" below has no marker and stays unknown.
    Bytes vst3Area = w::twiceNamed ("Synth", "Synth", "Out 1");
    const std::string marker = "VC2!12345VST3PluginState";
    vst3Area.insert (vst3Area.end(), marker.begin(), marker.end());

    // Six candidates give four devices: the damaged effect and the record with two different names
    // are missing, yet only one of them is counted as unreadable. An effect state of 1 means
    // switched off, and 7 is not understood, so the switch stays without a value.
    const auto conversion = convert (oneTrack ({ w::head56 ("A"), w::effectChain ({ { "A", 1 }, { "B", 7 } }), broken },
                                               { w::list (w::kBusList, { w::busRecord (5, 1, 1.0, 0.0f, vst3Area),
                                                                         w::busRecord (5, 2, 1.0, 0.0f, w::twiceNamed ("X", "Y")),
                                                                         w::busRecord (5, 3, 1.0, 0.0f, w::twiceNamed ("Pad", "Pad", "Far", 5)) }) }));
    ASSERT_EQ (conversion.devices.size(), 4u);
    EXPECT_EQ (conversion.devices[0].enabled, false);
    EXPECT_EQ (conversion.devices[1].enabled, std::nullopt);
    EXPECT_EQ (conversion.devices[1].slot, 1);
    EXPECT_EQ (conversion.devices[2].name, "Synth");
    EXPECT_EQ (conversion.devices[2].role, "instrument");
    EXPECT_EQ (conversion.devices[2].format, "vst3");
    EXPECT_EQ (conversion.devices[2].channel, "Out 1");
    // Instruments from the bus list belong to no track, so no track id is given.
    EXPECT_EQ (conversion.devices[2].trackDawId, std::nullopt);
    EXPECT_EQ (conversion.devices[3].name, "Pad");
    EXPECT_EQ (conversion.devices[3].format, "unknown");
    // The distance costs only the channel, and the device with its name is still accepted.
    EXPECT_EQ (conversion.devices[3].channel, "") << "third text too far away";
    EXPECT_EQ (findingOf (conversion, "acid_plugins_unlesbar")->count, 1);
}
} // namespace
