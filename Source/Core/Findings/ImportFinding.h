#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** One remark of an import about something it cannot carry over. Importers that collect
    findings before the model conversion hold them in this form. */
struct ImportFinding
{
    /** Fixed lower-case words joined by underscores, e.g. "track_ohne_id". */
    std::string code;

    /** May be empty. */
    std::string detail;

    std::optional<std::int64_t> count;

    bool operator== (const ImportFinding&) const = default;
};

/** When `count` is above 0, appends the finding with the detail `count`, a blank and `noun`. */
void countedFinding (std::vector<ImportFinding>& findings, const std::string& code, const std::string& noun, std::int64_t count);

namespace tomodel
{
/** Appends one finding to an open findings array text: a comma first unless `first`, then
    {"code":...,"detail":...} with ,"count":N only when `count` is 0 or more. An absent detail
    is written as "". Clears `first`. */
void addFinding (std::string& findings, bool& first, std::string_view code,
                 const std::optional<std::string>& detail, std::int64_t count = -1);
} // namespace tomodel
} // namespace tonvik
