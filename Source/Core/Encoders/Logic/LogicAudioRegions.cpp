/*
 * Adds audio regions to a Logic project by copying a prototype's file block, region block and
 * arrangement event for each one. The first usable region settles the project sample rate; then
 * each region is checked, matched to its track, converted to ticks and samples, and patched into
 * its copies. New blocks and events gather in separate lists and enter the project only after the
 * loop, so block indexes found earlier stay valid. A region that fails adds a reason and uses up
 * no number; the number of a written one ties its event and blocks together.
 */
#include "Core/Encoders/Logic/LogicAudioRegions.h"

#include "Core/Formats/Logic/LogicEventLayout.h"
#include "Core/Formats/Logic/LogicObjects.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tonvik
{
namespace
{
    using logic::Bytes;
    using Blocks = std::vector<LogicBlock>;

    constexpr double lastStorableBeat = static_cast<double> (logicLastRegionPosition) / logicTicksPerBeat;
    constexpr std::uint8_t regionIdFamily = 0xB0;
    // Region indexes whose byte-pattern ids are all distinct and not all zero.
    constexpr std::int32_t lastPatternId = 254;

    // The blocks are borrowed pointers into the prototype file, which must outlive this; the event
    // is a copy of its bytes.
    struct Prototype
    {
        std::vector<const LogicBlock*> blocks;
        Bytes event;
    };

    std::optional<Prototype> prototypeOf (const Blocks& blocks)
    {
        Prototype prototype;
        const LogicBlock* file = nullptr;
        const LogicBlock* region = nullptr;
        for (const auto& block : blocks)
        {
            if (logic::objectNumber (block) != 0u)
                continue;
            if (block.tag == logic::audioFileTag && file == nullptr)
                file = &block;
            if (block.tag == logic::audioRegionTag && region == nullptr)
                region = &block;
        }
        // This second pass collects the two blocks in their stored order, whichever comes first,
        // and the copies made later keep that order.
        for (const auto& block : blocks)
        {
            if (prototype.event.empty() && logic::isObject (block, logic::eventsTag, logic::trackRowObject))
            {
                const auto& p = block.payload;
                // Steps by four bytes, not by whole events, so an event is found at any such
                // offset. A matching first word alone could be other data, so position and row
                // must be in range too.
                for (std::size_t at = 0; at + logicRegionEventSize <= p.size(); at += 4)
                    if (logic::read32 (p, at) == logicAudioRegionEvent && (*logic::read32 (p, at + logicRegionPositionAt) & ~0xFFu) >= logicRegionOrigin
                        && p[at + logicRegionRowAt] >= 1 && p[at + logicRegionRowAt] <= 63)
                    {
                        prototype.event.assign (p.begin() + static_cast<std::ptrdiff_t> (at), p.begin() + static_cast<std::ptrdiff_t> (at + logicRegionEventSize));
                        break;
                    }
            }
            if (&block == file || &block == region)
                prototype.blocks.push_back (&block);
        }
        if (file == nullptr || region == nullptr || prototype.event.empty())
            return std::nullopt;
        return prototype;
    }

    /** The arrangement sequence behind the first fitting main sequence, or the reason there is
        none. */
    std::optional<std::size_t> arrangementSequence (const Blocks& blocks, std::string& reason)
    {
        for (std::size_t i = 0; i + 1 < blocks.size(); ++i)
        {
            const auto& main = blocks[i];
            if (main.tag != logic::sequenceTag || logic::objectNumber (main) != logic::trackRowObject || main.payload.size() < 56)
                continue;
            const auto name = *logic::read16 (main.payload, 16);
            // The name is padded to an even length, which shifts the fields after it: 5 bytes end
            // at 18 + 5 + 1 = 24 and put the height at 34.
            const std::size_t nameEnd = 18 + name + (name & 1u);
            const auto height = logic::read16 (main.payload, nameEnd + 10);
            if (main.payload.size() < nameEnd + 12 || ! height || *height == 0 || *height % 60 != 0)
                continue;
            for (auto j = i + 1; j < blocks.size(); ++j)
                if (logic::isObject (blocks[j], logic::eventsTag, logic::trackRowObject))
                {
                    // New events go in front of the last 16 bytes, so a shorter payload has no
                    // place for them.
                    if (blocks[j].payload.size() < 16)
                    {
                        reason = "arrangement audio sequence is incomplete";
                        return std::nullopt;
                    }
                    return j;
                }
        }
        reason = "arrangement audio sequence is missing";
        return std::nullopt;
    }

    /** Row numbers (all rows but the output row counted from 1) of the audio-numbered rows. */
    std::vector<std::uint32_t> audioRowNumbers (const Blocks& blocks)
    {
        const auto output = logic::outputRow (blocks);
        std::vector<std::uint32_t> numbers;
        std::uint32_t number = 0;
        for (const auto row : logic::trackRows (blocks))
        {
            if (row == output)
                continue;
            // Counted before the audio test, so other rows use up numbers too: an instrument, an
            // audio, the output and another audio row give {2, 3}.
            ++number;
            const auto reference = *logic::rowReference (blocks[row]);
            if (reference >= logic::firstAudioObject && (reference & 0x3FFFFu) == 0)
                numbers.push_back (number);
        }
        return numbers;
    }

    // The payload must reach offset 289. Any rate but 48000 gets the second set of values, which
    // is enough because usableAudioRegion lets only 48000 and 44100 through.
    void setSampleRate (LogicBlock& song, std::uint32_t rate)
    {
        const bool fortyEight = rate == 48000;
        song.payload[223] = fortyEight ? 22 : 0;
        logic::write16 (song.payload, 286, fortyEight ? 0xF8AC : 0xE970);
        logic::write16 (song.payload, 288, fortyEight ? 0xF8AC : 0xE970);
    }

    std::optional<std::uint64_t> rounded (double value)
    {
        const auto r = std::round (value);
        // The cap of 1e19 is below 2^64, about 1.8e19, so the cast can't overflow. A value such as
        // -0.3 rounds to zero and passes.
        if (! std::isfinite (r) || r < 0 || r > 1e19)
            return std::nullopt;
        return static_cast<std::uint64_t> (r);
    }
} // namespace

namespace logic
{
    // The first failed test gives the reason, and an empty reason means usable. The order matters:
    // non-finite values are out before the comparisons, and the rate is known to be non-zero
    // before it divides the frames. Called with the region's own rate, the mismatch test can't
    // trip, so the answer is whether the region could set the project rate.
    bool usableAudioRegion (const LogicAudioRegionInput& in, std::uint32_t projectRate, std::string& reason)
    {
        reason.clear();
        if (! std::isfinite (in.start) || ! std::isfinite (in.end) || ! std::isfinite (in.sourceStart) || ! std::isfinite (in.sourceEnd))
            reason = "audio region has a non-finite time";
        else if (in.trackNumber < 1 || in.start < 0 || ! (in.start < in.end) || in.sourceStart < 0 || ! (in.sourceStart < in.sourceEnd))
            reason = "audio region has an invalid range";
        else if (in.container != "WAV" && in.container != "AIFF" && in.container != "CAF")
            reason = "audio container is unsupported";
        else if (in.sampleRate == 0 || in.channels == 0 || in.bitsPerSample == 0 || in.frames == 0 || in.bytes == 0 || in.fileName.empty())
            reason = "audio file information is incomplete";
        else if (in.bytes > 0xFFFFFFFFu || in.frames > 0xFFFFFFFFu || in.channels > 0xFFFF || in.bitsPerSample > 0xFFFF)
            reason = "audio file information exceeds Logic limits";
        else if (projectRate != in.sampleRate)
            reason = "audio file sample rate differs from the project rate";
        else if (in.sourceEnd > static_cast<double> (in.frames) / projectRate)
            reason = "audio region exceeds the source file";
        else if (projectRate != 48000 && projectRate != 44100)
            reason = "project sample rate is unsupported";
        else if (in.start > lastStorableBeat)
            reason = "audio region time is out of range";
        return reason.empty();
    }

    LogicId audioRegionId (std::int32_t index)
    {
        // Index 0 gives 17, 18, 19 and so on. The factor of byte 0 is odd, so each u from 1 to 255
        // has a different first byte. Index 255 would make u zero and with it the whole id, so the
        // numbered form takes over there.
        if (index > lastPatternId)
            return logicId (regionIdFamily, static_cast<std::uint64_t> (index) + 1);
        LogicId id;
        const auto u = static_cast<std::uint32_t> ((index + 1) % 256);
        for (std::uint32_t k = 0; k < id.size(); ++k)
            id[k] = static_cast<std::uint8_t> (u * (17 + k) % 256);
        return id;
    }
} // namespace logic

LogicAudioRegionResult fillLogicAudioRegions (LogicFile& file, const LogicFile& prototype, const std::vector<LogicAudioRegionInput>& given)
{
    LogicAudioRegionResult result;
    // One shared reason stands for all regions, so there can be fewer reasons than failures.
    const auto failAll = [&] (std::string reason) {
        result.failed = static_cast<std::int32_t> (given.size());
        result.reasons = { std::move (reason) };
        return result;
    };

    auto inputs = given;
    for (auto& in : inputs)
        if (in.sampleRate != 0 && in.frames != 0 && std::isfinite (in.sourceEnd))
        {
            const double length = static_cast<double> (in.frames) / in.sampleRate;
            // An end at most one sample past the file is pulled back: 44100 frames at 44100 Hz
            // last 1 s, so 1.00002 becomes 1.0, while 1.001 stays and is refused later.
            if (in.sourceEnd > length && in.sourceEnd - length <= 1.0 / in.sampleRate)
                in.sourceEnd = length;
        }

    const auto model = prototypeOf (prototype.blocks);
    if (! model)
        return failAll ("audio region prototype is incomplete");

    // The first region usable at its own rate sets the project rate, and those with another rate
    // are refused. If none is usable, each keeps its own reason and the project isn't touched.
    std::optional<std::uint32_t> projectRate;
    std::vector<std::string> ownReasons;
    for (const auto& in : inputs)
    {
        std::string reason;
        if (logic::usableAudioRegion (in, in.sampleRate, reason))
        {
            projectRate = in.sampleRate;
            break;
        }
        ownReasons.push_back (reason);
    }
    if (! projectRate)
    {
        result.failed = static_cast<std::int32_t> (inputs.size());
        result.reasons = std::move (ownReasons);
        return result;
    }

    auto& blocks = file.blocks;
    const auto song = std::find_if (blocks.begin(), blocks.end(), [] (const LogicBlock& b) { return b.tag == logic::songTag && b.payload.size() > 289; });
    if (song == blocks.end())
        return failAll ("project sample rate could not be set");
    // Set before the regions are placed, so the new rate stays even if all of them fail.
    setSampleRate (*song, *projectRate);

    const auto rowNumbers = audioRowNumbers (blocks);
    std::string arrangementReason;
    const auto arrangement = arrangementSequence (blocks, arrangementReason);

    Blocks copies;
    Bytes events;
    for (const auto& in : inputs)
    {
        const auto index = result.written;
        std::string reason;
        const auto fail = [&] (std::string text) {
            ++result.failed;
            result.reasons.push_back (std::move (text));
        };
        if (index >= logicAudioRegionLimit)
        {
            fail ("too many audio regions");
            continue;
        }
        if (! logic::usableAudioRegion (in, *projectRate, reason))
        {
            fail (reason);
            continue;
        }

        // Computed in 64 bits so that a large track number is refused instead of wrapping to
        // another object. The four bytes at offset 10 of the object go into the event, and all
        // zeros there count as no track.
        const auto objectNumber = static_cast<std::uint64_t> (in.trackNumber) * logic::objectStep + logic::firstInstrumentObject;
        const auto object = objectNumber > 0xFFFFFFFFu ? std::nullopt : logic::findObject (blocks, static_cast<std::uint32_t> (objectNumber));
        if (static_cast<std::size_t> (in.trackNumber) > rowNumbers.size() || ! object || logic::raw32 (blocks[*object], 10).value_or (0) == 0)
        {
            fail ("audio track is missing");
            continue;
        }

        // The start is in beats, the source range in seconds: 0.5 to 1.5 s at 44100 Hz gives a
        // source start of 22050 and a length of 44100 samples. The region's end in beats is
        // checked but not written.
        const auto position = rounded (in.start * logicTicksPerBeat);
        const auto sourceStart = rounded (in.sourceStart * in.sampleRate);
        const auto sourceLength = rounded ((in.sourceEnd - in.sourceStart) * in.sampleRate);
        if (! position || *position > logicLastRegionPosition || ! sourceStart || *sourceStart > 0xFFFFFFFFu || ! sourceLength
            || *sourceLength < 1 || *sourceLength > 0xFFFFFFFFu)
        {
            fail ("audio region time is out of range");
            continue;
        }

        auto event = model->event;
        logic::write32 (event, logicRegionPositionAt, static_cast<std::uint32_t> (*position) + logicRegionOrigin);
        auto& flags = event[logicRegionFlagsAt];
        flags = static_cast<std::uint8_t> (in.muted ? flags | logicRegionMuted : flags & ~logicRegionMuted);
        for (std::size_t i = 0; i < 4; ++i)
            event[logicRegionTrackAt + i] = *logic::rawByte (blocks[*object], 10 + i);
        event[logicRegionRowAt] = static_cast<std::uint8_t> (rowNumbers[static_cast<std::size_t> (in.trackNumber - 1)]);
        logic::write32 (event, logicRegionFileAt, static_cast<std::uint32_t> (4 * index));

        // Numbers rise by 4 in the upper half: index 3 gives 12, or object 0xC0000, and the event
        // holds the same 12.
        const auto regionObject = static_cast<std::uint32_t> (4 * index) << 16;
        Blocks made;
        for (const auto* modelBlock : model->blocks)
        {
            auto copy = *modelBlock;
            logic::setObjectNumber (copy, regionObject);
            if (copy.tag == logic::audioRegionTag)
            {
                Bytes raw = copy.head;
                raw.insert (raw.end(), copy.payload.begin(), copy.payload.end());
                std::size_t idAt = 0;
                if (copy.head.size() != logicHeadSize || ! patchLogicAudioRegionName (raw, in.fileName, idAt))
                {
                    reason = "audio region name is invalid";
                    // Leaving the loop at once keeps the reason, which patching a file reference
                    // would clear.
                    break;
                }
                // Offsets 42 and 58 lie before the name and don't move with it; the id lies after
                // it, hence idAt.
                logic::write32 (raw, 42, static_cast<std::uint32_t> (*sourceStart));
                logic::write32 (raw, 58, static_cast<std::uint32_t> (*sourceLength));
                logic::writeId (raw, idAt, logic::audioRegionId (index));
                copy.head.assign (raw.begin(), raw.begin() + logicHeadSize);
                copy.payload.assign (raw.begin() + logicHeadSize, raw.end());
            }
            else if (! patchLogicAudioFileRef (copy, in, reason))
                break;
            made.push_back (std::move (copy));
        }
        if (! reason.empty())
        {
            fail (reason);
            continue;
        }
        // Tested last, so a region's own fault is reported rather than the missing sequence.
        if (! arrangement)
        {
            fail (arrangementReason);
            continue;
        }

        copies.insert (copies.end(), std::make_move_iterator (made.begin()), std::make_move_iterator (made.end()));
        events.insert (events.end(), event.begin(), event.end());
        ++result.written;
    }

    if (arrangement && ! events.empty())
    {
        auto& sequence = blocks[*arrangement].payload;
        // The last 16 bytes must stay at the end of the sequence; arrangementSequence has made
        // sure that they exist.
        sequence.insert (sequence.end() - 16, events.begin(), events.end());
        logic::refreshLength (blocks[*arrangement]);
    }
    // Only now may the blocks shift, as the arrangement index is no longer needed. Without a song
    // options block the copies go to the end.
    const auto at = std::find_if (blocks.begin(), blocks.end(), [] (const LogicBlock& b) { return b.tag == logic::songOptionsTag; });
    blocks.insert (at, std::make_move_iterator (copies.begin()), std::make_move_iterator (copies.end()));
    return result;
}
} // namespace tonvik
