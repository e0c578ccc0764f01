/*
 * Finds the recordings embedded in a song, checks their headers and gives one out as a WAV file.
 * recordedStreams does the checking for both readAudioStreams, which returns headers only, and
 * reasonAudioWav, which also needs the stream's place to copy the samples. reasonAudioPath and
 * reasonAudioStream form a pair: the first writes a stream number into a reference text, the
 * second reads it back. Changing the form of that text means changing both.
 */
#include "Core/Formats/Reason/ReasonAudio.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/Formats/Reason/ReasonContainer.h"
#include "Core/Formats/Reason/ReasonLimits.h"
#include "Core/Bytes/LittleEndian.h"

#include <array>
#include <cstring>
#include <string_view>

namespace tonvik
{
namespace
{
// These twelve bytes are compared in full; the channel count follows at index 12 and the sample
// rate at 13 to 16, which makes the 17 bytes read below.
constexpr std::uint8_t audioSignature[] { 0x05, 0x13, 0xA9, 0x97, 0xBC, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00 };

/** One recording's header and the place it was read from. */
struct Recorded
{
    ReasonAudioStream stream;
    // An index into the vector of places given to recordedStreams, meaningful only together with
    // that same vector.
    std::size_t place = 0;
};

/** The header of the recordings of one state, each with the place the header came from, so
    that its samples are taken from the same stream. */
std::map<std::uint32_t, Recorded> recordedStreams (const std::uint8_t* bytes, std::size_t length,
                                                   const std::vector<reason::StreamPlace>& places)
{
    std::map<std::uint32_t, Recorded> found;
    for (std::size_t i = 0; i < places.size(); ++i)
    {
        const auto& place = places[i];
        // Drops streams without any sample bytes and keeps the subtraction below from wrapping.
        if (place.length <= reason::audioSampleOffset)
            continue;
        const auto head = reason::streamBytes (bytes, length, place, 0, 17);
        if (! head || std::memcmp (head->data(), audioSignature, sizeof audioSignature) != 0)
            continue;
        const std::uint32_t channels = (*head)[12];
        const auto rate = readBe32 (head->data() + 13);
        const auto sampleBytes = place.length - reason::audioSampleOffset;
        // Only whole frames are accepted: 12 sample bytes are three mono frames, but one and a
        // half stereo frames and so refused.
        if ((channels != 1 && channels != 2) || rate < 8000 || rate > 384000 || sampleBytes % (4 * channels) != 0)
            continue;
        // A recording whose samples are not all in the file could not be given out as WAV.
        if (! reason::streamBytesThere (bytes, length, place, reason::audioSampleOffset, sampleBytes))
            continue;
        // Assignment lets a later stream replace an earlier one of the same number, but only once
        // it has passed all the checks. 8000 sample bytes in stereo are 1000 frames.
        found[place.number] = { { place.number, channels, rate, sampleBytes / 4 / channels }, i };
    }
    return found;
}

void putLe16 (std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back (static_cast<std::uint8_t> (value));
    out.push_back (static_cast<std::uint8_t> (value >> 8));
}

void putTag (std::vector<std::uint8_t>& out, std::string_view tag)
{
    out.insert (out.end(), tag.begin(), tag.end());
}

// Only `text` is folded to lower case, and only its ASCII letters, so `end` must be given in lower
// case.
bool endsWithIgnoringCase (std::string_view text, std::string_view end)
{
    if (text.size() < end.size())
        return false;
    for (std::size_t i = 0; i < end.size(); ++i)
    {
        auto c = text[text.size() - end.size() + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char> (c - 'A' + 'a');
        if (c != end[i])
            return false;
    }
    return true;
}
} // namespace

namespace reason
{
std::map<std::uint32_t, ReasonAudioStream> readAudioStreams (const std::uint8_t* bytes, std::size_t length, std::uint64_t entryOffset)
{
    std::map<std::uint32_t, ReasonAudioStream> streams;
    for (const auto& [number, recorded] : recordedStreams (bytes, length, audioStreamPlaces (bytes, length, entryOffset)))
        streams.emplace (number, recorded.stream);
    return streams;
}
} // namespace reason

// Number 7 with the name "Take 1.aif" gives "audio/07 Take 1.wav".
std::string reasonAudioPath (std::uint32_t number, const std::string& name)
{
    std::string_view base = name;
    for (const std::string_view extension : { ".wav", ".aif", ".aiff", ".mp3", ".flac", ".ogg", ".m4a" })
    {
        // The name must be longer than the extension, so a name that is just ".wav" is kept whole.
        // Only one extension is removed: "a.mp3.wav" becomes "a.mp3".
        if (base.size() > extension.size() && endsWithIgnoringCase (base, extension))
        {
            base.remove_suffix (extension.size());
            break;
        }
    }
    std::string cleaned (base);
    for (auto& c : cleaned)
        if (c == '/' || c == ':' || c == '\\')
            c = '_';
    if (cleaned.empty())
        cleaned = "Recording";
    return "audio/" + std::string (number < 10 ? "0" : "") + std::to_string (number) + " " + cleaned + ".wav";
}

// Checks the prefix, the digits and the blank after them; the rest of the text is not looked at.
// "audio/07 Take 1.wav" gives 7.
std::optional<std::uint32_t> reasonAudioStream (const std::string& text)
{
    if (text.size() < 7 || text.compare (0, 6, "audio/") != 0)
        return std::nullopt;
    std::uint64_t value = 0;
    auto at = std::size_t { 6 };
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    {
        value = value * 10 + static_cast<std::uint64_t> (text[at] - '0');
        // Tested after each digit, so the 64-bit value cannot overflow however many digits follow.
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    if (at == 6 || at >= text.size() || value < 2 || text[at] != ' ')
        return std::nullopt;
    return static_cast<std::uint32_t> (value);
}

std::optional<std::vector<std::uint8_t>> reasonAudioWav (const std::uint8_t* bytes, std::size_t length, std::uint32_t number)
{
    const auto entry = reason::newestEntry (bytes, length);
    if (! entry)
        return std::nullopt;
    const auto places = reason::audioStreamPlaces (bytes, length, *entry);
    const auto streams = recordedStreams (bytes, length, places);
    const auto found = streams.find (number);
    if (found == streams.end())
        return std::nullopt;

    const auto& stream = found->second.stream;
    // Multiplied in 64 bits and held against the limit before the byte size is narrowed to 32
    // bits.
    const auto samples = static_cast<std::uint64_t> (stream.channels) * stream.frames;
    if (samples > reason::maxWavSamples)
        return std::nullopt;
    const auto dataSize = static_cast<std::uint32_t> (samples * 4);
    std::vector<std::uint8_t> wav;
    wav.reserve (std::size_t { 44 } + dataSize);
    putTag (wav, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 are 36.
    put32 (wav, dataSize + 36);
    putTag (wav, "WAVE");
    putTag (wav, "fmt ");
    put32 (wav, 16);
    // Format 3 is IEEE float in a WAV header, matching the samples, which are copied without
    // conversion.
    putLe16 (wav, 3);
    putLe16 (wav, stream.channels);
    put32 (wav, stream.sampleRate);
    // Bytes per second: 44100 Hz in stereo gives 352800. The accepted rates and channel counts
    // keep this far below the 32-bit limit.
    put32 (wav, stream.sampleRate * stream.channels * 4);
    putLe16 (wav, stream.channels * 4);
    putLe16 (wav, 32);
    putTag (wav, "data");
    put32 (wav, dataSize);
    if (! reason::appendStreamBytes (bytes, length, places[found->second.place], reason::audioSampleOffset, dataSize, wav))
        return std::nullopt;
    return wav;
}
} // namespace tonvik
