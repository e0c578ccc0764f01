/*
 * Puts the export plan's fixed English places and items into the user's language by taking each
 * text apart, translating the fixed words and setting names back in unchanged. A whole place is
 * split into a prefix and a beat, which reportBeatPlace joins again in the translated pattern,
 * while items are matched on their own. Text that fits no known form comes back as it was.
 */
#include "Export/Report/ReportPlaces.h"

#include "Library/Database/QueryHelpers.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ShownNumber.h"

#include <algorithm>
#include <string_view>

namespace tonvik
{
namespace
{
const std::string beatMark = ", beat ";

bool allDigits (std::string_view text)
{
    // all_of is true for an empty range, so the empty check keeps "Bass note " from passing as
    // numbered.
    return ! text.empty() && std::all_of (text.begin(), text.end(), [] (char c) { return c >= '0' && c <= '9'; });
}

/** The plan's words with a name or a number after them: "NAME clip 3", "NAME note 12". */
struct NumberedItem
{
    std::string_view word;
    const char* key;
};

const NumberedItem numberedItems[] = {
    { " clip ", "NAME clip NUMBER" },
    { " note ", "NAME note NUMBER" },
};
} // namespace

bool isPlanBeatNumber (const std::string& text)
{
    if (text.empty() || text.find_first_not_of ("0123456789.") != std::string::npos)
        return false;
    // "16.3" passes; "4.", ".5" and "1.2.3" do not.
    return text.front() != '.' && text.back() != '.' && std::count (text.begin(), text.end(), '.') <= 1;
}

juce::String reportPlacePrefix (const std::string& prefix)
{
    if (prefix == "timeline")
        return TRANS ("timeline");
    // A track called "timeline" arrives as "track timeline", so it can't be taken for the timeline
    // itself.
    if (prefix.starts_with ("track "))
        return withPlaceholders (TRANS ("track NAME"), { { "NAME", QueryHelpers::utf8 (prefix.substr (6)) } });
    return QueryHelpers::utf8 (prefix);
}

juce::String reportBeatPlace (const std::string& prefix, const std::vector<std::string>& beats)
{
    juce::StringArray shown;
    for (const auto& beat : beats)
        shown.add (ShownNumber::decimal (QueryHelpers::utf8 (beat)));
    const auto pattern = CountedText::form ((std::int64_t) beats.size(), "PLACE, beat BEATS", "PLACE, beats BEATS");
    return withPlaceholders (pattern, { { "PLACE", reportPlacePrefix (prefix) }, { "BEATS", shown.joinIntoString (ShownNumber::listSeparator()) } });
}

juce::String reportPlace (const std::string& where)
{
    const auto mark = where.rfind (beatMark);
    // The last mark counts, since a track name may hold one too: "track A, beat B, beat 4" gives
    // the prefix "track A, beat B" and beat 4. Without a number after it, the mark belongs to the
    // name and the whole text is the prefix. The minus is checked here because isPlanBeatNumber
    // refuses it.
    if (mark != std::string::npos)
        if (auto beat = where.substr (mark + beatMark.size()); isPlanBeatNumber (beat) || (beat.starts_with ('-') && isPlanBeatNumber (beat.substr (1))))
            return reportBeatPlace (where.substr (0, mark), { std::move (beat) });
    return reportPlacePrefix (where);
}

juce::String reportItem (const std::string& item)
{
    if (item == "Clip")
        return TRANS ("Clip");
    if (item == "Project")
        return TRANS ("Project");
    if (item == "Marker")
        return TRANS ("Marker");
    if (item == "Markers")
        return TRANS ("Markers");
    if (item == "Plugin" || item == "Plug-in")
        return TRANS ("Plugin");
    if (item == "Audio")
        return TRANS ("Audio");
    if (item == "Groups")
        return TRANS ("Groups");
    if (item == "Tempo changes")
        return TRANS ("Tempo changes");
    if (item == "Time signature")
        return TRANS ("Time signature");

    const std::string_view text (item);
    if (constexpr std::string_view change = "Time signature change "; text.starts_with (change))
        return withPlaceholders (TRANS ("Time signature change SIGNATURE"), { { "SIGNATURE", QueryHelpers::utf8 (item.substr (change.size())) } });
    for (const auto& numbered : numberedItems)
    {
        // In "Bass clip 2 note 5" the text after " clip " is "2 note 5", not a number, so the loop
        // goes on to " note " and finds the name "Bass clip 2" and the number 5.
        const auto at = text.rfind (numbered.word);
        if (at == std::string_view::npos || at == 0 || ! allDigits (text.substr (at + numbered.word.size())))
            continue;
        return withPlaceholders (juce::translate (numbered.key), { { "NAME", QueryHelpers::utf8 (item.substr (0, at)) },
                                                                  { "NUMBER", QueryHelpers::utf8 (item.substr (at + numbered.word.size())) } });
    }
    return QueryHelpers::utf8 (item);
}
} // namespace tonvik
