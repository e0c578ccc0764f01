/*
 * Clones one MIDI region from a prototype file into a target file for each requested spec.
 * prototypeOf picks the model event and its block family, instrumentTargets lists the tracks a
 * region can land on, and regionBlock turns one family block into its copy for one spec.
 * fillLogicMidiRegions gathers the copies and events in local buffers while it validates, and
 * touches the target file after the last check has passed. That order is what makes a failed call
 * leave the file unchanged.
 */
#include "Core/Encoders/Logic/LogicMidiRegions.h"

#include "Core/Formats/Logic/LogicEventLayout.h"
#include "Core/Formats/Logic/LogicObjects.h"

#include <algorithm>
#include <iterator>

namespace tonvik
{
namespace
{
    using logic::Bytes;
    using Blocks = std::vector<LogicBlock>;

    // Region numbers step by 0x40000 from here, so their low 16 bits stay zero and the event can
    // hold them shifted right by 16. At the limit of 16312 regions the last number is 0x1200000 +
    // 16311 * 0x40000 = 0xFFFC0000.
    constexpr std::uint32_t firstRegionObject = 0x1200000;
    constexpr std::uint32_t barTicks = 3840;
    // Raw offsets count from the start of the block's head, not of its payload.
    constexpr std::size_t lengthAt = 120;
    constexpr std::size_t positionAt = 284;

    // The block pointers refer into the prototype file's block list, which must stay alive and
    // unmodified while this value is in use.
    struct Prototype
    {
        Bytes event;
        std::vector<const LogicBlock*> blocks;
        std::uint32_t sourceReference = 0;
    };

    bool isFamilyTag (const std::string& tag)
    {
        // Blocks that share the region's object number but carry another tag are not cloned.
        return tag == "tSxT" || tag == "lytS" || tag == logic::sequenceTag || tag == logic::trackTag || tag == logic::eventsTag;
    }

    std::optional<Prototype> prototypeOf (const Blocks& blocks)
    {
        Prototype prototype;
        for (const auto& block : blocks)
        {
            if (block.tag != logic::eventsTag || logic::objectNumber (block) != logic::trackRowObject)
                continue;
            const auto& p = block.payload;
            // Events are looked for at 4-byte steps, and a match counts only when a whole event
            // still fits in the payload. The first match in the first block that has one becomes
            // the model.
            for (std::size_t at = 0; at + logicRegionEventSize <= p.size(); at += 4)
                if (logic::read32 (p, at) == logicMidiRegionEvent)
                {
                    prototype.event.assign (p.begin() + static_cast<std::ptrdiff_t> (at), p.begin() + static_cast<std::ptrdiff_t> (at + logicRegionEventSize));
                    break;
                }
            if (! prototype.event.empty())
                break;
        }
        if (prototype.event.empty())
            return std::nullopt;

        // The event stores the upper half of the object number: 0x0120 stands for object
        // 0x1200000.
        const auto region = static_cast<std::uint32_t> (*logic::read16 (prototype.event, logicRegionSequenceAt)) << 16;
        const LogicBlock* sequence = nullptr;
        for (const auto& block : blocks)
        {
            if (logic::objectNumber (block) != region)
                continue;
            if (isFamilyTag (block.tag))
                prototype.blocks.push_back (&block);
            // With several sequence blocks in the family, the first one supplies the name length
            // and the source reference.
            if (block.tag == logic::sequenceTag && sequence == nullptr)
                sequence = &block;
        }
        // More than 53 raw bytes are needed for the u16 name length at 52 and 53 to be readable.
        if (sequence == nullptr || prototype.blocks.empty() || logic::rawSize (*sequence) <= 53)
            return std::nullopt;
        const auto nameLength = *logic::raw16 (*sequence, 52);
        // Names are padded to an even length, so 6 stays 6 and 7 takes 8 bytes. For a six-byte
        // name the u32 read below lies at 262 to 265, hence the minimum of 266 bytes.
        const auto nameRoom = static_cast<std::size_t> (nameLength + (nameLength & 1u));
        if (logic::rawSize (*sequence) < nameRoom + 260)
            return std::nullopt;
        // The length and position sit at fixed raw offsets in every sequence of the family.
        for (const auto* block : prototype.blocks)
            if (block->tag == logic::sequenceTag && logic::rawSize (*block) < positionAt + 4)
                return std::nullopt;
        prototype.sourceReference = *logic::raw32 (*sequence, nameRoom + 256);
        return prototype;
    }

    /** Row number and object number of each instrument track, in track list order. */
    std::vector<std::pair<std::uint8_t, std::uint32_t>> instrumentTargets (const Blocks& blocks)
    {
        const logic::StripLinks links (blocks, logic::StripLinks::Place::last);
        const auto output = logic::outputRow (blocks);
        std::vector<std::pair<std::uint8_t, std::uint32_t>> targets;
        std::uint32_t number = 0;
        for (const auto row : logic::trackRows (blocks))
        {
            if (row == output)
                continue;
            // Counts instrument and other rows alike, before the strip is looked at, because the
            // event wants the row's place in the track list. With an audio row, the output row and
            // an instrument row, the instrument is target 1 but has row number 2.
            ++number;
            const auto reference = *logic::rowReference (blocks[row]);
            const auto object = logic::findObject (blocks, reference);
            if (! object)
                continue;
            const auto strip = logic::linkedStrip (blocks, links, *object);
            if (strip && logic::stripKindIs (blocks[*strip], logic::StripKind::instrument))
                targets.emplace_back (static_cast<std::uint8_t> (number), reference);
        }
        return targets;
    }

    // An explicit length wins as it is. Otherwise the latest note end is rounded up to whole bars:
    // an end at 3840 gives 3840, an end at 3841 gives 7680, and no notes give one bar.
    std::uint32_t regionLength (const LogicRegionSpec& spec)
    {
        if (spec.length != 0)
            return spec.length;
        std::uint32_t end = 0;
        for (const auto& note : spec.notes)
            end = std::max (end, note.position + note.length);
        return std::max (barTicks, (end + barTicks - 1) / barTicks * barTicks);
    }

    LogicBlock regionBlock (const LogicBlock& model, const LogicRegionSpec& spec, std::uint32_t source, std::uint32_t target, std::uint32_t object)
    {
        // Working on a copy keeps the model intact for the next spec. References are exchanged
        // before the object number, length and position are written, so none of those new values
        // can be mistaken for the source reference.
        auto block = model;
        for (std::size_t at = 0; at + 4 <= logic::rawSize (block); at += 4)
            if (logic::raw32 (block, at) == source)
                logic::setRaw32 (block, at, target);
        logic::setObjectNumber (block, object);
        if (block.tag == logic::eventsTag)
        {
            int refused = 0;
            block.payload = encodeLogicNotes (spec.notes, refused);
            block.head.resize (logicHeadSize, 0);
            logic::refreshLength (block);
        }
        else if (block.tag == logic::sequenceTag)
        {
            // Length and position go in before the name, since their fixed offsets hold for the
            // prototype's name. A name of another padded length shifts the bytes behind it.
            logic::setRaw32 (block, lengthAt, regionLength (spec));
            logic::setRaw32 (block, positionAt, spec.position);
            if (! spec.name.empty())
                logic::replacePaddedName (block.payload, 52 - logicHeadSize, spec.name);
            logic::refreshLength (block);
        }
        return block;
    }
} // namespace

bool fillLogicMidiRegions (LogicFile& file, const LogicFile& prototype, const std::vector<LogicRegionSpec>& specs, std::string& error)
{
    error.clear();
    // Nothing to add is a success even when the prototype is unusable, as it has not been looked
    // at yet.
    if (specs.empty())
        return true;

    const auto model = prototypeOf (prototype.blocks);
    if (! model)
    {
        error = "MIDI region prototype is incomplete";
        return false;
    }
    const auto targets = instrumentTargets (file.blocks);
    std::optional<std::size_t> arrangement;
    // Searches backwards because the last matching block is the arrangement.
    for (auto i = file.blocks.size(); i-- > 0;)
        if (logic::isObject (file.blocks[i], logic::eventsTag, logic::trackRowObject))
        {
            arrangement = i;
            break;
        }

    Blocks copies;
    std::vector<Bytes> events;
    for (std::size_t s = 0; s < specs.size(); ++s)
    {
        const auto& spec = specs[s];
        if (s >= logicMidiRegionLimit)
            error = "too many MIDI regions";
        else if (spec.instrumentTrack < 1 || static_cast<std::size_t> (spec.instrumentTrack) > targets.size())
            error = "MIDI region instrument ordinal is out of range";
        else if (spec.position > logicLastRegionPosition)
            error = "MIDI region position is out of range";
        else if (! arrangement)
            error = "arrangement sequence is missing";
        // Earlier specs may already have filled the local buffers, but the file has not been
        // touched, so returning here discards them without a trace.
        if (! error.empty())
            return false;

        const auto [row, target] = targets[static_cast<std::size_t> (spec.instrumentTrack - 1)];
        const auto object = firstRegionObject + static_cast<std::uint32_t> (s) * logic::objectStep;
        for (const auto* block : model->blocks)
            copies.push_back (regionBlock (*block, spec, model->sourceReference, target, object));

        auto event = model->event;
        // The event stores its position with an origin added, while the region's sequence block
        // gets the plain spec.position.
        logic::write32 (event, logicRegionPositionAt, spec.position + logicRegionOrigin);
        logic::write32 (event, logicRegionTrackAt, target >> 16);
        event[logicRegionRowAt] = row;
        logic::write32 (event, logicRegionSequenceAt, object >> 16);
        events.push_back (std::move (event));
    }

    // Nothing fails from here on, so the file is edited in place. Each new region event goes in
    // front of those added before it.
    auto& blocks = file.blocks;
    // This reference and the arrangement index are valid only until the copies are inserted below,
    // which can reallocate the list and shift its blocks. The event sequence must therefore be
    // finished first.
    auto& sequence = blocks[*arrangement].payload;
    Bytes front;
    front.reserve (events.size() * logicRegionEventSize + sequence.size());
    // Walking backwards once gives the same order as putting each event at the front in turn,
    // without moving the old content each time: three specs end up as 3, 2, 1, then the old
    // events.
    for (auto e = events.rbegin(); e != events.rend(); ++e)
        front.insert (front.end(), e->begin(), e->end());
    front.insert (front.end(), sequence.begin(), sequence.end());
    sequence = std::move (front);
    logic::refreshLength (blocks[*arrangement]);

    // Without a song options block the search yields the end of the list and the copies are
    // appended there.
    const auto at = std::find_if (blocks.begin(), blocks.end(), [] (const LogicBlock& b) { return b.tag == logic::songOptionsTag; });
    blocks.insert (at, std::make_move_iterator (copies.begin()), std::make_move_iterator (copies.end()));
    return true;
}
} // namespace tonvik
