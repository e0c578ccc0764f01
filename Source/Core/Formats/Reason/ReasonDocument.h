#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/*  The plain records of a read Reason song. The song body is an IFF tree kept as a flat list of
    chunks in pre-order with the end of each subtree, so children and descendants are found by
    index arithmetic. All numbers in the song are big-endian. */
namespace tonvik
{
/** The header facts of one recording kept inside the song as a stream of its own. */
struct ReasonAudioStream
{
    /** 2 or more; stream 1 is the song itself. */
    std::uint32_t number = 0;

    /** 1 or 2. */
    std::uint32_t channels = 0;

    /** 8,000 to 384,000. */
    std::uint32_t sampleRate = 0;

    std::uint64_t frames = 0;

    bool operator== (const ReasonAudioStream&) const = default;
};

/** One chunk of the body's tree. */
struct ReasonChunk
{
    /** The chunk id; for a container (FORM, CAT or LIST of size 4 or more) its type instead. */
    std::string id;

    bool container = false;

    /** One past the index of the last descendant. */
    std::uint64_t end = 0;

    /** Where the payload starts in the body bytes: after the type of a container, after the
        8-byte head of any other chunk. */
    std::uint64_t offset = 0;

    /** Payload bytes without the pad byte. */
    std::uint64_t length = 0;
};

struct ReasonDocument
{
    /** The first six body bytes: "RF" or "RS" and four digits. */
    std::string version;

    /** Read from the older saved state because the newest one's body was unreadable. */
    bool olderState = false;

    /** The song properties, in file order. */
    std::vector<std::pair<std::string, std::string>> properties;

    /** The recordings kept in the song, by stream number; empty when read from the older state. */
    std::map<std::uint32_t, ReasonAudioStream> audioStreams;

    /** The body bytes. */
    std::vector<std::uint8_t> data;

    /** Entry 0 is the root ("BODY", the whole body); then the tree below the 128-byte head. */
    std::vector<ReasonChunk> chunks;

    ReasonDocument() = default;
    ReasonDocument (const ReasonDocument&) = delete;
    ReasonDocument& operator= (const ReasonDocument&) = delete;
    ReasonDocument (ReasonDocument&& other) noexcept { *this = std::move (other); }
    ReasonDocument& operator= (ReasonDocument&& other) noexcept;

    /** The direct children of chunk `index`, in file order. */
    std::vector<std::uint64_t> children (std::uint64_t index) const;

    /** The payload of chunk `index`; the chunk must exist. */
    const std::uint8_t* payload (std::uint64_t index) const noexcept { return data.data() + chunks[index].offset; }
    std::uint64_t payloadSize (std::uint64_t index) const noexcept { return chunks[index].length; }

    /** True when chunk `index` has exactly this id. */
    bool is (std::uint64_t index, std::string_view id) const noexcept { return chunks[index].id == id; }
};

/** A read song, or the reason there is none: exactly one of the two is set. */
struct ReasonRead
{
    std::optional<ReasonDocument> document;
    std::string error;

    /** The plain song properties of a song refused as "song stored encrypted", in file order;
        empty otherwise and when the song has none. */
    std::vector<std::pair<std::string, std::string>> properties;

    /** The file ends before the blocks its saved states name; what it still holds was read.
        Set beside a document and beside the properties of an encrypted song. */
    bool cutOff = false;

    /** The properties list is damaged: what the damage touched is lost, and after a damaged
        size everything that follows. Set beside a document and beside the properties of an
        encrypted song. */
    bool propertiesDamaged = false;
};
} // namespace tonvik
