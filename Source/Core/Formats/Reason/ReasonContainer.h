#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

/*  The block container of a Reason song file. The head holds two saved states; each names an
    index block that lists the streams of that state, each a chain of fixed-size blocks. Stream
    1 is the song, streams 2 and up are recordings kept inside the song. Every read is checked
    against the buffer; nothing here allocates more than the file holds. */
namespace tonvik::reason
{
/** One song stream and the save counter of its state. */
struct SongStream
{
    std::uint64_t counter = 0;
    std::vector<std::uint8_t> bytes;
};

/** Where one embedded audio stream lies. */
struct StreamPlace
{
    /** 2 or more. */
    std::uint32_t number = 0;

    /** Bytes; never more than the file holds. */
    std::uint64_t length = 0;

    /** File offsets of the stream's blocks, in stream order. */
    std::vector<std::uint64_t> blocks;
};

/** The state entry (16 or 34) with the larger save counter; nothing when the buffer is shorter
    than 42 bytes or the counters are equal. The signature is not checked. */
std::optional<std::uint64_t> newestEntry (const std::uint8_t* bytes, std::size_t length);

/** The song stream of the state at `entryOffset`; nothing when it cannot be gathered whole. */
std::optional<SongStream> songStream (const std::uint8_t* bytes, std::size_t length, std::uint64_t entryOffset);

/** The embedded audio streams of that state, in index order, possibly empty. A stream that
    declares more bytes than the file holds is passed over: a recording inside the song cannot
    be longer than the song. */
std::vector<StreamPlace> audioStreamPlaces (const std::uint8_t* bytes, std::size_t length, std::uint64_t entryOffset);

/** The file length that the state at `entryOffset` names: its index block whole, and each of
    its streams' blocks as far as the stream's declared length reaches into it. A file shorter
    than this is cut off. Nothing when the state's index block is not there. */
std::optional<std::uint64_t> statedLength (const std::uint8_t* bytes, std::size_t length, std::uint64_t entryOffset);

/** `size` bytes of a stream from stream position `position`; nothing when they are not all there. */
std::optional<std::vector<std::uint8_t>> streamBytes (const std::uint8_t* bytes, std::size_t length, const StreamPlace& place,
                                                      std::uint64_t position, std::uint64_t size);

/** The same bytes appended to `out`, which the caller has sized; false (and `out` with part of
    them) when they are not all there. */
bool appendStreamBytes (const std::uint8_t* bytes, std::size_t length, const StreamPlace& place, std::uint64_t position,
                        std::uint64_t size, std::vector<std::uint8_t>& out);

/** Whether those bytes are all there, without copying them. */
bool streamBytesThere (const std::uint8_t* bytes, std::size_t length, const StreamPlace& place, std::uint64_t position,
                       std::uint64_t size);
} // namespace tonvik::reason
