/*
 * Adds instrument tracks by cloning the newest instrument object and updating the blocks that must
 * agree with it. For each track, the song block supplies the object number and row count, a new
 * link id joins the clone to a free channel strip, and a new row id joins its track list row to
 * its drummer state text. The first track of a call also takes a heavy strip and missing blocks
 * from the one-instrument reference. Work happens on a copy, and a Failure thrown on the way
 * leaves the caller's file unchanged.
 */
#include "Core/Encoders/Logic/LogicInstrumentTracks.h"

#include "Core/Formats/Logic/LogicObjects.h"
#include "Core/Encoders/Logic/LogicTrackNames.h"

#include <algorithm>

namespace tonvik
{
namespace
{
    using logic::Bytes;
    using Blocks = std::vector<LogicBlock>;

    constexpr std::uint32_t referenceOnlyObject = 0x4000000;
    constexpr std::size_t lightStripSize = 185;
    constexpr std::size_t heavyReferenceStripSize = 205;
    constexpr std::size_t largeSlotSize = 253;
    // Distances between neighbouring objects in the u16 at payload 82. The first added track may
    // use 64; each further one, like the click, output and master objects, moves by 66.
    constexpr std::uint16_t firstTrackLayoutStep = 64;
    constexpr std::uint16_t layoutStep = 66;
    constexpr std::string_view drummerStates = "\"drummerModelTrackStates\":{";

    struct Failure
    {
        std::string text;
    };

    std::uint32_t numberOf (const LogicBlock& block)
    {
        return logic::objectNumber (block).value_or (0);
    }

    // A value outside the payload is left alone, and the sum wraps at 16 bits.
    void addTo16 (Bytes& bytes, std::size_t at, int amount)
    {
        if (const auto value = logic::read16 (bytes, at))
            logic::write16 (bytes, at, static_cast<std::uint16_t> (*value + amount));
    }

    /** Head bytes 16 to 23 of a track row at a position. */
    void setRowPlace (LogicBlock& row, std::uint16_t position)
    {
        static constexpr std::uint8_t place[] = { 0xFF, 0xFF, 0, 0, 0, 0, 0x02, 0 };
        std::copy (std::begin (place), std::end (place), row.head.begin() + 16);
        row.head[18] = static_cast<std::uint8_t> (position);
    }

    std::size_t heavyStrip (const Blocks& blocks, std::size_t size)
    {
        for (std::size_t i = 0; i < blocks.size(); ++i)
            if (blocks[i].tag == logic::stripTag && blocks[i].payload.size() == size)
                return i;
        return blocks.size();
    }

    bool takenFromReference (const LogicBlock& block)
    {
        if (block.tag == logic::slotTag)
            return true;
        return (block.tag == logic::sequenceTag || block.tag == logic::trackTag || block.tag == logic::eventsTag)
            && logic::objectNumber (block) == referenceOnlyObject;
    }

    bool sameIdentity (const LogicBlock& a, const LogicBlock& b)
    {
        if (a.tag != b.tag || a.head.size() < 20 || b.head.size() < 20)
            return false;
        // Slots are told apart by strip link and slot number, within head bytes 12 to 19, other
        // blocks by bytes 8 to 11.
        const std::size_t from = a.tag == logic::slotTag ? 12 : 8;
        const std::size_t to = a.tag == logic::slotTag ? 20 : 12;
        return std::equal (a.head.begin() + from, a.head.begin() + to, b.head.begin() + from);
    }

    /** The blocks of the reference that the base lacks: its extra slots go behind the last
        slot, its extra sequences and rows in front of the settings text. */
    void addReferenceBlocks (Blocks& work, const Blocks& reference)
    {
        // Compares against the blocks as they grow, so a block already added or already in the
        // file is not added again. Each one is inserted right behind the previous of its kind,
        // which keeps the reference's order.
        for (const auto& block : reference)
        {
            if (! takenFromReference (block)
                || std::any_of (work.begin(), work.end(), [&] (const LogicBlock& b) { return sameIdentity (b, block); }))
                continue;
            std::size_t at = 0;
            if (block.tag == logic::slotTag)
            {
                for (std::size_t i = work.size(); i-- > 0;)
                    if (work[i].tag == logic::slotTag)
                    {
                        at = i + 1;
                        break;
                    }
            }
            else
            {
                const auto settings = logic::firstBlock (work, logic::settingsTag);
                if (! settings)
                    throw Failure { "MneG insertion point is missing" };
                at = *settings;
            }
            work.insert (work.begin() + static_cast<std::ptrdiff_t> (at), block);
        }
    }

    /** The new object's mixer row moves to the top of the free rows; the others below it move
        down one. A track beyond the template's mixer rows has no row, and nothing moves. */
    void reorderTrackRows (Blocks& work, std::uint32_t index)
    {
        std::vector<std::size_t> rows;
        for (std::size_t i = 0; i < work.size(); ++i)
            if (logic::isMixerRow (work[i]))
                rows.push_back (i);
        if (rows.size() < 4)
            return;
        const auto serves = [&] (std::size_t row) { return logic::read32 (work[row].payload, 8).value_or (0); };
        if (std::none_of (rows.begin(), rows.end(), [&] (std::size_t row) { return serves (row) == index; }))
            return;

        auto byPosition = rows;
        std::stable_sort (byPosition.begin(), byPosition.end(), [&] (std::size_t a, std::size_t b) { return work[a].head[18] > work[b].head[18]; });
        // Read before the loop, which changes these bytes. With rows at 9, 8, 7, 6, 5, 4 and the
        // new object at 4, the top three stay, the new one gets 6, and 6 and 5 become 5 and 4.
        const auto c = work[byPosition[3]].head[18];
        for (const auto row : rows)
        {
            if (serves (row) == index)
                work[row].head[18] = c;
            else if (std::find (byPosition.begin(), byPosition.begin() + 3, row) == byPosition.begin() + 3)
                work[row].head[18] = static_cast<std::uint8_t> (work[row].head[18] - 1);
        }

        // The rows are sorted among the places they already held, so blocks between them keep
        // their index. Rows of equal position go by object index, higher first.
        std::vector<LogicBlock> sorted;
        for (const auto row : rows)
            sorted.push_back (std::move (work[row]));
        std::stable_sort (sorted.begin(), sorted.end(), [] (const LogicBlock& a, const LogicBlock& b) {
            if (a.head[18] != b.head[18])
                return a.head[18] < b.head[18];
            return logic::read32 (a.payload, 8).value_or (0) > logic::read32 (b.payload, 8).value_or (0);
        });
        for (std::size_t i = 0; i < rows.size(); ++i)
            work[rows[i]] = std::move (sorted[i]);
    }

    std::string drummerTrackState (const LogicId& rowId)
    {
        std::string member = "\"";
        member += logicIdText (rowId);
        member += "\":{\"keepDrumKitWhenChangingDrummer\":false,\"selectedCharacterIdentifier\":\"Acoustic Drummer - Pop Rock\","
               "\"isUsingProducerKit\":false,\"stateVersion\":3,\"keepSettingsWhenChangingDrummer\":false,"
               "\"selectedPersistentCharacterTypeIdentifier\":\"Type_AcousticDrummerV2\","
               "\"parametersWhereChangedAfterCharacterRecall\":false},";
        return member;
    }

    void insertMneg (Blocks& work, const LogicId& rowId)
    {
        const auto settings = logic::firstBlock (work, logic::settingsTag);
        if (! settings)
            return;
        auto& payload = work[*settings].payload;
        const auto found = std::search (payload.begin(), payload.end(), drummerStates.begin(), drummerStates.end());
        // A project without this text gets no drummer state, and the track is still added.
        if (found == payload.end())
            return;
        const auto member = drummerTrackState (rowId);
        // The member goes in directly behind the opening brace, and its trailing comma separates
        // it from the next.
        payload.insert (found + static_cast<std::ptrdiff_t> (drummerStates.size()), member.begin(), member.end());
        // Two sizes inside the payload count the text too, besides the block length refreshed
        // below.
        for (const std::size_t at : { std::size_t { 0 }, std::size_t { 28 } })
            if (const auto size = logic::read32 (payload, at))
                logic::write32 (payload, at, *size + static_cast<std::uint32_t> (member.size()));
        logic::refreshLength (work[*settings]);
    }

    void setTrackArea (Blocks& work, std::uint16_t rows)
    {
        for (auto& block : work)
        {
            if (block.tag != logic::sequenceTag || logic::objectNumber (block) != logic::trackRowObject)
                continue;
            const auto name = logic::read16 (block.payload, 16);
            if (! name)
                continue;
            // The field follows the name, whose length is rounded up to even: lengths 5 and 6 both
            // give 34.
            const std::size_t at = *name + (*name & 1u) + 28;
            const auto height = logic::read16 (block.payload, at);
            if (block.payload.size() < at + 2 || ! height || *height == 0)
                continue;
            // The row count here is from before the new track, so going from 3 rows to 4 writes 3
            // * 60 + 120 = 300. Only the first sequence with a height is changed.
            logic::write16 (block.payload, at, static_cast<std::uint16_t> (rows * 60 + 120));
            return;
        }
    }

    void addTrackRow (Blocks& work, std::uint32_t number, std::uint16_t rows, const LogicId& rowId)
    {
        const auto list = logic::trackRows (work);
        const auto shows = [&] (std::size_t row, std::uint32_t object) { return logic::rowReference (work[row]) == object; };
        const auto model = std::find_if (list.begin(), list.end(), [&] (std::size_t r) { return shows (r, logic::firstInstrumentObject); });
        if (model == list.end())
            throw Failure { "track list has no instrument row" };

        auto output = std::find_if (list.begin(), list.end(), [&] (std::size_t r) { return shows (r, logic::outputObject); });
        // Without an output row, the row with the highest position takes its part. The list holds
        // at least the model row by now.
        if (output == list.end())
            output = std::max_element (list.begin(), list.end(), [&] (std::size_t a, std::size_t b) { return work[a].head[18] < work[b].head[18]; });

        // Cleared before the model is copied, so that among the rows other than the output row the
        // new one alone carries 0x20.
        for (const auto row : list)
            if (! shows (row, logic::outputObject) && work[row].payload[40] == 0x20)
                work[row].payload[40] = 0;

        auto added = work[*model];
        logic::write32 (added.payload, 6, number);
        setRowPlace (added, rows);
        logic::writeId (added.payload, 24, rowId);
        added.payload[40] = 0x20;
        const auto at = *output;
        work.insert (work.begin() + static_cast<std::ptrdiff_t> (at), std::move (added));
        // The insertion pushed the output row to the next index; its position moves up too,
        // leaving the old count as the new row's position.
        setRowPlace (work[at + 1], static_cast<std::uint16_t> (rows + 1));
    }

    void addTrack (Blocks& work, const Blocks& reference, bool first, std::uint64_t& counter)
    {
        const auto song = logic::firstBlock (work, logic::songTag);
        // 216 bytes cover the last write, four bytes at 212, so the reads below cannot come back
        // empty.
        if (! song || work[*song].payload.size() < 216)
            throw Failure { "gnoS block is missing" };
        auto& songPayload = work[*song].payload;
        const auto rows = *logic::read16 (songPayload, 210);
        const auto number = *logic::read32 (songPayload, 92) + logic::objectStep;
        const auto nextRows = static_cast<std::uint16_t> (rows + 1);
        logic::write32 (songPayload, 92, number);
        // The count sits in the upper half, the u16 at 210, where the next call reads it: 4 rows
        // are written as 0x00040000.
        logic::write32 (songPayload, 208, static_cast<std::uint32_t> (nextRows) << 16);
        logic::write32 (songPayload, 212, 1u | (static_cast<std::uint32_t> (nextRows) << 16));
        // The sum is 0 when object numbers have run past 32 bits, and 0 also stands for a block
        // without a number.
        if (number == 0)
            throw Failure { "gnoS block is missing" };

        const auto link = makeLogicId (counter);
        const auto rowId = makeLogicId (counter);

        const auto objects = logic::instrumentTrackObjects (work);
        if (objects.empty())
            throw Failure { "no instrument track is available to clone" };
        // A copy, because the loop over the objects changes the model and insertions move it.
        const auto model = work[objects.back()];
        const auto modelNumber = numberOf (model);
        const auto modelLayout = logic::read16 (model.payload, 82).value_or (0);

        LogicBlock clone;
        if (first)
        {
            const auto candidates = logic::instrumentTrackObjects (reference);
            if (candidates.empty())
                throw Failure { "one-instrument reference has no added instrument" };
            auto newest = candidates.back();
            for (const auto c : candidates)
                if (numberOf (reference[c]) == numberOf (reference[newest]))
                {
                    newest = c;
                    break;
                }
            // With equal numbers the reference has nothing beyond the object that is to be cloned.
            if (numberOf (reference[newest]) == modelNumber)
                throw Failure { "one-instrument reference has no added instrument" };
            clone = reference[newest];
            // When the numbers already agree, the reference object keeps its own index and layout
            // position.
            if (numberOf (clone) != number)
            {
                logic::setObjectNumber (clone, number);
                logic::write32 (clone.payload, 16, number >> 16);
                logic::write16 (clone.payload, 82, static_cast<std::uint16_t> (modelLayout + firstTrackLayoutStep));
            }
        }
        else
        {
            clone = model;
            logic::setObjectNumber (clone, number);
            // The index form of the number: 0x5C0000 is stored as 0x5C.
            logic::write32 (clone.payload, 16, number >> 16);
            addTo16 (clone.payload, 82, layoutStep);
        }
        const auto linkAt = logic::objectLinkAt (clone);
        if (! linkAt)
            throw Failure { "one-instrument reference has no added instrument" };
        logic::writeId (clone.payload, *linkAt, link);

        if (first)
        {
            const auto heavy = heavyStrip (reference, heavyReferenceStripSize);
            if (heavy == reference.size())
                throw Failure { "heavy instrument channel strip is missing" };
            // A file without the light strip is accepted if it already holds the same heavy strip.
            const auto own = heavyStrip (work, lightStripSize);
            if (own < work.size())
                work[own] = reference[heavy];
            else if (std::find (work.begin(), work.end(), reference[heavy]) == work.end())
                throw Failure { "heavy instrument channel strip is missing" };
            addReferenceBlocks (work, reference);
        }

        // The clone was taken earlier and is not in the list yet, so it misses these changes: byte
        // 80 is cleared on the object that was newest so far, while the new one keeps what it was
        // copied with.
        for (auto& block : work)
        {
            if (block.tag != logic::objectTag)
                continue;
            const auto n = numberOf (block);
            if (n == modelNumber && block.payload.size() > 80)
            {
                block.payload[80] = 0;
                block.payload[45] = static_cast<std::uint8_t> (block.payload[45] + 2);
            }
            if (n == logic::clickObject || n == logic::outputObject || n == logic::masterObject)
                addTo16 (block.payload, 82, layoutStep);
        }

        const auto strip = std::find_if (work.begin(), work.end(), logic::isFreeInstrumentStrip);
        if (strip == work.end())
            throw Failure { "no free instrument channel strip" };
        strip->payload[24] = 1;
        strip->payload[25] = 1;
        strip->payload[94] = 0;
        // The same link id as in the clone; this is what pairs object and strip.
        logic::writeId (strip->payload, 153, link);

        // The strip iterator is used for the last time here, as the insertion that follows may
        // invalidate it.
        if (const auto at = logic::objectStripNumberAt (clone))
            logic::write16 (clone.payload, *at, static_cast<std::uint16_t> (logic::read32 (strip->head, 14).value_or (0) + 1));

        const auto after = logic::findObject (work, modelNumber);
        work.insert (work.begin() + static_cast<std::ptrdiff_t> (*after + 1), std::move (clone));

        // Takes the count before this track, which is the new row's zero-based position.
        addTrackRow (work, number, rows, rowId);
        reorderTrackRows (work, number >> 16);
        insertMneg (work, rowId);
        setTrackArea (work, rows);
    }

    void takeLargeSlots (Blocks& work, const Blocks& reference)
    {
        const auto large = [] (const Blocks& blocks) {
            std::vector<LogicBlock> list;
            for (const auto& b : blocks)
                if (b.tag == logic::slotTag && b.payload.size() >= largeSlotSize)
                    list.push_back (b);
            return list;
        };
        const auto ours = large (work);
        const auto theirs = large (reference);
        // Pairs the large slots by order. Each is found again by value, and a surplus on either
        // side is left as it is.
        for (std::size_t i = 0; i < ours.size() && i < theirs.size(); ++i)
        {
            const auto same = std::find (work.begin(), work.end(), ours[i]);
            if (same != work.end())
                *same = theirs[i];
        }
    }
} // namespace

int logicInstrumentTrackLimit (const LogicFile& file)
{
    // Each added track uses up one free strip, so a target above this sum cannot be reached.
    const auto free = std::count_if (file.blocks.begin(), file.blocks.end(), logic::isFreeInstrumentStrip);
    return static_cast<int> (logic::instrumentTrackObjects (file.blocks).size()) + static_cast<int> (free);
}

bool addLogicInstrumentTracks (LogicFile& file, const LogicFile& oneInstrumentReference, const LogicFile& twoInstrumentReference, int target,
                               std::string& error)
{
    error.clear();
    const auto existing = static_cast<int> (logic::instrumentTrackObjects (file.blocks).size());
    if (target < 1 || target < existing)
    {
        error = "target instrument count is below the existing count";
        return false;
    }

    auto work = file.blocks;
    try
    {
        std::uint64_t counter = 0;
        // The first flag marks the first track of this call, whatever number the file had before.
        for (int track = existing; track < target; ++track)
            addTrack (work, oneInstrumentReference.blocks, track == existing, counter);
    }
    catch (const Failure& failure)
    {
        error = failure.text;
        return false;
    }

    // Goes by the total, so it also runs when the file already had three tracks and none were
    // added.
    if (target >= 3)
        takeLargeSlots (work, twoInstrumentReference.blocks);
    // Collected again after the insertions. All of them are renamed, numbered from 1 in object
    // order, including tracks the file already had.
    const auto objects = logic::instrumentTrackObjects (work);
    for (std::size_t i = 0; i < objects.size(); ++i)
        setLogicObjectName (work[objects[i]], std::string ("Tonvik ").append (std::to_string (i + 1)));
    file.blocks = std::move (work);
    return true;
}
} // namespace tonvik
