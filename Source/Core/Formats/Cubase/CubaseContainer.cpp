/*
 * Splits a project file held in memory into its pairs of ROOT and ARCH chunks, noting where each
 * archive's bytes lie instead of copying them. The head decides the width of the lengths, then one
 * position walks forward to the end of the file, and each chunk length is checked against the
 * bytes left before the position moves past it. A misfit ends the walk with a text that gives a
 * byte position; only an archive that runs past the end is kept, shortened.
 */
#include "Core/Formats/Cubase/CubaseContainer.h"

#include "Core/Bytes/BigEndian.h"

#include <cstring>

namespace tonvik
{
namespace
{
constexpr std::size_t tagLength = 4;

std::string containerFailure (std::size_t position, const char* text)
{
    return "Container byte " + std::to_string (position) + ": " + text;
}

// Checks no bounds: the caller makes sure that four bytes lie at `position`. The array's fifth
// character is the terminating zero, which is not compared.
bool tagAt (const std::uint8_t* bytes, std::size_t position, const char (&tag)[5])
{
    return std::memcmp (bytes + position, tag, tagLength) == 0;
}

/** A chunk length of `width` bytes. */
std::uint64_t lengthAt (const std::uint8_t* bytes, std::size_t position, int width)
{
    return width == 8 ? readBe64 (bytes + position) : readBe32 (bytes + position);
}

/** A u32-counted text inside [position, end); false when it does not fit. */
bool chunkText (const std::uint8_t* bytes, std::size_t& position, std::size_t end, std::string& text)
{
    // Needs `position` at or before `end`, or the unsigned subtraction would wrap.
    if (end - position < 4)
        return false;
    const auto count = readBe32 (bytes + position);
    // Compared by subtraction, so a huge count cannot overflow a sum: with 10 bytes left a count
    // of 6 fits and 7 is refused.
    if (count > end - position - 4)
        return false;
    text.assign (reinterpret_cast<const char*> (bytes + position + 4), count);
    position += 4 + count;
    return true;
}
} // namespace

const CubaseArchiveChunk* CubaseContainer::find (const std::string& name) const noexcept
{
    for (const auto& archive : archives)
        if (archive.name == name)
            return &archive;
    return nullptr;
}

std::string readCubaseContainer (const std::uint8_t* bytes, std::size_t length, CubaseContainer& container)
{
    if (bytes == nullptr || length < tagLength || ! (tagAt (bytes, 0, cubaseRiffTag) || tagAt (bytes, 0, cubaseRif2Tag)))
        return cubaseNotAContainer;
    const int width = tagAt (bytes, 0, cubaseRif2Tag) ? 8 : 4;
    const auto w = static_cast<std::size_t> (width);
    // 12 bytes after "RIFF", 16 after "RIF2".
    const auto headLength = 2 * tagLength + w;
    if (length < headLength || ! tagAt (bytes, tagLength + w, cubaseFormTag))
        return cubaseNotAContainer;

    // Cleared only once the head is accepted; a later failure leaves the archives read so far in
    // place.
    container = {};
    container.width = width;
    const auto chunkHeadLength = tagLength + w;

    // A head with no chunk after it, or chunks that end before the length the head gives, is
    // a file cut short at a chunk's end: it would otherwise read as a project without tracks.
    if (length == headLength)
        return containerFailure (headLength, "chunk is cut off");
    const auto stated = lengthAt (bytes, tagLength, width);

    auto position = headLength;
    while (position < length)
    {
        const auto rootAt = position;
        if (length - position < chunkHeadLength)
            return containerFailure (rootAt, "chunk is cut off");
        if (! tagAt (bytes, position, "ROOT"))
            return containerFailure (rootAt, "ROOT chunk expected");
        const auto rootLength = lengthAt (bytes, position + tagLength, width);
        position += chunkHeadLength;
        if (rootLength > length - position)
            return containerFailure (rootAt, "chunk is cut off");

        const auto rootEnd = position + static_cast<std::size_t> (rootLength);
        CubaseArchiveChunk archive;
        if (! chunkText (bytes, position, rootEnd, archive.name) || ! chunkText (bytes, position, rootEnd, archive.className))
            return containerFailure (rootAt, "chunk is cut off");
        // Whatever the ROOT chunk holds after its two texts is skipped.
        position = rootEnd;

        const auto archAt = position;
        if (length - position < chunkHeadLength)
            return containerFailure (archAt, "chunk is cut off");
        if (! tagAt (bytes, position, "ARCH"))
            return containerFailure (archAt, "ARCH chunk expected");
        const auto archLength = lengthAt (bytes, position + tagLength, width);
        position += chunkHeadLength;
        archive.dataOffset = position;
        if (archLength > length - position)
        {
            // May be 0 when the file ends right after the chunk's head. Returning here also passes
            // by the check of the stated length below, so a shortened archive still counts as
            // success.
            archive.dataLength = length - position;
            archive.cutOff = true;
            container.archives.push_back (std::move (archive));
            return {};
        }

        archive.dataLength = archLength;
        container.archives.push_back (std::move (archive));
        position += static_cast<std::size_t> (archLength);
    }

    // Only a stated length that is too large is refused: a "RIFF" file of 100 bytes passes with up
    // to 88 and fails from 89.
    if (stated > length - headLength)
        return containerFailure (length, "chunk is cut off");
    return {};
}
} // namespace tonvik
