/*
 * Turns the plan's notes into note records, grouped by MIDI section, and writes the groups as
 * numbered patterns with the playlist items that use them. collectFlTrackNotes runs first and
 * hands out groups that hold at least one encoded note. buildFlPatterns reads those groups, merges
 * equal ones, has the rows laid out and emits the events. Both steps need the same result object,
 * because noteCount goes up when a note is encoded and down again when its group is dropped. They
 * also need the same plan, since a group stores its track as an index into plan.tracks.
 */
#include "Core/Encoders/FlStudio/FlStudioPatterns.h"

#include "Core/Encoders/FlStudio/FlStudioLimits.h"
#include "Core/Formats/FlStudio/FlEventKinds.h"
#include "Core/Bytes/LittleEndian.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace tonvikExport
{
namespace
{
using enum tonvik::flstudio::FlEventKind;

constexpr std::uint32_t defaultPatternColor = 0x565148;
// The largest unsigned 32-bit value, which a double holds exactly. Ticks are compared with it
// before they are cast, as casting a double that is out of range is undefined.
constexpr double maxTicks = 4294967295.0;

/** No channel plays the key. */
constexpr std::int32_t noChannel = -1;

// A pattern already written, kept so that later groups can be compared with it. The number takes
// no part in the comparison; it is the position in the list plus one, which leaves 0 free to mean
// no pattern.
struct Pattern
{
    std::int32_t track = 0;
    std::uint32_t length = 0;
    std::vector<std::uint8_t> notes;
    std::uint32_t color = 0;
    std::int32_t number = 0;
};

// Relies on notes holding whole records: 72 bytes are 3 notes.
std::int32_t recordsOf (const FlTrackData& group)
{
    return static_cast<std::int32_t> (group.notes.size() / flNoteRecordSize);
}

/** For each key, the first channel of the track in list order that plays it. */
std::array<std::int32_t, 128> channelOfKey (const std::vector<FlInstrumentChannel>& channels, std::size_t track)
{
    std::array<std::int32_t, 128> byKey;
    byKey.fill (noChannel);
    for (const auto& channel : channels)
    {
        if (channel.trackIndex != static_cast<std::int32_t> (track))
            continue;
        // A sampler channel claims just its own key, any other channel claims all keys still free.
        // With a sampler on key 36 listed before a synth, the synth gets the other 127 keys;
        // listed after the synth, the sampler gets none.
        for (std::int32_t key = 0; key < 128; ++key)
            if (byKey[static_cast<std::size_t> (key)] == noChannel && (! channel.isSampler || channel.key == key))
                byKey[static_cast<std::size_t> (key)] = channel.channelIndex;
    }
    return byKey;
}

/** Halves away from zero; none for a result that 32 bits cannot hold. */
bool roundedTicks (double beats, int ticksPerQuarter, double& ticks)
{
    // 1.5 beats at 96 ticks per quarter give 144. The output is overwritten even when the answer
    // is false, so callers must test the answer before using it.
    ticks = std::round (beats * ticksPerQuarter);
    return std::isfinite (ticks) && ticks >= 0 && ticks <= maxTicks;
}

/** Adds the groups of one track to `out`: sections in order, then the notes outside sections. */
void collectTrack (const Plan& plan, std::size_t j, int ticksPerQuarter, const std::vector<FlInstrumentChannel>& channels,
                   FlWriteResult& result, std::int64_t& lengthened, std::vector<FlTrackData>& out)
{
    const auto& track = plan.tracks[j];
    if (j >= static_cast<std::size_t> (flPlaylistRows))
    {
        if (! track.notes.empty())
            omit (result.omitted, track.name, "Track index cannot be represented in FL Studio");
        return;
    }
    if (! track.curveEvents.empty())
        omit (result.omitted, track.name, "FL Studio export: controller curves follow later");

    // Collected locally first, because notes find their group by its position in this list.
    std::vector<FlTrackData> groups;
    // Position of each section's group in `groups`, -1 when the section got none.
    std::vector<std::int32_t> groupOfSection (track.midiSections.size(), -1);
    for (std::size_t i = 0; i < track.midiSections.size(); ++i)
    {
        const auto& section = track.midiSections[i];
        FlTrackData group;
        // A refused start leaves the section at -1 in groupOfSection, so its notes are also
        // reported one by one further down.
        if (! flBeatsToTicks (section.start, ticksPerQuarter, group.start))
        {
            omit (result.omitted, track.name + " clip " + std::to_string (i + 1),
                  "MIDI section timing cannot be represented in FL Studio");
            continue;
        }
        // A usable end fixes the length: 4 to 8 beats at 96 ticks per quarter is 384 ticks. An end
        // that is infinite, not after the start or too far away leaves the length at 0, as does a
        // section that rounds to no ticks; the length then grows with the notes.
        const double length = std::round ((section.end - section.start) * ticksPerQuarter);
        if (std::isfinite (section.end) && section.end > section.start && length <= maxTicks)
            group.length = static_cast<std::uint32_t> (length);
        group.track = static_cast<std::int32_t> (j);
        group.section = static_cast<std::int32_t> (i);
        group.fixedLength = group.length != 0;
        group.muted = track.muted;
        group.name = section.name;
        group.color = section.color;
        groupOfSection[i] = static_cast<std::int32_t> (groups.size());
        groups.push_back (std::move (group));
    }

    // The first note outside sections creates the one loose group and ends the loop. Its start
    // stays 0, so positions in it count from the beginning of the song.
    std::int32_t looseGroup = -1;
    for (const auto& note : track.notes)
        if (note.section == -1)
        {
            FlTrackData group;
            group.track = static_cast<std::int32_t> (j);
            group.muted = track.muted;
            group.name = track.name;
            group.color = track.color;
            looseGroup = static_cast<std::int32_t> (groups.size());
            groups.push_back (std::move (group));
            break;
        }

    const auto byKey = channelOfKey (channels, j);
    for (std::size_t g = 0; g < track.notes.size(); ++g)
    {
        const auto& note = track.notes[g];
        const auto reject = [&] (const char* reason) { omit (result.omitted, track.name + " note " + std::to_string (g + 1), reason); };

        // Stays negative for an index below -1 or past the list, and for a section whose start was
        // refused. The test on it also protects the midiSections lookup that follows.
        std::int32_t place = -1;
        if (note.section == -1)
            place = looseGroup;
        else if (note.section >= 0 && static_cast<std::size_t> (note.section) < groupOfSection.size())
            place = groupOfSection[static_cast<std::size_t> (note.section)];
        if (place < 0)
        {
            reject ("MIDI section index cannot be represented in FL Studio");
            continue;
        }
        auto& group = groups[static_cast<std::size_t> (place)];

        const double sectionStart = note.section == -1 ? 0.0 : track.midiSections[static_cast<std::size_t> (note.section)].start;
        // Checked in beats before any rounding, so a note that begins slightly before its section
        // is refused even if both would round to the same tick.
        const double offset = note.start - sectionStart;
        if (! std::isfinite (note.start) || ! std::isfinite (offset) || offset < 0 || ! std::isfinite (note.length)
            || note.length <= 0)
        {
            reject ("Note has an invalid position or length");
            continue;
        }
        if (note.pitch < 0 || note.pitch > 127)
        {
            reject ("Note pitch is outside 0..127");
            continue;
        }
        if (note.velocity < 0 || note.velocity > 127)
        {
            reject ("Note velocity is outside 0..127");
            continue;
        }

        double startTick = 0, lengthTicks = 0;
        // Notes are rounded in song time and the group start is subtracted in ticks afterwards.
        // With the group at tick 96 and a note at 1.009 beats, 96.864 rounds to 97 and the
        // position is 1; rounding a distance of 0.48 ticks instead would give 0. The test against
        // group.start keeps the unsigned subtraction from wrapping.
        if (ticksPerQuarter <= 0 || note.start < 0 || ! roundedTicks (note.start, ticksPerQuarter, startTick)
            || ! roundedTicks (note.length, ticksPerQuarter, lengthTicks) || startTick < group.start)
        {
            reject ("Note timing cannot be represented in FL Studio");
            continue;
        }
        const auto position = static_cast<std::uint64_t> (startTick) - group.start;
        // A length under half a tick rounds to 0 and is raised to 1; the flag feeds the count in
        // the notice.
        const bool tooShort = lengthTicks == 0;
        const auto length = tooShort ? std::uint64_t { 1 } : static_cast<std::uint64_t> (lengthTicks);
        // Added in 64 bits, so the check itself cannot overflow. Since length is at least 1,
        // passing it also means that position + 1 fits.
        if (position + length > 0xFFFFFFFFu)
        {
            reject ("Note timing cannot be represented in FL Studio");
            continue;
        }

        // A fixed length is stretched just for a note that starts on the section's end or one tick
        // later: with 384 ticks, position 384 makes it 385 and position 385 makes it 386. A note
        // at 400 is encoded and leaves the length alone. Without a fixed length, the latest note
        // end counts.
        if (group.fixedLength)
        {
            if (position >= group.length && position <= std::uint64_t { group.length } + 1)
                group.length = static_cast<std::uint32_t> (position + 1);
        }
        else
            group.length = static_cast<std::uint32_t> (std::max<std::uint64_t> (group.length, position + length));

        const auto channel = byKey[static_cast<std::size_t> (note.pitch)];
        if (channel == noChannel)
        {
            reject ("No FL Studio instrument channel is available");
            continue;
        }
        // Position, length, pitch and velocity were range-checked above, so narrowing them keeps
        // their values.
        const auto record = makeFlNoteRecord ({ static_cast<std::uint32_t> (position), static_cast<std::uint32_t> (length),
                                                static_cast<std::uint16_t> (channel), static_cast<std::uint16_t> (note.pitch),
                                                static_cast<std::uint8_t> (note.velocity) });
        group.notes.insert (group.notes.end(), record.begin(), record.end());
        group.muted = group.muted || note.muted;
        if (tooShort)
            ++lengthened;
        ++result.noteCount;
    }

    // Groups that got no encoded note end here, so they lead to no pattern, and noteCount needs no
    // correction for them.
    for (auto& group : groups)
        if (! group.notes.empty())
            out.push_back (std::move (group));
}

// Mixes the note bytes with track, length and colour into a bucket key. Different groups can share
// a key, so the caller still compares the contents. Name, start and mute state are left out
// because groups that differ in them may share a pattern.
std::size_t patternKey (const FlTrackData& group, std::uint32_t length, std::uint32_t color)
{
    const std::string_view notes (reinterpret_cast<const char*> (group.notes.data()), group.notes.size());
    auto key = std::hash<std::string_view> {} (notes);
    for (const std::size_t part : { static_cast<std::size_t> (group.track), static_cast<std::size_t> (length),
                                    static_cast<std::size_t> (color) })
        key ^= part + 0x9e3779b97f4a7c15ull + (key << 6) + (key >> 2);
    return key;
}

// Tries the group's colour text, then the track's. The default survives only if flColorFromText
// leaves the colour untouched when it fails.
std::uint32_t colorOf (const FlTrackData& group, const Track& track)
{
    auto color = defaultPatternColor;
    if (! flColorFromText (group.color, color))
        flColorFromText (track.color, color);
    return color;
}
} // namespace

// The order of the calls is the layout: 16 bytes of numbers, five fixed bytes, the velocity and
// two more fixed bytes make 24. Values are not checked here; collectTrack does that before it
// calls.
std::vector<std::uint8_t> makeFlNoteRecord (const FlNoteRecord& record)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve (flNoteRecordSize);
    tonvik::put32 (bytes, record.position);
    put16 (bytes, 0x4000);
    put16 (bytes, record.channel);
    tonvik::put32 (bytes, record.length);
    put16 (bytes, record.key);
    put16 (bytes, 0);
    for (const std::uint8_t b : { 0x78, 0x00, 0x40, 0x00, 0x40 })
        bytes.push_back (b);
    bytes.push_back (record.velocity);
    bytes.push_back (0x80);
    bytes.push_back (0x80);
    return bytes;
}

std::vector<FlTrackData> collectFlTrackNotes (const Plan& plan, int ticksPerQuarter,
                                              const std::vector<FlInstrumentChannel>& channels, FlWriteResult& result)
{
    std::vector<FlTrackData> groups;
    std::int64_t lengthened = 0;
    // Tracks append to one list in plan order, so pattern numbers follow that order later.
    for (std::size_t j = 0; j < plan.tracks.size(); ++j)
        collectTrack (plan, j, ticksPerQuarter, channels, result, lengthened, groups);
    if (lengthened > 0)
        result.notices.push_back (std::to_string (lengthened) + " very short notes were lengthened to one FL Studio tick");
    return groups;
}

// Goes over the groups three times: to number patterns, to mark the tracks that need rows, and to
// place items. Rows have to wait for the numbering, so that a track whose groups were all refused
// takes none. numberOf links the passes, with 0 for a refused group.
FlPatternBuild buildFlPatterns (const Plan& plan, const std::vector<FlTrackData>& groups,
                                const std::vector<std::int32_t>& audioTrackIndices, std::uint64_t barTicks,
                                FlWriteResult& result)
{
    FlPatternBuild build;
    std::vector<Pattern> patterns;
    std::unordered_map<std::size_t, std::vector<std::size_t>> patternsByKey;
    std::vector<std::int32_t> numberOf (groups.size(), 0);
    // Keeps the division below away from zero.
    barTicks = std::max<std::uint64_t> (barTicks, 1);

    for (std::size_t k = 0; k < groups.size(); ++k)
    {
        const auto& group = groups[k];
        const auto& track = plan.tracks[static_cast<std::size_t> (group.track)];
        std::uint64_t length = group.length;
        // Rounded up to whole bars: at 384 ticks a bar, 400 becomes (383 + 400) / 384 * 384 = 768,
        // while 384 stays 384. A length taken from a section is used as it is.
        if (! group.fixedLength)
            length = (barTicks - 1 + length) / barTicks * barTicks;
        // The end of the item has to fit 32 bits as well as its length; the sum is made in 64
        // bits.
        if (length == 0 || length > 0xFFFFFFFFu || group.start + length > 0xFFFFFFFFu)
        {
            omit (result.omitted, track.name, "Track is too long for FL Studio");
            result.noteCount -= recordsOf (group);
            continue;
        }
        const auto patternLength = static_cast<std::uint32_t> (length);
        const auto color = colorOf (group, track);

        const auto key = patternKey (group, patternLength, color);
        auto& sameKey = patternsByKey[key];
        for (const auto p : sameKey)
        {
            const auto& pattern = patterns[p];
            // The hash only narrows the search, so the contents decide. A match writes no events,
            // which means the shared pattern keeps the name of the group that came first.
            if (pattern.track == group.track && pattern.length == patternLength && pattern.color == color
                && pattern.notes == group.notes)
            {
                numberOf[k] = pattern.number;
                break;
            }
        }
        if (numberOf[k] != 0)
            continue;

        const auto& name = group.name.empty() ? track.name : group.name;
        // Tested after the search for an equal pattern, so a group that reuses one is still
        // accepted when the list is full.
        if (patterns.size() >= static_cast<std::size_t> (flMaxPatterns))
        {
            omit (result.omitted, name, "Too many patterns for FL Studio");
            result.noteCount -= recordsOf (group);
            continue;
        }

        // Pattern number n sits at patterns[n - 1]; the placing pass depends on this.
        const auto number = static_cast<std::int32_t> (patterns.size() + 1);
        sameKey.push_back (patterns.size());
        patterns.push_back ({ group.track, patternLength, group.notes, color, number });
        numberOf[k] = number;

        // The note and detail lists go to different places in the file, so each selects the
        // pattern again before its events.
        build.noteEvents.push_back (makeFlShortEvent (selectPattern, static_cast<std::uint32_t> (number)));
        build.noteEvents.push_back (makeFlBlobEvent (notesEvent, group.notes));
        std::vector<std::uint8_t> nameBytes;
        appendFlUtf16 (nameBytes, name);
        build.detailEvents.push_back (makeFlShortEvent (selectPattern, static_cast<std::uint32_t> (number)));
        build.detailEvents.push_back (makeFlBlobEvent (patternName, std::move (nameBytes)));
        build.detailEvents.push_back (makeFlShortEvent (patternColor, color));
        build.detailEvents.push_back (makeFlShortEvent (patternExtra157, 0xFFFFFFFF));
        build.detailEvents.push_back (makeFlShortEvent (patternExtra158, 0xFFFFFFFF));
        build.detailEvents.push_back (makeFlShortEvent (patternExtra164, 0));
    }

    std::vector<bool> used (plan.tracks.size(), false);
    for (std::size_t k = 0; k < groups.size(); ++k)
        if (numberOf[k] != 0)
            used[static_cast<std::size_t> (groups[k].track)] = true;
    for (const auto t : audioTrackIndices)
        if (t >= 0 && static_cast<std::size_t> (t) < used.size())
            used[static_cast<std::size_t> (t)] = true;
    build.layout = layoutFlPlaylist (plan, used, result.omitted);

    // Shared patterns still get one item per group: two equal sections give one pattern and two
    // items, each with its own start and mute state.
    for (std::size_t k = 0; k < groups.size(); ++k)
    {
        if (numberOf[k] == 0)
            continue;
        const auto& group = groups[k];
        const auto row = build.layout.rowOfTrack[static_cast<std::size_t> (group.track)];
        if (row < 0)
        {
            omit (result.omitted, plan.tracks[static_cast<std::size_t> (group.track)].name,
                  "Track index cannot be represented in FL Studio");
            result.noteCount -= recordsOf (group);
            continue;
        }
        const auto& pattern = patterns[static_cast<std::size_t> (numberOf[k] - 1)];
        const auto record = makeFlPlaylistRecord (group.start, pattern.length, static_cast<std::uint16_t> (pattern.number),
                                                  static_cast<std::uint16_t> (row), group.muted);
        build.playlist.insert (build.playlist.end(), record.begin(), record.end());
    }
    return build;
}
} // namespace tonvikExport
