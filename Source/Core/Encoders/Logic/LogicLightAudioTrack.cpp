/*
 * Grows a Logic block list by one audio track, cloned from the last audio track already there. The
 * new object gets the next object number and takes over a free channel strip. Song counters,
 * layout offsets, sequences, mixer rows, the track row and the settings text are then brought into
 * line with it. The blocks are edited in place through indices and references, so whatever relies
 * on those has to run before the first insertion. A missing block or record surfaces as a thrown
 * Failure, which the entry point turns into false and an error text.
 */
#include "Core/Encoders/Logic/LogicAudioTracks.h"

#include "Core/Formats/Logic/LogicObjects.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace tonvik::logic
{
namespace
{
    using Blocks = std::vector<LogicBlock>;

    constexpr std::uint8_t audioIdFamily = 0xA0;
    constexpr std::uint16_t layoutStep = 66;
    constexpr std::uint32_t firstLaidOutObject = 0x480000;
    constexpr std::size_t channelListSize = 5332;
    constexpr std::string_view statesEnd = "}},\"autoSelectRegions\"";
    constexpr std::string_view stateStart = "\":{\"keepDrumKit";

    // Thrown by the steps below and caught in addLightTrack, so that helpers deep in the sequence
    // need no result codes. It does not leave this translation unit.
    struct Failure
    {
        std::string text;
    };

    /** Padded name length of an object or sequence whose name length sits at `at`. */
    std::size_t nameRoom (const LogicBlock& block, std::size_t at)
    {
        const auto length = raw16 (block, at).value_or (0);
        // An odd length is rounded up to the next even one: 5 takes 6 bytes, 6 takes 6. An
        // unreadable length counts as 0.
        return static_cast<std::size_t> (length + (length & 1u));
    }

    // Leaves the block alone when the field cannot be read; otherwise the sum wraps at 16 bits.
    void add16 (LogicBlock& block, std::size_t at, int amount)
    {
        if (const auto value = raw16 (block, at))
            setRaw16 (block, at, static_cast<std::uint16_t> (*value + amount));
    }

    void addByte (LogicBlock& block, std::size_t at, int amount)
    {
        if (const auto value = rawByte (block, at))
            setRawByte (block, at, static_cast<std::uint8_t> (*value + amount));
    }

    bool isMainSequence (const LogicBlock& b)
    {
        return b.tag == sequenceTag && rawSize (b) >= 340 && raw32 (b, 6) == 23u && raw32 (b, 10) == 4u;
    }

    void updateSequences (Blocks& blocks)
    {
        for (auto& b : blocks)
        {
            if (isMainSequence (b))
                if (const auto height = raw32 (b, 54 + nameRoom (b, 52) + 10))
                    setRaw32 (b, 54 + nameRoom (b, 52) + 10, *height + 60);
            // Values from 192 up cycle within 192 to 255, so 255 goes back to 192. Smaller values
            // are left as they are.
            if (b.tag == sequenceTag && rawSize (b) >= 279 && *rawByte (b, 278) >= 192)
            {
                const auto value = *rawByte (b, 278);
                setRawByte (b, 278, value == 255 ? 192 : static_cast<std::uint8_t> (value + 1));
            }
            // Two bytes in each of 32 entries, 160 bytes apart. The exact size test makes the
            // unchecked reads valid: the last offset is 296 + 160 * 31 = 5256, below 5332. Each
            // byte counts down, and 0 or 1 starts again at 64.
            if (b.tag == eventsTag && rawSize (b) == channelListSize)
                for (std::size_t k = 0; k < 32; ++k)
                    for (const std::size_t at : { 216 + 160 * k, 296 + 160 * k })
                    {
                        const auto value = *rawByte (b, at);
                        setRawByte (b, at, value <= 1 ? 64 : static_cast<std::uint8_t> (value - 1));
                    }
        }
    }

    // Four consecutive object indices share a slot: 72 to 75 give 0, 76 to 79 give 1.
    std::int64_t mixerSlot (std::int64_t objectIndex)
    {
        return (objectIndex - 72) / 4;
    }

    // Moves the added track's mixer row to the highest position held by a row of the other audio
    // tracks. The new object is already among the blocks at this point, so it has to be left out
    // when their slots are collected.
    void reorderMixerRows (Blocks& blocks, std::uint32_t added)
    {
        std::set<std::int64_t> slots;
        for (const auto& [number, index] : audioTracks (blocks))
            if (number != added)
                slots.insert (mixerSlot (number >> 16));

        std::vector<std::size_t> rows;
        for (std::size_t i = 0; i < blocks.size(); ++i)
            if (isMixerRow (blocks[i]))
                rows.push_back (i);
        const auto serves = [&] (std::size_t row) { return static_cast<std::int64_t> (*read32 (blocks[row].payload, 8)); };

        std::optional<std::uint8_t> highest;
        std::optional<std::size_t> own;
        for (const auto row : rows)
        {
            if (slots.count (mixerSlot (serves (row))) != 0)
                highest = std::max (highest.value_or (0), blocks[row].head[18]);
            if (! own && ((serves (row) - 72) & ~std::int64_t { 3 }) == ((static_cast<std::int64_t> (added >> 16) - 72) & ~std::int64_t { 3 }))
                own = row;
        }
        // A track beyond the template's mixer rows has no row to move; the others then stay.
        if (! highest || ! own)
            return;

        const auto top = *highest;
        // With the own row at 0, others at 1, 2 and 3 and a top of 3, the own row becomes 3 and
        // the others 0, 1 and 2. Rows above the top keep their position.
        for (const auto row : rows)
        {
            auto& position = blocks[row].head[18];
            if (row == *own)
                position = top;
            else if (position >= 1 && position <= top)
                --position;
        }
        std::vector<LogicBlock> sorted;
        for (const auto row : rows)
            sorted.push_back (std::move (blocks[row]));
        // The sorted rows go back into the same block indices the rows held before, so blocks
        // lying between them do not move. Rows with equal positions keep their order.
        std::stable_sort (sorted.begin(), sorted.end(), [] (const LogicBlock& a, const LogicBlock& b) { return a.head[18] < b.head[18]; });
        for (std::size_t i = 0; i < rows.size(); ++i)
            blocks[rows[i]] = std::move (sorted[i]);
    }

    // Clones the row that refers to firstAudioObject and places it directly in front of the output
    // row. The new row takes the output row's position and the output row moves up by one: an
    // output at 5 leaves the new row at 5 and itself at 6.
    void addTrackRow (Blocks& blocks, std::uint32_t added, const LogicId& rowId)
    {
        const auto rows = trackRows (blocks);
        const auto output = outputRow (blocks);
        const auto model = std::find_if (rows.begin(), rows.end(), [&] (std::size_t r) { return rowReference (blocks[r]) == firstAudioObject; });
        if (model == rows.end() || ! output)
            throw Failure { "audio arrangement row is missing" };

        // Bytes 40 and 43 are cleared in the other rows because the new row gets nonzero values
        // there.
        for (const auto row : rows)
            if (row != *output)
            {
                blocks[row].payload[40] = 0;
                blocks[row].payload[43] = 0;
            }
        auto row = blocks[*model];
        write32 (row.payload, 6, added);
        row.head[18] = blocks[*output].head[18];
        writeId (row.payload, 24, rowId);
        row.payload[40] = 32;
        row.payload[43] = 64;
        // Has to come before the insertion, after which this index names the new row.
        ++blocks[*output].head[18];
        blocks.insert (blocks.begin() + static_cast<std::ptrdiff_t> (*output), std::move (row));
    }

    // Gives the new row its own state in the settings text by copying the first state found under
    // the new row's id. The copy ends at the first closing brace, so it relies on that state
    // holding no nested object.
    void addDrummerState (Blocks& blocks, const LogicId& rowId)
    {
        const auto settings = firstBlock (blocks, settingsTag);
        if (! settings)
            throw Failure { "drummer state block is missing" };
        auto& block = blocks[*settings];
        const std::string text (block.payload.begin(), block.payload.end());
        const auto end = text.find (statesEnd);
        const auto start = text.find (stateStart);
        const auto close = start == std::string::npos ? std::string::npos : text.find ('}', start);
        if (end == std::string::npos || close == std::string::npos)
            throw Failure { "drummer state block is missing" };

        std::string member = ",\"";
        member += logicIdText (rowId);
        member.append (text, start, close + 1 - start);
        // Of the two braces that open statesEnd, the first closes the last state and the second
        // the whole set. Inserting at end + 1 puts the new member between them, behind the last
        // state.
        block.payload.insert (block.payload.begin() + static_cast<std::ptrdiff_t> (end + 1), member.begin(), member.end());
        block.head.resize (logicHeadSize, 0);
        // Both stored sizes are derived from the payload, so they are written after the text has
        // grown.
        const auto size = static_cast<std::uint32_t> (block.payload.size());
        write32 (block.payload, 0, size);
        write32 (block.payload, 28, size - static_cast<std::uint32_t> (logicHeadSize));
        refreshLength (block);
    }

    void addTrack (Blocks& blocks, std::uint64_t& counter)
    {
        const auto tracks = audioTracks (blocks);
        if (tracks.empty())
            throw Failure { "audio source track is missing" };
        const auto c = tracks.back().first;
        const auto sourceAt = findObject (blocks, c);
        if (! sourceAt)
            throw Failure { "audio source track is missing" };
        const auto d = c + objectStep;

        auto& source = blocks[*sourceAt];
        // Copied before the source is edited further down, so those edits do not reach the new
        // object.
        auto object = source;
        setObjectNumber (object, d);
        // The upper 16 bits of an object number are its index: 0x480000 gives 72.
        setRaw16 (object, 52, static_cast<std::uint16_t> (d >> 16));
        setRaw16 (object, 54, 0);
        add16 (object, 118, layoutStep);
        setRawByte (object, 132, 64);
        setRawByte (object, 122, 64);

        // Each track uses up two counter values. The link id goes into both the object and its
        // channel strip; the row id goes into both the track row and the settings text.
        const auto link = logicId (audioIdFamily, ++counter);
        const auto rowId = logicId (audioIdFamily, ++counter);

        // Fields behind the name shift by its padded length, hence the p in the offsets that
        // follow.
        const auto p = nameRoom (source, 194);
        const auto strip = raw16 (source, 196 + p).value_or (0);
        setRaw16 (object, 196 + p, static_cast<std::uint16_t> (strip + 1));
        setRawByte (object, 199 + p, static_cast<std::uint8_t> (strip));
        if (rawSize (object) < 499 + p)
            throw Failure { "audio track record is incomplete" };
        writeId (object.payload, 447 + p, link);

        setRawByte (source, 116, 0);
        addByte (source, 81, 2);
        setRawByte (source, 122, 64);

        const StripLinks links (blocks, StripLinks::Place::last);
        const auto sourceStrip = linkedStrip (blocks, links, *sourceAt);
        const auto free = std::find_if (blocks.begin(), blocks.end(), isFreeAudioStrip);
        if (! sourceStrip || free == blocks.end())
            throw Failure { "free audio channel strip is missing" };
        for (const std::size_t at : { 78, 86, 123 })
            free->payload[at] = blocks[*sourceStrip].payload[at];
        writeId (free->payload, free->payload.size() - 16, link);
        free->payload[24] = 1;
        free->payload[25] = 1;
        free->payload[94] = 0;

        // The size test covers the unchecked read at 246 and the last byte changed, at 950.
        const auto song = firstBlock (blocks, songTag);
        if (! song || rawSize (blocks[*song]) < 951)
            throw Failure { "gnoS block is missing" };
        auto& s = blocks[*song];
        add16 (s, 130, 4);
        const auto count = static_cast<std::uint16_t> (*raw16 (s, 246) + 1);
        setRaw16 (s, 244, 0);
        setRaw16 (s, 246, count);
        setRaw16 (s, 248, 1);
        setRaw16 (s, 250, count);
        addByte (s, 946, 1);
        addByte (s, 950, 1);

        std::set<std::size_t> audio;
        for (const auto& track : tracks)
            audio.insert (track.second);
        // Moves the other laid-out objects numbered below the new one along by the step the new
        // object already received. This runs before the insertion because the audio set holds
        // block indices, which the insertion would shift.
        for (std::size_t i = 0; i < blocks.size(); ++i)
        {
            const auto number = objectNumber (blocks[i]).value_or (0);
            if (blocks[i].tag == objectTag && number >= firstLaidOutObject && number < d && audio.count (i) == 0)
                add16 (blocks[i], 118, layoutStep);
        }
        updateSequences (blocks);

        const auto after = findObject (blocks, c);
        if (! after)
            throw Failure { "audio source track is missing" };
        // The new object goes right behind its source. References and indices taken earlier no
        // longer hold from here on, so the remaining steps look up their blocks again.
        blocks.insert (blocks.begin() + static_cast<std::ptrdiff_t> (*after + 1), std::move (object));

        reorderMixerRows (blocks, d);
        addTrackRow (blocks, d, rowId);
        addDrummerState (blocks, rowId);
    }
} // namespace

// The counter keeps the values used even when a later step fails, and blocks keeps the edits made
// up to that point.
bool addLightTrack (std::vector<LogicBlock>& blocks, std::uint64_t& counter, std::string& error)
{
    try
    {
        addTrack (blocks, counter);
    }
    catch (const Failure& failure)
    {
        error = failure.text;
        return false;
    }
    return true;
}
} // namespace tonvik::logic
