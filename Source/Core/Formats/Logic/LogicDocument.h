#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik::logic
{
/** The project data of a Logic Pro or GarageBand song as read. Its content is not decoded
    yet: the document only records that, and how many bytes there were. */
struct Document
{
    std::size_t size = 0;
    bool contentDecoded = false;
};

/** What read returns. */
struct ReadResult
{
    /** Present when the data was read. */
    std::optional<Document> document;

    /** Empty on success. */
    std::string error;
};

/** What readArchivedSong returns. */
struct ArchivedSong
{
    /** The project data of the song held in the archive; empty on failure. */
    std::vector<std::uint8_t> bytes;

    /** Empty on success. */
    std::string error;
};
} // namespace tonvik::logic
