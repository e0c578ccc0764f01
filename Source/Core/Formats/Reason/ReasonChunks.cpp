/*
 * Searches chunks stored in pre-order, where `end` is the index just past a chunk's subtree, so
 * that everything below a chunk is one index range. An index outside the document finds nothing.
 */
#include "Core/Formats/Reason/ReasonChunks.h"

namespace tonvik::reason
{
std::vector<std::uint64_t> descendants (const ReasonDocument& document, std::uint64_t chunk, std::string_view id)
{
    std::vector<std::uint64_t> found;
    if (chunk >= document.chunks.size())
        return found;
    for (auto i = chunk + 1; i < document.chunks[chunk].end; ++i)
        if (document.chunks[i].id == id)
            found.push_back (i);
    return found;
}

std::optional<std::uint64_t> firstDescendant (const ReasonDocument& document, std::uint64_t chunk, std::string_view id)
{
    if (chunk >= document.chunks.size())
        return std::nullopt;
    for (auto i = chunk + 1; i < document.chunks[chunk].end; ++i)
        if (document.chunks[i].id == id)
            return i;
    return std::nullopt;
}

std::optional<std::uint64_t> childWithId (const ReasonDocument& document, std::uint64_t chunk, std::string_view id)
{
    if (chunk >= document.chunks.size())
        return std::nullopt;
    // Jumping to `end` skips the whole subtree of each child: if chunk 1 ends at 4, the next one
    // tested is 4. This needs every `end` to lie beyond its own chunk.
    for (auto j = chunk + 1; j < document.chunks[chunk].end; j = document.chunks[j].end)
        if (document.chunks[j].id == id)
            return j;
    return std::nullopt;
}
} // namespace tonvik::reason
