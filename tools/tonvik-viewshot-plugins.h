// The Plugins main tab of tonvik-viewshot: a state read from a JSON file, shown in the real
// view, and what the view shows described as JSON.
#pragma once

#include "UI/Plugins/PluginOverviewView.h"
#include "UI/Plugins/PluginStatusLook.h"

#include "tonvik-viewshot-bounds.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace viewshotplugins
{
/** What the controller would hand the tab, and what it would restore. */
struct PluginsFixture
{
    // Goes to the view in one piece through setState(); the three fields below have setters of
    // their own and are handed over before it.
    PluginOverviewState state;
    // The filter setting in its stored form, a text that restoreFilters() takes as it is.
    juce::String filters;
    // Stays 0 when the file names no width, as a missing number also reads as 0.
    int sheetWidth = 0;
    bool libraryUpdateRunning = false;
};

// Anything but an array gives an empty list, a missing field included. A lone text is not taken as
// a list of one: "formats": "VST3" yields no formats.
inline juce::StringArray textsOf (const juce::var& list)
{
    juce::StringArray texts;
    if (const auto* items = list.getArray())
        for (const auto& item : *items)
            texts.add (item.toString());
    return texts;
}

/** A row named by its fields; "status" is the number of the status, "projects" how many
    projects use it, "installedAt" milliseconds since 1970. */
inline PluginOverviewRow rowOf (const juce::var& shown)
{
    // A missing property reads as an empty text, 0 or false, so a row in the file needs to name
    // only what matters for the picture. Fields where this would say something wrong are guarded
    // by hasProperty().
    PluginOverviewRow row;
    row.key = shown["key"].toString();
    // Falls back to the key only when the field is absent; a name given as an empty text stays
    // empty.
    row.name = shown.hasProperty ("name") ? shown["name"].toString() : row.key;
    row.maker = shown["maker"].toString();
    row.subtype = shown["subtype"].toString();
    row.formats = textsOf (shown["formats"]);
    row.projectCount = (int) shown["projectCount"];
    row.trackCount = (int) shown["trackCount"];
    row.uncheckedProjectCount = (int) shown["uncheckedProjectCount"];
    // Set only when present, so that a row without a year keeps the field's default and does not
    // claim the year 0. The installation time is handled the same way.
    if (shown.hasProperty ("newestYear"))
        row.newestYear = (int) shown["newestYear"];
    // The number has to be one of the enum's values, as the cast takes it unchanged; a missing
    // status reads as 0.
    row.status = (PluginOverviewStatus) (int) shown["status"];
    row.installedFormats = textsOf (shown["installedFormats"]);
    if (shown.hasProperty ("installedAt"))
        row.installedAt = (juce::int64) shown["installedAt"];
    row.isInstrument = (bool) shown["isInstrument"];
    row.isEffect = (bool) shown["isEffect"];
    // The one flag that is true by default: only a field that is present and false clears it.
    row.uniqueName = ! shown.hasProperty ("uniqueName") || (bool) shown["uniqueName"];
    row.similarInstalled = textsOf (shown["similarInstalled"]);
    row.pluginFiles = textsOf (shown["pluginFiles"]);
    // Only the number of entries comes from the file, each one is default-made. jmax() comes
    // before the cast because a negative number turned into size_t would ask for a gigantic list.
    // "projectCount" is a separate field and is not compared with this one.
    row.projects.resize ((size_t) juce::jmax (0, (int) shown["projects"]));
    return row;
}

/** Empty when the file holds a state, else what is wrong with it. */
inline juce::String readFixture (const juce::File& file, PluginsFixture& fixture)
{
    // A file that is missing or is no valid JSON parses to an empty value, and a top-level array
    // is no object either, so one test covers all three. The fixture is untouched until it has
    // passed.
    const auto input = juce::JSON::parse (file);
    if (input.getDynamicObject() == nullptr)
        return "the plugins file is no JSON object: " + file.getFullPathName();
    fixture.state.counting = (bool) input["counting"];
    fixture.state.message = input["message"].toString();
    fixture.state.libraryProjectCount = (int) input["libraryProjectCount"];
    // Rows are appended, so the fixture should be a fresh one: reading a second file into it would
    // keep the rows of the first. Without a "rows" array the table has none.
    if (const auto* rows = input["rows"].getArray())
        for (const auto& row : *rows)
            fixture.state.rows.push_back (rowOf (row));
    // The stored setting is a text; an object is taken as that text too.
    const auto& filters = input["filters"];
    // Writing the filters as an object spares the file's author from escaping quotes inside a
    // text; both forms end as the same kind of text.
    fixture.filters = filters.isObject() ? juce::JSON::toString (filters) : filters.toString();
    fixture.sheetWidth = (int) input["sheetWidth"];
    fixture.libraryUpdateRunning = (bool) input["libraryUpdateRunning"];
    return {};
}

/** Restores as the controller does at start-up, then hands over the state. */
inline void fill (PluginOverviewView& view, const PluginsFixture& fixture)
{
    view.setSheetWidth (fixture.sheetWidth);
    view.restoreFilters (fixture.filters);
    view.setLibraryUpdateRunning (fixture.libraryUpdateRunning);
    // Handed over last, so the rows reach a view that already has its width and filters.
    view.setState (fixture.state);
}

inline juce::String alignmentName (juce::Justification justification)
{
    // testFlags() looks at single bits, so vertical flags do not matter: centredRight gives
    // "right". Whatever is neither centred nor right counts as left.
    if (justification.testFlags (juce::Justification::horizontallyCentred))
        return "centred";
    return justification.testFlags (juce::Justification::right) ? "right" : "left";
}

// The table gives column rectangles relative to itself; origin is the table's place in the window
// and is added to each.
inline juce::var describeTable (PluginOverviewView& view, juce::Point<int> origin)
{
    auto& table = view.overviewTable();
    auto& header = table.tableHeader();
    auto* result = new juce::DynamicObject();
    juce::Array<juce::var> columns;
    // With true, both calls count visible columns only, in the order shown. The two flags must
    // agree: an index counted over the visible columns would otherwise name another column once
    // one is hidden.
    for (int i = 0; i < header.getNumColumns (true); ++i)
    {
        const int id = header.getColumnIdOfIndex (i, true);
        auto* column = new juce::DynamicObject();
        column->setProperty ("id", id);
        column->setProperty ("title", header.getColumnName (id));
        column->setProperty ("bounds", boundsOf (table.columnBounds (id) + origin));
        column->setProperty ("align", alignmentName (PluginOverviewTable::cellJustification (id)));
        column->setProperty ("titleCentred", header.centredColumns.count (id) > 0);
        column->setProperty ("filter", header.isFilterColumn (id));
        column->setProperty ("filterActive", header.isFilterActive (id));
        columns.add (juce::var (column));
    }
    result->setProperty ("columns", columns);
    juce::Array<juce::var> rows;
    for (int r = 0; r < (int) table.shownRows().size(); ++r)
    {
        auto* cells = new juce::DynamicObject();
        cells->setProperty ("key", table.keyInRow (r));
        // Covers each id from the plugin to the status column, including any the header hides, so
        // the cells do not depend on the column choice. The property name is the id as text, to be
        // matched with "id" in "columns". The ids in between must have no gaps.
        for (int id = PluginOverviewTable::pluginColumn; id <= PluginOverviewTable::statusColumn; ++id)
            cells->setProperty (juce::String (id), table.cellText (r, id));
        rows.add (juce::var (cells));
    }
    result->setProperty ("rows", rows);
    // The hint is reported only when no row is shown; otherwise the key holds an empty text.
    result->setProperty ("empty", table.shownRows().empty() ? table.emptyText() : juce::String());
    result->setProperty ("selected", view.selectedPluginKey());
    result->setProperty ("sort", table.sortColumn());
    result->setProperty ("ascending", table.sortAscending());
    return juce::var (result);
}

/** The tab's parts in window coordinates: chips, cards, type button, search, buttons, table,
    status line, note strip and sheet. */
inline juce::var describe (PluginOverviewView& view)
{
    // Bounds of the view's children are relative to the view, so its own position is added to all
    // of them. With the view at (0, 40), a button at (10, 8) is reported at (10, 48).
    const auto origin = view.getPosition();
    // Right for direct children of the view only. What lies inside a child, such as a chip or a
    // filter card, needs that child's position as well, which is added by hand below.
    const auto onScreen = [&] (juce::Component& part) { return boundsOf (part.getBounds() + origin); };
    auto* result = new juce::DynamicObject();

    auto& chips = view.statusChips();
    const auto chipAreas = chips.layout();
    const auto chipsOrigin = chips.getPosition() + origin;
    juce::Array<juce::var> shownChips;
    // A hidden chip is left out, but the index keeps counting, as it also picks the chip's
    // caption, status and area.
    for (int i = 0; i < PluginOverviewChips::chipCount; ++i)
        if (chips.isShown (i))
        {
            auto* chip = new juce::DynamicObject();
            chip->setProperty ("caption", PluginOverviewChips::caption (i));
            chip->setProperty ("count", chips.countOf (i));
            // Chip 0 stands for no restriction: it counts as selected when the set of chosen
            // statuses is empty. The others are selected when their own status is in the set, and
            // statusOf() is not asked about chip 0.
            chip->setProperty ("selected", i == 0 ? chips.selected().empty() : chips.selected().count (PluginOverviewChips::statusOf (i)) > 0);
            chip->setProperty ("bounds", boundsOf (chipAreas[(size_t) i] + chipsOrigin));
            shownChips.add (juce::var (chip));
        }
    result->setProperty ("chipsCaption", TRANS ("Status"));
    result->setProperty ("chips", shownChips);

    auto& cards = view.filterCards();
    juce::Array<juce::var> shownCards;
    // Cards and their rectangles are separate lists joined by index; the shorter one ends the
    // loop, so a card without a rectangle is not written.
    for (size_t i = 0; i < cards.shownCards().size() && i < cards.cardBounds().size(); ++i)
    {
        auto* card = new juce::DynamicObject();
        card->setProperty ("key", cards.shownCards()[i].key);
        card->setProperty ("text", cards.shownCards()[i].text);
        card->setProperty ("bounds", boundsOf (cards.cardBounds()[i] + cards.getPosition() + origin));
        shownCards.add (juce::var (card));
    }
    result->setProperty ("cards", shownCards);
    // The two keys for clearing exist only while there is a card to clear.
    if (! cards.shownCards().empty())
    {
        result->setProperty ("clearAll", TRANS ("Clear all"));
        result->setProperty ("clearAllBounds", boundsOf (cards.clearAllBounds() + cards.getPosition() + origin));
    }

    auto* type = new juce::DynamicObject();
    type->setProperty ("text", view.typeFilterButton().text());
    type->setProperty ("bounds", onScreen (view.typeFilterButton()));
    result->setProperty ("type", juce::var (type));
    auto* search = new juce::DynamicObject();
    // The hint is written even when the field holds a text and the hint is not on screen.
    search->setProperty ("placeholder", view.search().getEditor().getTextToShowWhenEmpty());
    search->setProperty ("text", view.search().getText());
    search->setProperty ("bounds", onScreen (view.search()));
    result->setProperty ("search", juce::var (search));
    // Hidden buttons are described too and carry "visible": false, so a reader must check that
    // before trusting the bounds to be on screen.
    const auto button = [&] (TonvikButton& shown)
    {
        auto* described = new juce::DynamicObject();
        described->setProperty ("caption", shown.getButtonText());
        described->setProperty ("enabled", shown.isEnabled());
        described->setProperty ("visible", shown.isVisible());
        described->setProperty ("bounds", onScreen (shown));
        return juce::var (described);
    };
    result->setProperty ("export", button (view.exportAction()));
    result->setProperty ("rescan", button (view.rescanAction()));

    // The sum of both positions gives describeTable() the table's corner in window coordinates.
    result->setProperty ("table", describeTable (view, view.overviewTable().getPosition() + origin));

    auto* status = new juce::DynamicObject();
    status->setProperty ("text", view.statusText());
    status->setProperty ("missing", view.missingText());
    status->setProperty ("bounds", boundsOf (view.statusTextBounds() + origin));
    result->setProperty ("status", juce::var (status));

    // The presence of "note" is itself the sign that an update is running; there is no separate
    // flag.
    if (view.isLibraryUpdateRunning())
    {
        auto* note = new juce::DynamicObject();
        note->setProperty ("text", TRANS ("Library update running."));
        note->setProperty ("details", button (view.detailsAction()));
        note->setProperty ("bounds", boundsOf (view.noteBounds() + origin));
        result->setProperty ("note", juce::var (note));
    }
    result->setProperty ("barBounds", boundsOf (view.barBounds() + origin));
    // Sheet bounds and key are written whether or not the sheet is open.
    result->setProperty ("sheetBounds", onScreen (view.pluginSheet()));
    result->setProperty ("sheetKey", view.pluginSheet().shownKey());
    return juce::var (result);
}
} // namespace viewshotplugins
