/*
 * Runs whole plans through writeFlProject and checks the written bytes by splitting them into
 * events again. A plan built from the fixtures goes through write, which fixes the creation date;
 * the tests then compare event ids, order and values, along with the error, omitted entries and
 * notices of the result. Unusual templates are mostly made by withEmpty, which edits the events of
 * the embedded empty template and joins them again. Many checks rest on event order, because
 * patterns, channels, markers and playlist rows are tied together by where they stand in the
 * stream.
 */
#include "Core/Encoders/FlStudio/FlStudioProject.h"
#include "Core/Formats/FlStudio/FlEventStream.h"
#include "Core/PluginStates/VstPreset.h"
#include "Core/Encoders/FlStudioFixtures.h"
#include "Core/Encoders/PlanFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
namespace ex = tonvikExport;
using namespace tonvik::test;
using Events = std::vector<ex::FlEvent>;

// The value is exact in a double, so the date can be compared for equality after it was written
// and read back.
constexpr double createdDays = 45000.5;

ex::FlWriteResult write (const ex::Plan& plan, const ex::FlTemplates& templates = flTemplates())
{
    return ex::writeFlProject (plan, templates, createdDays);
}

/** The template edited by a function of its events. */
template <typename Edit>
ex::FlTemplates withEmpty (Edit edit)
{
    // flTemplates() is shared, so the edit is made on a copy. Joining the events anew keeps the
    // stored length right; a refusal then comes from the missing or extra event and not from the
    // length check.
    auto templates = flTemplates();
    auto events = ex::splitFlEvents (templates.empty).events;
    edit (events);
    templates.empty = ex::joinFlEvents (templates.empty, events, 1);
    return templates;
}

// An event with this id must exist, since erase may not be given end().
void dropFirst (Events& events, std::uint8_t id)
{
    events.erase (std::find_if (events.begin(), events.end(), [&] (const ex::FlEvent& e) { return e.id == id; }));
}

// The reference points into events, so a temporary list may be passed only if the result is used
// within the same expression. A wrong count fails the test without stopping it; with no match the
// static empty event is returned, so that the caller still has something to read.
const ex::FlEvent& only (const Events& events, std::uint8_t id)
{
    const auto found = eventsWithId (events, id);
    EXPECT_EQ (found.size(), 1u) << int (id);
    static const ex::FlEvent none;
    return found.empty() ? none : *found.front();
}

tonvik::TempoChange tempoAt (std::string time, std::string bpm)
{
    return tempoChangeAt (std::move (time), std::move (bpm), "jump", "ableton");
}

// Sections follow each other without a gap, four beats each: section 1 runs from beat 4 to 8. They
// share one sample path, whose file name "loop" becomes the channel's name, while the playlist row
// takes the track's name.
ex::Track audioTrack (std::string name, int sections)
{
    auto track = flTrack (std::move (name));
    for (int s = 0; s < sections; ++s)
    {
        ex::AudioSection section;
        section.start = s * 4;
        section.end = s * 4 + 4;
        section.sampleEnd = 2;
        section.samplePath = "/loops/loop.wav";
        track.audioSections.push_back (section);
    }
    return track;
}

TEST (FlStudioProject, RefusalsGiveOnlyTheErrorAndThePlansOwnEntries)
{
    // The omitted entry and the notice are there so that the loop below can see them come back
    // unchanged, with nothing added by an export that stopped.
    auto base = flPlan ({ flTrack ("Keys", { flNote (0, 1, 60) }) });
    base.omitted = { { "Clip", "Clip is empty", "Keys at beat 1" } };
    base.notices = { "2 notes with no length were written with the shortest possible length" };

    auto incomplete = base;
    incomplete.complete = false;
    auto noDenominator = base;
    noDenominator.denominator = 0;
    auto noTempo = base;
    noTempo.baseTempo = 0;
    auto nanTempo = base;
    nanTempo.baseTempo = NAN;
    // 1e306 is finite and positive, so it gets past the first check of the plan, but in
    // thousandths it would be 1e309, beyond the largest double of about 1.8e308.
    auto hugeTempo = base;
    hugeTempo.baseTempo = 1e306;

    auto brokenEmpty = flTemplates();
    // One byte more makes the file longer than its FLdt chunk says.
    brokenEmpty.empty.push_back (0);
    auto noPpq = flTemplates();
    // Bytes 12 and 13 of the header hold the PPQ, the ticks per beat that positions are scaled by.
    noPpq.empty[12] = noPpq.empty[13] = 0;

    const std::tuple<const ex::Plan*, ex::FlTemplates, const char*> cases[] {
        { &incomplete, flTemplates(), "Plan has no valid base tempo or time signature" },
        { &noDenominator, flTemplates(), "Plan has no valid base tempo or time signature" },
        { &noTempo, flTemplates(), "Plan has no valid base tempo or time signature" },
        { &nanTempo, flTemplates(), "Plan has no valid base tempo or time signature" },
        { &base, brokenEmpty, "FLdt length does not match file size" },
        { &base, withEmpty ([] (Events& e) { dropFirst (e, 199); }), "Template must be an empty FL Studio 20.8 project" },
        { &base, withEmpty ([] (Events& e) { e.push_back (ex::makeFlShortEvent (64, 1)); }),
          "Template must be an empty FL Studio 20.8 project" },
        { &base, withEmpty ([] (Events& e) { dropFirst (e, 233); }), "Template must be an empty FL Studio 20.8 project" },
        { &base, withEmpty ([] (Events& e) { dropFirst (e, 237); }), "Template has no writable creation date event" },
        { &base, noPpq, "Template has no readable PPQ" },
        { &hugeTempo, flTemplates(), "Base tempo cannot be represented in FL Studio" },
        { &base, withEmpty ([] (Events& e) { dropFirst (e, 9); }), "Template must be an empty FL Studio 20.8 project" },
        { &base, withEmpty ([] (Events& e) { dropFirst (e, 216); }), "Template channel boundaries are not readable" },
    };
    for (const auto& [plan, templates, error] : cases)
    {
        const auto result = write (*plan, templates);
        EXPECT_EQ (result.error, error);
        EXPECT_TRUE (result.bytes.empty()) << error;
        EXPECT_EQ (result.omitted, plan->omitted) << error;
        EXPECT_EQ (result.notices, plan->notices) << error;
    }
}

TEST (FlStudioProject, AnEmptyPlanIsTheTemplateWithItsTempoDateAndSignature)
{
    const auto result = write (flPlan());
    ASSERT_EQ (result.error, "");
    const auto events = eventsOf (result.bytes);
    // The expected events start from the template itself, so the comparison also shows that no
    // other event was changed. The signature events need no edit because the template already
    // holds the plan's 4/4.
    auto expected = ex::splitFlEvents (flTemplates().empty).events;
    for (auto& event : expected)
    {
        if (event.id == 9)
            ex::setFlEventValue (event, 1);
        if (event.id == 156)
            ex::setFlEventValue (event, 120000);
    }
    ex::setFlCreatedDate (expected, createdDays);
    EXPECT_EQ (events, expected);
    // Bytes 10 and 11 of the header hold the channel count. A plan without tracks keeps the
    // template's one channel.
    EXPECT_EQ (result.bytes[10] | (result.bytes[11] << 8), 1);
    EXPECT_EQ (doubleAt (only (events, 237).payload, 0), createdDays);
}

TEST (FlStudioProject, BaseTempoInThousandths)
{
    const char* notice = "Base tempo is outside FL Studio's range of 10 to 522 BPM; the nearest limit was written";
    // The tempo is rounded to thousandths before its range is checked: 9.9995 becomes 10000 and
    // passes without a notice, while 9.999 becomes 9999 and is raised to 10000 with one. The upper
    // limit itself is allowed, as 522 shows.
    for (const auto& [bpm, raw, noticed] : { std::tuple { 123.4567, 123457u, false }, std::tuple { 9.9995, 10000u, false },
                                             std::tuple { 9.999, 10000u, true }, std::tuple { 600.0, 522000u, true },
                                             std::tuple { 522.0, 522000u, false } })
    {
        auto plan = flPlan();
        plan.baseTempo = bpm;
        const auto result = write (plan);
        EXPECT_EQ (valueOf (only (eventsOf (result.bytes), 156)), raw) << bpm;
        EXPECT_EQ (result.notices, noticed ? std::vector<std::string> { notice } : std::vector<std::string> {}) << bpm;
    }
}

TEST (FlStudioProject, TimeSignature)
{
    // Event 17 takes the numerator and event 18 the beat length in sixteenths, 16 / denominator:
    // 7/16 gives 7 and 1, 6/8 gives 6 and 2. 3/32 would need half a sixteenth, and a numerator of
    // 256 does not fit in a byte, so both fall back to 4/4 and are listed as omitted.
    const std::tuple<int, int, std::uint32_t, std::uint32_t, bool> cases[] {
        { 7, 16, 7, 1, true }, { 6, 8, 6, 2, true }, { 4, 1, 4, 16, true }, { 3, 32, 4, 4, false }, { 256, 4, 4, 4, false },
    };
    for (const auto& [numerator, denominator, written17, written18, writable] : cases)
    {
        auto plan = flPlan();
        plan.numerator = numerator;
        plan.denominator = denominator;
        plan.markers = { { 4, "Verse" } };
        const auto result = write (plan);
        const auto events = eventsOf (result.bytes);
        EXPECT_EQ (valueOf (only (events, 17)), written17) << numerator << "/" << denominator;
        EXPECT_EQ (valueOf (only (events, 18)), written18) << numerator << "/" << denominator;
        // The markers carry the same signature.
        EXPECT_EQ (valueOf (only (events, 33)), written17);
        EXPECT_EQ (valueOf (only (events, 34)), written18);
        EXPECT_EQ (lists (result.omitted, "Time signature", "Time signature cannot be written to FL Studio"), ! writable);
    }

    // A change to 3/4 at beat 0 is the project's signature; markers keep the plan's 4/4.
    auto plan = flPlan();
    plan.signatureAutomated = true;
    // 3/4 is written as 3 and 16 / 4 = 4. The change at beat 0 makes no marker of its own: the
    // single event 33 found below belongs to Verse.
    plan.tempoChanges = { signatureChangeAt ("0", 3, 4), signatureChangeAt ("8", 5, 32) };
    plan.markers = { { 4, "Verse" } };
    const auto result = write (plan);
    const auto events = eventsOf (result.bytes);
    EXPECT_EQ (valueOf (only (events, 17)), 3u);
    EXPECT_EQ (valueOf (only (events, 18)), 4u);
    EXPECT_EQ (valueOf (only (events, 33)), 4u);
    EXPECT_EQ (valueOf (only (events, 34)), 4u);
    EXPECT_TRUE (lists (result.omitted, "Time signature change 5/32", "Time signature change cannot be written to FL Studio"));
    EXPECT_EQ (result.notices, (std::vector<std::string> { "Some time signature changes were omitted; the others were written" }))
        << "the change at beat 0 was written";

    // The notice says all were left out only when none was written.
    const std::pair<std::vector<tonvik::TempoChange>, std::vector<std::string>> notices[] = {
        { { signatureChangeAt ("8", 5, 32), signatureChangeAt ("16", 7, 1) },
          { "Time signature changes were omitted; the base signature was written" } },
        { { signatureChangeAt ("8", 5, 32), signatureChangeAt ("16", 3, 4), signatureChangeAt ("24", 6, 8) },
          { "Some time signature changes were omitted; the others were written" } },
        { { signatureChangeAt ("8", 3, 4) }, {} },
    };
    // Nothing in the first list can be written. The second has 3/4 and 6/8 beside the failing
    // 5/32, and the third loses nothing and so gives no notice.
    for (const auto& [changes, expected] : notices)
    {
        plan.tempoChanges = changes;
        EXPECT_EQ (write (plan).notices, expected) << changes.size() << " changes";
    }
}

TEST (FlStudioProject, TracksThatPlayNothingAreListedAsLeftOut)
{
    // Tracks without notes and audio get no channel and no row, and say so; a group with a
    // track in it gets its row.
    auto group = flTrack ("Band", {}, "g");
    // The content type marks Band as a group, so it is not listed as left out although it has no
    // notes. Lead refers to it by its id "g", not by its name.
    group.contentType = "tracks";
    auto inGroup = flTrack ("Lead", { flNote (0, 1, 72) }, "l");
    inGroup.parent = "g";
    auto curvesOnly = flTrack ("Mod wheel", {}, "c");
    // 0xB0 is the MIDI status for a control change. Curves alone do not count as playing, so this
    // track gets two entries: one for having no notes and one for its curves.
    curvesOnly.curveEvents.push_back ({ 0, 0xB0, 1, 64 });
    auto emptyAudio = audioTrack ("Vocals", 0);
    const auto plan = flPlan ({ flTrack ("Keys", { flNote (0, 1, 60) }), flTrack ("Pad"), audioTrack ("Loop", 1), emptyAudio, group, inGroup,
                                curvesOnly });
    const auto result = write (plan);
    ASSERT_EQ (result.error, "");
    // Entries with other reasons share the omitted list, so they are filtered out before the names
    // and their order are compared.
    std::vector<std::string> leftOut;
    for (const auto& entry : result.omitted)
        if (entry.reason == "FL Studio export: tracks without notes were left out")
            leftOut.push_back (entry.item);
    EXPECT_EQ (leftOut, (std::vector<std::string> { "Pad", "Vocals", "Mod wheel" }));
    EXPECT_TRUE (lists (result.omitted, "Mod wheel", "FL Studio export: controller curves follow later"));
}

TEST (FlStudioProject, WhereEachPartGoes)
{
    auto plan = flPlan ({ flTrack ("Bass", { flNote (0, 1, 36), flNote (1, 1, 38) }), flTrack ("Keys", { flNote (0, 2, 60) }),
                          audioTrack ("Loop", 1) });
    // Comparisons such as position < 0 are false for NAN, so it would slip past a plain range
    // check; it has to be listed like the negative position.
    plan.markers = { { 8, "Verse" }, { -1, "Before" }, { NAN, "Lost" } };
    plan.tempoAutomated = true;
    plan.signatureAutomated = true;
    plan.tempoChanges = { tempoAt ("8", "140"), signatureChangeAt ("16", 3, 4) };
    const auto result = write (plan);
    ASSERT_EQ (result.error, "");
    EXPECT_EQ (result.noteCount, 3);
    EXPECT_EQ (result.audioClipCount, 1);
    EXPECT_EQ (result.omitted, (std::vector<ex::Omitted> { { "Before", "Marker position is invalid", "" },
                                                           { "Lost", "Marker position is invalid", "" } }));
    EXPECT_TRUE (result.notices.empty());

    const auto events = eventsOf (result.bytes);
    // Two synth channels, the audio channel and the tempo clip's channel.
    EXPECT_EQ (result.bytes[10] | (result.bytes[11] << 8), 4);
    // Event 64 opens a channel and carries its number, which runs on from the synth channels
    // through the audio channel to the tempo clip's.
    std::vector<std::uint32_t> channelNumbers;
    for (const auto* event : eventsWithId (events, 64))
        channelNumbers.push_back (valueOf (*event));
    EXPECT_EQ (channelNumbers, (std::vector<std::uint32_t> { 0, 1, 2, 3 }));
    std::vector<Bytes> names;
    for (const auto* event : eventsWithId (events, 203))
        names.push_back (event->payload);
    EXPECT_EQ (names, (std::vector<Bytes> { utf16 ("Bass"), utf16 ("Keys"), utf16 ("loop"), utf16 ("Tempo") }));

    const auto list = ids (events);
    // Gives the index of the first such id at or after from, or list.size() if there is none.
    // Passing a found index + 1 finds the next one, as is done for the second channel.
    const auto at = [&] (std::uint8_t id, std::size_t from = 0)
    { return std::size_t (std::find (list.begin() + (std::ptrdiff_t) from, list.end(), id) - list.begin()); };
    // Notes behind the pattern slot, the tempo link before the channels, pattern details behind
    // the first channel, markers right behind the playlist.
    const auto slot = at (216);
    // Two tracks with notes make two patterns, each a 65 followed by its notes in 224. The tempo
    // link 227 closes the run, and the first channel's 64 must come directly after it.
    EXPECT_EQ (std::vector<std::uint8_t> (list.begin() + (std::ptrdiff_t) slot, list.begin() + (std::ptrdiff_t) slot + 6),
               (std::vector<std::uint8_t> { 216, 65, 224, 65, 224, 227 }));
    EXPECT_EQ (list[at (227) + 1], 64);
    const auto secondChannel = at (64, at (64) + 1);
    // The details are six events for each of the two patterns, so the block reaches back twelve
    // places from the second channel.
    EXPECT_EQ (std::vector<std::uint8_t> (list.begin() + (std::ptrdiff_t) secondChannel - 12, list.begin() + (std::ptrdiff_t) secondChannel),
               (std::vector<std::uint8_t> { 65, 193, 150, 157, 158, 164, 65, 193, 150, 157, 158, 164 }));
    const auto playlist = at (233);
    // One marker takes eight events, beginning with 148. The 18 ids are therefore the playlist,
    // Verse, the signature change and then 238, the info of the first row.
    EXPECT_EQ (std::vector<std::uint8_t> (list.begin() + (std::ptrdiff_t) playlist, list.begin() + (std::ptrdiff_t) playlist + 18),
               (std::vector<std::uint8_t> { 233, 148, 33, 34, 46, 45, 168, 101, 205, 148, 33, 34, 46, 45, 168, 101, 205, 238 }));
    // At 96 ticks per beat, Verse at beat 8 is 768 and the signature change at beat 16 is 1536.
    // The added 0x08000000 sets the signature marker apart from the plain one.
    EXPECT_EQ (valueOf (events[playlist + 1]), 768u);
    EXPECT_EQ (valueOf (events[playlist + 9]), 1536u + 0x08000000u);
    // The upper 16 bits of the tempo link hold the number of the tempo clip's channel, so they
    // must agree with the last event 64.
    EXPECT_EQ (valueOf (only (events, 227)) >> 16, 3u);

    // Four items of 32 bytes: the two pattern uses, the audio clip, the tempo clip.
    const auto& items = events[playlist].payload;
    ASSERT_EQ (items.size(), 4 * 32u);
    // Byte 6 of a clip's item holds its channel number, where a pattern use has 0x5000 plus a
    // number in bytes 6 and 7. Bytes 12 and 13 store the row counted down from 499, so the tempo
    // clip sits on row 3, right after the rows of the three tracks.
    EXPECT_EQ (items[2 * 32 + 6], 2);
    EXPECT_EQ (items[3 * 32 + 6], 3);
    EXPECT_EQ (items[3 * 32 + 12] | (items[3 * 32 + 13] << 8), 499 - 3);

    // Rows are named after their tracks, the tempo clip's row "Tempo".
    std::vector<Bytes> rows;
    for (const auto* event : eventsWithId (events, 239))
        rows.push_back (event->payload);
    EXPECT_EQ (rows, (std::vector<Bytes> { utf16 ("Bass"), utf16 ("Keys"), utf16 ("Loop"), utf16 ("Tempo") }));
    // A name has to stand behind the info event of its own row, since nothing else ties the two
    // together here.
    EXPECT_EQ (list[at (239) - 1], 238);

    // The FL Studio reader takes the file.
    EXPECT_TRUE (tonvik::readFlStudio (result.bytes.data(), result.bytes.size()).document.has_value());
}

TEST (FlStudioProject, AMixerBeforeThePlaylistMovesNothingOutOfPlace)
{
    // The template's mixer moved between its channel and its playlist: the mixer's names go in
    // before the playlist, which must still get the items.
    const auto templates = withEmpty ([] (Events& events)
    {
        // The events from 236 to the end are taken as the mixer. They are copied before the erase,
        // because insert must not read from the vector it is growing.
        const auto mixer = std::find_if (events.begin(), events.end(), [] (const ex::FlEvent& e) { return e.id == 236; });
        Events moved (mixer, events.end());
        events.erase (mixer, events.end());
        const auto playlist = std::find_if (events.begin(), events.end(), [] (const ex::FlEvent& e) { return e.id == 233; });
        events.insert (playlist, moved.begin(), moved.end());
    });
    auto group = flTrack ("Group", { flNote (0, 1, 48) });
    auto member = flTrack ("Member", { flNote (0, 1, 60) });
    member.parent = "Group";
    const auto result = write (flPlan ({ group, member }), templates);
    ASSERT_EQ (result.error, "");
    const auto events = eventsOf (result.bytes);
    // Each of the two tracks uses one pattern, which is one item of 32 bytes. Names put in ahead
    // of the playlist shift it, so an index found before that would send the items to another
    // event.
    EXPECT_EQ (only (events, 233).payload.size(), 2 * 32u);
    EXPECT_EQ (eventsWithId (events, 204).size(), 1u);
    EXPECT_EQ (eventsWithId (events, 64).size(), 2u);
}

TEST (FlStudioProject, TempoThatCannotBeAClip)
{
    auto plan = flPlan ({ flTrack ("Keys", { flNote (0, 1, 60) }) });
    // The change to 140 lies within the clip's range, so it is the base tempo of 200 that rules
    // the clip out. 200 can still be written as the base tempo, whose range goes up to 522.
    plan.baseTempo = 200;
    plan.tempoAutomated = true;
    plan.tempoChanges = { tempoAt ("8", "140") };
    const auto result = write (plan);
    EXPECT_EQ (result.omitted, (std::vector<ex::Omitted> {
                                   { "Tempo changes", "Tempo changes outside 60 to 180 BPM cannot be written to FL Studio", "" } }));
    EXPECT_EQ (result.notices, (std::vector<std::string> { "Tempo changes were omitted; the base tempo was written" }));
    const auto events = eventsOf (result.bytes);
    // No link, and a channel count of 1 below, show that neither half of the dropped tempo clip
    // stays behind.
    EXPECT_TRUE (eventsWithId (events, 227).empty());
    EXPECT_EQ (valueOf (only (events, 156)), 200000u);
    EXPECT_EQ (result.bytes[10], 1);
}

TEST (FlStudioProject, ChannelCountMatchesTheChannelsWritten)
{
    // With no channel of its own the file keeps the template's: with a tempo clip that is two.
    auto plan = flPlan();
    plan.tempoAutomated = true;
    plan.tempoChanges = { tempoAt ("4", "130") };
    auto result = write (plan);
    auto events = eventsOf (result.bytes);
    EXPECT_EQ (eventsWithId (events, 64).size(), 2u);
    EXPECT_EQ (result.bytes[10], 2);
    EXPECT_EQ (valueOf (*eventsWithId (events, 64)[1]), 1u);

    // Channels made for notes that all fail still hold their plugin, so they are written.
    plan = flPlan ({ flTrack ("A", { flNote (0, 0, 60) }), flTrack ("B", { flNote (0, 0, 62) }) });
    tonvik::ExportPluginState state;
    // The state finds its track through the id, which flTrack took from the name "B".
    state.trackKey = "B";
    state.format = "vst3";
    state.role = "instrument";
    state.pluginId = "vst3:0123456789ABCDEF0011223344556677";
    tonvik::VstPreset preset;
    preset.classId = "0123456789ABCDEF0011223344556677";
    preset.component = { 1 };
    // This fills the state's bytes. The test stops here on failure, since the counts below would
    // otherwise fail for an unrelated reason.
    ASSERT_TRUE (tonvik::writeVstPreset (preset, state.stateBytes));
    plan.pluginStates = { state };
    result = write (plan);
    events = eventsOf (result.bytes);
    EXPECT_EQ (result.noteCount, 0);
    EXPECT_EQ (result.pluginsCarried, 1);
    EXPECT_EQ (eventsWithId (events, 64).size(), 2u);
    EXPECT_EQ (result.bytes[10], 2);
    // Index 1 is the channel of B, the track that the state belongs to, so the plugin must not end
    // up on A.
    EXPECT_EQ (eventsWithId (events, 201)[1]->payload, utf16 ("Fruity Wrapper"));
}

TEST (FlStudioProject, FruityEditionNotice)
{
    // Eight clips are still within the limit, so the notice starts at nine. The sections share one
    // sample file, which shows that clips are counted and not files.
    for (const auto& [clips, noticed] : { std::pair { 8, false }, std::pair { 9, true } })
    {
        const auto result = write (flPlan ({ audioTrack ("Loop", clips) }));
        EXPECT_EQ (result.audioClipCount, clips);
        EXPECT_EQ (result.notices.size(), noticed ? 1u : 0u) << clips;
        if (noticed)
        {
            EXPECT_EQ (result.notices[0], "FL Studio Fruity Edition loads at most 8 audio clips per project");
        }
    }

    // Audio clips on a track beyond the playlist's last row are not placed.
    auto plan = flPlan();
    // T0 to T499 take the 500 rows, so Late has none left. The layout marks such a track with -1
    // without an entry, and the writer must report the lost clip.
    for (int t = 0; t < 500; ++t)
        plan.tracks.push_back (flTrack (numbered ("T", t), { flNote (0, 1, 60) }));
    plan.tracks.push_back (audioTrack ("Late", 1));
    const auto result = write (plan);
    EXPECT_EQ (result.audioClipCount, 0);
    EXPECT_TRUE (lists (result.omitted, "Late", "Track index cannot be represented in FL Studio"));
}

TEST (FlStudioProject, EveryPluginStateIsCountedOnce)
{
    auto plan = flPlan ({ flTrack ("Lead", { flNote (0, 1, 60) }), flTrack ("Pad", { flNote (0, 1, 60) }), flTrack ("Silent") });
    tonvik::VstPreset preset;
    preset.classId = "0123456789ABCDEF0011223344556677";
    preset.component = { 1 };
    // A complete state that on copies, changing just the track, role and format, so that a
    // difference in the outcome can only come from those.
    tonvik::ExportPluginState good;
    good.format = "vst3";
    good.pluginId = "vst3:0123456789ABCDEF0011223344556677";
    ASSERT_TRUE (tonvik::writeVstPreset (preset, good.stateBytes));
    const auto on = [&] (std::string track, std::string role, std::string format = "vst3")
    {
        auto state = good;
        state.trackKey = std::move (track);
        state.role = std::move (role);
        state.format = std::move (format);
        return state;
    };
    plan.pluginStates = { on ("Lead", "instrument"), on ("Lead", "instrument"), on ("Pad", "instrument", "vst2"),
                          on ("Lead", "audioFX"), on ("Pad", "audioFX"), on ("Silent", "audioFX"), on ("Lead", "audioFX", "clap"),
                          on ("Silent", "instrument") };
    const auto result = write (plan);
    // Left out are the second instrument on Lead, the vst2 and clap states, and both states on
    // Silent, which has no channel: 1 + 2 + 2 = 5. One instrument and one effect on Lead and one
    // effect on Pad remain, and 3 + 5 accounts for the eight states given.
    EXPECT_EQ (result.pluginsCarried, 3);
    EXPECT_EQ (result.pluginsLeftOut, 5);
    EXPECT_EQ (result.omitted.size(), 6u) << "one entry per plugin left out and one for the silent track";
    EXPECT_TRUE (lists (result.omitted, "Silent", "FL Studio export: tracks without notes were left out"));
}
} // namespace
