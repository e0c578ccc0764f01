/*
 * Converts small MaschineDocument values built in memory and checks the project tree, findings,
 * missing samples, sampler entries and devices that come out. The conversion tests start from the
 * same two-sound document, change what they need and pass a sample lookup that takes the place of
 * the disk. Results are mostly found by track id in the XML tree, where a group's id carries its
 * position in the document and a scene's id the number of its scene or pattern. The fader curve is
 * checked by itself, with no document.
 */
#include "Core/Formats/Maschine/MaschineConversion.h"
#include "Core/Formats/Maschine/MaschineGroups.h"
#include "Core/Formats/TreeXml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace tonvik;

namespace
{
/** Two sounds with notes in one group, pattern 10 in scene 50, pattern 11 in none. */
MaschineDocument twoSounds()
{
    // A beat is 960 ticks here: the pattern length of 3840 comes out as 4 beats, and the note at
    // 1920 lies on beat 2.
    MaschineDocument d;
    d.version = "3.7.0";
    d.head = { 20, 120, 4, 4 };
    MaschinePattern a;
    a.id = 10;
    a.name = "A";
    a.length = 3840;
    // Each slot names sound 1 but has no list yet; a slot plays something once a list is set,
    // which the next lines do for slots 0 and 1.
    for (auto& slot : a.slots)
        slot.sound = 1;
    a.slots[0].list = 100;
    a.slots[1] = { 2, 101 };
    // The copy is taken after the slots are filled, so pattern 11 has the same length and must
    // lose the list of slot 1 to play sound 1 alone.
    auto b = a;
    b.id = 11;
    b.name = "B";
    b.slots[1].list.reset();
    b.slots[0].list = 102;
    d.patterns = { a, b };
    d.notes[100] = { { 0, 240, 36, 127 }, { 1920, 240, 36, 0 } };
    d.notes[101] = { { 960, 240, 38, 100 } };
    d.notes[102] = { { 0, 240, 40, 100 } };
    d.sounds[1] = { 1, "Kick", {}, std::nullopt, std::nullopt };
    d.sounds[2] = { 2, "Snare", {}, std::nullopt, std::nullopt };
    d.groups = { { { 1, 2 }, "Drums", std::nullopt, std::nullopt } };
    d.scenes = std::vector<MaschineScene> { { 50, "Verse", { 10 } } };
    // Present but empty: a song without sections. A test that looks at the arrangement has to set
    // its own.
    d.sections = std::vector<MaschineSection> {};
    return d;
}

// Searches depth first and returns the first track with this id, or null. The pointer leads into
// the given tree, so the conversion must outlive it.
const XmlNode* track (const XmlNode& root, const std::string& id)
{
    // A std::function, because the lambda calls itself by name through the reference capture.
    std::function<const XmlNode*(const XmlNode&)> find = [&] (const XmlNode& node) -> const XmlNode*
    {
        if (node.name == "Track")
            if (const auto* value = node.findAttribute ("id"); value != nullptr && *value == id)
                return &node;
        for (const auto& child : node.children)
            if (const auto* found = find (child))
                return found;
        return nullptr;
    };
    return find (root);
}

// Keeps three outcomes apart: no such track, a track without levels (empty text) and the channel's
// XML. A missing track can therefore not pass for one that merely has no levels.
std::string channelOf (const XmlNode* node)
{
    if (node == nullptr)
        return "no track";
    const auto* channel = firstChild (*node, "Channel");
    return channel == nullptr ? "" : test::xml (*channel);
}
} // namespace

TEST (MaschineConversion, CasesOfTracksLevelsAndTransport)
{
    struct Case
    {
        const char* what;
        std::function<void (MaschineDocument&)> change;
        std::function<void (const MaschineConversion&)> check;
    };
    // Compares the first finding with this code and fails if there is none. Findings with other
    // codes are passed over, so a case need not list what else the conversion reports.
    auto findingIs = [] (const MaschineConversion& c, const std::string& code, const std::string& detail)
    {
        for (const auto& f : c.findings)
            if (f.code == code)
            {
                EXPECT_EQ (f.detail, detail) << code;
                EXPECT_EQ (f.count, 1) << code;
                return;
            }
        ADD_FAILURE() << "no finding " << code;
    };
    const std::vector<Case> cases {
        { "sound without a name",
          [] (MaschineDocument& d) { d.sounds[2].name.reset(); },
          [&] (const MaschineConversion& c)
          {
              // The attribute is still written, but empty; the finding tells that the name is
              // unknown.
              EXPECT_EQ (*track (*c.project, "maschine_track_1")->findAttribute ("name"), "");
              findingIs (c, "maschine_soundname_unbekannt", "1 Spuren");
          } },
        { "a pattern's sounds are numbered in their order, not in the order of its slots",
          [] (MaschineDocument& d)
          {
              // The slots now name sounds 2, 1, 2, and sound 2 comes twice with the same list.
              // Kick must still be track 0 and Snare track 1.
              d.patterns[0].slots[0] = { 2, 101 };
              d.patterns[0].slots[1] = { 1, 100 };
              d.patterns[0].slots[2] = { 2, 101 };
          },
          [] (const MaschineConversion& c)
          {
              EXPECT_EQ (*track (*c.project, "maschine_track_0")->findAttribute ("name"), "Kick");
              EXPECT_EQ (*track (*c.project, "maschine_track_1")->findAttribute ("name"), "Snare");
          } },
        { "numerator 0",
          [] (MaschineDocument& d) { d.head.numerator = 0; },
          [&] (const MaschineConversion& c)
          {
              // A numerator of 0 gives no TimeSignature element at all, and a finding instead of a
              // made-up value.
              EXPECT_EQ (firstChild (*firstChild (*c.project, "Transport"), "TimeSignature"), nullptr);
              findingIs (c, "maschine_taktart_unbekannt", "Taktart");
          } },
        { "pan 1", [] (MaschineDocument& d) { d.sounds[1].pan = 1.0; },
          [] (const MaschineConversion& c)
          { EXPECT_EQ (channelOf (track (*c.project, "maschine_track_0")), "<Channel><Pan unit=\"normalized\" value=\"1\"/></Channel>"); } },
        { "pan -1", [] (MaschineDocument& d) { d.sounds[1].pan = -1.0; },
          [] (const MaschineConversion& c)
          { EXPECT_EQ (channelOf (track (*c.project, "maschine_track_0")), "<Channel><Pan unit=\"normalized\" value=\"0\"/></Channel>"); } },
        { "pan beyond 1 and a fader off the curve",
          [] (MaschineDocument& d)
          {
              // Pan runs from -1 to 1 and is written as 0 to 1, as the two cases above show. A
              // value just past the end is not clamped but left out, unlike a fader position of
              // 1.00005, which counts as 1. The fader at 0.1 has no known gain either, so no
              // Channel element remains.
              d.sounds[1].pan = 1.00005;
              d.sounds[1].volume = 0.1;
          },
          [] (const MaschineConversion& c) { EXPECT_EQ (channelOf (track (*c.project, "maschine_track_0")), ""); } },
        { "fader 0.75", [] (MaschineDocument& d) { d.groups[0].volume = 0.75; },
          [] (const MaschineConversion& c)
          { EXPECT_EQ (channelOf (track (*c.project, "maschine_group_0")), "<Channel><Volume unit=\"linear\" value=\"1\"/></Channel>"); } },
        { "a group that plays nothing is left out but counted",
          [] (MaschineDocument& d)
          {
              // Sound 3 has neither a slot with a list nor a sample, so its group has nothing to
              // show.
              d.sounds[3] = { 3, "Pad", {}, std::nullopt, std::nullopt };
              // Inserted in front, so that Drums moves from position 0 to 1. Its id must follow
              // that position although the empty group gets no track.
              d.groups.insert (d.groups.begin(), MaschineGroup { { 3 }, "Empty", std::nullopt, std::nullopt });
          },
          [] (const MaschineConversion& c)
          {
              EXPECT_EQ (track (*c.project, "maschine_group_0"), nullptr);
              ASSERT_NE (track (*c.project, "maschine_group_1"), nullptr);
              EXPECT_NE (track (*c.project, "maschine_track_1"), nullptr);
          } },
        { "a group whose sound lists a sample stays",
          [] (MaschineDocument& d)
          {
              d.sounds[3] = { 3, "Pad", { "/x/pad.wav" }, std::nullopt, std::nullopt };
              // The group has no name and its sound no notes: the track is written without a name
              // attribute and without children.
              d.groups.push_back ({ { 3 }, std::nullopt, std::nullopt, std::nullopt });
          },
          [] (const MaschineConversion& c)
          {
              const auto* group = track (*c.project, "maschine_group_1");
              ASSERT_NE (group, nullptr);
              EXPECT_EQ (test::xml (*group), "<Track id=\"maschine_group_1\" contentType=\"tracks\"/>");
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh document for each case, so that no change reaches the next one.
        auto document = twoSounds();
        c.change (document);
        c.check (convertMaschine (document, {}));
    }
}

TEST (MaschineConversion, ScenesOwnPatternScenesAndTheSong)
{
    auto d = twoSounds();
    // The first section is 9600 ticks, two and a half times the pattern's 3840. That gives clips
    // at beats 0, 4 and 8 with durations 4, 4 and 2. The section without a scene leaves beat 10
    // empty, and the last one starts at 11 and lasts 1 beat.
    d.sections = std::vector<MaschineSection> { { 50, 3840 * 5 / 2 }, { std::nullopt, 960 }, { 50, 960 } };
    const auto c = convertMaschine (d, {});
    const auto* scenes = firstChild (*c.project, "Scenes");
    ASSERT_NE (scenes, nullptr);
    // Scene 50 comes first; pattern 11, which no scene uses, gets a scene of its own after it.
    ASSERT_EQ (scenes->children.size(), 2u);
    EXPECT_EQ (*scenes->children[0].findAttribute ("id"), "maschine_scene_50");
    EXPECT_EQ (*scenes->children[1].findAttribute ("id"), "maschine_pattern_11");
    // The note's 240 ticks are a quarter beat, and its velocity 100 is written as 100 / 127. Sound
    // 2 has no list in this pattern and so gets no clip slot.
    EXPECT_EQ (test::xml (scenes->children[1]),
               "<Scene id=\"maschine_pattern_11\" name=\"B\"><Lanes><ClipSlot id=\"maschine_pattern_11_0\" track=\"maschine_track_0\">"
               "<Clip time=\"0\" duration=\"4\" name=\"B\"><Notes><Note time=\"0\" duration=\"0.25\" key=\"40\" vel=\"0.7874015748031497\"/>"
               "</Notes></Clip></ClipSlot></Lanes></Scene>");
    ASSERT_EQ (c.findings.size(), 1u);
    EXPECT_EQ (c.findings[0], (ImportFinding { "maschine_pattern_ohne_szene", "1 Pattern", 1 }));

    const auto* arrangement = firstChild (*c.project, "Arrangement");
    ASSERT_NE (arrangement, nullptr);
    const auto* lanes = firstChild (*arrangement, "Lanes");
    ASSERT_EQ (lanes->children.size(), 2u);
    const auto& kick = lanes->children[0];
    EXPECT_EQ (*kick.findAttribute ("track"), "maschine_track_0");
    ASSERT_EQ (kick.children.size(), 4u);
    std::vector<std::string> times, durations;
    for (const auto& clip : kick.children)
    {
        times.push_back (*clip.findAttribute ("time"));
        durations.push_back (*clip.findAttribute ("duration"));
    }
    EXPECT_EQ (times, (std::vector<std::string> { "0", "4", "8", "11" }));
    EXPECT_EQ (durations, (std::vector<std::string> { "4", "4", "2", "1" }));
    // The half-length repeat keeps the note at 0 and drops the one at beat 2.
    EXPECT_EQ (test::noteElements (kick.children[2].children[0]).size(), 1u);
    // A note with velocity 0 is kept as a note, not taken for a note end.
    EXPECT_EQ (*test::noteElements (kick.children[0].children[0]).at (1).findAttribute ("vel"), "0");
}

TEST (MaschineConversion, SamplerSamplesAndDevices)
{
    auto d = twoSounds();
    // Both sounds name the same two files in opposite order, one found and one not. Each sound
    // must get its own sampler entry for the found file, while the missing one is reported once.
    d.sounds[1].samples = { "/here/kick.wav", "/gone/shared.wav" };
    d.sounds[2].samples = { "/gone/shared.wav", "/here/kick.wav" };
    MaschinePlugin instrument;
    instrument.owner = 1;
    instrument.slot = 1 + 666;
    instrument.device.format = "vst3";
    instrument.device.role = "instrument";
    auto unplayed = instrument;
    unplayed.owner = 7;
    unplayed.slot = 7 + 741;
    // Sound 7 is in no group and no pattern, so it has no track that its plugin could belong to.
    d.sounds[7] = { 7, "Lead", {}, std::nullopt, std::nullopt };
    auto effect = instrument;
    effect.device.role = "audioFX";
    d.plugins = { instrument, unplayed, effect };

    // Searching backwards from position 0 can match only at the start, so this tests the prefix:
    // files below /here/ exist, others do not.
    const SampleLookup lookup = [] (const std::string& path) { return SampleFile { path.rfind ("/here/", 0) == 0, std::nullopt }; };
    const auto c = convertMaschine (d, lookup);
    ASSERT_EQ (c.instrumentSamples.size(), 2u);
    EXPECT_EQ (c.instrumentSamples[0].part, "Kick");
    EXPECT_EQ (c.instrumentSamples[0].trackDawId, "maschine_group_0");
    EXPECT_EQ (c.instrumentSamples[0].device, "maschine_sampler");
    EXPECT_EQ (c.instrumentSamples[0].external, "true");
    EXPECT_EQ (c.instrumentSamples[1].part, "Snare");
    ASSERT_EQ (c.missing.size(), 1u);
    EXPECT_EQ (c.missing[0], (MissingSampleRef { "/gone/shared.wav", "", "", "", "/gone/shared.wav" }));

    ASSERT_EQ (c.devices.size(), 3u);
    EXPECT_EQ (c.devices[0].trackDawId, "maschine_track_0");
    // Without a track the sound's name is what tells where the device sits.
    EXPECT_EQ (c.devices[1].trackDawId, std::nullopt);
    EXPECT_EQ (c.devices[1].channel, "Lead");
    // The effect has the same owner as the first instrument, yet passes through unchanged: it is
    // given no track.
    EXPECT_EQ (c.devices[2], effect.device);
    // With an empty lookup nothing is known about the files, and no sampler entries are made.
    EXPECT_TRUE (convertMaschine (d, {}).instrumentSamples.empty());
}

TEST (MaschineConversion, AudioClipsInScenesAndTheArrangement)
{
    auto d = twoSounds();
    // An event of this length runs to the end of its pattern.
    constexpr auto whole = std::numeric_limits<std::int64_t>::max();
    d.audioEvents[101] = { { 0, 0, whole, 900 } };
    // The event at 1920 has 1920 ticks left in the pattern, hence the clip of 2 beats expected
    // below. The one whose second number is 1 makes no clip and shows up in the findings instead.
    d.audioEvents[100] = { { 1920, 0, whole, 901 }, { 0, 1, whole, 901 } };
    d.audioSamples[900] = { 2, "/s/loop.wav", 4, true };
    d.audioSamples[901] = { 1, "/s/hit.wav", 8, true };
    d.sections = std::vector<MaschineSection> { { 50, 3840 } };
    const SampleLookup lookup = [] (const std::string& path)
    {
        SampleFile file;
        file.exists = path == "/s/loop.wav";
        if (file.exists)
        {
            AudioHeader header;
            // 88200 frames at 44100 per second are 2 seconds. The sample spans 4 beats, so the
            // warp must tie beat 4 to second 2.
            header.frames = 88200;
            header.sampleRate = 44100;
            header.channels = 2;
            file.header = header;
        }
        return file;
    };
    const auto c = convertMaschine (d, lookup);
    EXPECT_EQ (*track (*c.project, "maschine_track_1")->findAttribute ("contentType"), "notes audio");
    const auto* arrangement = firstChild (*c.project, "Arrangement");
    const auto& snareClips = firstChild (*arrangement, "Lanes")->children[1];
    // Notes and audio of one track go into separate clips, the notes first.
    ASSERT_EQ (snareClips.children.size(), 2u);
    EXPECT_EQ (test::xml (snareClips.children[1]),
               "<Clip time=\"0\" duration=\"4\" contentTimeUnit=\"beats\" name=\"A\"><Warps timeUnit=\"beats\" contentTimeUnit=\"seconds\">"
               "<Warp time=\"0\" contentTime=\"0\"/><Warp time=\"4\" contentTime=\"2\"/><Audio duration=\"2\" sampleRate=\"44100\" "
               "channels=\"2\"><File path=\"/s/loop.wav\" external=\"true\"/></Audio></Warps></Clip>");
    const auto& kickClips = firstChild (*arrangement, "Lanes")->children[0];
    ASSERT_EQ (kickClips.children.size(), 2u);
    EXPECT_EQ (*kickClips.children[1].findAttribute ("duration"), "2");
    ASSERT_EQ (c.missing.size(), 1u);
    // Unlike a sampler's file, a missing audio clip names its track and the beat at which it would
    // start.
    EXPECT_EQ (c.missing[0], (MissingSampleRef { "/s/hit.wav", "maschine_track_0", "2", "", "/s/hit.wav" }));
    std::vector<std::string> codes;
    for (const auto& f : c.findings)
        codes.push_back (f.code + " " + f.detail);
    // The whole list is compared, so the order of the findings counts too. Audio beside notes is
    // counted twice, once for each of the two tracks.
    EXPECT_EQ (codes, (std::vector<std::string> { "maschine_pattern_ohne_szene 1 Pattern", "maschine_audio_nicht_gelesen 1 Audio-Clips",
                                                   "maschine_audio_ohne_tonquelle 1 Audio-Clips",
                                                   "maschine_audio_neben_noten 2 Audio-Clips" }));
}

TEST (MaschineConversion, FaderCurve)
{
    // Position 0.75 is unity gain, 0.875 is 5 dB above it and 1 is 10 dB above. Positions within a
    // small tolerance of an end count as that end: 0.00005 gives silence and 1.00005 full gain,
    // whereas 1.0002 and NaN give none.
    const std::vector<std::pair<double, std::optional<double>>> cases {
        { 0, 0.0 },          { 0.00005, 0.0 },        { 0.1, std::nullopt },     { 18.0 / 99, 0.025846 },
        { 0.5, 0.26452 },    { 0.75, 1.0 },           { 0.875, 1.778279 },       { 1.0, 3.162278 },
        { 1.00005, 3.162278 }, { 1.0002, std::nullopt }, { std::nan (""), std::nullopt },
    };
    // An exact comparison of doubles, so the gain has to come out rounded to six decimals: 10 dB
    // is 3.16227766 and is expected as 3.162278.
    for (const auto& [position, gain] : cases)
        EXPECT_EQ (maschine::faderGain (position), gain) << position;
}
