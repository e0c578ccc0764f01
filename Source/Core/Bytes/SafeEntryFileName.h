#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tonvik
{
/** The last path component of an archive entry name ("/" and "\" both separate), when it may
    serve as a file name of its own: the whole name must be strict UTF-8 (no over-long forms,
    surrogates or values above U+10FFFF) without control characters (below U+0020, or U+007F),
    and the component must not be empty, "." or "..". Otherwise nothing. The component is
    returned unchanged. */
std::optional<std::string> safeEntryFileName (std::string_view name);
} // namespace tonvik
