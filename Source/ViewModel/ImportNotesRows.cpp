#include "ViewModel/Project/ProjectPageModel.h"

#include "Core/Data/JsonReader.h"
#include "Core/Music/ContentNotRead.h"
#include "ViewModel/FindingDetailText.h"
#include "ViewModel/FindingTexts.h"
#include "ViewModel/ShownNumber.h"
#include "ViewModel/StoredText.h"

#include <limits>
#include <unordered_map>

namespace
{
// Characters of an unreadable findings text shown as its detail.
constexpr int unreadableTextShown = 80;

// A member as text: strings as they are, numbers as written, anything else as nothing.
std::string textOf (const tonvik::JsonValue* value)
{
    if (value == nullptr)
        return {};
    if (const auto* text = tonvik::jsonString (value))
        return *text;
    return value->kind == tonvik::JsonValue::Kind::number ? value->text : std::string();
}

// Counts come from stored files; a sum that leaves 64 bits stays at the limit.
std::int64_t added (std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow (a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}
} // namespace

void ProjectViewModel::setFindings (const std::string& findingsJson, const std::string& sourceFormat)
{
    findingRows.clear();
    const auto read = tonvik::readJson (findingsJson.data(), findingsJson.size());

    if (! read.value.has_value() || read.value->kind != tonvik::JsonValue::Kind::array)
    {
        if (juce::String (storedText (findingsJson)).trim() != "[]")
            findingRows.push_back ({ TRANS ("The import notes of this project could not be read"),
                                     storedText (findingsJson).substring (0, unreadableTextShown), false, true });
        return;
    }

    struct Running
    {
        std::size_t row = 0;
        std::int64_t total = 0;
    };
    std::unordered_map<std::string, Running> counted;

    for (const auto& element : read.value->items)
    {
        const auto code = textOf (element.member ("code"));
        // One "sampleverweis" is written per sample reference; their summary has a code of its own.
        if (code.empty() || code == "sampleverweis")
            continue;

        const auto count = tonvik::jsonInteger (element.member ("count"));
        if (count == 0)
            continue;

        if (count.has_value())
        {
            if (const auto earlier = counted.find (code); earlier != counted.end())
            {
                earlier->second.total = added (earlier->second.total, *count);
                findingRows[earlier->second.row].detail = ShownNumber::count (earlier->second.total);
                continue;
            }
            counted.emplace (code, Running { findingRows.size(), *count });
        }

        FindingRowView row;
        row.code = code;
        if (const auto* known = findingText (code))
        {
            // Every reader's project passes the same check of its parts; only a DAWproject
            // file's owner knows them by that name.
            row.text = code == "dawproject_teil_ausgelassen" && sourceFormat != "dawproject"
                         ? TRANS ("Invalid parts of the project were omitted")
                         : juce::translate (juce::String (juce::CharPointer_UTF8 (known->text)));
            row.named = true;
            row.loss = known->loss;
            row.contentNotRead = tonvik::saysContentNotRead (code);
        }
        else
            row.text = storedText (code);
        const auto detail = textOf (element.member ("detail"));
        // A count that the reader split by kind says which kinds; a sum of several says none.
        row.detail = count.has_value() ? countedKindsText (detail, *count).value_or (ShownNumber::count (*count))
                                       : findingDetailText (detail);
        findingRows.push_back (std::move (row));
    }
}
