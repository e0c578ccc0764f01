/*
 * Tests the whole plugin overview tab, where chips, type menu, column filter boxes, filter cards
 * and search narrow the table, and the table's selection feeds the sheet beside it. Most tests
 * call setState() with the six rows of library(), act on one part, and check that the others have
 * followed. The chips, cards, type button, open boxes and header marks all show one shared set of
 * filters, so a change made through any of them must appear in the rest. The View helper records
 * announced selections and filter texts from the start. Further tests cover layout arithmetic,
 * callbacks, German texts and popups.
 */
#include "../PaintedText.h"
#include "../UiTestSupport.h"
#include "OverviewRowsForTest.h"
#include "UI/Theme/Palette.h"
#include "UI/Plugins/PluginOverviewView.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
using S = PluginOverviewStatus;

/** A tab at 1280 x 800 whose reports are kept. */
struct View : PluginOverviewView
{
    // The callbacks are connected before the first setState(), so announced also holds the
    // selection that the first rows bring about.
    View()
    {
        setSize (1280, 800);
        onSelectionChanged = [this] (const juce::String& key) { announced.add (key); };
        onFiltersChanged = [this] (const juce::String& text) { filterTexts.add (text); };
    }

    juce::StringArray shownKeys()
    {
        juce::StringArray keys;
        for (const auto& row : overviewTable().shownRows())
            keys.add (row.key);
        return keys;
    }

    juce::StringArray cardTexts()
    {
        juce::StringArray texts;
        for (const auto& card : filterCards().shownCards())
            texts.add (card.text);
        return texts;
    }

    juce::StringArray announced, filterTexts;
};

// Six rows covering every status the chips offer, with different project counts, so that the
// default order is fixed: proq 9, serum 5, diva 4, ott 3, valhalla 2, mystery 1. Dates are
// relative to the current year, because the year choices in the filter boxes are too. Only proq
// and valhalla have an installation date, and only serum and valhalla a newest year. Changing a
// value here shifts counts in many tests below.
std::vector<PluginOverviewRow> library()
{
    const int year = juce::Time::getCurrentTime().getYear();
    auto serum = overviewRow ("serum", "Xfer Records", S::missing, 5);
    serum.subtype = "synthesizer";
    serum.isInstrument = true;
    serum.newestYear = year;
    auto proQ = overviewRow ("proq", "FabFilter", S::installed, 9);
    proQ.subtype = "equalizer";
    proQ.isEffect = true;
    proQ.installedAt = localNoon (year - 1);
    proQ.formats = { "VST3", "AU" };
    auto valhalla = overviewRow ("valhalla", "Valhalla DSP", S::installed, 2);
    valhalla.subtype = "reverb";
    valhalla.isEffect = true;
    valhalla.installedAt = localNoon (year - 12);
    valhalla.newestYear = year - 11;
    auto ott = overviewRow ("ott", "Xfer Records", S::partly, 3);
    ott.subtype = "compressor";
    ott.isEffect = true;
    ott.formats = { "VST2", "AAX" };
    auto mystery = overviewRow ("mystery", {}, S::unknown, 1);
    auto diva = overviewRow ("diva", "u-he", S::otherFormat, 4);
    diva.isInstrument = true;
    diva.subtype = "synthesizer";
    // AU is what is installed for diva, not what its projects use, so the format filter does not
    // count diva under AU.
    diva.installedFormats = { "AU" };
    return { serum, proQ, valhalla, ott, mystery, diva };
}

// Gives a row a name that differs from its key, for cases where a match must not come from the
// name.
PluginOverviewRow withName (PluginOverviewRow row, const juce::String& name)
{
    row.name = name;
    return row;
}
} // namespace

TEST (PluginOverviewView, EmptyAndCountingStatesShowTheirMessage)
{
    View view;
    // The third argument marks the state as still counting. That shows its own message and leaves
    // the status line blank, whereas a finished count without rows reports zeros.
    view.setState (stateOf ({}, 0, true));
    EXPECT_EQ (view.overviewTable().emptyText(), "Counting plugins...");
    EXPECT_EQ (view.statusText(), "");
    EXPECT_FALSE (view.exportAction().isEnabled());

    view.setState (stateOf ({}, 0));
    EXPECT_EQ (view.overviewTable().emptyText(), "No plugins found. Add projects in the Project library.");
    EXPECT_FALSE (view.exportAction().isEnabled());
    EXPECT_EQ (view.statusText(), "0 plugins in 0 projects");

    auto failed = stateOf ({}, 0);
    failed.message = "Could not count plugins. Details are in the log.";
    view.setState (failed);
    EXPECT_EQ (view.overviewTable().emptyText(), failed.message);

    view.setState (stateOf (library(), 40));
    EXPECT_TRUE (view.exportAction().isEnabled());
    EXPECT_EQ (view.overviewTable().emptyText(), "");
    EXPECT_EQ (view.statusText(), "6 plugins in 40 projects");
    // serum is missing and ott is partly installed, and both go into this number. The Missing chip
    // counts serum alone.
    EXPECT_EQ (view.missingText(), "2 missing") << "missing and partly installed";
    const auto text = paintedText (view);
    EXPECT_EQ (text.colourOf ("2missing"), Palette::danger);
    EXPECT_EQ (text.colourOf ("6pluginsin40projects"), Palette::textSecondary);

    // The same rows arrive, but with counting in progress. Nothing of them may show, or the old
    // numbers would look like the result of the new count.
    auto counting = stateOf (library(), 40, true);
    view.setState (counting);
    EXPECT_TRUE (view.overviewTable().shownRows().empty()) << "no rows while counting";
    EXPECT_EQ (view.missingText(), "") << "the old rows' missing count is not painted";
    EXPECT_FALSE (paintedText (view).has ("missing"));
    EXPECT_FALSE (view.exportAction().isEnabled());
    // The selection "proq" from the rows before has to be withdrawn, so the last announcement is
    // an empty key.
    EXPECT_EQ (view.announced.getReference (view.announced.size() - 1), "") << "nothing is announced while counting";
}

TEST (PluginOverviewView, StatusChipsCountTheRowsAndFilterThem)
{
    View view;
    view.setState (stateOf (library()));
    auto& chips = view.statusChips();
    // Index 0 stands for all rows, index 1 for Installed with proq and valhalla, index 2 for
    // Missing with serum. The other three statuses have one row each, and the five add up to 6.
    const int expected[] = { 6, 2, 1, 1, 1, 1 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (chips.countOf (i), expected[i]) << PluginOverviewChips::caption (i);

    chips.pick (2);
    EXPECT_EQ (view.shownKeys(), juce::StringArray { "serum" });
    EXPECT_EQ (view.statusText(), "1 of 6 plugins shown");
    EXPECT_EQ (view.cardTexts(), juce::StringArray { "Status: Missing" });
    // Picking adds to the choice instead of replacing it, so Installed joins Missing. The card
    // lists them in chip order although Missing was picked first.
    chips.pick (1);
    EXPECT_EQ (view.cardTexts(), juce::StringArray { "Status: Installed, Missing" }) << "in the chips' order";
    ASSERT_FALSE (view.filterTexts.isEmpty());
    // Reads the last reported text with the real parser, so the check does not depend on how the
    // text is laid out.
    PluginOverviewFilters reported;
    ASSERT_TRUE (pluginOverviewFiltersFromText (view.filterTexts.getReference (view.filterTexts.size() - 1), reported));
    EXPECT_EQ (reported.statuses, (std::set { S::installed, S::missing }));

    // Cards are removed by a key. The removal has to reach the chips as well, since they keep a
    // visible selection of their own.
    view.removeActiveFilter ("status");
    EXPECT_TRUE (chips.selected().empty()) << "removing the card clears the chips";
    EXPECT_EQ (view.shownKeys().size(), 6);
}

TEST (PluginOverviewView, SearchMatchesNameOrMakerAndIsNoFilterForTheStatusLine)
{
    View view;
    view.setState (stateOf (library(), 40));
    // The text is set without a notification, so the tests call applyFilter() themselves to bring
    // the table up to date.
    view.search().setTextSilently ("   ");
    view.applyFilter();
    EXPECT_EQ (view.shownKeys().size(), 6) << "blanks match every row";
    view.search().setTextSilently ("XFER");
    view.applyFilter();
    EXPECT_EQ (view.shownKeys(), juce::StringArray ({ "serum", "ott" })) << "the maker, ignoring case";
    view.search().setTextSilently ("ott");
    view.applyFilter();
    EXPECT_EQ (view.shownKeys(), juce::StringArray { "ott" });
    EXPECT_EQ (view.statusText(), "6 plugins in 40 projects") << "a search alone is no filter here";

    auto rows = library();
    // The name is "Thing", so the match for "ABC" has to come from the maker "abc audio".
    rows.push_back (withName (overviewRow ("abc", "abc audio"), "Thing"));
    view.setState (stateOf (rows));
    view.search().setTextSilently ("ABC");
    view.applyFilter();
    EXPECT_EQ (view.shownKeys(), juce::StringArray { "abc" });
}

TEST (PluginOverviewView, SelectionFollowsRowsFiltersAndIsAnnouncedOnce)
{
    View view;
    view.setState (stateOf (library()));
    EXPECT_EQ (view.selectedPluginKey(), "proq") << "the first row: most projects";
    EXPECT_EQ (view.announced, juce::StringArray { "proq" });
    // setState() runs again with every refresh. An unchanged selection must not be reported again,
    // or listeners would redo their work each time.
    view.setState (stateOf (library()));
    view.setState (stateOf (library()));
    EXPECT_EQ (view.announced, juce::StringArray { "proq" }) << "the same selection is announced once";

    // Row 2 in the order by projects is diva, behind proq and serum.
    view.overviewTable().clickRow (2);
    const auto clicked = view.overviewTable().keyInRow (2);
    EXPECT_EQ (view.selectedPluginKey(), clicked);
    EXPECT_EQ (view.pluginSheet().shownKey(), clicked);
    EXPECT_EQ (view.announced.getReference (1), clicked);

    // Hidden by the search: the selection moves to the first row shown.
    view.search().setTextSilently ("xfer");
    view.applyFilter();
    EXPECT_EQ (view.selectedPluginKey(), "serum") << "Serum has more projects than OTT";
    EXPECT_EQ (view.pluginSheet().shownKey(), "serum");
    EXPECT_EQ (view.announced.getReference (view.announced.size() - 1), "serum");

    // Gone from the rows: cleared, so the first row takes over.
    view.search().setTextSilently ({});
    view.overviewTable().clickRow (view.overviewTable().shownRows().size() - 1);
    const auto last = view.selectedPluginKey();
    // Takes out whichever row was clicked last, so this step does not depend on which one that
    // was.
    auto rows = library();
    rows.erase (std::remove_if (rows.begin(), rows.end(), [&] (const PluginOverviewRow& r) { return r.key == last; }), rows.end());
    view.setState (stateOf (rows));
    EXPECT_EQ (view.selectedPluginKey(), "proq");

    view.setState (stateOf ({}));
    EXPECT_EQ (view.selectedPluginKey(), "");
    EXPECT_EQ (view.announced.getReference (view.announced.size() - 1), "");
    EXPECT_FALSE (view.pluginSheet().shownRow().has_value());
}

TEST (PluginOverviewView, AStaleTypeFilterIsDroppedUnlessCountingOrEmpty)
{
    View view;
    view.setState (stateOf (library()));
    view.setTypeFilter ("reverb");
    EXPECT_EQ (view.shownKeys(), juce::StringArray { "valhalla" });
    EXPECT_EQ (view.typeFilterButton().text(), "Type: Reverb");
    EXPECT_EQ (view.cardTexts(), juce::StringArray { "Type: Reverb" });

    // Without valhalla no row has the subtype reverb. While counting, or with no rows at all, that
    // says nothing about the library yet, so the filter survives. It is dropped at the first
    // finished state that has rows but no match, since it would otherwise hide everything.
    auto noReverb = library();
    noReverb.erase (noReverb.begin() + 2);
    view.setState (stateOf (noReverb, 10, true));
    EXPECT_EQ (view.typeFilterKey(), "reverb") << "kept while counting";
    view.setState (stateOf ({}));
    EXPECT_EQ (view.typeFilterKey(), "reverb") << "kept without rows";
    view.setState (stateOf (noReverb));
    EXPECT_EQ (view.typeFilterKey(), "");
    EXPECT_EQ (view.typeFilterButton().text(), "Type: All");
    EXPECT_EQ (view.shownKeys().size(), 5);

    // Keys with "role:" choose by instrument or effect, "unknown" means rows without a subtype,
    // and other keys are subtypes. The button and the card must show the same wording for each.
    const std::pair<const char*, const char*> labels[] = { { "role:instrument", "Type: Instruments" }, { "role:effect", "Type: Effects" },
                                                           { "unknown", "Type: Type not known" }, { "compressor", "Type: Compressor" } };
    for (const auto& [key, text] : labels)
    {
        view.setTypeFilter (key);
        EXPECT_EQ (view.typeFilterButton().text(), text);
        EXPECT_EQ (view.cardTexts(), juce::StringArray { text });
    }
    // serum and diva are the instruments, and mystery is the row without a subtype.
    EXPECT_EQ (view.typeCount ("role:instrument"), 2);
    EXPECT_EQ (view.typeCount ("unknown"), 1);
}

TEST (PluginOverviewView, TypeMenuCountsAllRowsAndPicksTheFilter)
{
    View view;
    view.setState (stateOf (library()));
    // Leaves serum as the one shown row, so a menu that counted shown rows would give 1
    // synthesizer instead of 2.
    view.statusChips().pick (2);
    auto menu = view.makeTypeMenu();
    ASSERT_NE (menu, nullptr);
    const auto& columns = menu->itemColumns();
    ASSERT_EQ (columns[0].size(), 1u);
    EXPECT_EQ (columns[0][0].key, "synthesizer");
    EXPECT_EQ (columns[0][0].count, 2) << "over all rows, whatever the chips show";
    // The remaining subtypes, reverb, equalizer and compressor, all belong to effects and share
    // these two columns.
    EXPECT_EQ (columns[2].size() + columns[3].size(), 3u);
    EXPECT_TRUE (menu->orderedKeys().contains ("unknown"));
    ASSERT_TRUE (menu->onPick != nullptr);
    menu->onPick ("synthesizer");
    EXPECT_EQ (view.typeFilterKey(), "synthesizer");
    // diva is a synthesizer as well, but the Missing chip is still on. The type and the status
    // must both fit.
    EXPECT_EQ (view.shownKeys(), juce::StringArray { "serum" });
    EXPECT_EQ (view.makeTypeMenu()->focused(), "synthesizer") << "the menu opens on the chosen type";
}

TEST (PluginOverviewView, MakerBoxCountsUnderTheOtherFiltersAndTheSearch)
{
    View view;
    auto rows = library();
    // "arturia" and "Arturia" are two makers, because the maker filter compares with case. Merging
    // them in the list would offer a choice that finds only some of its rows.
    rows.push_back (overviewRow ("a2", "arturia"));
    rows.push_back (overviewRow ("a1", "Arturia"));
    rows.push_back (overviewRow ("a0", "Arturia"));
    rows.push_back (overviewRow ("b1", "Bitwig"));
    view.setState (stateOf (rows));
    auto box = view.makeColumnFilterBox (PluginOverviewTable::makerColumn);
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->title(), "Maker");
    EXPECT_TRUE (box->hasSearch());
    juce::StringArray order;
    for (const auto& option : box->allOptions())
        order.add (option.label + " " + juce::String (option.count));
    // Larger counts come first, and equal counts are ordered by name without regard to case. The
    // entry for an unknown maker stays at the end whatever its count.
    EXPECT_EQ (order, juce::StringArray ({ "Arturia 2", "Xfer Records 2", "arturia 1", "Bitwig 1", "FabFilter 1", "u-he 1",
                                           "Valhalla DSP 1", "Maker not known 1" }));

    // Choices in one column add up: Bitwig gives b1 and FabFilter gives proq, two rows. The
    // unknown maker adds mystery as the third, and with three choices the card changes from names
    // to a number.
    box->onToggle ("maker:Bitwig");
    box->onToggle ("maker:FabFilter");
    EXPECT_EQ (view.shownKeys().size(), 2);
    EXPECT_EQ (view.cardTexts(), juce::StringArray { "Maker: Bitwig, FabFilter" });
    EXPECT_TRUE (view.overviewTable().tableHeader().isFilterActive (PluginOverviewTable::makerColumn));
    box->onToggle ("maker-unknown");
    EXPECT_EQ (view.cardTexts(), juce::StringArray { "Maker: 3 selected" });
    EXPECT_EQ (view.shownKeys().size(), 3);

    // Counted as if no maker were chosen, but the chips and the search still apply.
    view.statusChips().pick (1);
    view.search().setTextSilently ("a");
    view.applyFilter();
    // Counts installed rows with an "a" in name or maker. Both Arturia rows and valhalla qualify,
    // and proq does through FabFilter. Bitwig has no "a" and mystery is not installed, so both get
    // 0, yet they stay listed because a choice that vanished could not be switched off.
    auto reopened = view.makeColumnFilterBox (PluginOverviewTable::makerColumn);
    std::map<juce::String, std::pair<int, bool>> options;
    for (const auto& option : reopened->allOptions())
        options[option.key] = { option.count, option.selected };
    EXPECT_EQ (options["maker:Arturia"], std::make_pair (2, false));
    EXPECT_EQ (options["maker:Valhalla DSP"], std::make_pair (1, false));
    EXPECT_EQ (options["maker:Bitwig"], std::make_pair (0, true)) << "a chosen maker whose rows are all hidden stays listed";
    EXPECT_EQ (options["maker:FabFilter"], std::make_pair (1, true));
    EXPECT_EQ (options["maker-unknown"], std::make_pair (0, true));
    EXPECT_EQ (options.count ("maker:Xfer Records"), 0u) << "its rows are not installed";

    // Clears both halves of the maker filter, the names and the unknown maker. The open box must
    // drop its marks as well, because it stays on screen after the click.
    reopened->onToggle ("__clear__");
    EXPECT_TRUE (view.currentFilters().makers.empty());
    EXPECT_FALSE (view.currentFilters().unknownMaker);
    for (const auto& option : reopened->allOptions())
        EXPECT_FALSE (option.selected) << option.label;
}

TEST (PluginOverviewView, FormatProjectsAndYearBoxes)
{
    View view;
    view.setState (stateOf (library()));
    const int year = juce::Time::getCurrentTime().getYear();
    {
        auto box = view.makeColumnFilterBox (PluginOverviewTable::formatColumn);
        juce::StringArray listed;
        for (const auto& option : box->allOptions())
            listed.add (option.label + " " + juce::String (option.count));
        // Rows are counted by the formats their projects use. ott gives VST2 and AAX, proq gives
        // VST3 and AU, and the other four have VST3 alone.
        EXPECT_EQ (listed, juce::StringArray ({ "VST3 5", "VST2 1", "AU 1", "AAX 1" })) << "CLAP is in no counted row";
        view.statusChips().pick (1);
        auto installedOnly = view.makeColumnFilterBox (PluginOverviewTable::formatColumn);
        // The installed rows proq and valhalla have VST3 and AU, so the two formats used by ott
        // disappear from the list.
        EXPECT_EQ (installedOnly->allOptions().size(), 2u) << "AAX shows only while a counted row has it";
        installedOnly->onToggle ("format:AAX");
        // Counts leave the format filter itself out, so choosing AAX does not remove VST3 and AU.
        // AAX is added with no matching row, because it is chosen.
        EXPECT_EQ (view.makeColumnFilterBox (PluginOverviewTable::formatColumn)->allOptions().size(), 3u) << "or it is chosen";
        EXPECT_EQ (view.cardTexts(), juce::StringArray ({ "Status: Installed", "Format: AAX" }));
        view.removeActiveFilter ("__all__");
    }
    {
        auto box = view.makeColumnFilterBox (PluginOverviewTable::projectsColumn);
        EXPECT_EQ (box->title(), "Used in projects");
        juce::StringArray listed;
        for (const auto& option : box->allOptions())
            listed.add (option.label + " " + juce::String (option.count) + (option.selected ? " *" : ""));
        // The steps overlap: serum with 5 and proq with 9 count under both "2 or more" and "5 or
        // more". Steps without rows stay listed, unlike makers and formats.
        EXPECT_EQ (listed, juce::StringArray ({ "Any 6 *", "2 or more 5", "5 or more 2", "10 or more 0", "50 or more 0" }));
        // The number in the key becomes the minimum and replaces the one before. 0 is the default,
        // so "Any" takes the card away.
        box->onToggle ("projects:5");
        EXPECT_EQ (view.cardTexts(), juce::StringArray { "Projects: 5 or more" });
        EXPECT_TRUE (box->allOptions()[2].selected);
        EXPECT_FALSE (box->allOptions()[0].selected) << "one minimum at a time";
        box->onToggle ("projects:0");
        EXPECT_TRUE (view.cardTexts().isEmpty()) << "Any is no filter";
    }
    {
        auto box = view.makeColumnFilterBox (PluginOverviewTable::installedColumn);
        EXPECT_TRUE (box->hasYears());
        juce::StringArray listed;
        for (const auto& option : box->allOptions())
            listed.add (option.label + " " + juce::String (option.count));
        // proq was installed last year and valhalla twelve years ago. The other four rows have no
        // date. Nothing dates from the current year, yet the choice is listed with 0.
        EXPECT_EQ (listed, juce::StringArray ({ "This year 0", "Last 5 years 1", "Older than 10 years 1", "No date (not installed) 4" }));
        box->onToggle ("installed:last5");
        // "Last 5 years" includes the current one, so it starts at year - 4 and not at year - 5.
        EXPECT_EQ (view.currentFilters().installedFrom, year - 4);
        EXPECT_EQ (view.currentFilters().installedTo, year);
        box->onToggle ("installed:last5");
        EXPECT_EQ (view.currentFilters().installedFrom, year - 4) << "a second pick keeps it";
        EXPECT_TRUE (box->allOptions()[1].selected);
        // proq's range would also cover "This year", but a choice is marked only when both ends of
        // the range are the same.
        EXPECT_FALSE (box->allOptions()[0].selected || box->allOptions()[2].selected);
        EXPECT_EQ (view.shownKeys(), juce::StringArray { "proq" });

        // The filter is removed from outside while the box is still open, and the same box is used
        // again afterwards.
        view.removeActiveFilter ("installed");
        box->onToggle ("installed:undated");
        EXPECT_EQ (view.cardTexts(), juce::StringArray { "Installed on: No date (not installed)" });
        // An open end gives an empty place in the text, which explains the blank before the comma.
        // Setting years leaves the undated choice alone, so the two stand side by side.
        box->onYearRange (2020, std::nullopt);
        EXPECT_EQ (view.cardTexts(), juce::StringArray { "Installed on: 2020 to , No date (not installed)" });
        EXPECT_TRUE (box->allOptions()[3].selected) << "the undated choice stays marked beside a year range";
        // "This year" sets both ends to the current year. Like a typed range, it must not clear
        // the undated choice.
        box->onToggle ("installed:this");
        EXPECT_TRUE (box->allOptions()[3].selected);
        EXPECT_TRUE (view.overviewTable().tableHeader().isFilterActive (PluginOverviewTable::installedColumn));
        auto reopened = view.makeColumnFilterBox (PluginOverviewTable::installedColumn);
        EXPECT_EQ (reopened->fromEditor().getText(), juce::String (year)) << "the box shows the years in force";
        EXPECT_TRUE (reopened->allOptions()[0].selected);
    }
    {
        // Starts this block from no filters at all, because the undated choice and the year range
        // from above would otherwise still narrow the rows.
        view.removeActiveFilter ("__all__");
        auto box = view.makeColumnFilterBox (PluginOverviewTable::newestColumn);
        EXPECT_EQ (box->title(), "Newest project");
        box->onToggle ("newest:older10");
        // The lower end is set to 0 instead of staying absent. valhalla's newest project is eleven
        // years old and falls in the range, while rows without a newest year are kept out by any
        // year limit.
        EXPECT_EQ (view.currentFilters().newestFrom, 0);
        EXPECT_EQ (view.currentFilters().newestTo, year - 10);
        EXPECT_EQ (view.shownKeys(), juce::StringArray { "valhalla" });
        box->onYearRange (std::nullopt, 2001);
        EXPECT_EQ (view.cardTexts(), juce::StringArray { "Newest project:  to 2001" });
    }
    EXPECT_EQ (view.makeColumnFilterBox (PluginOverviewTable::pluginColumn), nullptr) << "no filter for names";
}

TEST (PluginOverviewView, ClearAllResetsTypeAndChipsButKeepsTheSearch)
{
    View view;
    view.setState (stateOf (library()));
    // Restoring has to bring the chips, the type button, the cards and the table in line in one
    // go. proq is the one row that meets all four: an installed effect by FabFilter with 9
    // projects.
    view.restoreFilters (R"({"statuses": ["installed"], "type": "role:effect", "makers": ["FabFilter"], "minimumProjects": 2})");
    EXPECT_EQ (view.cardTexts(), juce::StringArray ({ "Type: Effects", "Status: Installed", "Maker: FabFilter", "Projects: 2 or more" }));
    EXPECT_EQ (view.statusChips().selected(), std::set { S::installed });
    EXPECT_EQ (view.typeFilterButton().text(), "Type: Effects");
    EXPECT_EQ (view.shownKeys(), juce::StringArray { "proq" });
    view.search().setTextSilently ("pro");

    // Emptied so that the check below sees what the removal alone reports: a single text for the
    // whole reset, not one for each cleared filter.
    view.filterTexts.clear();
    view.filterCards().onRemove ("__all__");
    EXPECT_EQ (view.currentFilters(), PluginOverviewFilters());
    EXPECT_EQ (view.typeFilterButton().text(), "Type: All");
    EXPECT_TRUE (view.statusChips().selected().empty());
    EXPECT_EQ (view.search().getText(), "pro");
    EXPECT_TRUE (view.cardTexts().isEmpty());
    EXPECT_EQ (view.filterTexts, juce::StringArray { pluginOverviewFiltersToText ({}) });

    view.restoreFilters ("[]");
    EXPECT_EQ (view.currentFilters(), PluginOverviewFilters()) << "an unreadable text leaves the defaults";
    // A key without a card changes nothing.
    view.removeActiveFilter ("nothing");
    EXPECT_EQ (view.currentFilters(), PluginOverviewFilters());
}

TEST (PluginOverviewView, ExportRowsIncludeTheHiddenOnesInTableOrder)
{
    View view;
    view.setState (stateOf (library()));
    // Leaves serum as the only shown row, so the export must take its rows from the full list and
    // only the order from the table.
    view.statusChips().pick (2);
    view.overviewTable().sortBy (PluginOverviewTable::pluginColumn, true);
    const auto rows = view.allRowsForExport();
    juce::StringArray keys;
    for (const auto& row : rows)
        keys.add (row.key);
    EXPECT_EQ (keys, juce::StringArray ({ "diva", "mystery", "ott", "proq", "serum", "valhalla" }));
}

TEST (PluginOverviewView, SheetWidthAutomaticOrChosen)
{
    View view;
    // Between sheet and table there are 6 px: 420 + 6 + 574 = 1000. The sheet does not go below
    // 280, so a chosen 500 shrinks to that in a window of 700. At 200 even the minimum does not
    // fit, and the sheet gets the whole window while the table gets nothing.
    const std::tuple<int, int, int, int> cases[] = {
        // window width, chosen width, sheet width, left part
        { 1000, 0, 420, 574 }, { 600, 0, 280, 314 }, { 2000, 1200, 1200, 794 }, { 1280, 0, 470, 804 }, { 700, 500, 280, 414 },
        { 200, 0, 200, 0 },
    };
    for (const auto& [width, chosen, sheet, left] : cases)
    {
        view.setSheetWidth (chosen);
        view.setSize (width, 800);
        EXPECT_EQ (view.pluginSheet().getWidth(), sheet) << width << " " << chosen;
        EXPECT_EQ (view.overviewTable().getWidth(), left) << width << " " << chosen;
        EXPECT_EQ (view.pluginSheet().getRight(), width);
    }
    // Zero and negative values mean automatic. A positive value is raised to at least 280 before
    // it is kept, so 1 and 150 both become 280.
    for (const auto& [given, kept] : { std::pair { 150, 280 }, { 0, 0 }, { -5, 0 }, { 1, 280 }, { 281, 281 } })
    {
        view.setSheetWidth (given);
        EXPECT_EQ (view.chosenSheetWidth(), kept) << given;
    }

    view.setSize (1280, 800);
    view.setSheetWidth (0);
    juce::Array<int> reported;
    view.onSheetWidthChanged = [&] (int width) { reported.add (width); };
    // Each call passes a step, not the distance from the start. The automatic width at 1280 is
    // 470, and 30 + 20 bring it to 520.
    view.sheetEdge().onDrag (-30);
    view.sheetEdge().onDrag (-20);
    EXPECT_EQ (view.pluginSheet().getWidth(), 520) << "dragging to the left widens the sheet";
    EXPECT_TRUE (reported.isEmpty()) << "reported only when the drag ends";
    view.sheetEdge().onDragEnd();
    EXPECT_EQ (reported, juce::Array<int> { 520 });
    // 520 - 300 is 220, which is raised to 280. The next step starts from there and gives -20, and
    // a result below 1 switches back to the automatic width.
    view.sheetEdge().onDrag (300);
    EXPECT_EQ (view.chosenSheetWidth(), 280);
    view.sheetEdge().onDrag (300);
    EXPECT_EQ (view.chosenSheetWidth(), 0) << "below 1 px back to automatic";
}

TEST (PluginOverviewView, BarGrowsWithCardsAndExportMovesDownWhenTheRowIsFull)
{
    View view;
    view.setState (stateOf (library()));
    const int left = view.overviewTable().getWidth();
    // The chips wrap to the width they get, which is the left part less 24 px of margins. Their
    // height is therefore computed here and not written as a fixed number.
    const int chipsHeight = view.statusChips().heightForWidth (left - 24);
    EXPECT_EQ (view.barHeightForWidth (left), chipsHeight + 44);
    EXPECT_EQ (view.barBounds().getHeight(), chipsHeight + 44);
    EXPECT_EQ (view.filterCards().getHeight(), 0);
    EXPECT_TRUE (view.topRowBounds().contains (view.exportAction().getBounds())) << "Export list... in the top row";
    EXPECT_EQ (view.exportAction().getRight(), view.topRowBounds().getRight());
    EXPECT_EQ (view.search().getWidth(), 320);

    // The first active filter brings up the row of cards: 32 px for the cards and 10 px of gap
    // above them. The table moves down by the same amount.
    view.statusChips().pick (1);
    EXPECT_EQ (view.barBounds().getHeight(), chipsHeight + 32 + 10 + 44);
    EXPECT_EQ (view.filterCards().getY(), view.chipsBounds().getBottom() + 10);
    EXPECT_EQ (view.overviewTable().getY(), view.barBounds().getBottom());
    EXPECT_EQ (view.statusBounds().getHeight(), 44);
    EXPECT_EQ (view.statusBounds().getBottom(), 800);

    // A long type label leaves no room for "Export list..." in the top row.
    view.setTypeFilter ("dynamic-equalizer");
    // Just enough for the two buttons and 19 px, which is too tight for both. It is taken from the
    // preferred widths, so it does not depend on the font.
    const int row = view.typeFilterButton().preferredWidth() + view.exportAction().preferredWidth() + 19;
    // Builds the window from the inside out: the row, 24 px of margins, the sheet at its minimum
    // of 280, and the 6 px between. The assertion that follows confirms that the row got this
    // width, since the later checks make no sense otherwise.
    view.setSize (row + 24 + 280 + 6, 800);
    ASSERT_EQ (view.topRowBounds().getWidth(), row);
    EXPECT_EQ (view.search().getWidth(), 0);
    EXPECT_TRUE (view.statusBounds().contains (view.exportAction().getBounds())) << "no room in a narrow top row";
    // In the status line the export button stands left of the rescan button, and the status text
    // ends 10 px before it, so the three do not overlap.
    EXPECT_LE (view.exportAction().getRight() + 10, view.rescanAction().getX());
    EXPECT_EQ (view.statusTextBounds().getRight(), view.exportAction().getX() - 10);
    EXPECT_EQ (view.rescanAction().getRight(), view.statusBounds().getRight() - 12);
}

TEST (PluginOverviewView, TheLibraryUpdateNoteAndTheButtons)
{
    View view;
    view.setState (stateOf (library()));
    int details = 0, rescans = 0, exports = 0;
    view.onShowUpdateDetails = [&] { ++details; };
    view.onRescan = [&] { ++rescans; };
    view.onExportList = [&] { ++exports; };
    EXPECT_FALSE (view.detailsAction().isVisible());
    EXPECT_TRUE (view.noteBounds().isEmpty());

    view.setLibraryUpdateRunning (true);
    // The note spans the full width above everything else. Table and sheet start below it at 36,
    // and return to 0 once the update has ended.
    EXPECT_EQ (view.noteBounds(), juce::Rectangle<int> (0, 0, 1280, 36));
    EXPECT_TRUE (view.detailsAction().isVisible());
    EXPECT_EQ (view.detailsAction().getRight(), 1280 - 12);
    EXPECT_EQ (view.pluginSheet().getY(), 36);
    const auto text = paintedText (view);
    EXPECT_EQ (text.colourOf ("Libraryupdaterunning."), Palette::accentBright);
    EXPECT_EQ (text.colourOf ("Thepluginlistloadsslower"), Palette::textSecondary);

    view.detailsAction().triggerClick();
    view.rescanAction().triggerClick();
    view.exportAction().triggerClick();
    // triggerClick() only posts a message, so the message loop has to run before the callbacks
    // have been called.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (std::tie (details, rescans, exports), std::make_tuple (1, 1, 1));

    view.setLibraryUpdateRunning (false);
    EXPECT_FALSE (view.detailsAction().isVisible());
    EXPECT_EQ (view.pluginSheet().getY(), 0);
}

TEST (PluginOverviewView, SheetCallbacksArePassedOn)
{
    View view;
    auto row = library()[1];
    // The path that the file button is expected to hand on unchanged.
    row.pluginFiles = { "/plugins/Pro-Q.vst3" };
    row.uniqueName = true;
    view.setState (stateOf ({ row }));
    juce::StringArray calls;
    view.onFindClips = [&] (const juce::String& key) { calls.add ("find " + key); };
    view.onExportProjectList = [&] (const juce::String& key) { calls.add ("list " + key); };
    view.onShowPluginFile = [&] (const juce::StringArray& files) { calls.add ("file " + files[0]); };
    view.onSheetSearchCommitted = [&] (const juce::String& text) { calls.add ("search " + text); };
    view.onClearSheetSearches = [&] { calls.add ("clear"); };
    auto& sheet = view.pluginSheet();
    sheet.findClipsAction().triggerClick();
    sheet.exportListAction().triggerClick();
    sheet.showFileAction().triggerClick();
    // The three clicks are delivered here. The two search callbacks below are called directly, so
    // they come after them in the list.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    sheet.onSearchCommitted ("lead");
    sheet.onClearRecentSearches();
    EXPECT_EQ (calls, juce::StringArray ({ "find proq", "list proq", "file /plugins/Pro-Q.vst3", "search lead", "clear" }));

    juce::StringArray layouts;
    view.onTableLayoutChanged = [&] (const juce::String& layout) { layouts.add (layout); };
    view.overviewTable().tableHeader().reactToMenuItem (0, 1);
    EXPECT_EQ (layouts.size(), 1);
}

TEST (PluginOverviewView, StatusWordsFollowTheInterfaceLanguage)
{
    // Declared before the view, so the captions built in its constructor are German already, and
    // the language is still in place while the view is destroyed.
    const ScopedGerman german;
    View view;
    view.setState (stateOf (library(), 40));
    EXPECT_EQ (PluginOverviewChips::caption (2), "Fehlt");
    EXPECT_EQ (view.statusText(), "6 Plugins in 40 Projekten");
    EXPECT_EQ (view.missingText(), "2 fehlen");
    view.statusChips().pick (2);
    EXPECT_EQ (view.cardTexts(), juce::StringArray { "Status: Fehlt" });
    EXPECT_EQ (view.statusText(), "1 von 6 Plugins angezeigt");
    // With the Missing chip on, row 0 is serum.
    EXPECT_EQ (view.overviewTable().cellText (0, PluginOverviewTable::statusColumn), "Fehlt");
    EXPECT_EQ (view.typeFilterButton().text(), "Typ: Alle");
    // Month 2 is March, counted from 0. The text needs fromUTF8() because the plain juce::String
    // constructor expects ASCII.
    EXPECT_EQ (PluginOverviewTable::dateText (juce::Time (2024, 2, 5, 12, 0).toMilliseconds()), juce::String::fromUTF8 ("5 Mär 2024"));

    view.setState (stateOf ({}, 0, true));
    EXPECT_EQ (view.overviewTable().emptyText(), juce::String::fromUTF8 ("Plugins werden gezählt ..."));
}

TEST (PluginOverviewView, FilterPopupsOpenBesideTheirButtonOrScrollWhenTooBig)
{
    // Declared before the view, so the view is destroyed first and can still take itself out of
    // its parent. The popups become children of this window, which is where the test looks for
    // them.
    juce::Component window;
    window.setSize (1280, 800);
    View view;
    window.addAndMakeVisible (view);
    auto rows = library();
    // Thirty more makers make the option list long enough to outgrow a low window, while it still
    // fits in 800 px.
    for (int i = 0; i < 30; ++i)
        rows.push_back (overviewRow ("maker " + juce::String (i), "Maker " + juce::String (i)));
    view.setState (stateOf (rows));

    // Collects the open popups afresh on each call, because a dismissed one is deleted later and
    // an old pointer to it must not be used.
    const auto callOuts = [&]
    {
        std::vector<juce::CallOutBox*> found;
        for (auto* child : window.getChildren())
            if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
                found.push_back (box);
        return found;
    };
    view.showColumnFilter (PluginOverviewTable::makerColumn, view.overviewTable().getScreenBounds().withSize (24, 22));
    ASSERT_EQ (callOuts().size(), 1u);
    auto* box = callOuts()[0];
    ASSERT_EQ (box->getNumChildComponents(), 1);
    EXPECT_NE (dynamic_cast<PluginColumnFilterBox*> (box->getChildComponent (0)), nullptr) << "fits without a viewport";
    box->dismiss();
    // Lets the dismissed popup be removed before the window is resized and the next one opens.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    window.setSize (1280, 300);
    view.showColumnFilter (PluginOverviewTable::makerColumn, view.overviewTable().getScreenBounds().withSize (24, 22));
    const auto boxes = callOuts();
    ASSERT_FALSE (boxes.empty());
    // The newest child is last, so back() is the popup just opened. Its content is now a viewport
    // of 260 px, the window's 300 less 40, with the filter box inside it.
    auto* scrolling = dynamic_cast<juce::Viewport*> (boxes.back()->getChildComponent (0));
    ASSERT_NE (scrolling, nullptr) << "taller than the window less 40 px";
    EXPECT_EQ (scrolling->getHeight(), 260);
    EXPECT_NE (dynamic_cast<PluginColumnFilterBox*> (scrolling->getViewedComponent()), nullptr);
    boxes.back()->dismiss();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}
