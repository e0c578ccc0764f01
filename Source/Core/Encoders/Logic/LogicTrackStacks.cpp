/*
 * Adds track stacks to a parsed Logic file and rewrites its track list in the order the items
 * give. addLogicTrackStacks works on a copy of the blocks: it finds the donor parts, sorts the
 * existing rows into instrument and audio tracks, then builds an object, a strip and a row for
 * each stack item and looks up the row of each track item. placeRows puts the rows back last,
 * because building stacks inserts blocks and shifts indexes. A helper that cannot go on throws
 * Failure, whose text becomes the error while the caller's file stays as it was.
 */
#include "Core/Encoders/Logic/LogicTrackStacks.h"

#include "Core/Formats/Logic/LogicObjects.h"

#include <algorithm>
#include <map>

namespace tonvik
{
namespace
{
    using Blocks = std::vector<LogicBlock>;

    // Stack identifiers start far above the counters of the other editors.
    constexpr std::uint64_t firstStackId = 100000;
    constexpr std::uint16_t firstTrackObjectIndex = 88;
    constexpr std::uint16_t stackLayoutStep = 64;

    struct Failure
    {
        std::string text;
    };

    std::optional<std::size_t> lastOf (const Blocks& blocks, bool (*fits) (const LogicBlock&))
    {
        for (auto i = blocks.size(); i-- > 0;)
            if (fits (blocks[i]))
                return i;
        return std::nullopt;
    }

    struct DonorParts
    {
        const LogicBlock* object = nullptr;
        const LogicBlock* strip = nullptr;
        const LogicBlock* row = nullptr;
    };

    DonorParts donorParts (const LogicFile& donor)
    {
        const auto& blocks = donor.blocks;
        const auto object = lastOf (blocks, [] (const LogicBlock& b) { return b.tag == logic::objectTag; });
        const auto strip = lastOf (blocks, [] (const LogicBlock& b) { return b.tag == logic::stripTag; });
        const auto row = lastOf (blocks, logic::isTrackRow);
        if (! object || ! strip || ! row || logic::rawSize (blocks[*object]) <= 196 || ! logic::objectLinkAt (blocks[*object])
            || blocks[*strip].payload.size() < logic::shortStripSize)
            throw Failure { "stack donor is incomplete" };
        return { &blocks[*object], &blocks[*strip], &blocks[*row] };
    }

    // A strip counts as free while its trailing link id is zero. addStack writes a link there, so
    // the next stack finds another strip. The size test comes first because lastId is
    // dereferenced.
    bool isFreeStackStrip (const LogicBlock& block)
    {
        return block.tag == logic::stripTag && block.payload.size() >= logic::shortStripSize && logic::stripKindIs (block, logic::StripKind::audio)
            && logic::isZeroId (*logic::lastId (block.payload));
    }

    std::uint16_t objectIndex (const LogicBlock& block)
    {
        return logic::raw16 (block, 10).value_or (0);
    }

    /** Deselects the selected track objects and gives the last of them, or the last track
        object when none was selected. */
    std::size_t anchorFor (Blocks& work)
    {
        std::optional<std::size_t> anchor;
        for (std::size_t i = 0; i < work.size(); ++i)
        {
            auto& b = work[i];
            if (b.tag == logic::objectTag && logic::rawSize (b) >= 120 && logic::rawByte (b, 116) == 1 && objectIndex (b) >= firstTrackObjectIndex)
            {
                logic::setRawByte (b, 116, 0);
                logic::setRawByte (b, 81, static_cast<std::uint8_t> (*logic::rawByte (b, 81) + 2));
                anchor = i;
            }
        }
        if (anchor)
            return *anchor;
        for (auto i = work.size(); i-- > 0;)
            if (work[i].tag == logic::objectTag && objectIndex (work[i]) >= firstTrackObjectIndex)
                return i;
        throw Failure { "no track channel to place the stack after" };
    }

    // The track list taken apart: byReference owns copies of the rows other than the output row,
    // keyed by object number, while instruments and audio hold just the keys. The model is the
    // first of these rows and lends its block head to new stack rows.
    struct Rows
    {
        LogicBlock output;
        LogicBlock model;
        std::vector<std::uint32_t> instruments;
        std::vector<std::uint32_t> audio;
        std::map<std::uint32_t, LogicBlock> byReference;
    };

    Rows classifyRows (const Blocks& work)
    {
        const auto list = logic::trackRows (work);
        const auto output = logic::outputRow (work);
        if (! output || list.size() < 2)
            throw Failure { "track list has no output row" };

        Rows rows;
        rows.output = work[*output];
        const logic::StripLinks links (work, logic::StripLinks::Place::last);
        bool haveModel = false;
        for (const auto row : list)
        {
            if (row == *output)
                continue;
            if (! haveModel)
            {
                rows.model = work[row];
                haveModel = true;
            }
            const auto reference = *logic::rowReference (work[row]);
            rows.byReference.emplace (reference, work[row]);
            const auto object = logic::findObject (work, reference);
            // A row without an object is in neither list, so no track number reaches it; it stays
            // in byReference and is appended after the named rows.
            if (! object)
                continue;
            const auto strip = logic::linkedStrip (work, links, *object);
            // A track whose strip is not found counts as audio.
            const bool instrument = strip && logic::stripKindIs (work[*strip], logic::StripKind::instrument);
            (instrument ? rows.instruments : rows.audio).push_back (reference);
        }
        // Sorting by object number gives the track numbers: with instrument objects 0x5A0000 and
        // 0x580000, track 1 is 0x580000.
        std::sort (rows.instruments.begin(), rows.instruments.end());
        std::sort (rows.audio.begin(), rows.audio.end());
        return rows;
    }

    // Builds one stack in work and rows and returns its object number, the key of its row. k
    // counts stacks from 0 and must differ for each, since both ids come from it: k 0 uses 100000
    // and 100001, k 1 uses 100002 and 100003.
    std::uint32_t addStack (Blocks& work, const DonorParts& donor, Rows& rows, const LogicStackItem& item, std::uint64_t k)
    {
        const auto song = logic::firstBlock (work, logic::songTag);
        if (! song || logic::rawSize (work[*song]) < 252)
            throw Failure { "gnoS block is missing" };
        auto& s = work[*song];
        const auto d = *logic::raw32 (s, 128) + logic::objectStep;
        logic::setRaw32 (s, 128, d);
        const auto tracks = static_cast<std::uint16_t> (*logic::raw16 (s, 246) + 1);
        logic::setRaw16 (s, 244, 0);
        logic::setRaw16 (s, 246, tracks);
        logic::setRaw16 (s, 248, 1);
        logic::setRaw16 (s, 250, tracks);

        const auto strip = std::find_if (work.begin(), work.end(), isFreeStackStrip);
        if (strip == work.end())
            throw Failure { "no free channel strip for a stack" };

        const auto link = logicId (0, firstStackId + 2 * k);
        auto object = *donor.object;
        logic::setObjectNumber (object, d);
        logic::setRaw16 (object, 52, static_cast<std::uint16_t> (d >> 16));
        logic::setRawByte (object, 54, 0);
        logic::replacePaddedName (object.payload, 158, item.name);
        // The offsets are looked up after the rename, since a name of another length can move the
        // bytes behind it. The same link goes into the strip below and ties the two.
        logic::writeId (object.payload, *logic::objectLinkAt (object), link);
        logic::write16 (object.payload, *logic::objectStripNumberAt (object),
                        static_cast<std::uint16_t> (logic::raw32 (*strip, 14).value_or (0) + 1));
        // With a master layout value of 10, the first stack gets 74 and the second 138; without a
        // master object the donor's value stays.
        if (const auto master = logic::findObject (work, logic::masterObject))
            if (const auto layout = logic::raw16 (work[*master], 118))
                logic::setRaw16 (object, 118, static_cast<std::uint16_t> ((k + 1) * stackLayoutStep + *layout));
        logic::refreshLength (object);

        // The strip must be finished before the object is inserted: the insert can reallocate work
        // and invalidates the iterator strip and the reference s.
        strip->payload = donor.strip->payload;
        logic::writeId (strip->payload, strip->payload.size() - 16, link);
        logic::refreshLength (*strip);

        const auto anchor = anchorFor (work);
        work.insert (work.begin() + static_cast<std::ptrdiff_t> (anchor + 1), std::move (object));

        LogicBlock row { rows.model.tag, rows.model.head, donor.row->payload };
        logic::write32 (row.payload, 6, d);
        logic::writeId (row.payload, 24, logicId (0, firstStackId + 1 + 2 * k));
        row.payload[2] = 0;
        row.payload[40] = 0x80;
        // Mixer rows name a channel by the upper 16 bits of the object number: 0x5C0000 looks for
        // 0x5C. No mixer row is added here, so the file must already have one for it.
        if (std::none_of (work.begin(), work.end(), [&] (const LogicBlock& b) { return logic::isMixerRow (b) && logic::read32 (b.payload, 8) == (d >> 16); }))
            throw Failure { "mixer list has no entry for the stack channel" };
        rows.byReference[d] = std::move (row);
        return d;
    }

    void placeRows (Blocks& work, Rows& rows, const std::vector<std::uint32_t>& order)
    {
        const auto list = logic::trackRows (work);
        // The rows are replaced as one range, so a foreign block between them would be erased with
        // them.
        for (std::size_t i = 1; i < list.size(); ++i)
            if (list[i] != list[i - 1] + 1)
                throw Failure { "track list rows are not contiguous" };

        std::vector<LogicBlock> sequence;
        for (const auto reference : order)
            sequence.push_back (rows.byReference.at (reference));
        sequence.push_back (rows.output);
        // Head byte 18 numbers the rows from 0 in list order, the output row last: three tracks
        // get 0, 1 and 2, the output row 3.
        for (std::size_t position = 0; position < sequence.size(); ++position)
            sequence[position].head[18] = static_cast<std::uint8_t> (position);

        const auto first = work.begin() + static_cast<std::ptrdiff_t> (list.front());
        work.erase (first, first + static_cast<std::ptrdiff_t> (list.size()));
        work.insert (work.begin() + static_cast<std::ptrdiff_t> (list.front()), std::make_move_iterator (sequence.begin()),
                     std::make_move_iterator (sequence.end()));
    }
} // namespace

std::vector<LogicStackItem> dropEmptyLogicStacks (std::vector<LogicStackItem> items)
{
    // Going backwards removes inner stacks first. For a stack at depth 0, a stack at depth 1 and a
    // track at depth 0, the inner one goes because the track is not deeper, and then the outer one
    // for the same reason.
    for (auto i = items.size(); i-- > 0;)
        if (items[i].role == LogicStackItem::stack && (i + 1 == items.size() || items[i + 1].depth <= items[i].depth))
            items.erase (items.begin() + static_cast<std::ptrdiff_t> (i));
    return items;
}

bool addLogicTrackStacks (LogicFile& file, const LogicFile& donor, const std::vector<LogicStackItem>& items, std::string& error)
{
    error.clear();
    // Without a stack nothing is rewritten, not even the order or depth of the tracks.
    if (std::none_of (items.begin(), items.end(), [] (const LogicStackItem& item) { return item.role == LogicStackItem::stack; }))
        return true;

    auto work = file.blocks;
    try
    {
        const auto parts = donorParts (donor);
        auto rows = classifyRows (work);
        std::vector<std::uint32_t> order;
        std::uint64_t stacks = 0;
        for (const auto& item : items)
        {
            std::uint32_t entry = 0;
            if (item.role == LogicStackItem::stack)
                entry = addStack (work, parts, rows, item, stacks++);
            else
            {
                const auto& list = item.role == LogicStackItem::instrumentTrack ? rows.instruments : rows.audio;
                if (item.trackNumber < 1 || static_cast<std::size_t> (item.trackNumber) > list.size())
                    throw Failure { "stack order names a track that does not exist" };
                entry = list[static_cast<std::size_t> (item.trackNumber - 1)];
            }
            // The depth is one byte, so -1 becomes 0 and 300 becomes 255.
            rows.byReference.at (entry).payload[14] = static_cast<std::uint8_t> (std::clamp (item.depth, 0, 255));
            // A track named twice keeps its first place: two rows of one track would corrupt the list.
            if (std::find (order.begin(), order.end(), entry) == order.end())
                order.push_back (entry);
        }
        // The map runs by ascending object number, which gives the unnamed rows their order; they
        // keep their nesting depth.
        for (const auto& [reference, row] : rows.byReference)
            if (std::find (order.begin(), order.end(), reference) == order.end())
                order.push_back (reference);
        placeRows (work, rows, order);
    }
    catch (const Failure& failure)
    {
        error = failure.text;
        return false;
    }
    file.blocks = std::move (work);
    return true;
}
} // namespace tonvik
