/*
 * Builds findings in two forms: as structs with a counted noun as detail, and as JSON objects
 * appended to a text whose enclosing brackets the caller writes.
 */
#include "Core/Findings/ImportFinding.h"

#include "Core/Data/JsonValue.h"

namespace tonvik
{
void countedFinding (std::vector<ImportFinding>& findings, const std::string& code, const std::string& noun, std::int64_t count)
{
    if (count > 0)
        findings.push_back ({ code, std::to_string (count) + " " + noun, count });
}
} // namespace tonvik

namespace tonvik::tomodel
{
void addFinding (std::string& findings, bool& first, std::string_view code,
                 const std::optional<std::string>& detail, std::int64_t count)
{
    // The flag lives with the caller between calls: the first call clears it, so the second starts
    // with a comma.
    if (! first)
        findings += ',';

    findings += "{\"code\":";
    findings += jsonString (code);
    findings += ",\"detail\":";
    findings += jsonString (detail ? std::string_view (*detail) : std::string_view {});

    if (count >= 0)
    {
        findings += ",\"count\":";
        findings += std::to_string (count);
    }

    findings += '}';
    first = false;
}
} // namespace tonvik::tomodel
