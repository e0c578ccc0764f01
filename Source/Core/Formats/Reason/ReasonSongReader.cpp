/*
 * Reads a song file in two stages. The state entries are compared to find the newest, both song
 * streams are fetched, and the properties, body and hash are located in each without copying. Then
 * one stream is copied into a document and its body walked into a flat chunk list in file order,
 * where each chunk stores the index just past its last descendant, so a subtree is a range of
 * indexes. A body marked as enciphered ends the reading with its plain properties; otherwise the
 * older stream stands in when the newest body cannot be read.
 */
#include "Core/Formats/Reason/ReasonSongReader.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/Formats/Reason/ReasonAudio.h"
#include "Core/Formats/Reason/ReasonContainer.h"
#include "Core/Formats/Reason/ReasonLimits.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace tonvik
{
// The chunks are only meaningful together with the data they lie in, and a moved-from container
// has unspecified content. Clearing each member leaves the source a proper empty document.
ReasonDocument& ReasonDocument::operator= (ReasonDocument&& other) noexcept
{
    version = std::move (other.version);
    olderState = other.olderState;
    properties = std::move (other.properties);
    audioStreams = std::move (other.audioStreams);
    data = std::move (other.data);
    chunks = std::move (other.chunks);
    other.version.clear();
    other.olderState = false;
    other.properties.clear();
    other.audioStreams.clear();
    other.data.clear();
    other.chunks.clear();
    return *this;
}

// Steps from child to child by the end index, which passes over everything below a child. If chunk
// 0 ends at 5, chunk 1 at 4 and chunk 4 at 5, the children of 0 are 1 and 4. Each end must lie
// beyond its own index, as walk sets it, or the loop would not move on.
std::vector<std::uint64_t> ReasonDocument::children (std::uint64_t index) const
{
    std::vector<std::uint64_t> found;
    if (index >= chunks.size())
        return found;
    for (auto j = index + 1; j < chunks[index].end; j = chunks[j].end)
        found.push_back (j);
    return found;
}

namespace
{
constexpr std::string_view encrypted = "song stored encrypted";
constexpr std::string_view versionUnclear = "version unclear";
constexpr std::string_view damaged = "song part damaged";

/** Where the parts of one song stream lie. */
struct Version
{
    std::uint64_t propertiesOffset = 0, propertiesLength = 0;
    std::uint64_t bodyOffset = 0, bodyLength = 0;
    bool hasProperties = false, hasBody = false, hasHash = false;
};

// Reads four bytes without a length check, so the caller must know that they are there. Tags need
// four characters too, hence the space in "CAT ".
bool tagIs (const std::uint8_t* at, std::string_view tag)
{
    return std::memcmp (at, tag.data(), 4) == 0;
}

bool printableId (const std::uint8_t* at)
{
    return std::all_of (at, at + 4, [] (std::uint8_t b) { return b >= 0x20 && b <= 0x7E; });
}

// An odd payload is followed by one byte that its size does not count: 5 takes up 6, 6 stays 6.
std::uint64_t padded (std::uint64_t size)
{
    return size + (size & 1);
}

// Stops at the first chunk that is not whole and keeps what was found before it, so the flags tell
// how much of the stream can be used.
Version readVersion (const std::uint8_t* song, std::uint64_t size)
{
    Version version;
    if (size < 20 || ! tagIs (song, "FORM") || ! tagIs (song + 8, "X15S"))
        return version;

    bool embedded = false;
    // Starts behind the form's tag, size and type. The subtraction cannot wrap: size is at least
    // 20 here, and each step checks the new position before the loop goes on.
    for (std::uint64_t at = 12; size - at >= 8;)
    {
        if (! printableId (song + at))
            break;
        const std::uint64_t chunkSize = readBe32 (song + at + 4);
        if (chunkSize > size - 8 - at)
            break;
        if (tagIs (song + at, "CAT ") && chunkSize >= 4 && tagIs (song + at + 8, "WWWI"))
        {
            // The type behind the size counts towards the chunk's size, so the list starts 4 bytes
            // later and is 4 bytes shorter.
            version.propertiesOffset = at + 12;
            version.propertiesLength = chunkSize - 4;
            version.hasProperties = true;
        }
        else if (tagIs (song + at, "FORM") && chunkSize >= 4 && tagIs (song + at + 8, "REMB"))
        {
            embedded = true;
        }
        else if (tagIs (song + at, "BODY") && embedded)
        {
            // A BODY is taken only after a REMB form has been passed; one before it is skipped
            // like any other chunk.
            version.bodyOffset = at + 8;
            version.bodyLength = chunkSize;
            version.hasBody = true;
            // The hash counts only directly behind the padded body and only when properties were
            // found, so hasHash implies the other two flags.
            const auto after = at + 8 + padded (chunkSize);
            version.hasHash = version.hasProperties && after <= size && size - after >= 8 && tagIs (song + after, "Hash")
                           && readBe32 (song + after + 4) == 37;
            break;
        }
        at += 8 + padded (chunkSize);
        // An odd last chunk without its padding byte puts the position one past the end, where
        // size - at would wrap.
        if (at > size)
            break;
    }
    return version;
}

bool enciphered (const std::uint8_t* body, std::uint64_t length)
{
    return length >= reason::bodyHeadBytes
        && std::memcmp (body + reason::encipheredMarkOffset, reason::encipheredMark, sizeof (reason::encipheredMark)) == 0;
}

/** A plain body: its head names the format version and its tree follows unenciphered. */
bool readableHead (const std::uint8_t* body, std::uint64_t length)
{
    if (length < reason::bodyHeadBytes || body[0] != 'R' || (body[1] != 'F' && body[1] != 'S'))
        return false;
    // Four digits must follow the two letters: "RF1234" passes, "RF12A4" does not.
    if (! std::all_of (body + 2, body + 6, [] (std::uint8_t b) { return b >= '0' && b <= '9'; }))
        return false;
    return ! enciphered (body, length);
}

using Properties = std::vector<std::pair<std::string, std::string>>;

/** Whether the chunks from `begin` to `end` fill it exactly, each with a printable id; calls
    `visit` with the id, payload and size of each whole chunk in order. */
template <typename Visit>
bool forEachChunk (const std::uint8_t* song, std::uint64_t begin, std::uint64_t end, Visit&& visit)
{
    // Damage is remembered instead of returned, and the visit comes before the old value is looked
    // at, so the chunks after a damaged one are still visited.
    bool sound = true;
    for (auto at = begin; at != end;)
    {
        // An odd last chunk without its padding byte leaves the position one past the end, which
        // counts as damage just like a remainder too short for a chunk head.
        if (at > end || end - at < 8)
            return false;
        const std::uint64_t size = readBe32 (song + at + 4);
        // Nothing tells where the next chunk starts once a size is wrong, so the walk ends here.
        if (size > end - 8 - at)
            return false;
        // A chunk whose id alone is damaged still says where the next one starts.
        if (printableId (song + at))
            sound = visit (song + at, song + at + 8, size) && sound;
        else
            sound = false;
        at += 8 + padded (size);
    }
    return sound;
}

/** One (name, value) pair per FORM of the properties list that holds both. False when the list
    is damaged: Reason writes it, and each FORM in it, as chunks with printable ids that fill it
    exactly, each count inside its chunk, so another id, a size or count that runs past its end,
    or bytes left over that hold no whole chunk, are damage. A damaged property is passed over
    while the sizes around it still hold; the properties before a damaged size are kept. */
bool readProperties (const std::uint8_t* song, std::uint64_t begin, std::uint64_t length, Properties& properties)
{
    return forEachChunk (song, begin, begin + length, [&] (const std::uint8_t* id, const std::uint8_t* payload, std::uint64_t size)
    {
        if (! tagIs (id, "FORM") || size < 4)
            return true;
        std::optional<std::string> name, value;
        // The fields start behind the form's 4-byte type, which its size includes; hence also the
        // size - 4 below.
        const auto inner = static_cast<std::uint64_t> (payload - song) + 4;
        const bool sound = forEachChunk (song, inner, inner + size - 4, [&] (const std::uint8_t* innerId, const std::uint8_t* field, std::uint64_t fieldSize)
        {
            const bool isName = tagIs (innerId, "WWID"), isValue = tagIs (innerId, "BODY");
            // The text's length is the last 4 bytes of the head in both kinds, at offset 6 in a
            // WWID and at offset 0 in a BODY, so head - 4 finds it in either.
            const std::uint64_t head = isName ? 10 : 4;
            if (! isName && ! isValue)
                return true;
            // The head is checked first, which keeps the subtraction from wrapping. A BODY of 9
            // bytes may state a length of up to 5.
            if (fieldSize < head || readBe32 (field + head - 4) > fieldSize - head)
                return false;
            (isName ? name : value).emplace (reinterpret_cast<const char*> (field + head), readBe32 (field + head - 4));
            return true;
        });
        // The pair is kept even when another chunk of the same form was damaged. A field that
        // occurs twice has replaced the earlier one.
        if (name && value)
            properties.emplace_back (std::move (*name), std::move (*value));
        return sound;
    });
}

bool isContainerTag (const std::uint8_t* at)
{
    return tagIs (at, "FORM") || tagIs (at, "CAT ") || tagIs (at, "LIST");
}

/** Appends the chunks between `begin` and `end` of the body; false unless the range is exactly
    filled with well-formed chunks. */
bool walk (ReasonDocument& document, std::uint64_t begin, std::uint64_t end, int depth)
{
    // Bounds the recursion, so that deep nesting in a file cannot exhaust the stack.
    if (depth > reason::maxChunkDepth)
        return false;
    const auto* body = document.data.data();
    auto at = begin;
    while (end - at >= 8)
    {
        if (! printableId (body + at))
            return false;
        const std::uint64_t size = readBe32 (body + at + 4);
        // The padding byte must fit as well. This keeps the position from passing the end, on
        // which the subtraction in the loop condition relies.
        if (padded (size) > end - 8 - at)
            return false;
        const auto index = document.chunks.size();
        // A container goes by the type behind its size, not by its own tag, and its payload starts
        // after that type.
        const bool container = size >= 4 && isContainerTag (body + at);
        const auto* idBytes = container ? body + at + 8 : body + at;
        // Added before its children, so a parent always precedes them. The end of index + 1 is
        // final for a chunk without children.
        document.chunks.push_back ({ std::string (reinterpret_cast<const char*> (idBytes), 4), container, index + 1,
                                     container ? at + 12 : at + 8, container ? size - 4 : size });
        if (container)
        {
            // The children must fill the size as stated; the padding byte belongs to this level.
            if (! walk (document, at + 12, at + 8 + size, depth + 1))
                return false;
            // Reached by index, because the recursion may have moved the list's storage.
            document.chunks[index].end = document.chunks.size();
        }
        at += 8 + padded (size);
    }
    return at == end;
}

std::optional<ReasonDocument> readBody (const reason::SongStream& stream, const Version& version, bool& propertiesDamaged)
{
    const auto* song = stream.bytes.data();
    // The hash flag is set only when body and properties were found, so this one test covers all
    // three.
    if (! version.hasHash || ! readableHead (song + version.bodyOffset, version.bodyLength))
        return std::nullopt;

    ReasonDocument document;
    document.version.assign (reinterpret_cast<const char*> (song + version.bodyOffset), 6);
    const bool damagedList = ! readProperties (song, version.propertiesOffset, version.propertiesLength, document.properties);
    document.data.assign (song + version.bodyOffset, song + version.bodyOffset + version.bodyLength);
    // Chunk 0 stands for the whole body, so a search from it covers the song. Its payload includes
    // the head, but its children begin behind it.
    document.chunks.push_back ({ "BODY", true, 0, 0, version.bodyLength });
    if (! walk (document, reason::bodyHeadBytes, version.bodyLength, 1))
        return std::nullopt;
    document.chunks[0].end = document.chunks.size();
    // Handed out only on success, so a failed try at the newest stream leaves no mark on what is
    // read from the older one.
    propertiesDamaged = damagedList;
    return document;
}

ReasonRead refused (std::string_view error)
{
    ReasonRead read;
    read.error = error;
    return read;
}
} // namespace

ReasonRead readReason (const std::uint8_t* bytes, std::size_t length)
{
    if (length < reasonOldSongText.size())
        return refused (reasonNotASong);
    if (std::memcmp (bytes, reasonOldSongText.data(), reasonOldSongText.size()) == 0)
        return refused (encrypted);
    if (length < reason::firstBlockOffset || std::memcmp (bytes, reasonSongTag.data(), reasonSongTag.size()) != 0)
        return refused (reasonNotASong);
    const auto newest = reason::newestEntry (bytes, length);
    if (! newest)
        return refused (versionUnclear);
    const auto older = *newest == reason::stateEntryA ? reason::stateEntryB : reason::stateEntryA;

    const auto newestStream = reason::songStream (bytes, length, *newest);
    if (! newestStream)
        return refused (damaged);
    // Either state naming blocks beyond the end of the file marks it as cut off. A length that
    // cannot be read counts as 0 and marks nothing.
    const bool cutOff = std::max (reason::statedLength (bytes, length, *newest).value_or (0),
                                  reason::statedLength (bytes, length, older).value_or (0))
                      > length;
    const auto olderStream = reason::songStream (bytes, length, older);
    const auto newestVersion = readVersion (newestStream->bytes.data(), newestStream->bytes.size());
    const auto olderVersion = olderStream ? readVersion (olderStream->bytes.data(), olderStream->bytes.size()) : Version {};

    // The newest body decides, or the older one when the newest stream has none; the
    // properties before an enciphered body are plain and still say what the song is.
    const bool newestTested = newestVersion.hasBody;
    // Null when neither stream has a body; the reading then goes on and readBody refuses both.
    const auto* tested = newestTested ? &*newestStream : olderStream && olderVersion.hasBody ? &*olderStream : nullptr;
    const auto& testedVersion = newestTested ? newestVersion : olderVersion;
    if (tested != nullptr && enciphered (tested->bytes.data() + testedVersion.bodyOffset, testedVersion.bodyLength))
    {
        auto read = refused (encrypted);
        if (testedVersion.hasProperties)
            read.propertiesDamaged = ! readProperties (tested->bytes.data(), testedVersion.propertiesOffset,
                                                       testedVersion.propertiesLength, read.properties);
        read.cutOff = cutOff;
        return read;
    }

    ReasonRead read;
    read.cutOff = cutOff;
    read.document = readBody (*newestStream, newestVersion, read.propertiesDamaged);
    if (read.document)
    {
        // Read for the newest state alone. A document from the older state keeps an empty map, so
        // audioClip attaches no audio to its clips.
        read.document->audioStreams = reason::readAudioStreams (bytes, length, *newest);
        return read;
    }
    if (olderStream)
        read.document = readBody (*olderStream, olderVersion, read.propertiesDamaged);
    if (! read.document)
        return refused (damaged);
    read.document->olderState = true;
    return read;
}
} // namespace tonvik
