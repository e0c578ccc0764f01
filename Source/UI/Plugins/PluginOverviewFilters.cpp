/*
 * Tests plugin rows against a set of filters and converts that set to and from JSON text. Writer
 * and reader share the property names and the status words, so a change to either must be made on
 * both sides. The reader checks each value by itself: one that fails leaves its field at the
 * default and does not spoil the rest. In matching, a row has to pass each active filter, while
 * the entries within one filter are alternatives.
 */
#include "UI/Plugins/PluginOverviewFilters.h"

#include <array>
#include <limits>

namespace
{
// Searched by statusOfWord(). A status left out here would still be written, but dropped when read
// back.
constexpr std::array<PluginOverviewStatus, 5> allStatuses { PluginOverviewStatus::unknown, PluginOverviewStatus::installed,
                                                            PluginOverviewStatus::otherFormat, PluginOverviewStatus::missing,
                                                            PluginOverviewStatus::partly };
constexpr int lastYear = 9999;
constexpr int loggedCharacters = 80;

juce::var yearValue (const std::optional<std::int32_t>& year)
{
    // An absent year becomes a void value, written as null. On reading, null is no whole number,
    // so the year stays absent.
    return year.has_value() ? juce::var (*year) : juce::var();
}

juce::var textArray (const std::set<juce::String>& texts)
{
    juce::Array<juce::var> items;
    for (const auto& text : texts)
        items.add (text);
    return items;
}

std::optional<PluginOverviewStatus> statusOfWord (const juce::String& word)
{
    // Reverses pluginOverviewStatusWord() by trying each status, so the words stand in one place.
    // The comparison respects case: "Missing" is not found.
    for (const auto status : allStatuses)
        if (pluginOverviewStatusWord (status) == word)
            return status;
    return std::nullopt;
}

void readTexts (const juce::var& value, std::set<juce::String>& into)
{
    if (const auto* items = value.getArray())
        for (const auto& item : *items)
            if (item.isString() && item.toString().isNotEmpty())
                into.insert (item.toString());
}

void readFlag (const juce::var& value, bool& into)
{
    // Numbers and texts such as 1 or "true" are not taken for a flag.
    if (value.isBool())
        into = (bool) value;
}

// Only whole numbers count: the parser gives decimals as doubles and big numbers as int64.
std::optional<std::int64_t> wholeNumber (const juce::var& value)
{
    if (value.isInt() || value.isInt64())
        return (std::int64_t) static_cast<juce::int64> (value);
    return std::nullopt;
}

void readYear (const juce::var& value, std::optional<std::int32_t>& into)
{
    // A year out of range is ignored, not clamped: 10000 leaves the bound absent. The check also
    // makes the narrowing to 32 bits lossless.
    if (const auto number = wholeNumber (value); number && *number >= 0 && *number <= lastYear)
        into = (std::int32_t) *number;
}

bool withinYears (std::int32_t year, const std::optional<std::int32_t>& from, const std::optional<std::int32_t>& to)
{
    // An absent bound is open. From 2019 without an end, 2019 passes and 2018 fails; with `from`
    // later than `to`, no year passes.
    return (! from || year >= *from) && (! to || year <= *to);
}
} // namespace

bool PluginOverviewFilters::hasAny() const
{
    // The years are tested for presence, not value, so a bound of 0 counts as a filter.
    return ! statuses.empty() || type.isNotEmpty() || ! makers.empty() || unknownMaker || ! formats.empty()
        || minimumProjects > 0 || newestFrom || newestTo || installedFrom || installedTo || installedWithoutDate;
}

juce::String pluginOverviewStatusWord (PluginOverviewStatus status)
{
    // These words end up in the stored text. After renaming one, texts written before lose that
    // status on reading.
    switch (status)
    {
        case PluginOverviewStatus::installed: return "installed";
        case PluginOverviewStatus::otherFormat: return "otherFormat";
        case PluginOverviewStatus::missing: return "missing";
        case PluginOverviewStatus::partly: return "partly";
        case PluginOverviewStatus::unknown: break;
    }
    return "unknown";
}

juce::String pluginOverviewFiltersToText (const PluginOverviewFilters& filters)
{
    juce::Array<juce::var> statuses;
    for (const auto status : filters.statuses)
        statuses.add (pluginOverviewStatusWord (status));

    // The object is reference counted; the var built around it in the return line takes it over
    // and frees it.
    auto* object = new juce::DynamicObject();
    object->setProperty ("statuses", statuses);
    object->setProperty ("type", filters.type);
    object->setProperty ("makers", textArray (filters.makers));
    object->setProperty ("unknownMaker", filters.unknownMaker);
    object->setProperty ("formats", textArray (filters.formats));
    object->setProperty ("minimumProjects", filters.minimumProjects);
    object->setProperty ("newestFrom", yearValue (filters.newestFrom));
    object->setProperty ("newestTo", yearValue (filters.newestTo));
    object->setProperty ("installedFrom", yearValue (filters.installedFrom));
    object->setProperty ("installedTo", yearValue (filters.installedTo));
    object->setProperty ("installedWithoutDate", filters.installedWithoutDate);
    return juce::JSON::toString (juce::var (object), false, 15);
}

bool pluginOverviewFiltersFromText (const juce::String& text, PluginOverviewFilters& filters)
{
    // Reset first, so that no earlier value survives on any of the return paths.
    filters = {};
    if (text.trim().isEmpty())
        return true;

    // Arrays count as objects to the framework's var, so the object itself is asked for.
    const auto parsed = juce::JSON::parse (text);
    if (parsed.getDynamicObject() == nullptr)
    {
        juce::Logger::writeToLog ("Setting | plugin_overview_filters unreadable | " + text.substring (0, loggedCharacters));
        return false;
    }

    if (const auto* items = parsed["statuses"].getArray())
        for (const auto& item : *items)
        {
            if (! item.isString())
                continue;
            // An unknown word costs only itself; the other statuses in the list are still taken.
            if (const auto status = statusOfWord (item.toString()))
                filters.statuses.insert (*status);
            else
                juce::Logger::writeToLog ("Setting | plugin_overview_filters unknown status | " + item.toString());
        }
    // Accepted without checking that such a subtype exists. A key that no row carries therefore
    // matches no row.
    if (const auto& type = parsed["type"]; type.isString())
        filters.type = type.toString();
    readTexts (parsed["makers"], filters.makers);
    readFlag (parsed["unknownMaker"], filters.unknownMaker);
    readTexts (parsed["formats"], filters.formats);
    // The upper limit is tested before narrowing: 3000000000 arrives as a 64-bit number and is
    // ignored instead of wrapping to a negative minimum.
    if (const auto minimum = wholeNumber (parsed["minimumProjects"]);
        minimum && *minimum >= 0 && *minimum <= std::numeric_limits<std::int32_t>::max())
        filters.minimumProjects = (std::int32_t) *minimum;
    readYear (parsed["newestFrom"], filters.newestFrom);
    readYear (parsed["newestTo"], filters.newestTo);
    readYear (parsed["installedFrom"], filters.installedFrom);
    readYear (parsed["installedTo"], filters.installedTo);
    readFlag (parsed["installedWithoutDate"], filters.installedWithoutDate);
    return true;
}

std::int32_t pluginInstallYear (std::int64_t millisecondsSince1970)
{
    // juce::Time works in local time, so an instant late on 31 December UTC already belongs to the
    // next year in zones ahead of UTC.
    return (std::int32_t) juce::Time (millisecondsSince1970).getYear();
}

bool pluginMatchesFilters (const PluginOverviewRow& row, const PluginOverviewFilters& filters, int ignoredFilter)
{
    if (! filters.statuses.empty() && filters.statuses.count (row.status) == 0)
        return false;

    const auto& type = filters.type;
    // Each branch gives the condition for rejecting the row. A plugin that is both instrument and
    // effect passes either role, "unknown" asks for an empty subtype, and an empty type rejects
    // nothing.
    if (type == "role:instrument" ? ! row.isInstrument
        : type == "role:effect"   ? ! row.isEffect
        : type == "unknown"       ? row.subtype.isNotEmpty()
                                  : type.isNotEmpty() && row.subtype != type)
        return false;

    // Either setting switches the filter on. With `unknownMaker` alone the set is empty, so rows
    // that name a maker fail.
    if (ignoredFilter != PluginColumnFilter::maker && (! filters.makers.empty() || filters.unknownMaker))
    {
        const bool passes = row.maker.isEmpty() ? filters.unknownMaker : filters.makers.count (row.maker) > 0;
        if (! passes)
            return false;
    }

    if (ignoredFilter != PluginColumnFilter::format && ! filters.formats.empty())
    {
        bool any = false;
        for (const auto& format : filters.formats)
            any = any || row.formats.contains (format, true);
        if (! any)
            return false;
    }

    if (ignoredFilter != PluginColumnFilter::projects && row.projectCount < filters.minimumProjects)
        return false;

    // One bound is enough to reject rows without a newest year; the test for absence also has to
    // precede the dereference.
    if (ignoredFilter != PluginColumnFilter::newest && (filters.newestFrom || filters.newestTo))
        if (! row.newestYear || ! withinYears (*row.newestYear, filters.newestFrom, filters.newestTo))
            return false;

    // This block returns the final answer, so a new filter has to go above it. With
    // `installedFrom` 2020 and `installedWithoutDate` set, a row dated 2021 passes, one dated 2019
    // fails and an undated one passes. With the flag alone, dated rows fail because `anyYear` is
    // false.
    if (ignoredFilter != PluginColumnFilter::installed)
    {
        const bool anyYear = filters.installedFrom || filters.installedTo;
        if (anyYear || filters.installedWithoutDate)
        {
            if (! row.installedAt)
                return filters.installedWithoutDate;
            return anyYear && withinYears (pluginInstallYear (*row.installedAt), filters.installedFrom, filters.installedTo);
        }
    }
    return true;
}
