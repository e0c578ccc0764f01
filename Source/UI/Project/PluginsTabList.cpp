/*
 * Turns plugin rows into the words, order and totals of the Plugins tab, without drawing anything.
 * pluginsTabStatus reduces a row's status text to a short phrase, and ranking, sorting by status
 * and copying build on it, so a changed phrase affects them together. Statuses are matched against
 * the current translation, so the rows must hold texts of the language in use.
 * pluginsTabVisibleRows filters, folds and then sorts copies, which leaves the data in project
 * order.
 */
#include "UI/Project/PluginsTabList.h"

#include "ViewModel/CountedText.h"
#include "ViewModel/NaturalOrder.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ShownNumber.h"

#include <algorithm>
#include <map>

namespace
{
juce::String sortKeyText (const PluginRowView& row, PluginsTabColumn column)
{
    switch (column)
    {
        case PluginsTabColumn::plugin: return row.name;
        case PluginsTabColumn::maker: return row.vendor;
        case PluginsTabColumn::format: return pluginsTabFormat (row);
        case PluginsTabColumn::role: return row.kind;
        case PluginsTabColumn::track: return row.track;
        // Status has no text key; compareBy sorts it by rank before it gets here.
        case PluginsTabColumn::status: break;
    }
    return {};
}

/** Negative when a sorts before b by the column's key, ignoring the direction. */
int compareBy (const PluginRowView& a, const PluginRowView& b, PluginsTabColumn column)
{
    if (column == PluginsTabColumn::status)
        return statusRank (a) - statusRank (b);
    return compareNaturalIgnoringCase (sortKeyText (a, column), sortKeyText (b, column));
}
} // namespace

// The order of the tests matters. "Unknown if installed" and "Not installed" both contain
// "installed" and would pass the last, case-blind test, so they are sorted out first. A status
// that matches nothing counts as "Not installed".
juce::String pluginsTabStatus (const PluginRowView& row)
{
    if (row.builtIn)
        return TRANS ("Built in");
    if (row.status.startsWith (TRANS ("Unknown if installed")))
        return TRANS ("Unknown");
    if (row.status.startsWith (TRANS ("Missing")) || row.status.startsWith (TRANS ("Not installed")))
        return TRANS ("Not installed");
    // Not "Installed": the plugin is not there in the format this project uses.
    if (isInstalledAsOther (row.status))
        return row.status.upToFirstOccurrenceOf (juce::String::fromUTF8 (" \xc2\xb7 "), false, false);
    if (row.status.containsIgnoreCase (TRANS ("Installed")))
        return TRANS ("Installed");
    return TRANS ("Not installed");
}

// Splits the translated pattern around FORMAT, so it also works where a language puts words after
// the format. In English the part before is "Installed as " and the part after is empty, so the
// start alone decides.
bool isInstalledAsOther (const juce::String& status)
{
    const auto pattern = TRANS ("Installed as FORMAT");
    const auto before = pattern.upToFirstOccurrenceOf ("FORMAT", false, false);
    const auto after = pattern.fromFirstOccurrenceOf ("FORMAT", false, false);
    // Without FORMAT in the translation the whole pattern would land in the first part, so such a
    // pattern matches nothing.
    if (! status.startsWith (before) || ! pattern.contains ("FORMAT"))
        return false;
    return after.isEmpty() || status.substring (before.length()).contains (after);
}

juce::String pluginsTabFormat (const PluginRowView& row)
{
    if (row.builtIn)
    {
        // This format is already the full phrase; wrapping it in "NAME device" would say device
        // twice.
        if (row.format == TRANS ("DAW device"))
            return row.format;
        const auto text = TRANS ("NAME device");
        return withPlaceholders (text, { { "NAME", nameInCompound (text, "NAME", row.format) } });
    }
    if (row.format.isEmpty() || row.format == TRANS ("unknown"))
        return "?";
    return row.format;
}

int statusRank (const PluginRowView& row)
{
    if (row.builtIn)
        return 3;
    const auto word = pluginsTabStatus (row);
    if (word == TRANS ("Not installed"))
        return 0;
    if (word == TRANS ("Unknown"))
        return 1;
    // "Installed" and "Installed as FORMAT" share this rank, so sorting by status keeps them in
    // project order among themselves.
    return 2;
}

juce::String pluginsTabHeader (PluginsTabColumn column)
{
    switch (column)
    {
        case PluginsTabColumn::plugin: return TRANS ("Plugin");
        case PluginsTabColumn::maker: return TRANS ("Maker");
        case PluginsTabColumn::format: return TRANS ("Format");
        case PluginsTabColumn::status: return TRANS ("Status");
        case PluginsTabColumn::role: return TRANS ("Role");
        case PluginsTabColumn::track: return TRANS ("Track");
    }
    return {};
}

std::vector<PluginRowView> pluginsTabVisibleRows (const PluginsTabData& data, bool showDawDevices, bool onlyMissing,
                                                  bool byPlugin, PluginsTabColumn column, PluginsTabSortDirection direction)
{
    const auto missing = TRANS ("Missing");
    std::vector<PluginRowView> shown;
    std::map<juce::String, size_t> firstOfGroup;
    for (const auto& row : data.rows)
    {
        if (row.builtIn && ! showDawDevices)
            continue;
        // Tests the row's own status and not the table word, so rows that merely read "Not
        // installed" in the table do not pass by that word.
        if (onlyMissing && ! row.status.startsWith (missing))
            continue;
        if (byPlugin)
        {
            // Remembers the index the row is about to get. An index stays valid when the vector
            // grows, which a pointer would not. Uses of group A on Drums, B on Bass and A on Keys
            // give two rows, A with "Drums, Keys" and B with "Bass".
            const auto [first, added] = firstOfGroup.emplace (row.group, shown.size());
            if (! added)
            {
                shown[first->second].track << ", " << row.track;
                continue;
            }
        }
        shown.push_back (row);
    }

    // Sorts after folding, because sorting moves rows away from their remembered indices and the
    // track column compares the joined names.
    if (direction != PluginsTabSortDirection::none)
    {
        const bool ascending = direction == PluginsTabSortDirection::ascending;
        std::stable_sort (shown.begin(), shown.end(), [&] (const auto& a, const auto& b)
        {
            const int order = compareBy (a, b, column);
            // Descending turns the comparison around instead of reversing the result, so equal
            // rows keep project order both ways.
            return ascending ? order < 0 : order > 0;
        });
    }
    return shown;
}

juce::String pluginsTabCopyText (const std::vector<PluginRowView>& rows)
{
    juce::StringArray header;
    for (int c = 0; c <= (int) PluginsTabColumn::track; ++c)
        header.add (pluginsTabHeader ((PluginsTabColumn) c));
    auto text = header.joinIntoString ("\t");
    for (const auto& row : rows)
        text << "\n"
             << juce::StringArray { row.name, row.vendor, pluginsTabFormat (row), pluginsTabStatus (row), row.kind, row.track }
                    .joinIntoString ("\t");
    return text;
}

// Takes the totals from the data, so filtering or folding the shown rows does not change this
// text.
juce::String pluginsTabCountText (const PluginsTabData& data)
{
    return countedText (data.deviceCount, "COUNT plugin or device", "COUNT plugins and devices") + juce::String::fromUTF8 (" · ")
         + TRANS ("COUNT third-party").replace ("COUNT", ShownNumber::count (data.pluginCount)) + juce::String::fromUTF8 (" · ")
         + countedText (data.missingDeviceCount, "1 missing", "COUNT missing");
}
