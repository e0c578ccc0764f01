/*
 * Checks the exports of plugin lists: one project's plugins, the whole overview table, and the
 * projects that use one plugin. Fixed rows go through functions that return the text, CSV or HTML
 * as a string; text is compared literally, and pages are parsed and queried so that their markup
 * may change around the checked values. Writing is checked separately, on real files:
 * ReportsFolder prepares a folder for the owner alone and picks a name that is free. The page
 * cases need the HTML parser that TONVIK_REQUIRE_HTML5LIB asks for.
 */
#include "Support/HtmlQuery.h"
#include "Support/TestSupport.h"
#include "UI/Plugins/OverviewRowsForTest.h"

#include "Library/Places/ReportsFolder.h"
#include "Library/Database/TonvikVersion.h"
#include "UI/Plugins/PluginListReport.h"
#include "UI/Plugins/PluginOverviewList.h"
#include "UI/Plugins/PluginProjectList.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tonvik::test
{
namespace
{
// The four counts fit the rows: three devices, two of them not built in, one installed and one
// missing. The Echo row carries angle brackets, quotes and an ampersand, so a page that forgets to
// escape a cell shows up; the Reverb row has no maker.
PluginListExport projectList (const juce::String& name)
{
    PluginListExport list;
    list.projectName = name;
    list.dawName = "Ableton Live";
    list.scanTime = "14:05";
    list.installedPluginCount = "42";
    list.deviceCount = 3;
    list.thirdPartyCount = 2;
    list.installedCount = 1;
    list.missingCount = 1;
    list.rows = { { "Diva", "u-he", "VST3", "Installed", "Instrument", "Lead", 0 },
                  { "Echo <\"x\">", "A&B", "AU", "Not installed", "Effect", "Lead, Pad", 1 },
                  { "Reverb", "", "Live device", "Built in", "Effect", "Bus", 3 } };
    return list;
}

TEST (PluginListReport, OneProjectTextAndPage)
{
    // Cells are separated by tabs and an empty maker keeps its tab, so the columns stay in step.
    // No line break follows the last row.
    EXPECT_EQ (pluginListReportText (projectList ("Song")),
               "Plugin\tMaker\tFormat\tStatus\tRole\tTrack\n"
               "Diva\tu-he\tVST3\tInstalled\tInstrument\tLead\n"
               "Echo <\"x\">\tA&B\tAU\tNot installed\tEffect\tLead, Pad\n"
               "Reverb\t\tLive device\tBuilt in\tEffect\tBus");

    TONVIK_REQUIRE_HTML5LIB();
    // The results come in the order of the queries, one list for each; a string() or count() query
    // gives a list with a single entry.
    const auto found = htmlQuery (pluginListReportHtml (projectList ("Song")), {
        "string(/html/@lang)",
        "string(//title)",
        "string(//div[contains(@class,'plugin-meta')])",
        "//section[contains(@class,'plugin-tiles')]/article/@class",
        "//section[contains(@class,'plugin-tiles')]/article/div[@class='n']",
        "//table[@class='plugin-table']//th",
        "//table[@class='plugin-table']//span[contains(@class,'plugin-status')]/@class",
        "//table[@class='plugin-table']//tr[2]/td",
        "count(//style)",
    });
    EXPECT_EQ (found[0][0], "en");
    EXPECT_EQ (found[1][0], "Plugins in Song");
    // The middle dot is written as its two UTF-8 bytes, so the literal has to go through fromUTF8.
    EXPECT_EQ (found[2][0], juce::String::fromUTF8 ("Ableton Live \xc2\xb7 Plugins checked at 14:05, 42 found on this computer"));
    EXPECT_EQ (found[3], juce::StringArray ({ "tile", "tile", "tile installed", "tile missing" }));
    EXPECT_EQ (found[4], juce::StringArray ({ "3", "2", "1", "1" }));
    EXPECT_EQ (found[5], juce::StringArray ({ "Plugin", "Maker", "Format", "Status", "Role", "Track" }));
    EXPECT_EQ (found[6], juce::StringArray ({ "plugin-status installed", "plugin-status not-installed", "plugin-status built-in" }));
    // tr[2] is the second row within its own parent. The heading row does not count among the body
    // rows, so this is Echo, with its special characters back as they were.
    EXPECT_EQ (found[7], juce::StringArray ({ "Echo <\"x\">", "A&B", "AU", "Not installed", "Effect", "Lead, Pad" }));
    EXPECT_EQ (found[8][0], "2") << "the shared style and the page's own";

    auto unchecked = projectList ("Song");
    // An empty count drops the "found on this computer" part, and a sort text goes in between the
    // program's name and the time.
    unchecked.installedPluginCount = {};
    unchecked.sortText = "sorted by Maker ascending";
    EXPECT_EQ (htmlQuery (pluginListReportHtml (unchecked), { "string(//div[contains(@class,'plugin-meta')])" })[0][0],
               juce::String::fromUTF8 ("Ableton Live \xc2\xb7 sorted by Maker ascending \xc2\xb7 Plugins checked at 14:05"));
}

TEST (PluginListReport, FilesGoIntoThePrivateReportsFolderUnderFreeNames)
{
    // The file name takes 80 characters of the project name, so the Z at position 200 is gone and
    // both reports ask for the same name. The second gets a 2 right before the extension. This
    // holds only if the folder has no report of that name at the start.
    const auto longName = juce::String::repeatedString ("n", 199) + "Z";
    const auto first = writePluginListReport (projectList (longName), false);
    const auto second = writePluginListReport (projectList (longName), false);
    const auto page = writePluginListReport (projectList ("A/B: C"), true);

    const auto folder = TonvikPaths().dataFolder.getChildFile ("reports");
    EXPECT_EQ (first, folder.getChildFile (juce::String::repeatedString ("n", 80) + " plugins.txt"));
    EXPECT_EQ (second, folder.getChildFile (juce::String::repeatedString ("n", 80) + " plugins2.txt"));
    // The slash and the colon each become an underscore, while the blank stays.
    EXPECT_EQ (page, folder.getChildFile ("A_B_ C plugins.html"));
    EXPECT_EQ (first.loadFileAsString(), pluginListReportText (projectList (longName)));
    EXPECT_FALSE (first.loadFileAsString().startsWithChar ((juce::juce_wchar) 0xfeff));

    struct stat info {};
    ASSERT_EQ (::stat (folder.getFullPathName().toRawUTF8(), &info), 0);
    // st_mode holds the file type as well; the mask keeps the permission bits, and 0700 gives
    // access to the owner alone.
    EXPECT_EQ (info.st_mode & 0777, 0700u);
}

TEST (PluginListReport, APlantedLinkIsNoReportsFolder)
{
    const juce::File data (freshFolder ("data").string());
    const juce::File elsewhere (freshFolder ("elsewhere").string());
    // createSymbolicLink makes the link at the path it is given, pointing to the file it is called
    // on. "reports" therefore leads to a real folder, and only a check of the link itself can tell
    // the difference; ensure answers with an empty File.
    ASSERT_TRUE (elsewhere.createSymbolicLink (data.getChildFile ("reports"), false));
    EXPECT_EQ (ReportsFolder::ensure (TonvikPaths (data)), juce::File());

    // A folder made too open is closed again.
    const juce::File other (freshFolder ("other").string());
    // The mode is set by a separate chmod, because the mode of a newly created folder is narrowed
    // by the process's umask.
    other.getChildFile ("reports").createDirectory();
    ::chmod (other.getChildFile ("reports").getFullPathName().toRawUTF8(), 0777);
    EXPECT_EQ (ReportsFolder::ensure (TonvikPaths (other)), other.getChildFile ("reports"));
    struct stat info {};
    ::stat (other.getChildFile ("reports").getFullPathName().toRawUTF8(), &info);
    EXPECT_EQ (info.st_mode & 0777, 0700u);
}

TEST (PluginListReport, ANewFileNeverGoesThroughANameThatIsTaken)
{
    const juce::File folder (freshFolder ("taken").string());
    const juce::File target (freshFolder ("target").string());
    const auto victim = target.getChildFile ("victim.txt");
    ASSERT_TRUE (victim.replaceWithText ("keep"));
    // The first name is a link to an existing file and the second an ordinary file, so the third
    // is the first one free. Writing through the link would replace "keep" in the other folder.
    ASSERT_TRUE (victim.createSymbolicLink (folder.getChildFile ("Tonvik plugin list.html"), false));
    ASSERT_TRUE (folder.getChildFile ("Tonvik plugin list2.html").replaceWithText ("older"));

    // The text mixes line endings: a lone \n becomes \r\n, and a \r\n already there must not turn
    // into \r\r\n. The bytes are read raw to see this.
    const auto written = ReportsFolder::writeNewFile (folder, "Tonvik plugin list", ".html", "a\nb\r\nc\n", "\r\n");
    EXPECT_EQ (written, folder.getChildFile ("Tonvik plugin list3.html"));
    EXPECT_EQ (victim.loadFileAsString(), "keep");
    EXPECT_EQ (folder.getChildFile ("Tonvik plugin list2.html").loadFileAsString(), "older");
    juce::MemoryBlock bytes;
    ASSERT_TRUE (written.loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(), "a\r\nb\r\nc\r\n");

    struct stat info {};
    ASSERT_EQ (::stat (written.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0600u);
    // A folder that does not exist gives an empty File instead of a path.
    EXPECT_EQ (ReportsFolder::writeNewFile (folder.getChildFile ("missing"), "x", ".txt", "x"), juce::File());
}

// Two rows at opposite ends: the first fills every column and has quotes and commas in its texts,
// the second leaves maker, year and date empty and has a line break in its name.
std::vector<PluginOverviewRow> overviewRows()
{
    auto both = overviewRow ("Twin \"Q\", one", "Maker, Inc.", PluginOverviewStatus::otherFormat, 4);
    both.isInstrument = both.isEffect = true;
    both.subtype = "synthesizer";
    both.formats = { "VST3", "AU" };
    both.installedFormats = { "CLAP", "VST2" };
    both.trackCount = 7;
    both.newestYear = 2024;
    both.installedAt = localNoon (2023, 3, 9);

    auto unlabelled = overviewRow ("Line\nBreak", "", PluginOverviewStatus::missing, 1);
    unlabelled.isEffect = true;
    // A subtype without a label is left out, so the type reads just "Effect". The installed format
    // does not appear under "Installed as" either, since the status is missing.
    unlabelled.subtype = "no-such-kind";
    unlabelled.installedFormats = { "VST3" };
    return { both, unlabelled };
}

TEST (PluginOverviewList, TheTableIsQuotedEnglishAndLanguageFree)
{
    const auto csv = pluginOverviewListCsv (overviewRows());
    EXPECT_TRUE (csv.startsWithChar ((juce::juce_wchar) 0xfeff));
    const auto rows = juce::StringArray::fromTokens (csv.substring (1), "\r\n", {});
    // The first character is the byte order mark, checked above. Every cell is quoted, numbers
    // too, and a quote inside is doubled; the line break in a name stays a bare \n within its
    // quotes, while records are separated by \r\n. Lists use semicolons, and the date is written
    // year first.
    EXPECT_EQ (csv.substring (1),
               "\"Plugin\",\"Maker\",\"Type\",\"Formats\",\"Status\",\"Installed as\",\"Projects\",\"Tracks\",\"Newest year\",\"Installed on\"\r\n"
               "\"Twin \"\"Q\"\", one\",\"Maker, Inc.\",\"Instrument, Effect (synthesizer)\",\"VST3; AU\",\"Other format\",\"CLAP; VST2\","
               "\"4\",\"7\",\"2024\",\"2023-03-09\"\r\n"
               "\"Line\nBreak\",\"\",\"Effect\",\"VST3\",\"Missing\",\"\",\"1\",\"0\",\"\",\"\"");
    EXPECT_EQ (pluginOverviewListCsv ({}).substring (1).indexOf ("\r\n"), -1) << "the header line alone, no line break after it";
}

TEST (PluginOverviewList, TheAlignedTextPadsEachColumnToItsWidestCellPlusTwo)
{
    // The two numbers are the plugins shown and the plugins in total; they are passed in, not
    // counted from the rows.
    const auto text = pluginOverviewListText (overviewRows(), 2, 5);
    const auto lines = juce::StringArray::fromLines (text);
    EXPECT_EQ (lines[0], "Plugin list, Tonvik " + juce::String (TonvikVersion::number()) + ", "
                             + juce::Time::getCurrentTime().toString (true, false));
    EXPECT_EQ (lines[1], "2 of 5 plugins");
    EXPECT_EQ (lines[2], "");
    // "Twin \"Q\", one" has 13 characters, "Maker, Inc." 11: the second column starts at 15, the
    // third at 15 + 13; the display form keeps the subtype's label and the translated kinds.
    EXPECT_TRUE (lines[3].startsWith ("Plugin         Maker        Type")) << lines[3];
    EXPECT_TRUE (lines[4].startsWith ("Twin \"Q\", one  Maker, Inc.  Instrument, Effect (Synthesizer)  VST3, AU  Installed as CLAP, VST2"))
        << lines[4];
    // The heading "Newest year" is 11 wide, so its column takes 13: "2024" and nine blanks. The
    // date follows in the form of the local settings, unlike in the CSV.
    EXPECT_TRUE (lines[4].endsWith ("2024         " + juce::Time (localNoon (2023, 3, 9)).toString (true, false))) << lines[4];
    // The second row has neither year nor date, so its padding would leave blanks at the end if it
    // were not trimmed.
    for (const auto& line : lines)
        EXPECT_FALSE (line.endsWithChar (' ')) << line;
    EXPECT_FALSE (text.endsWithChar ('\n'));
}

TEST (PluginOverviewList, ThePageMetaAndStatusClasses)
{
    TONVIK_REQUIRE_HTML5LIB();
    const auto found = htmlQuery (pluginOverviewListHtml (overviewRows(), 2, 2), {
        "string(//title)", "string(//div[@class='meta'])", "//td[contains(@class,'plugin-status')]/@class",
        "//td[@class='plugin-name']", "count(//th)" });
    EXPECT_EQ (found[0][0], "Plugin list");
    EXPECT_EQ (found[1][0], "2 plugins");
    EXPECT_EQ (found[2], juce::StringArray ({ "plugin-status status-other", "plugin-status status-missing" }));
    EXPECT_EQ (found[3], juce::StringArray ({ "Twin \"Q\", one", "Line\nBreak" }));
    EXPECT_EQ (found[4][0], "10");
    // The meta line uses the numbers passed in, 3 of 9, although no rows are given; with equal
    // numbers, as above, it says just "2 plugins".
    EXPECT_EQ (htmlQuery (pluginOverviewListHtml ({}, 3, 9), { "string(//div[@class='meta'])", "count(//tbody/tr)" }),
               (std::vector<juce::StringArray> { { "3 of 9 plugins shown" }, { "0" } }));
}

// The second project has no year and no tracks, and quotes in its name, so each optional part is
// once present and once absent.
std::vector<PluginProjectListRow> projectRows()
{
    return { { "Night", "ableton", "/music/2024/Night/Night.als", 2024, { "Lead", "Pad" } },
             { "Day's \"end\"", "reaper", "/music/old/Day/Day.rpp", std::nullopt, {} },
             { "Dawn", "ableton", "/music/2023/Dawn/Dawn.als", 2023, { "Bass" } } };
}

TEST (PluginProjectList, TextListsThePluginThenEachProject)
{
    auto plugin = overviewRows()[0];
    plugin.pluginFiles = { "/usr/lib/vst3/Twin.vst3" };
    const auto text = pluginProjectListText (plugin, projectRows());
    const auto today = juce::Time::getCurrentTime().toString (true, false);
    // "Projects: 4" and "Tracks: 7" come from the plugin's row, not from the three projects passed
    // in. A project without a year ends its first line after the program's name, with no tab, and
    // one without tracks has no Tracks line.
    EXPECT_EQ (text, "Plugin: Twin \"Q\", one\n"
                     "Maker: Maker, Inc.\n"
                     "Type: Synthesizer (Instrument)\n"
                     "Formats in projects: VST3, AU\n"
                     "Status on this computer: Installed as CLAP, VST2\n"
                     "Plugin files:\n  /usr/lib/vst3/Twin.vst3\n"
                     "Projects: 4    Tracks: 7\n"
                     "Created: " + today + "\n"
                     + juce::String::repeatedString ("-", 40) + "\n\n"
                     "Night\tAbleton Live\t2024\n  /music/2024/Night/Night.als\n  Tracks: Lead, Pad\n\n"
                     "Day's \"end\"\tREAPER\n  /music/old/Day/Day.rpp\n\n"
                     "Dawn\tAbleton Live\t2023\n  /music/2023/Dawn/Dawn.als\n  Tracks: Bass");

    // A plugin without maker and type loses those two lines altogether.
    auto bare = overviewRow ("Solo");
    bare.status = PluginOverviewStatus::unknown;
    EXPECT_TRUE (pluginProjectListText (bare, {}).startsWith ("Plugin: Solo\nFormats in projects: VST3\nStatus on this computer: Unknown\n"));
}

TEST (PluginProjectList, PageEntriesCarryTheirGroupingKeys)
{
    TONVIK_REQUIRE_HTML5LIB();
    const auto page = pluginProjectListHtml (overviewRows()[0], projectRows());
    const auto found = htmlQuery (page, {
        "string(//title)",
        "string(//div[@class='meta'])",
        "//section[@class='tiles']/article/div[@class='label']",
        "//section[@class='tiles']/article/div[@class='n']",
        "//div[@class='groupby']/button/@data-by",
        "string(//div[@id='projects']/@data-unknown)",
        "//div[@class='proj']/@data-folder",
        "//div[@class='proj']/@data-year",
        "//button[@class='copy']/@data-path",
        "//div[@class='proj']//div[@class='tracks']",
        "count(//script)",
    });
    EXPECT_EQ (found[0][0], "Projects with Twin \"Q\", one");
    // Here the count is that of the projects passed in, 3, where the text report prints the 4 of
    // the plugin's row.
    EXPECT_EQ (found[1][0], juce::String::fromUTF8 ("3 projects \xc2\xb7 Paths point to where the project was when Tonvik read it."));
    EXPECT_EQ (found[2], juce::StringArray ({ "Ableton Live", "REAPER" }));
    EXPECT_EQ (found[3], juce::StringArray ({ "2", "1" }));
    EXPECT_EQ (found[4], juce::StringArray ({ "daw", "year", "folder" }));
    EXPECT_EQ (found[5][0], "Unknown");
    // The folder key is the one above the project's own folder: /music/2024/Night/Night.als gives
    // /music/2024. A project without a year has an empty year key.
    EXPECT_EQ (found[6], juce::StringArray ({ "/music/2024", "/music/old", "/music/2023" }));
    EXPECT_EQ (found[7], juce::StringArray ({ "2024", "", "2023" }));
    EXPECT_EQ (found[8], juce::StringArray ({ "/music/2024/Night/Night.als", "/music/old/Day/Day.rpp", "/music/2023/Dawn/Dawn.als" }));
    EXPECT_EQ (found[9], juce::StringArray ({ "Tracks: Lead, Pad", "Tracks: Bass" }));
    EXPECT_EQ (found[10][0], "1");
    // The query gives attributes and texts back unescaped, so the escaping itself is checked in
    // the raw page.
    EXPECT_TRUE (page.contains ("Day&#39;s &quot;end&quot;"));
}
} // namespace
} // namespace tonvik::test
