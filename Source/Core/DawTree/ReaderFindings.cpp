/*
 * Walks a checked tree depth first and adds each node's finding texts to one shared output,
 * summing the counts of omitted parts per node.
 */
#include "Core/DawTree/ReaderFindings.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/ImportFinding.h"

#include <charconv>
#include <string_view>

namespace tonvik::tomodel
{
void addReaderFindings (const DawNode& node, std::string& findings, bool& first)
{
    constexpr std::string_view omittedParts = "DAWproject-Teil: ";
    std::int64_t omitted = 0;

    for (const auto& entry : node.findings)
    {
        if (entry.starts_with (omittedParts))
        {
            // The check writes a plain count here; anything else adds nothing.
            std::int64_t count = 0;
            const auto* begin = entry.data() + omittedParts.size();
            const auto* end = entry.data() + entry.size();
            const auto [rest, error] = std::from_chars (begin, end, count);

            // The number must fill the rest of the text, so "DAWproject-Teil: 3x" adds nothing. A
            // count that would push the sum past INT64_MAX is left out.
            if (error == std::errc() && rest == end && count > 0 && omitted <= INT64_MAX - count)
                omitted += count;
        }
        else
        {
            addFinding (findings, first, tonvik::finding ("automation_nicht_uebernommen"), entry);
        }
    }

    // Counts of 3 and 4 on one node end up as a single finding of 7.
    if (omitted > 0)
        addFinding (findings, first, tonvik::finding ("dawproject_teil_ausgelassen"), std::to_string (omitted), omitted);

    for (const auto& child : node.children)
        addReaderFindings (child, findings, first);
}
} // namespace tonvik::tomodel
