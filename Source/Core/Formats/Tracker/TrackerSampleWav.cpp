/*
 * Turns one sample of a module into a WAV file built in memory. trackerSampleSlot reads the sample
 * number from a reference, and trackerSampleWav passes such a number to loadTrackerSample, which
 * loads the module and takes out that slot's PCM and facts. The header, optional loop chunk and
 * data are then appended in file order, and the RIFF length is filled in last. Failures come back
 * as an empty optional.
 */
#include "Core/Formats/Tracker/TrackerSampleWav.h"

#include "Core/Formats/Tracker/ModuleSamples.h"
#include "Core/Formats/Tracker/TrackerModule.h"

#include <charconv>
#include <limits>
#include <string_view>

/*  The WAV file of one tracker sample: "RIFF" and "WAVE", a 16-byte "fmt " chunk of integer
    PCM, a 60-byte "smpl" chunk with one forward loop only when the sample loops (its period
    in nanoseconds, unity note 60, the loop's first and last frame, endless play), then "data"
    with 8-bit values made unsigned as WAV wants them, padded to an even length. All numbers
    are little-endian. */
namespace tonvik
{
namespace
{
constexpr std::uint32_t fmtChunkBytes = 16;
constexpr std::uint32_t smplChunkBytes = 60;
constexpr std::uint32_t nanosecondsPerSecond = 1000000000;
constexpr std::uint32_t unityNote = 60;

// Low byte first, bits above the sixteenth dropped: 0x1234 is written as 34 12.
void put16 (std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back (static_cast<std::uint8_t> (value));
    out.push_back (static_cast<std::uint8_t> (value >> 8));
}

void put32 (std::vector<std::uint8_t>& out, std::uint32_t value)
{
    put16 (out, value & 0xffff);
    put16 (out, value >> 16);
}

void putTag (std::vector<std::uint8_t>& out, const char* tag) { out.insert (out.end(), tag, tag + 4); }
} // namespace

std::optional<std::int32_t> trackerSampleSlot (const std::string& reference)
{
    static constexpr std::string_view prefix = "sample/";
    if (reference.compare (0, prefix.size(), prefix) != 0)
        return std::nullopt;

    const auto* first = reference.data() + prefix.size();
    const auto* last = reference.data() + reference.size();
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars (first, last, number);

    // Parsing stops at the first character that is no digit, so "sample/12 Kick" gives 12 with
    // `end` on the blank. "sample/12" ends at `last`, which must be tested before `end` is read. A
    // number too large for 32 bits sets `error`, and "sample/-3 x" parses but fails the sign test.
    if (error != std::errc() || end == last || *end != ' ' || number <= 0)
        return std::nullopt;
    return number;
}

namespace tracker
{
std::optional<TrackerSampleData> loadTrackerSample (const std::uint8_t* bytes, std::size_t length, std::int32_t number)
{
    if (bytes == nullptr || number < 1)
        return std::nullopt;

    try
    {
        Module module (bytes, length);
        const auto shape = module.shape();
        if (static_cast<std::uint32_t> (number) > shape.samples)
            return std::nullopt;

        auto facts = readModuleSamples (bytes, length, shape, PcmWanted::one, static_cast<std::uint32_t> (number));
        if (! facts.read || static_cast<std::size_t> (number) > facts.samples.size())
            return std::nullopt;

        auto& slot = facts.samples[static_cast<std::size_t> (number) - 1];
        if (slot.opl || slot.frames == 0)
            return std::nullopt;

        TrackerSampleData data;
        data.pcm = std::move (slot.pcm);
        data.frames = slot.frames;
        data.channels = slot.channels;
        data.bits = slot.bits;
        const bool rateStored = shape.type == "s3m" || shape.type == "it";
        // An S3M or IT rate of 0 is kept, and trackerSampleWav then gives nothing; in other types
        // a 0 becomes 8363.
        data.rate = rateStored || slot.rate != 0 ? slot.rate : 8363;
        data.loopStart = slot.loopStart;
        data.loopEnd = slot.loopEnd;
        data.hasLoop = slot.hasLoop;
        return data;
    }
    catch (...)
    {
        return std::nullopt;
    }
}
} // namespace tracker

std::optional<std::vector<std::uint8_t>> trackerSampleWav (const std::uint8_t* bytes, std::size_t length, std::int32_t number)
{
    const auto sample = tracker::loadTrackerSample (bytes, length, number);
    // The cast turns rates from 2^31 up negative, so they are refused along with 0. The loop
    // period below divides by the rate and relies on this.
    if (! sample || static_cast<std::int32_t> (sample->rate) <= 0)
        return std::nullopt;

    const auto blockAlign = static_cast<std::uint32_t> (sample->bits * sample->channels / 8);
    auto dataBytes = sample->pcm.size();
    // Drops a stray last byte so the data ends on a whole 16-bit value: 7 bytes become 6.
    if (sample->bits == 16)
        dataBytes -= dataBytes % 2;
    // A RIFF chunk cannot say more than 32 bits of length.
    if (dataBytes > std::numeric_limits<std::uint32_t>::max() - 200)
        return std::nullopt;

    std::vector<std::uint8_t> wav;
    // The headers take at most 112 bytes (12 RIFF, 24 fmt, 68 smpl, 8 data) and the padding one
    // more, so the vector never has to grow.
    wav.reserve (dataBytes + 128);
    putTag (wav, "RIFF");
    // Placeholder for the RIFF length at offset 4, overwritten once the size is known.
    put32 (wav, 0);
    putTag (wav, "WAVE");
    putTag (wav, "fmt ");
    put32 (wav, fmtChunkBytes);
    put16 (wav, 1);
    put16 (wav, static_cast<std::uint32_t> (sample->channels));
    put32 (wav, sample->rate);
    put32 (wav, sample->rate * blockAlign);
    put16 (wav, blockAlign);
    put16 (wav, static_cast<std::uint32_t> (sample->bits));

    if (sample->hasLoop)
    {
        putTag (wav, "smpl");
        put32 (wav, smplChunkBytes);
        put32 (wav, 0);
        put32 (wav, 0);
        put32 (wav, sample->rate > nanosecondsPerSecond ? 0 : nanosecondsPerSecond / sample->rate);
        put32 (wav, unityNote);
        put32 (wav, 0);
        put32 (wav, 0);
        put32 (wav, 0);
        // One loop follows; its six words and the nine up to the next line make the chunk's 60
        // bytes.
        put32 (wav, 1);
        put32 (wav, 0);
        put32 (wav, 0);
        put32 (wav, 0);
        put32 (wav, static_cast<std::uint32_t> (sample->loopStart));
        // `loopEnd` is the frame after the loop, while the chunk wants the last frame played: an
        // end of 100 is written as 99.
        put32 (wav, static_cast<std::uint32_t> (sample->loopEnd - 1));
        put32 (wav, 0);
        put32 (wav, 0);
    }

    putTag (wav, "data");
    put32 (wav, static_cast<std::uint32_t> (dataBytes));
    // Adding 128 modulo 256 shifts signed to unsigned: -128 becomes 0, 0 becomes 128 and -1
    // (stored as 255) becomes 127.
    if (sample->bits == 8)
        for (std::size_t i = 0; i < dataBytes; ++i)
            wav.push_back (static_cast<std::uint8_t> (sample->pcm[i] + 128));
    else
        wav.insert (wav.end(), sample->pcm.begin(), sample->pcm.begin() + static_cast<std::ptrdiff_t> (dataBytes));
    // The chunk's own length leaves the padding byte out, but the RIFF length counts it.
    if (dataBytes % 2 != 0)
        wav.push_back (0);

    // Leaves out the tag and the length field itself: 4 data bytes without a loop make a 48-byte
    // file and a length of 40.
    const auto riffLength = static_cast<std::uint32_t> (wav.size() - 8);
    for (int i = 0; i < 4; ++i)
        wav[4 + static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (riffLength >> (8 * i));
    return wav;
}
} // namespace tonvik
