/*
 * Builds small in-memory documents around one audio clip, converts them with audioClipNode and
 * checks both the XML tree and the counters left in the context. An EventParts value describes one
 * event, event() turns it into linked objects, and audioClip() wraps the events in the nesting
 * that the conversion walks. FakeDisk plays the file system: its first set names the files that
 * are there, and its asked list records the paths looked up. The context taken from the disk
 * collects soundless events, missing samples and invalid loops, so a test builds the document,
 * takes the context, converts and only then reads the context.
 */
#include "Core/Formats/Bitwig/AudioClips.h"

#include "Core/Formats/Bitwig/BitwigIds.h"
#include "Core/Formats/Bitwig/DocumentBuilder.h"
#include "Core/Formats/Bitwig/FakeDisk.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test::bitwig;
using namespace tonvik::bitwig;
using tonvik::AttributeList;
using tonvik::MissingSampleRef;
using tonvik::XmlNode;

// The defaults give an event that yields audio as long as its path is on the disk. A test changes
// single members from there, so the reason it gets back belongs to that change. An unset optional
// leaves the field out of the document altogether.
struct EventParts
{
    std::optional<double> start = 2.0;
    std::optional<std::int64_t> mode = 0; ///< unset: no stretch object
    std::optional<double> offset = 0.5;
    std::int64_t reversed = 0;
    bool sample = true;
    std::int64_t rate = 44100;
    std::string path = "/s/a.wav";
    // Position and content time of each marker. Either half may be unset to get an incomplete
    // marker; an empty list writes no marker object at all.
    std::vector<std::pair<std::optional<double>, std::optional<double>>> warps;
};

std::int32_t event (DocumentBuilder& b, const EventParts& parts)
{
    // Length 4 and play stop 3.5 differ, so mixing up duration and playStop would show in the
    // expected attributes.
    Fields fields { { key::length, number (4) }, { key::audioPlayStop, number (3.5) } };
    if (parts.start)
        fields.push_back ({ key::position, number (*parts.start) });
    if (parts.offset)
        fields.push_back ({ key::audioOffset, number (*parts.offset) });

    // Sample and warp markers hang below the stretch object. With the mode unset they are gone
    // too, whatever sample and warps say.
    if (parts.mode)
    {
        Fields stretch { { key::stretchMode, integer (*parts.mode) }, { key::reversed, integer (parts.reversed) } };
        if (parts.sample)
        {
            // Built from the inside out, because each parent stores the id that add() returned for
            // its child.
            const auto location = b.add (cls::location, { { key::absolutePath, text (parts.path) } });
            const auto file = b.add (cls::fileReference, { { 1, object (location) } });
            const auto sample = b.add (cls::sample, { { 1, object (file) }, { key::sampleRate, integer (parts.rate) },
                                                      { key::channels, integer (2) }, { key::duration, number (3.25) } });
            stretch.push_back ({ 1, object (b.add (cls::sampleHolder, { { 1, object (sample) } })) });
        }
        if (! parts.warps.empty())
        {
            std::vector<std::int32_t> markers;
            // A marker with an unset half still joins the list; it merely lacks that field.
            for (const auto& [time, contentTime] : parts.warps)
            {
                Fields marker;
                if (time)
                    marker.push_back ({ key::position, number (*time) });
                if (contentTime)
                    marker.push_back ({ key::contentTime, number (*contentTime) });
                markers.push_back (b.add (cls::warpMarker, marker));
            }
            stretch.push_back ({ 2, object (b.add (cls::warpMarkers, { { key::items, list (markers) } })) });
        }
        fields.push_back ({ 9, object (b.add (cls::stretch, stretch)) });
    }

    return b.add (cls::audioEvent, fields);
}

// Puts all events into one lane and returns the id of the clip around it. The position is fixed at
// 8, which is why the clips in these tests expect the time "8"; further fields such as the timing
// object come in through more.
std::int32_t audioClip (DocumentBuilder& b, std::vector<std::int32_t> events, Fields more = {})
{
    const auto lane = b.add (cls::audioLane, { { key::items, list (std::move (events)) } });
    const auto lanes = b.add (cls::audioLanes, { { key::lanes, list ({ lane }) } });
    const auto content = b.add (cls::audioContent, { { 1, object (lanes) } });
    more.push_back ({ key::position, number (8) });
    more.push_back ({ 1, object (b.add (cls::audioContentWrapper, { { 1, object (content) } })) });
    return b.add (cls::audioClip, more);
}

// The inner clips sit two levels down, below the clip's first child. at() throws when a level is
// absent, so a wrong tree ends the test instead of being read out of range.
const XmlNode& innerClip (const XmlNode& clip, std::size_t i = 0) { return clip.children.at (0).children.at (i); }

// Mode 0 keeps the content in seconds: playStart is the offset 0.5 and playStop the stored 3.5.
// The inner clip's duration is the event's length 4, while the Audio element carries the sample's
// own 3.25.
TEST (BitwigAudioClips, EventsPlayedAsRecordedGiveAudio)
{
    DocumentBuilder b;
    const auto id = audioClip (b, { event (b, {}) });
    FakeDisk disk { { "/s/a.wav" }, {} };
    auto context = disk.context();
    const auto clip = audioClipNode (b.document, b[id], "bw_track_0", "", context);
    ASSERT_TRUE (clip);
    EXPECT_EQ (clip->attributes, (AttributeList { { "time", "8" } }));

    const auto& inner = innerClip (*clip);
    EXPECT_EQ (inner.attributes, (AttributeList { { "time", "2" }, { "duration", "4" }, { "contentTimeUnit", "seconds" },
                                                  { "playStart", "0.5" }, { "playStop", "3.5" } }));
    ASSERT_EQ (inner.children.size(), 1u);
    const auto& audio = inner.children[0];
    EXPECT_EQ (audio.name, "Audio");
    EXPECT_EQ (audio.attributes, (AttributeList { { "duration", "3.25" }, { "sampleRate", "44100" }, { "channels", "2" } }));
    EXPECT_EQ (audio.children.at (0).attributes, (AttributeList { { "path", "/s/a.wav" }, { "external", "true" } }));
    EXPECT_TRUE (context.soundless.empty());
}

TEST (BitwigAudioClips, StretchedEventsWarpTheirAudio)
{
    DocumentBuilder b;
    EventParts complete;
    complete.mode = 2;
    // Beat 4 falls on second 2 and beat 8 on second 4.5, so the tempo differs between the two
    // spans and a single factor could not replace the markers.
    complete.warps = { { 0.0, 0.0 }, { 4.0, 2.0 }, { 8.0, 4.5 } };
    EventParts incomplete = complete;
    // Only the middle marker loses its content time, yet the whole event is expected without
    // audio: two good markers do not rescue it.
    incomplete.warps[1].second.reset();
    EventParts none = complete;
    none.warps.clear();

    const auto id = audioClip (b, { event (b, complete), event (b, incomplete), event (b, none) });
    FakeDisk disk { { "/s/a.wav" }, {} };
    auto context = disk.context();
    const auto clip = audioClipNode (b.document, b[id], "bw_track_0", "", context);
    ASSERT_TRUE (clip);

    const auto& stretched = innerClip (*clip, 0);
    EXPECT_EQ (*stretched.findAttribute ("contentTimeUnit"), "beats");
    // With content counted in beats no playStop is written, although the event stores one.
    EXPECT_EQ (stretched.findAttribute ("playStop"), nullptr);
    const auto& warps = stretched.children.at (0);
    EXPECT_EQ (warps.attributes, (AttributeList { { "timeUnit", "beats" }, { "contentTimeUnit", "seconds" } }));
    // Three warp points, then the Audio element as the last child.
    ASSERT_EQ (warps.children.size(), 4u);
    EXPECT_EQ (warps.children[1].attributes, (AttributeList { { "time", "4" }, { "contentTime", "2" } }));
    EXPECT_EQ (warps.children[3].name, "Audio");

    // Events that fail keep their inner clip, only without children, so the indices still match
    // the order of the events.
    EXPECT_TRUE (innerClip (*clip, 1).children.empty());
    EXPECT_TRUE (innerClip (*clip, 2).children.empty());
    EXPECT_EQ (context.soundless, (std::map<std::string, std::int64_t> { { "Warp-Punkt unvollstaendig", 1 }, { "gedehnt ohne Warp-Punkte", 1 } }));
}

TEST (BitwigAudioClips, EveryEventWithoutSoundCountsOnceUnderItsFirstReason)
{
    struct Case
    {
        const char* what;
        EventParts parts;
        std::string reason;
        // False only for the event without a start, which gets no inner clip; the clip around it
        // is still made.
        bool innerClip;
    };
    // Starts from fresh defaults for each case, so no change leaks into the next one.
    const auto with = [] (auto change)
    {
        EventParts parts;
        change (parts);
        return parts;
    };
    // The disk holds only /s/there.wav, so the default /s/a.wav would fail the lookup as well.
    // That "no offset", "no sample" and "rate 0" report their own reason shows that the earlier
    // check wins and the event is counted once.
    const Case cases[] = {
        { "no start", with ([] (auto& p) { p.start.reset(); }), "Ereignis ohne Zeit", false },
        { "no stretch", with ([] (auto& p) { p.mode.reset(); }), "Dehnart oder Versatz fehlt", true },
        { "no offset", with ([] (auto& p) { p.offset.reset(); }), "Dehnart oder Versatz fehlt", true },
        { "reversed, though there", with ([] (auto& p) { p.reversed = 1; p.path = "/s/there.wav"; }), "rueckwaerts", true },
        { "no sample", with ([] (auto& p) { p.sample = false; }), "kein Sample", true },
        { "rate 0", with ([] (auto& p) { p.rate = 0; }), "Abtastrate, Kanaele oder Dauer fehlen", true },
        { "not found", with ([] (auto& p) { p.path = "/s/gone.wav"; }), "Datei nicht gefunden", true },
    };

    for (const auto& c : cases)
    {
        DocumentBuilder b;
        const auto id = audioClip (b, { event (b, c.parts) });
        FakeDisk disk { { "/s/there.wav" }, {} };
        auto context = disk.context();
        const auto clip = audioClipNode (b.document, b[id], "bw_track_0", "", context);
        ASSERT_TRUE (clip) << c.what;
        EXPECT_EQ (context.soundless, (std::map<std::string, std::int64_t> { { c.reason, 1 } })) << c.what;
        EXPECT_EQ (! clip->children.empty(), c.innerClip) << c.what;
        if (c.innerClip)
        {
            EXPECT_TRUE (innerClip (*clip).children.empty()) << c.what;
        }
        if (c.parts.reversed != 0)
        {
            EXPECT_TRUE (disk.asked.empty()) << "a reversed event is not looked up";
        }
    }
}

TEST (BitwigAudioClips, FilesNotFoundAreMissingWithTheirPlace)
{
    DocumentBuilder b;
    EventParts gone;
    gone.path = "/s/gone.wav";
    const auto id = audioClip (b, { event (b, gone) });
    FakeDisk disk;
    auto context = disk.context();
    audioClipNode (b.document, b[id], "bw_track_1", "", context);
    // The second conversion uses the same context but names a slot. Each run adds its own missing
    // entry with track, clip time and slot, while the disk is asked once because the context
    // remembers the answer.
    audioClipNode (b.document, b[id], "bw_track_1", "bw_slot_2_bw_track_1", context);
    EXPECT_EQ (context.missingSamples, (std::vector<MissingSampleRef> { { "/s/gone.wav", "bw_track_1", "8", "", "/s/gone.wav" },
                                                                        { "/s/gone.wav", "bw_track_1", "8", "bw_slot_2_bw_track_1", "/s/gone.wav" } }));
    EXPECT_EQ (disk.asked.size(), 1u);
}

TEST (BitwigAudioClips, PlayStartAndLoopOfTheClip)
{
    struct Case
    {
        const char* what;
        double loopLength;
        std::int64_t loopSwitch;
        AttributeList attributes;
        int invalid;
    };
    // The region starts at 2, so length 100 gives loopEnd 102, with no cut at the clip's end.
    // Length 0 counts as invalid only while the loop is switched on; playStart survives in all
    // three cases.
    const Case cases[] = {
        { "loop past the clip's end", 100.0, 1, { { "time", "8" }, { "playStart", "1" }, { "loopStart", "2" }, { "loopEnd", "102" } }, 0 },
        { "empty loop", 0.0, 1, { { "time", "8" }, { "playStart", "1" } }, 1 },
        { "loop off", 0.0, 0, { { "time", "8" }, { "playStart", "1" } }, 0 },
    };

    for (const auto& c : cases)
    {
        DocumentBuilder b;
        const auto region = b.add (cls::loopRegion, { { key::position, number (2) }, { key::length, number (c.loopLength) } });
        const auto playStart = b.add (cls::playStart, { { key::position, number (1) } });
        const auto timing = b.add (cls::timing, { { key::loopSwitch, integer (c.loopSwitch) }, { 1, object (playStart) }, { 2, object (region) } });
        const auto id = audioClip (b, {}, { { 3, object (timing) } });
        FakeDisk disk;
        auto context = disk.context();
        const auto clip = audioClipNode (b.document, b[id], "t", "", context);
        ASSERT_TRUE (clip) << c.what;
        EXPECT_EQ (clip->attributes, c.attributes) << c.what;
        EXPECT_TRUE (clip->children.empty()) << "no events, no inner clips";
        EXPECT_EQ (context.invalidLoops, c.invalid) << c.what;
    }

    DocumentBuilder b;
    FakeDisk disk;
    auto context = disk.context();
    // A clip without a position gives no node at all and is counted under its own reason.
    EXPECT_FALSE (audioClipNode (b.document, b[b.add (cls::audioClip, { { key::length, number (4) } })], "t", "", context));
    EXPECT_EQ (context.soundless, (std::map<std::string, std::int64_t> { { "Clip ohne Zeit", 1 } }));
}
} // namespace
