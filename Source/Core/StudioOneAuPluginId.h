#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tonvik
{
/** Reads an Audio Unit class GUID as Studio One writes it (32 hexadecimal digits in any case;
    "-", "{" and "}" are passed over) back into "au:" type ":" subtype ":" manufacturer.
    Nothing when the text is no such GUID or a code holds a character outside 32 to 126. */
std::optional<std::string> studioOneAuPluginId (std::string_view guidText);
} // namespace tonvik
