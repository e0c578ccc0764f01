/*
 * Checks how the notes and MIDI sections of a plan become FL Studio patterns and playlist items.
 * The build helper first gathers each track's notes into groups, one per section plus one for
 * loose notes, and then turns the groups into patterns, where equal groups of a track share one.
 * Both steps write to the same result, so a test sees the omissions and notices of the whole run.
 * The tests read the raw bytes back by offset or through itemAt.
 */
#include "Core/Encoders/FlStudio/FlStudioPatterns.h"
#include "Core/Encoders/FlStudio/FlStudioPlaylist.h"
#include "Core/Encoders/FlStudioFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
namespace ex = tonvikExport;
using namespace tonvik::test;

/** One synth channel per track, numbered like the tracks. */
std::vector<ex::FlInstrumentChannel> synthChannels (const ex::Plan& plan)
{
    std::vector<ex::FlInstrumentChannel> channels;
    for (std::size_t i = 0; i < plan.tracks.size(); ++i)
    {
        ex::FlInstrumentChannel channel;
        channel.trackIndex = (std::int32_t) i;
        channel.channelIndex = (std::int32_t) i;
        channels.push_back (channel);
    }
    return channels;
}

// An end of -1 lies before the start and so leaves the section open-ended: its length then comes
// from its notes.
ex::MidiSection section (double start, double end, std::string name = "Clip", std::string color = {})
{
    return { start, end, std::move (name), std::move (color), false };
}

struct Built
{
    std::vector<ex::FlTrackData> groups;
    ex::FlPatternBuild patterns;
    ex::FlWriteResult result;
};

Built build (const ex::Plan& plan, std::vector<ex::FlInstrumentChannel> channels, std::uint64_t barTicks = 384)
{
    Built built;
    // 96 is the number of ticks per beat, so the default bar of 384 ticks is four beats. The
    // groups must be collected first, as the patterns are built from them.
    built.groups = ex::collectFlTrackNotes (plan, 96, channels, built.result);
    built.patterns = ex::buildFlPatterns (plan, built.groups, {}, barTicks, built.result);
    return built;
}

Built build (const ex::Plan& plan)
{
    return build (plan, synthChannels (plan));
}

/** Record k of the playlist bytes. */
ex::FlPlaylistItem itemAt (const Bytes& playlist, std::size_t k)
{
    // Rows are stored counting down: row 0 as 499, row 1 as 498. The item field holds 0x5000 plus
    // the pattern number from 1, so 0x5002 is the second pattern.
    const auto at = k * ex::flPlaylistRecordSize;
    ex::FlPlaylistItem item;
    item.start = u32At (playlist, at);
    item.item = playlist[at + 6] | (playlist[at + 7] << 8);
    item.length = u32At (playlist, at + 8);
    item.row = 499 - (playlist[at + 12] | (playlist[at + 13] << 8));
    item.muted = (playlist[at + 19] & 0x20) != 0;
    return item;
}

TEST (FlStudioPatterns, NoteRecordLayout)
{
    // The input is position, length, channel, key and velocity. In the 24-byte record position 384
    // is 0x80 0x01 at byte 0, the channel is at byte 6, length at 8, key at 12 and velocity at 21.
    // Later tests read notes by these offsets.
    EXPECT_EQ (ex::makeFlNoteRecord ({ 384, 96, 2, 60, 100 }),
               (Bytes { 0x80, 0x01, 0, 0, 0x00, 0x40, 2, 0, 96, 0, 0, 0, 60, 0, 0, 0, 0x78, 0, 0x40, 0, 0x40, 100, 0x80, 0x80 }));
}

TEST (FlStudioPatterns, EqualGroupsOfOneTrackShareAPattern)
{
    // The second note lies at beat 4, where its section starts too, so both groups hold a note at
    // tick 0 and are equal. Bass and Lead have the same notes but still get separate patterns.
    const std::vector<ex::Note> notes { flNote (0, 1, 36, 0), flNote (4, 1, 36, 1) };
    auto plan = flPlan ({ flTrack ("Bass", notes), flTrack ("Lead", notes) });
    for (auto& track : plan.tracks)
        track.midiSections = { section (0, 4, "A", "#102030"), section (4, 8, "A", "#102030") };
    const auto built = build (plan);

    // Two patterns (one per track), four uses.
    EXPECT_EQ (std::count_if (built.patterns.noteEvents.begin(), built.patterns.noteEvents.end(),
                              [] (const ex::FlEvent& e) { return e.id == 65; }),
               2);
    ASSERT_EQ (built.patterns.playlist.size(), 4 * ex::flPlaylistRecordSize);
    const auto first = itemAt (built.patterns.playlist, 0), second = itemAt (built.patterns.playlist, 1);
    EXPECT_EQ (first.item, 0x5001u);
    EXPECT_EQ (second.item, 0x5001u);
    EXPECT_EQ (second.start, 384u);
    EXPECT_EQ (itemAt (built.patterns.playlist, 2).item, 0x5002u);
    EXPECT_EQ (itemAt (built.patterns.playlist, 3).row, 1);
    // A shared pattern counts its notes once per use.
    EXPECT_EQ (built.result.noteCount, 4);

    const auto& details = built.patterns.detailEvents;
    ASSERT_EQ (ids (details), (std::vector<std::uint8_t> { 65, 193, 150, 157, 158, 164, 65, 193, 150, 157, 158, 164 }));
    EXPECT_EQ (details[1].payload, utf16 ("A"));
    // Red is the lowest byte of the colour value and blue the third.
    EXPECT_EQ (valueOf (details[2]), 0x10u + 0x20u * 256 + 0x30u * 65536);
    EXPECT_EQ (valueOf (details[3]), 0xFFFFFFFFu);
    EXPECT_EQ (details[5].payload, (Bytes { 0, 0, 0, 0 }));

    // Different notes, length or colour make patterns of their own.
    plan.tracks.resize (1);
    plan.tracks[0].notes[1].pitch = 37;
    // A pattern takes two note events, so 4 means two patterns where sharing would give 2. Each
    // change is undone before the next, so a single difference has to be enough.
    EXPECT_EQ (build (plan).patterns.noteEvents.size(), 4u);
    plan.tracks[0].notes[1].pitch = 36;
    plan.tracks[0].midiSections[1].color = "#102031";
    EXPECT_EQ (build (plan).patterns.noteEvents.size(), 4u);
    plan.tracks[0].midiSections[1].color = "#102030";
    plan.tracks[0].midiSections[1].end = 9;
    EXPECT_EQ (build (plan).patterns.noteEvents.size(), 4u);
}

TEST (FlStudioPatterns, GroupLengths)
{
    // Without a usable end the pattern grows with its notes to whole bars: a note ending at
    // tick 100 gives one 4/4 bar of 384 ticks.
    auto plan = flPlan ({ flTrack ("Keys", { flNote (0, 100.0 / 96, 60, 0) }) });
    plan.tracks[0].midiSections = { section (0, -1) };
    auto built = build (plan);
    ASSERT_EQ (built.groups.size(), 1u);
    EXPECT_FALSE (built.groups[0].fixedLength);
    EXPECT_EQ (itemAt (built.patterns.playlist, 0).length, 384u);

    // A note at the end tick of a fixed section lengthens it by one tick; two ticks later it
    // leaves it alone.
    for (const auto& [offsetTicks, expected] : { std::pair { 0, 385u }, std::pair { 1, 386u }, std::pair { 2, 384u } })
    {
        plan.tracks[0].midiSections = { section (0, 4) };
        plan.tracks[0].notes = { flNote (4 + offsetTicks / 96.0, 1, 60, 0) };
        built = build (plan);
        ASSERT_EQ (built.groups.size(), 1u);
        EXPECT_EQ (built.groups[0].length, expected) << offsetTicks;
    }

    // Notes outside sections form one more group from the project start, named like the track.
    plan.tracks[0].midiSections = { section (8, 12, "S") };
    plan.tracks[0].notes = { flNote (9, 1, 60, 0), flNote (2, 1, 60, -1) };
    plan.tracks[0].color = "#010203";
    built = build (plan);
    ASSERT_EQ (built.groups.size(), 2u);
    EXPECT_EQ (built.groups[0].start, 768u);
    // Positions count from the group's start: beat 9 in a section from beat 8 is tick 96.
    EXPECT_EQ (built.groups[0].notes[0], 96);
    EXPECT_EQ (built.groups[1].section, -1);
    EXPECT_EQ (built.groups[1].name, "Keys");
    EXPECT_EQ (built.groups[1].color, "#010203");
    EXPECT_EQ (u32At (built.groups[1].notes, 0), 192u);
}

TEST (FlStudioPatterns, NotesThatCannotBeWrittenAreListed)
{
    // The timing cases overflow 32 bits in two ways. A length of 1e9 beats does so by itself; beat
    // 44739242 is tick 4294967232, 64 below 2^32, and only the 96 ticks of length pass it. Section
    // 5 does not exist, and -2 is not the -1 that means no section.
    const std::pair<ex::Note, const char*> cases[] {
        { flNote (1, 0, 60, 0), "Note has an invalid position or length" },
        { flNote (NAN, 1, 60, 0), "Note has an invalid position or length" },
        { flNote (1, INFINITY, 60, 0), "Note has an invalid position or length" },
        // Before its section's start.
        { flNote (-1, 1, 60, 0), "Note has an invalid position or length" },
        { flNote (1, 1, -1, 0), "Note pitch is outside 0..127" },
        { flNote (1, 1, 128, 0), "Note pitch is outside 0..127" },
        { flNote (1, 1, 60, 0, 128), "Note velocity is outside 0..127" },
        { flNote (1, 1, 60, 0, -1), "Note velocity is outside 0..127" },
        { flNote (1, 1e9, 60, 0), "Note timing cannot be represented in FL Studio" },
        { flNote (44739242, 1, 60, 0), "Note timing cannot be represented in FL Studio" },
        { flNote (1, 1, 60, 5), "MIDI section index cannot be represented in FL Studio" },
        { flNote (1, 1, 60, -2), "MIDI section index cannot be represented in FL Studio" },
    };
    for (const auto& [note, reason] : cases)
    {
        // A valid note comes first, so the bad one is listed as note 2, counted from 1. The note
        // count of 1 shows that the rest of the group survives.
        auto plan = flPlan ({ flTrack ("Keys", { flNote (0, 1, 60, 0), note }) });
        plan.tracks[0].midiSections = { section (0, -1) };
        const auto built = build (plan);
        EXPECT_EQ (built.result.omitted, (std::vector<ex::Omitted> { { "Keys note 2", reason, "" } })) << reason;
        EXPECT_EQ (built.result.noteCount, 1) << reason;
    }

    // A velocity of 0 is written.
    auto plan = flPlan ({ flTrack ("Keys", { flNote (0, 1, 60, -1, 0) }) });
    auto built = build (plan);
    EXPECT_TRUE (built.result.omitted.empty());
    EXPECT_EQ (built.groups[0].notes[21], 0);

    // A section whose start cannot be ticks gets no group: its notes name no section then.
    plan.tracks[0].midiSections = { section (-1, 4) };
    plan.tracks[0].notes = { flNote (1, 1, 60, 0) };
    built = build (plan);
    EXPECT_EQ (built.result.omitted,
               (std::vector<ex::Omitted> { { "Keys clip 1", "MIDI section timing cannot be represented in FL Studio", "" },
                                           { "Keys note 1", "MIDI section index cannot be represented in FL Studio", "" } }));

    // No channel plays the key: a sampler channel only covers its own key.
    plan = flPlan ({ flTrack ("Drums", { flNote (0, 1, 36), flNote (1, 1, 38) }) });
    auto channels = synthChannels (plan);
    channels[0].isSampler = true;
    channels[0].key = 36;
    built = build (plan, channels);
    EXPECT_EQ (built.result.omitted,
               (std::vector<ex::Omitted> { { "Drums note 2", "No FL Studio instrument channel is available", "" } }));
    // The dropped note still made the group longer.
    EXPECT_EQ (built.groups[0].length, 192u);
}

TEST (FlStudioPatterns, VeryShortNotesAreLengthenedToOneTick)
{
    // 1/960 of a beat is 0.1 tick, less than the smallest length a record can hold.
    auto plan = flPlan ({ flTrack ("Hats", { flNote (0, 1.0 / 960, 42), flNote (1, 1.0 / 960, 42) }) });
    const auto built = build (plan);
    ASSERT_EQ (built.groups.size(), 1u);
    EXPECT_EQ (u32At (built.groups[0].notes, 8), 1u);
    EXPECT_EQ (u32At (built.groups[0].notes, 24 + 8), 1u);
    EXPECT_EQ (built.result.notices, (std::vector<std::string> { "2 very short notes were lengthened to one FL Studio tick" }));
}

TEST (FlStudioPatterns, ChannelOfEachNote)
{
    auto plan = flPlan ({ flTrack ("Drums", { flNote (0, 1, 36), flNote (1, 1, 40) }) });
    std::vector<ex::FlInstrumentChannel> channels (2);
    // The sampler channel plays key 36 alone. Key 40 falls to the second channel, which is no
    // sampler and has no key of its own.
    channels[0] = { 0, 0, 36, true, "Kick", "/k.wav", {} };
    channels[1] = { 0, 1, -1, false, "Drums", "", {} };
    const auto built = build (plan, channels);
    ASSERT_EQ (built.groups.size(), 1u);
    EXPECT_EQ (built.groups[0].notes[6], 0);
    EXPECT_EQ (built.groups[0].notes[24 + 6], 1);
}

TEST (FlStudioPatterns, MutesCurvesAndTrackLimits)
{
    auto plan = flPlan ({ flTrack ("Keys", { flNote (0, 1, 60, 0), flNote (4, 1, 60, 1) }) });
    plan.tracks[0].midiSections = { section (0, 4), section (4, 8) };
    plan.tracks[0].notes[1].muted = true;
    plan.tracks[0].curveEvents = { { 0, 0xB0, 1, 64 } };
    auto built = build (plan);
    EXPECT_FALSE (itemAt (built.patterns.playlist, 0).muted);
    EXPECT_TRUE (itemAt (built.patterns.playlist, 1).muted);
    EXPECT_EQ (built.result.omitted,
               (std::vector<ex::Omitted> { { "Keys", "FL Studio export: controller curves follow later", "" } }));

    // A muted track mutes every use.
    plan.tracks[0].muted = true;
    plan.tracks[0].curveEvents.clear();
    built = build (plan);
    EXPECT_TRUE (itemAt (built.patterns.playlist, 0).muted);

    // The 501st track's notes are dropped, once for the track.
    plan = flPlan();
    for (int t = 0; t < 501; ++t)
        plan.tracks.push_back (flTrack (numbered ("T", t), { flNote (0, 1, 60), flNote (1, 1, 60) }));
    built = build (plan);
    // T500 has index 500, one past the last row, 499. Its two lost notes give a single entry.
    EXPECT_EQ (built.result.omitted, (std::vector<ex::Omitted> { { "T500", "Track index cannot be represented in FL Studio", "" } }));
    EXPECT_EQ (built.result.noteCount, 1000);
    EXPECT_EQ (built.patterns.layout.rowNames.size(), 500u);
}

TEST (FlStudioPatterns, AtMostNineHundredNinetyNinePatterns)
{
    // 1000 distinct groups and one more equal to the first, on one track.
    auto plan = flPlan ({ flTrack ("Keys") });
    auto& track = plan.tracks[0];
    for (int s = 0; s < 1001; ++s)
    {
        track.midiSections.push_back (section (s * 4, s * 4 + 4, numbered ("S", s)));
        // Pitch and velocity together tell the groups apart: s = 127 gives pitch 127, velocity 1,
        // and s = 128 gives pitch 0, velocity 2. s = 1000 repeats the pitch 0, velocity 1 of s =
        // 0.
        track.notes.push_back (flNote (s * 4, 1, s == 1000 ? 0 : s % 128, s));
        track.notes.back().velocity = s == 1000 ? 1 : 1 + s / 128;
    }
    const auto built = build (plan);
    // S999 would need pattern 1000 and is dropped. S1000 is still placed after it, because it
    // reuses the first pattern: its different name does not prevent sharing.
    EXPECT_EQ (built.result.omitted, (std::vector<ex::Omitted> { { "S999", "Too many patterns for FL Studio", "" } }));
    EXPECT_EQ (built.patterns.playlist.size(), 1000 * ex::flPlaylistRecordSize);
    EXPECT_EQ (itemAt (built.patterns.playlist, 999).item, 0x5001u);
    EXPECT_EQ (built.result.noteCount, 1000);
}

TEST (FlStudioPatterns, TooLongForFlStudio)
{
    // Beat 44739240 is tick 4294967040 and the note ends 96 ticks later, still 160 below 2^32, so
    // the note itself is accepted. Rounding its length up to a bar of 2^30 ticks is what
    // overflows, and a dropped group adds nothing to the note count.
    auto plan = flPlan ({ flTrack ("Keys", { flNote (44739240, 1, 60, 0) }) });
    plan.tracks[0].midiSections = { section (44739240, -1) };
    // The bar rounding of a group that ends near 2^32 ticks runs past it.
    const auto built = build (plan, synthChannels (plan), 1u << 30);
    EXPECT_EQ (built.result.omitted, (std::vector<ex::Omitted> { { "Keys", "Track is too long for FL Studio", "" } }));
    EXPECT_EQ (built.result.noteCount, 0);
    EXPECT_TRUE (built.patterns.playlist.empty());
}
} // namespace
