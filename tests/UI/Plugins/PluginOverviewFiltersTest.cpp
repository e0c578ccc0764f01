/*
 * Checks how the plugin overview's filters become JSON text and come back, and how they decide
 * which rows are shown. The text tests send their samples through readBack(), which parses into an
 * object that is not at its defaults, while a LogCapture in the same scope shows what the parser
 * logged. The matching tests take one known row, vary a filter or a property of the row, and
 * compare the answer of pluginMatchesFilters(). The last argument of that call names a column
 * whose own filter is left out, as if nothing had been chosen there.
 */
#include "OverviewRowsForTest.h"
#include "Support/LogCapture.h"
#include "UI/Plugins/PluginOverviewFilters.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
// Parses the text and returns the filters, after checking that the parser answered expectedResult.
// False means that the text could not be read as a whole. A readable text with single bad values
// still gives true, so the cases for bad values use the default argument.
PluginOverviewFilters readBack (const juce::String& text, bool expectedResult = true)
{
    PluginOverviewFilters filters;
    // The default is 0, so a 77 that survived the parser would break the comparisons with default
    // filters.
    filters.minimumProjects = 77; // whatever was there before is replaced
    EXPECT_EQ (pluginOverviewFiltersFromText (text, filters), expectedResult) << text;
    return filters;
}
} // namespace

TEST (PluginOverviewFilters, TextHasEveryKeyInItsOrderWithNullForAbsentYears)
{
    const PluginOverviewFilters defaults;
    EXPECT_FALSE (defaults.hasAny());
    const auto text = pluginOverviewFiltersToText (defaults);
    const char* keys[] = { "statuses", "type", "makers", "unknownMaker", "formats", "minimumProjects", "newestFrom",
                           "newestTo", "installedFrom", "installedTo", "installedWithoutDate" };
    // Starting at -1 catches two faults with one check: indexOf() also gives -1 for an absent key,
    // and -1 is not greater than the previous position, so a missing key fails just like one in
    // the wrong place.
    int previous = -1;
    for (const auto* key : keys)
    {
        const int at = text.indexOf (juce::String ("\"") + key + "\"");
        EXPECT_GT (at, previous) << key << " in\n" << text;
        previous = at;
    }
    EXPECT_TRUE (text.contains ("\"newestFrom\": null")) << text;
    EXPECT_TRUE (text.containsChar ('\n')) << "the multi-line layout";
    EXPECT_EQ (readBack (text), defaults);

    PluginOverviewFilters chosen;
    // Statuses, makers and formats are sets, so the order in which they are given here is lost.
    // The text lists them sorted, which keeps it the same for equal filters however they were put
    // together.
    chosen.statuses = { PluginOverviewStatus::partly, PluginOverviewStatus::installed };
    chosen.type = "reverb";
    chosen.makers = { "u-he", "FabFilter", "Arturia" };
    chosen.unknownMaker = true;
    chosen.formats = { "VST3", "AU" };
    chosen.minimumProjects = 5;
    // One end of each year range stays unset, so the round trip must also bring back newestTo and
    // installedFrom as absent and not as some year.
    chosen.newestFrom = 1999;
    chosen.installedTo = 2024;
    chosen.installedWithoutDate = true;
    EXPECT_TRUE (chosen.hasAny());
    const auto chosenText = pluginOverviewFiltersToText (chosen);
    EXPECT_LT (chosenText.indexOf ("\"installed\""), chosenText.indexOf ("\"partly\"")) << "statuses in enumeration order";
    EXPECT_LT (chosenText.indexOf ("\"Arturia\""), chosenText.indexOf ("\"FabFilter\""));
    EXPECT_LT (chosenText.indexOf ("\"FabFilter\""), chosenText.indexOf ("\"u-he\"")) << "plain text order: capitals first";
    EXPECT_EQ (readBack (chosenText), chosen);
}

TEST (PluginOverviewFilters, EachFieldAloneCountsForHasAny)
{
    // Each change touches one field of otherwise default filters, so a field that hasAny()
    // overlooks cannot hide behind another. A year counts by being present, not by its value:
    // newestFrom = 0 is a limit, whereas minimumProjects = 0 is none.
    const std::function<void (PluginOverviewFilters&)> changes[] = {
        [] (auto& f) { f.statuses.insert (PluginOverviewStatus::unknown); }, [] (auto& f) { f.type = "unknown"; },
        [] (auto& f) { f.makers.insert ("x"); },                             [] (auto& f) { f.unknownMaker = true; },
        [] (auto& f) { f.formats.insert ("AU"); },                           [] (auto& f) { f.minimumProjects = 1; },
        [] (auto& f) { f.newestFrom = 0; },                                  [] (auto& f) { f.newestTo = 2020; },
        [] (auto& f) { f.installedFrom = 2020; },                            [] (auto& f) { f.installedTo = 2020; },
        [] (auto& f) { f.installedWithoutDate = true; },
    };
    for (size_t i = 0; i < std::size (changes); ++i)
    {
        PluginOverviewFilters filters;
        changes[i] (filters);
        EXPECT_TRUE (filters.hasAny()) << "field " << i;
    }
}

TEST (PluginOverviewFilters, UnreadableTextsGiveTheDefaultsAndALogLine)
{
    {
        // Every block has a LogCapture of its own, so a line logged for one text cannot satisfy
        // the check for the next.
        LogCapture log;
        // "[]" is valid JSON, but an array. The filters are read from an object, so this counts as
        // unreadable too.
        EXPECT_EQ (readBack ("[]", false), PluginOverviewFilters());
        EXPECT_TRUE (log.contains ("Setting | plugin_overview_filters unreadable | []")) << log.lines().joinIntoString ("\n");
    }
    {
        LogCapture log;
        // 208 characters in all: the 8 of "{ broken" and 200 times x. The logged part is the 8 and
        // the first 72 x.
        const auto longText = "{ broken" + juce::String::repeatedString ("x", 200);
        readBack (longText, false);
        EXPECT_TRUE (log.contains ("unreadable | " + longText.substring (0, 80)));
        // The check above would also pass if the whole text were logged, because that contains the
        // first 80 characters as well. Looking for 81 settles it.
        EXPECT_FALSE (log.contains (longText.substring (0, 81))) << "only the first 80 characters";
    }
    {
        LogCapture log;
        // Both calls expect true from the parser: a blank text is a successful read, and it still
        // replaces the 77.
        EXPECT_EQ (readBack ("  \n\t "), PluginOverviewFilters());
        EXPECT_EQ (readBack (""), PluginOverviewFilters());
        EXPECT_TRUE (log.lines().isEmpty()) << "blanks are the defaults, not a fault";
    }
}

TEST (PluginOverviewFilters, ValuesOfTheWrongKindKeepTheirDefaults)
{
    struct Case
    {
        const char* json;
        std::function<bool (const PluginOverviewFilters&)> holds;
    };
    // A value that does not fit costs its own field and nothing else. Counts reach up to
    // 2147483647, the largest int, and 3000000000 gives 0 instead of wrapping round. Years run
    // from 0 to 9999, both included. Numbers in quotes, fractions, and 1 in place of true are not
    // converted. In lists the unfit entries are dropped one by one, so "A", "", 3, "B" leaves A
    // and B.
    const Case cases[] = {
        { R"({"minimumProjects": -1})", [] (auto& f) { return f.minimumProjects == 0; } },
        { R"({"minimumProjects": 2.5})", [] (auto& f) { return f.minimumProjects == 0; } },
        { R"({"minimumProjects": 3000000000})", [] (auto& f) { return f.minimumProjects == 0; } },
        { R"({"minimumProjects": 2147483647})", [] (auto& f) { return f.minimumProjects == 2147483647; } },
        { R"({"minimumProjects": "5"})", [] (auto& f) { return f.minimumProjects == 0; } },
        { R"({"newestFrom": 10000})", [] (auto& f) { return ! f.newestFrom.has_value(); } },
        { R"({"newestFrom": 9999})", [] (auto& f) { return f.newestFrom == 9999; } },
        { R"({"newestFrom": 1999})", [] (auto& f) { return f.newestFrom == 1999; } },
        { R"({"newestTo": 0})", [] (auto& f) { return f.newestTo == 0; } },
        { R"({"newestTo": -1})", [] (auto& f) { return ! f.newestTo.has_value(); } },
        { R"({"installedFrom": 2020.5})", [] (auto& f) { return ! f.installedFrom.has_value(); } },
        { R"({"installedTo": "2020"})", [] (auto& f) { return ! f.installedTo.has_value(); } },
        { R"({"installedTo": null})", [] (auto& f) { return ! f.installedTo.has_value(); } },
        { R"({"type": 4})", [] (auto& f) { return f.type.isEmpty(); } },
        { R"({"type": "role:effect"})", [] (auto& f) { return f.type == "role:effect"; } },
        { R"({"makers": ["A", "", 3, "B"]})", [] (auto& f) { return f.makers == std::set<juce::String> { "A", "B" }; } },
        { R"({"formats": "VST3"})", [] (auto& f) { return f.formats.empty(); } },
        { R"({"unknownMaker": 1, "installedWithoutDate": true})", [] (auto& f) { return ! f.unknownMaker && f.installedWithoutDate; } },
        { R"({"statuses": [3, "missing", null]})", [] (auto& f) { return f.statuses == std::set { PluginOverviewStatus::missing }; } },
    };
    for (const auto& c : cases)
        EXPECT_TRUE (c.holds (readBack (c.json))) << c.json;
}

TEST (PluginOverviewFilters, AnUnknownStatusIsLoggedAndTheRestStillApplies)
{
    LogCapture log;
    const auto filters = readBack (R"({"statuses": ["installed", "broken"], "minimumProjects": 2})");
    EXPECT_EQ (filters.statuses, std::set { PluginOverviewStatus::installed });
    EXPECT_EQ (filters.minimumProjects, 2);
    EXPECT_EQ (log.count ("Setting | plugin_overview_filters unknown status | broken"), 1);
    // Counts by the setting's name alone, so a second line about the same text, such as one
    // calling it unreadable, would show up here.
    EXPECT_EQ (log.count ("plugin_overview_filters"), 1);
}

TEST (PluginOverviewFilters, RowsPassEveryFilterInForce)
{
    // Every case starts from this row, and the filters are set right at its values: 3 projects
    // pass a minimum of 3 and fail one of 4, and the newest year 2021 passes the range 2021 to
    // 2021 because both ends are included.
    auto plain = overviewRow ("plain", "abc audio");
    plain.formats = { "VST3" };
    plain.subtype = "reverb";
    plain.isEffect = true;
    plain.newestYear = 2021;
    plain.installedAt = localNoon (2022);
    plain.projectCount = 3;

    // The filters and the row are changed by separate functions, so one filter can be tried on a
    // row that has the value and on one that lacks it.
    struct Case
    {
        const char* what;
        std::function<void (PluginOverviewFilters&)> set;
        std::function<void (PluginOverviewRow&)> change;
        bool passes;
    };
    const auto none = [] (PluginOverviewRow&) {};
    // Different filters must all agree, while the choices inside one column are alternatives. With
    // installedWithoutDate alone a dated row fails, but adding installedFrom 2022 lets the row
    // from 2022 in through the years. A row that lacks a value fails a filter that asks for one:
    // without a newest year even "up to 2030" keeps it out. Makers and subtypes are compared with
    // their case, formats without.
    const Case cases[] = {
        { "no filter", [] (auto&) {}, none, true },
        { "its status", [] (auto& f) { f.statuses = { PluginOverviewStatus::installed, PluginOverviewStatus::missing }; }, none, true },
        { "another status", [] (auto& f) { f.statuses = { PluginOverviewStatus::missing }; }, none, false },
        { "effects", [] (auto& f) { f.type = "role:effect"; }, none, true },
        { "instruments", [] (auto& f) { f.type = "role:instrument"; }, none, false },
        { "its subtype", [] (auto& f) { f.type = "reverb"; }, none, true },
        { "subtype case matters", [] (auto& f) { f.type = "Reverb"; }, none, false },
        { "type not known", [] (auto& f) { f.type = "unknown"; }, none, false },
        { "type not known, no subtype", [] (auto& f) { f.type = "unknown"; }, [] (auto& r) { r.subtype = {}; }, true },
        { "its maker", [] (auto& f) { f.makers = { "abc audio" }; }, none, true },
        { "maker case matters", [] (auto& f) { f.makers = { "ABC Audio" }; }, none, false },
        { "unknown maker alone keeps a known maker out", [] (auto& f) { f.unknownMaker = true; }, none, false },
        { "no maker, maker chosen", [] (auto& f) { f.makers = { "abc audio" }; }, [] (auto& r) { r.maker = {}; }, false },
        { "no maker, unknown maker chosen", [] (auto& f) { f.unknownMaker = true; }, [] (auto& r) { r.maker = {}; }, true },
        { "format ignores case", [] (auto& f) { f.formats = { "vst3" }; }, none, true },
        { "one of several formats", [] (auto& f) { f.formats = { "AU", "VST3" }; }, none, true },
        { "another format", [] (auto& f) { f.formats = { "AU" }; }, none, false },
        { "projects at the minimum", [] (auto& f) { f.minimumProjects = 3; }, none, true },
        { "projects below it", [] (auto& f) { f.minimumProjects = 4; }, none, false },
        { "newest within", [] (auto& f) { f.newestFrom = 2021; f.newestTo = 2021; }, none, true },
        { "newest before", [] (auto& f) { f.newestFrom = 2022; }, none, false },
        { "newest after", [] (auto& f) { f.newestTo = 2020; }, none, false },
        { "no newest year", [] (auto& f) { f.newestTo = 2030; }, [] (auto& r) { r.newestYear.reset(); }, false },
        { "installed within", [] (auto& f) { f.installedFrom = 2022; }, none, true },
        { "installed after", [] (auto& f) { f.installedTo = 2021; }, none, false },
        { "undated only keeps dated rows out", [] (auto& f) { f.installedWithoutDate = true; }, none, false },
        { "undated only, undated row", [] (auto& f) { f.installedWithoutDate = true; }, [] (auto& r) { r.installedAt.reset(); }, true },
        { "year and undated, dated row", [] (auto& f) { f.installedWithoutDate = true; f.installedFrom = 2022; }, none, true },
        { "year only, undated row", [] (auto& f) { f.installedFrom = 2000; }, [] (auto& r) { r.installedAt.reset(); }, false },
    };
    for (const auto& c : cases)
    {
        PluginOverviewFilters filters;
        c.set (filters);
        // A copy for each case, so that a maker or date removed in one is back in the next.
        auto row = plain;
        c.change (row);
        EXPECT_EQ (pluginMatchesFilters (row, filters, PluginColumnFilter::none), c.passes) << c.what;
    }
}

TEST (PluginOverviewFilters, ALeftOutColumnFilterIsIgnoredButStatusAndTypeStillApply)
{
    auto row = overviewRow ("row", "abc");
    row.newestYear = 2000;
    row.installedAt = localNoon (2001);
    row.subtype = "delay";

    // The row breaks all five column filters set here, for example with its maker "abc" against
    // "other" and its newest year 2000 against 2020.
    PluginOverviewFilters filters;
    filters.makers = { "other" };
    filters.formats = { "AU" };
    filters.minimumProjects = 9;
    filters.newestFrom = 2020;
    filters.installedFrom = 2020;
    // Walks the column kinds as consecutive integers, so it relies on maker being the first and
    // installed the last of them.
    for (int kind = PluginColumnFilter::maker; kind <= PluginColumnFilter::installed; ++kind)
        EXPECT_FALSE (pluginMatchesFilters (row, filters, kind)) << "the other four still hold at " << kind;

    // One failing filter is enough for false, so the loop above cannot show that a filter was
    // really left out. A single filter can: once it is ignored nothing else stands in the way, and
    // the row passes.
    PluginOverviewFilters makerOnly;
    makerOnly.makers = { "other" };
    EXPECT_TRUE (pluginMatchesFilters (row, makerOnly, PluginColumnFilter::maker));
    makerOnly.statuses = { PluginOverviewStatus::missing };
    EXPECT_FALSE (pluginMatchesFilters (row, makerOnly, PluginColumnFilter::maker)) << "statuses are never left out";
    makerOnly.statuses.clear();
    makerOnly.type = "reverb";
    EXPECT_FALSE (pluginMatchesFilters (row, makerOnly, PluginColumnFilter::maker)) << "the type is never left out";

    const std::pair<int, std::function<void (PluginOverviewFilters&)>> alone[] = {
        { PluginColumnFilter::format, [] (auto& f) { f.formats = { "AU" }; } },
        { PluginColumnFilter::projects, [] (auto& f) { f.minimumProjects = 9; } },
        { PluginColumnFilter::newest, [] (auto& f) { f.newestFrom = 2020; } },
        { PluginColumnFilter::installed, [] (auto& f) { f.installedWithoutDate = true; } },
    };
    for (const auto& [kind, set] : alone)
    {
        PluginOverviewFilters f;
        set (f);
        // Without this check the next one would prove little, since a filter that the row meets
        // anyway passes with or without being left out.
        EXPECT_FALSE (pluginMatchesFilters (row, f, PluginColumnFilter::none)) << kind;
        EXPECT_TRUE (pluginMatchesFilters (row, f, kind)) << kind;
    }
}
