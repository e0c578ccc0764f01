/*
 * Links the filters of the plugin overview to the boxes, cards and menus through which they are
 * set. A column number becomes a filter kind, the kind decides which option keys a box offers, and
 * a picked key comes back through the box's callback to change the shared filters object. The
 * methods that change it end in filterChanged(). Counts are taken from state.rows and depend on
 * the current filters, so an open box is recounted after a change. updateActiveFilters() reads the
 * same object to build the cards, and removeActiveFilter() takes the keys of those cards back.
 */
#include "UI/Plugins/PluginOverviewView.h"

#include "UI/Plugins/PluginSubtypes.h"
#include "ViewModel/ShownNumber.h"

#include <algorithm>
#include <utility>

namespace
{
// Has a dash where the other maker keys have a colon, so it cannot be mistaken for the key of a
// maker, which starts with "maker:".
constexpr const char* unknownMakerKey = "maker-unknown";
// Shares the "installed:" prefix with the period keys, so code that tests prefixes has to compare
// with this key first.
constexpr const char* undatedKey = "installed:undated";
// Pixels kept free in the window, both sides together: a window 600 high leaves 560 for the
// content of a call-out.
constexpr int roomMargin = 40;
// The order here is the order of the options in the format box and of the names on the format
// card.
const char* const formatNames[] = { "VST3", "VST2", "AU", "CLAP", "AAX" };
// Runs in parallel with the labels in makeColumnFilterBox(), which are picked by the same index. 0
// stands for no minimum.
constexpr int projectMinimums[] = { 0, 2, 5, 10, 50 };

// Taken from the local clock at each call, so "this year" moves on at New Year without a restart.
int currentYear()
{
    return juce::Time::getCurrentTime().getYear();
}

// Columns without a filter give none, which makes makeColumnFilterBox() return null and
// applyColumnOption() clear nothing.
int kindOf (int columnId)
{
    switch (columnId)
    {
        case PluginOverviewTable::makerColumn: return PluginColumnFilter::maker;
        case PluginOverviewTable::formatColumn: return PluginColumnFilter::format;
        case PluginOverviewTable::projectsColumn: return PluginColumnFilter::projects;
        case PluginOverviewTable::newestColumn: return PluginColumnFilter::newest;
        case PluginOverviewTable::installedColumn: return PluginColumnFilter::installed;
        default: return PluginColumnFilter::none;
    }
}

/** "this" is the year y, "last5" the five years up to y, anything else ten years ago and before. */
std::pair<int, int> periodBounds (const juce::String& period, int year)
{
    // With 2025 as the year, "this" gives 2025 to 2025, "last5" 2021 to 2025 and the rest 0 to
    // 2015. The years 2016 to 2020 belong to no period.
    if (period == "this")
        return { year, year };
    if (period == "last5")
        return { year - 4, year };
    return { 0, year - 10 };
}

// Both ends count: in 2025 "last5" takes in 2021 but not 2020.
bool inPeriod (const juce::String& period, int rowYear, int year)
{
    const auto [from, to] = periodBounds (period, year);
    return rowYear >= from && rowYear <= to;
}

/** Whether a counted row falls under an option key of its column. */
bool optionMatches (const juce::String& key, const PluginOverviewRow& row, int year)
{
    if (key == unknownMakerKey)
        return row.maker.isEmpty();
    // Cutting at the first colon keeps a maker with a colon in its name whole: "maker:A:B" gives
    // "A:B".
    if (key.startsWith ("maker:"))
        return row.maker == key.fromFirstOccurrenceOf (":", false, false);
    // The last argument makes the comparison ignore upper and lower case.
    if (key.startsWith ("format:"))
        return row.formats.contains (key.fromFirstOccurrenceOf (":", false, false), true);
    // The minimums overlap, so one row can count for several options: 12 projects match 0, 2, 5
    // and 10, but not 50.
    if (key.startsWith ("projects:"))
        return row.projectCount >= key.fromFirstOccurrenceOf (":", false, false).getIntValue();
    // Has to stand before the "installed:" test, which would otherwise take this key and look for
    // a period called "undated".
    if (key == undatedKey)
        return ! row.installedAt.has_value();
    const auto period = key.fromFirstOccurrenceOf (":", false, false);
    if (key.startsWith ("installed:"))
        return row.installedAt.has_value() && inPeriod (period, pluginInstallYear (*row.installedAt), year);
    // Whatever key is left is read as one of the newest-project periods. A row without a year
    // matches none of them.
    return row.newestYear.has_value() && inPeriod (period, *row.newestYear, year);
}

/** The from and to years a year column filters by. */
std::pair<std::optional<std::int32_t>*, std::optional<std::int32_t>*> yearRangeOf (PluginOverviewFilters& filters, int columnId)
{
    // The pointers lead into the filters passed in, so writing through them changes the filters.
    // Every column but the newest one gets the installed range, so call this for the two year
    // columns alone.
    if (columnId == PluginOverviewTable::newestColumn)
        return { &filters.newestFrom, &filters.newestTo };
    return { &filters.installedFrom, &filters.installedTo };
}

// erase() returns how many elements it removed; 0 means the value was not in the set and has to go
// in.
void toggle (std::set<juce::String>& set, const juce::String& value)
{
    if (set.erase (value) == 0)
        set.insert (value);
}

juce::String yearText (const std::optional<std::int32_t>& year)
{
    return year ? juce::String (*year) : juce::String();
}

// An open end leaves its side blank, so a range from 2020 without an upper year shows nothing
// after the "to".
juce::String rangeText (const std::optional<std::int32_t>& from, const std::optional<std::int32_t>& to)
{
    return yearText (from) + " " + TRANS ("to") + " " + yearText (to);
}
} // namespace

// Counts the rows for each option of a column. A key without a matching row is missing from the
// map, so callers read a missing key as 0. For the maker column the keys argument is ignored and
// the makers come from the rows themselves.
std::map<juce::String, int> PluginOverviewView::optionCounts (int columnId, const juce::StringArray& keys) const
{
    const int kind = kindOf (columnId), year = currentYear();
    std::map<juce::String, int> counts;
    for (const auto& row : state.rows)
    {
        // The column's own kind goes along with the filters, and the search has to match as well,
        // before a row counts.
        if (! pluginMatchesFilters (row, filters, kind) || ! matchesSearch (row))
            continue;
        // A row has one maker, so one look-up counts it, however many makers there are.
        if (kind == PluginColumnFilter::maker)
            ++counts[row.maker.isEmpty() ? juce::String (unknownMakerKey) : "maker:" + row.maker];
        else
            for (const auto& key : keys)
                if (optionMatches (key, row, year))
                    ++counts[key];
    }
    return counts;
}

// Each branch builds its options from a key, a label, a count and whether the filter has it chosen
// now. The keys must be ones that optionMatches() can count and applyColumnOption() can apply.
std::unique_ptr<PluginColumnFilterBox> PluginOverviewView::makeColumnFilterBox (int columnId)
{
    using Option = PluginColumnFilterBox::Option;
    const int kind = kindOf (columnId);
    if (kind == PluginColumnFilter::none)
        return nullptr;
    const int year = currentYear();
    std::vector<Option> options;
    juce::String title;

    if (kind == PluginColumnFilter::maker)
    {
        title = TRANS ("Maker");
        // No keys are needed here, as optionCounts() makes the maker keys from the rows.
        const auto counts = optionCounts (columnId, {});
        for (const auto& [key, count] : counts)
            if (key != unknownMakerKey)
            {
                const auto maker = key.fromFirstOccurrenceOf (":", false, false);
                options.push_back ({ key, maker, count, filters.makers.count (maker) > 0 });
            }
        // A chosen maker without counted rows is still listed, with 0, so that it can be switched
        // off in the box.
        for (const auto& maker : filters.makers)
            if (counts.count ("maker:" + maker) == 0)
                options.push_back ({ "maker:" + maker, maker, 0, true });
        // Highest count first, and equal counts by name without regard to case: B with 9 comes
        // before a with 4, which comes before C with 4.
        std::stable_sort (options.begin(), options.end(), [] (const Option& a, const Option& b)
        {
            if (a.count != b.count)
                return a.count > b.count;
            return a.label.compareIgnoreCase (b.label) < 0;
        });
        // Added after the sorting so that it stays last whatever its count, and offered even when
        // the count is 0.
        const auto unknown = counts.find (unknownMakerKey);
        options.push_back ({ unknownMakerKey, TRANS ("Maker not known"), unknown != counts.end() ? unknown->second : 0, filters.unknownMaker });
    }
    else if (kind == PluginColumnFilter::format)
    {
        title = TRANS ("Format");
        juce::StringArray keys;
        for (const auto* name : formatNames)
            keys.add (juce::String ("format:") + name);
        const auto counts = optionCounts (columnId, keys);
        for (const auto* name : formatNames)
        {
            const auto key = juce::String ("format:") + name;
            const auto found = counts.find (key);
            const int count = found != counts.end() ? found->second : 0;
            const bool chosen = filters.formats.count (name) > 0;
            // A format without rows is left out unless it is chosen; without that exception a
            // chosen one could not be switched off here.
            if (count > 0 || chosen)
                options.push_back ({ key, name, count, chosen });
        }
    }
    else if (kind == PluginColumnFilter::projects)
    {
        title = TRANS ("Used in projects");
        // One label for each entry of projectMinimums, in the same order. A minimum added there
        // without a label here would make labels[i] read past the end.
        const juce::String labels[] = { TRANS ("Any"), TRANS ("2 or more"), TRANS ("5 or more"), TRANS ("10 or more"), TRANS ("50 or more") };
        juce::StringArray keys;
        for (const int minimum : projectMinimums)
            keys.add ("projects:" + juce::String (minimum));
        const auto counts = optionCounts (columnId, keys);
        for (size_t i = 0; i < std::size (projectMinimums); ++i)
        {
            const auto found = counts.find (keys[(int) i]);
            // With no minimum set the value is 0, which marks "Any".
            options.push_back ({ keys[(int) i], labels[i], found != counts.end() ? found->second : 0,
                                 filters.minimumProjects == projectMinimums[i] });
        }
    }
    else
    {
        const bool installed = kind == PluginColumnFilter::installed;
        title = installed ? TRANS ("Installed on") : TRANS ("Newest project");
        // The prefix tells optionMatches() and applyColumnOption() which of the two year filters a
        // period belongs to.
        const juce::String prefix = installed ? "installed:" : "newest:";
        const std::pair<const char*, juce::String> periods[] = {
            { "this", TRANS ("This year") }, { "last5", TRANS ("Last 5 years") }, { "older10", TRANS ("Older than 10 years") }
        };
        juce::StringArray keys;
        for (const auto& period : periods)
            keys.add (prefix + period.first);
        if (installed)
            keys.add (undatedKey);
        const auto counts = optionCounts (columnId, keys);
        const auto countOf = [&counts] (const juce::String& key)
        {
            const auto found = counts.find (key);
            return found != counts.end() ? found->second : 0;
        };
        auto range = yearRangeOf (filters, columnId);
        for (const auto& [period, label] : periods)
        {
            const auto [from, to] = periodBounds (period, year);
            // Both ends must be set and equal the period's. In 2025 a range of 2021 to 2025 marks
            // the last five years, while 2020 to 2025 marks nothing. The first star follows the
            // pointer, the second opens the optional.
            const bool chosen = *range.first && *range.second && **range.first == from && **range.second == to;
            options.push_back ({ prefix + period, label, countOf (prefix + period), chosen });
        }
        if (installed)
            options.push_back ({ undatedKey, TRANS ("No date (not installed)"), countOf (undatedKey), filters.installedWithoutDate });
    }

    const bool years = kind == PluginColumnFilter::newest || kind == PluginColumnFilter::installed;
    // The options are moved into the box here, so the vector must not be read after this.
    auto box = std::make_unique<PluginColumnFilterBox> (title, std::move (options), kind == PluginColumnFilter::maker, years);
    if (years)
    {
        // Hands the box the range in force, so it opens with the years that are already set.
        auto range = yearRangeOf (filters, columnId);
        box->setYearRange (*range.first, *range.second);
    }

    // The call-out is launched asynchronously and may still exist when the view is gone. A
    // SafePointer turns null once its component is deleted, so the callbacks test the view first
    // and pass on a box that may be null.
    const juce::Component::SafePointer<PluginOverviewView> view (this);
    const juce::Component::SafePointer<PluginColumnFilterBox> weakBox (box.get());
    box->onToggle = [view, weakBox, columnId] (const juce::String& key)
    {
        if (view != nullptr)
            view->applyColumnOption (columnId, key, weakBox.getComponent());
    };
    box->onYearRange = [view, weakBox, columnId] (std::optional<int> from, std::optional<int> to)
    {
        if (view != nullptr)
            view->applyYearRange (columnId, from, to, weakBox.getComponent());
    };
    return box;
}

void PluginOverviewView::showColumnFilter (int columnId, juce::Rectangle<int> screenArea)
{
    // A column without a filter gives null, and then nothing opens.
    if (auto box = makeColumnFilterBox (columnId))
        launchCallOut (std::move (box), screenArea);
}

// Takes ownership of the content. The area is in screen coordinates and is converted to those of
// the top-level component at the end.
void PluginOverviewView::launchCallOut (std::unique_ptr<juce::Component> content, juce::Rectangle<int> screenArea)
{
    auto* top = getTopLevelComponent();
    const int roomWidth = juce::jmax (1, top->getWidth() - roomMargin), roomHeight = juce::jmax (1, top->getHeight() - roomMargin);
    // Content too large for the window goes into a viewport and scrolls: 300 by 800 in a window of
    // 1000 by 600 is shown as 300 by 560.
    if (content->getWidth() > roomWidth || content->getHeight() > roomHeight)
    {
        auto viewport = std::make_unique<juce::Viewport>();
        // The size has to be read before the release() below, which leaves the content pointer
        // null.
        viewport->setSize (juce::jmin (content->getWidth(), roomWidth), juce::jmin (content->getHeight(), roomHeight));
        // With true the viewport owns the component and deletes it along with itself, which is why
        // the unique_ptr lets go of it.
        viewport->setViewedComponent (content.release(), true);
        content = std::move (viewport);
    }
    // Returns before the call-out is shown; from here on the content belongs to the call-out.
    juce::CallOutBox::launchAsynchronously (std::move (content), top->getLocalArea (nullptr, screenArea), top);
}

// Applies one picked key in three steps: change the filter, bring the marks in the box into line,
// then recount and report the change. The box may be null, in which case the filter changes all
// the same.
void PluginOverviewView::applyColumnOption (int columnId, const juce::String& key, PluginColumnFilterBox* box)
{
    const auto value = key.fromFirstOccurrenceOf (":", false, false);
    // Marks that follow the filter: a period or a minimum is one choice, while the undated
    // installations are chosen beside a period.
    const auto markOnly = [this, box, columnId] (const juce::String& chosen)
    {
        if (box == nullptr)
            return;
        // Clearing takes away the mark of the undated option too, so for the installed column it
        // is set again from the filter.
        box->clearOptionSelections();
        box->setOptionSelected (chosen, true);
        if (columnId == PluginOverviewTable::installedColumn)
            box->setOptionSelected (undatedKey, filters.installedWithoutDate);
    };

    if (key == PluginColumnFilterBox::clearKey)
    {
        if (box != nullptr)
            box->clearOptionSelections();
        // The clear key names no filter, so the column decides what is emptied.
        switch (kindOf (columnId))
        {
            case PluginColumnFilter::maker:
                filters.makers.clear();
                filters.unknownMaker = false;
                break;
            case PluginColumnFilter::format: filters.formats.clear(); break;
            case PluginColumnFilter::projects: filters.minimumProjects = 0; break;
            case PluginColumnFilter::newest:
                filters.newestFrom.reset();
                filters.newestTo.reset();
                break;
            case PluginColumnFilter::installed:
                filters.installedFrom.reset();
                filters.installedTo.reset();
                filters.installedWithoutDate = false;
                break;
            default: break;
        }
    }
    else if (key == unknownMakerKey)
    {
        filters.unknownMaker = ! filters.unknownMaker;
        if (box != nullptr)
            box->setOptionSelected (key, filters.unknownMaker);
    }
    else if (key.startsWith ("maker:"))
    {
        // The mark is read back from the set, so it shows the result of the toggle and not a guess
        // at it.
        toggle (filters.makers, value);
        if (box != nullptr)
            box->setOptionSelected (key, filters.makers.count (value) > 0);
    }
    else if (key.startsWith ("format:"))
    {
        toggle (filters.formats, value);
        if (box != nullptr)
            box->setOptionSelected (key, filters.formats.count (value) > 0);
    }
    else if (key.startsWith ("projects:"))
    {
        // Replaces the former minimum; "projects:0" takes the limit away.
        filters.minimumProjects = value.getIntValue();
        markOnly (key);
    }
    else if (key == undatedKey)
    {
        // Handled ahead of the "installed:" branch. There the value "undated" would count as the
        // oldest period and overwrite the year range.
        filters.installedWithoutDate = ! filters.installedWithoutDate;
        if (box != nullptr)
            box->setOptionSelected (key, filters.installedWithoutDate);
    }
    else if (key.startsWith ("newest:") || key.startsWith ("installed:"))
    {
        auto range = yearRangeOf (filters, key.startsWith ("newest:") ? PluginOverviewTable::newestColumn : PluginOverviewTable::installedColumn);
        // In 2025 "newest:last5" writes 2021 and 2025. The oldest period writes 0 as its first
        // year, not an empty value, which is what makeColumnFilterBox() compares with to mark it.
        const auto [from, to] = periodBounds (value, currentYear());
        *range.first = from;
        *range.second = to;
        markOnly (key);
    }

    // Comes after the change, because the counts depend on the filters.
    if (box != nullptr)
        recountColumnFilterBox (columnId, *box);
    filterChanged();
}

// Stores a range entered in the box; an empty end leaves that side open. The period marks are
// cleared because the range replaces the period, while the undated choice stands beside it and
// keeps its mark.
void PluginOverviewView::applyYearRange (int columnId, std::optional<int> from, std::optional<int> to, PluginColumnFilterBox* box)
{
    auto range = yearRangeOf (filters, columnId);
    *range.first = from;
    *range.second = to;
    if (box != nullptr)
    {
        box->clearOptionSelections();
        if (columnId == PluginOverviewTable::installedColumn)
            box->setOptionSelected (undatedKey, filters.installedWithoutDate);
        recountColumnFilterBox (columnId, *box);
    }
    filterChanged();
}

// Takes the keys from the box itself, so its options stay as they are and just their numbers
// change.
void PluginOverviewView::recountColumnFilterBox (int columnId, PluginColumnFilterBox& box)
{
    juce::StringArray keys;
    for (const auto& option : box.allOptions())
        keys.add (option.key);
    const auto counts = optionCounts (columnId, keys);
    // The lambda holds its own copy of the counts and does not depend on this method's local map.
    box.recount ([counts] (const juce::String& key)
    {
        const auto found = counts.find (key);
        return found != counts.end() ? found->second : 0;
    });
}

// Makes one card for each filter in use. The card keys are the ones removeActiveFilter()
// understands, so a new card needs a branch there too.
void PluginOverviewView::updateActiveFilters()
{
    std::vector<PluginActiveFilters::Card> cards;
    // The word VALUE is replaced after translation, so a translation has to keep it unchanged.
    const auto card = [&cards] (const char* key, const juce::String& translated, const juce::String& value)
    { cards.push_back ({ key, translated.replace ("VALUE", value) }); };

    if (const auto& type = filters.type; type.isNotEmpty())
        card ("type", TRANS ("Type: VALUE"),
              type == "role:instrument" ? TRANS ("Instruments")
              : type == "role:effect"   ? TRANS ("Effects")
              : type == unknownTypeKey  ? TRANS ("Type not known")
                                        : PluginSubtypes::label (type));
    if (! filters.statuses.empty())
    {
        juce::StringArray chosen;
        // Going through the chips gives the names in chip order, whatever the order in the set.
        // Chip 0 is passed over.
        for (int chip = 1; chip < PluginOverviewChips::chipCount; ++chip)
            if (filters.statuses.count (PluginOverviewChips::statusOf (chip)) > 0)
                chosen.add (PluginOverviewChips::caption (chip));
        card ("status", TRANS ("Status: VALUE"), chosen.joinIntoString (", "));
    }
    if (! filters.makers.empty() || filters.unknownMaker)
    {
        juce::StringArray makers;
        for (const auto& maker : filters.makers)
            makers.add (maker);
        if (filters.unknownMaker)
            makers.add (TRANS ("Maker not known"));
        // Up to two names are written out, from three on the card shows a number. The unknown
        // maker counts as a name: two makers and the unknown one give 3.
        card ("maker", TRANS ("Maker: VALUE"),
              makers.size() < 3 ? makers.joinIntoString (", ") : TRANS ("COUNT selected").replace ("COUNT", ShownNumber::count (makers.size())));
    }
    if (! filters.formats.empty())
    {
        juce::StringArray named;
        for (const auto* name : formatNames)
            if (filters.formats.count (name) > 0)
                named.add (name);
        card ("format", TRANS ("Format: VALUE"), named.joinIntoString (", "));
    }
    if (filters.minimumProjects > 0)
        card ("projects", TRANS ("Projects: VALUE"), TRANS ("COUNT or more").replace ("COUNT", ShownNumber::count (filters.minimumProjects)));
    if (filters.newestFrom || filters.newestTo)
        card ("newest", TRANS ("Newest project: VALUE"), rangeText (filters.newestFrom, filters.newestTo));
    const bool installedYear = filters.installedFrom || filters.installedTo;
    if (installedYear || filters.installedWithoutDate)
    {
        // The value is the range, the undated text, or both with a comma between them when both
        // are chosen.
        auto value = installedYear ? rangeText (filters.installedFrom, filters.installedTo) : TRANS ("No date (not installed)");
        if (installedYear && filters.installedWithoutDate)
            value << ", " << TRANS ("No date (not installed)");
        card ("installed", TRANS ("Installed on: VALUE"), value);
    }
    activeFilters.setCards (std::move (cards));

    // These conditions repeat those of the cards above and have to change together with them, or a
    // column would show a filter that has no card.
    table.setFilterActive (PluginOverviewTable::makerColumn, ! filters.makers.empty() || filters.unknownMaker);
    table.setFilterActive (PluginOverviewTable::formatColumn, ! filters.formats.empty());
    table.setFilterActive (PluginOverviewTable::projectsColumn, filters.minimumProjects > 0);
    table.setFilterActive (PluginOverviewTable::newestColumn, filters.newestFrom || filters.newestTo);
    table.setFilterActive (PluginOverviewTable::installedColumn, installedYear || filters.installedWithoutDate);
}

void PluginOverviewView::removeActiveFilter (const juce::String& key)
{
    if (key == PluginActiveFilters::clearAllKey)
    {
        // The type is also held in typeKey and the type button, and the statuses in the chips.
        // Resetting the filters alone would leave those showing the old choice.
        filters = {};
        typeKey.clear();
        typeButton.setSelection ({});
        chips.setSelected ({});
    }
    else if (key == "type")
    {
        filters.type.clear();
        typeKey.clear();
        typeButton.setSelection ({});
    }
    else if (key == "status")
    {
        filters.statuses.clear();
        chips.setSelected ({});
    }
    else if (key == "maker")
    {
        filters.makers.clear();
        filters.unknownMaker = false;
    }
    else if (key == "format")
    {
        filters.formats.clear();
    }
    else if (key == "projects")
    {
        filters.minimumProjects = 0;
    }
    else if (key == "newest")
    {
        filters.newestFrom.reset();
        filters.newestTo.reset();
    }
    else if (key == "installed")
    {
        filters.installedFrom.reset();
        filters.installedTo.reset();
        filters.installedWithoutDate = false;
    }
    filterChanged();
}

// The numbers in this menu cover all rows, without regard to filters or search.
std::unique_ptr<PluginTypeMenu> PluginOverviewView::makeTypeMenu()
{
    std::map<juce::String, int> counts;
    int unknown = 0, instruments = 0, effects = 0;
    for (const auto& row : state.rows)
    {
        if (row.subtype.isNotEmpty())
            ++counts[row.subtype];
        else
            ++unknown;
        // Counted apart from the subtype, so one row can add to its subtype and to a role as well.
        instruments += row.isInstrument ? 1 : 0;
        effects += row.isEffect ? 1 : 0;
    }
    auto menu = std::make_unique<PluginTypeMenu> (counts, unknown, typeKey, instruments, effects);
    const juce::Component::SafePointer<PluginOverviewView> view (this);
    menu->onPick = [view] (const juce::String& key)
    {
        if (view != nullptr)
            view->setTypeFilter (key);
    };
    return menu;
}

void PluginOverviewView::showTypeMenu()
{
    auto menu = makeTypeMenu();
    // Taken before the move below, which leaves the menu pointer empty. It keeps pointing at the
    // menu itself even if launchCallOut() wraps it in a viewport.
    const juce::Component::SafePointer<juce::Component> focus (menu.get());
    launchCallOut (std::move (menu), typeButton.getScreenBounds());
    // The focus can go just to a component that is on screen, and the launch does not promise that
    // the menu is there yet.
    if (focus != nullptr && focus->isShowing())
        focus->grabKeyboardFocus();
}
