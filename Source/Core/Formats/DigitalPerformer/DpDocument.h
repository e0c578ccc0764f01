#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tonvik
{
/** A Digital Performer document as read. Its content is not decoded yet: the document
    records that, with the size of the file. */
struct DpDocument
{
    std::size_t size = 0;
    bool contentDecoded = false;
};

struct DpRead
{
    /** Present when the document was read. */
    std::optional<DpDocument> document;

    /** Empty on success. */
    std::string error;
};
} // namespace tonvik
