#pragma once

// Building blocks shared by the audio header readers; not for use outside them.

#include "Core/AudioFiles/AudioHeader.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace tonvik::audio
{
using Bytes = const std::uint8_t*;

/** One chunk of a RIFF or FORM file. Made only by the chunk list, which sets every field: a
    list is made for every header read, and fields set twice would cost it. */
struct Chunk
{
    std::array<char, 4> id;

    /** File offset of the body, 8 past the chunk header. */
    std::uint64_t offset;

    /** Body length; for a truncated chunk the bytes up to the end of the file. */
    std::uint64_t size;

    /** A data or SSND chunk whose declared size runs past the end of the file. */
    bool truncated;
};

/** The four id bytes of a chunk as one number: every chunk is compared with all five kept ids,
    and comparing texts of a length known only at run time calls the library each time. */
constexpr std::uint32_t chunkCode (const char* id)
{
    return static_cast<std::uint32_t> (static_cast<unsigned char> (id[0]))
         | static_cast<std::uint32_t> (static_cast<unsigned char> (id[1])) << 8
         | static_cast<std::uint32_t> (static_cast<unsigned char> (id[2])) << 16
         | static_cast<std::uint32_t> (static_cast<unsigned char> (id[3])) << 24;
}

/** The chunks the readers look at ("fmt ", "data", "fact", "COMM", "SSND"): the first of each
    id and how often it came. Other ids are walked over but not kept, so a file of millions of
    tiny chunks costs no memory. */
class ChunkList
{
public:
    // The first chunks stay unset until their id comes, so making a list costs no more than
    // clearing five counts.
    ChunkList() {}

    /** Counts a chunk whose header starts at `id`; keeps it when it is the first of a kept id. */
    void add (const std::uint8_t* id, std::uint64_t offset, std::uint64_t size, bool truncated)
    {
        const auto code = chunkCode (reinterpret_cast<const char*> (id));
        for (std::size_t i = 0; i < keptCodes.size(); ++i)
        {
            if (keptCodes[i] == code)
            {
                if (counts[i]++ == 0)
                {
                    // Field by field: a chunk put together on the stack and copied whole
                    // waits for its own stores to land.
                    auto& chunk = firsts[i];
                    std::memcpy (chunk.id.data(), id, 4);
                    chunk.offset = offset;
                    chunk.size = size;
                    chunk.truncated = truncated;
                }
                return;
            }
        }
    }

    /** How many chunks of the id were found, and the first of them (nullptr when none). */
    std::uint64_t count (std::string_view id) const
    {
        const auto i = indexOf (id);
        return i < keptCodes.size() ? counts[i] : 0;
    }

    const Chunk* first (std::string_view id) const
    {
        const auto i = indexOf (id);
        return i < keptCodes.size() && counts[i] > 0 ? &firsts[i] : nullptr;
    }

private:
    static constexpr std::array<std::uint32_t, 5> keptCodes { chunkCode ("fmt "), chunkCode ("data"), chunkCode ("fact"),
                                                              chunkCode ("COMM"), chunkCode ("SSND") };

    std::size_t indexOf (std::string_view id) const
    {
        if (id.size() != 4)
            return keptCodes.size();
        const auto code = chunkCode (id.data());
        std::size_t i = 0;
        while (i < keptCodes.size() && keptCodes[i] != code)
            ++i;
        return i;
    }

    std::array<std::uint64_t, 5> counts {};
    std::array<Chunk, 5> firsts; ///< set by add, read only where the count is not 0
};

/** Sets `needed` to n and says that the prefix is too short, naming `what`. */
std::string tooShort (std::uint64_t& needed, std::uint64_t n, std::string_view what);

/** Asks for `need` leading bytes: an error when the file is shorter, a request (with `needed`)
    when only the prefix is; empty when they are there. */
std::string more (std::uint64_t have, std::uint64_t fileSize, std::uint64_t need, std::uint64_t& needed);

/** Walks the chunks from offset 12, bounded by the real file length, never by the outer size
    field. Returns an error text (only ever a request for more bytes). */
std::string chunks (Bytes data, std::uint64_t fileSize, std::uint64_t have, bool littleEndian,
                    std::string_view what, ChunkList& out, std::uint64_t& needed);

/** The one chunk of an id: what + " fehlt" or what + " kommt n-mal vor" otherwise. */
std::string exactlyOne (const ChunkList& list, std::string_view id, std::string_view what, const Chunk*& found);

/** The chunk of an id or nullptr; fails only when it comes more than once. */
std::string atMostOne (const ChunkList& list, std::string_view id, std::string_view what, const Chunk*& found);

/** The format tag of a whole WAV file in memory, found by a light look at its chunks. */
std::optional<std::uint16_t> wavFormatTag (Bytes data, std::uint64_t size);

/** The six format tags of Ogg Vorbis inside WAV. */
bool isOggFormatTag (std::uint16_t tag);

// The readers of each container; each has the contract of readAudioHeader and may write to
// `header` even when it fails (its caller hands it a fresh one).
std::string readWav (Bytes data, std::uint64_t have, std::uint64_t fileSize, AudioHeader& header, std::uint64_t& needed);
std::string readAiff (Bytes data, std::uint64_t have, std::uint64_t fileSize, AudioHeader& header, std::uint64_t& needed);
std::string readFlac (Bytes data, std::uint64_t have, std::uint64_t fileSize, AudioHeader& header, std::uint64_t& needed);
std::string readOgg (Bytes data, std::uint64_t have, std::uint64_t fileSize, AudioHeader& header, std::uint64_t& needed);
std::string readMp3 (Bytes data, std::uint64_t have, std::uint64_t fileSize, AudioHeader& header, std::uint64_t& needed);

/** The WAV branches for Ogg Vorbis and for the old encodings, once the fmt body is in the prefix. */
std::string wavOgg (Bytes data, std::uint64_t have, const Chunk& fmt, const Chunk& dataChunk,
                    AudioHeader& header, std::uint64_t& needed);
std::string wavLegacy (Bytes data, std::uint64_t have, const ChunkList& list, const Chunk& fmt,
                       const Chunk& dataChunk, AudioHeader& header, std::uint64_t& needed);
} // namespace tonvik::audio
