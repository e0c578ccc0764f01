/*
 * Turns export report texts into HTML pages and checks what a browser would make of them, for
 * single projects, bulk exports and batches of several projects. A text is either put together
 * from literal lines or made by the real report writer, then rendered, and the page is parsed and
 * asked XPath questions. Answers come back in the order of the questions, one string list for
 * each, so found[n] belongs to the n-th query and the two lists must be edited together. Rendering
 * a batch with a folder also reads the project reports below it and writes their pages there, so
 * those tests look at the disk only after rendering. Tests about languages keep a ShippedLanguage
 * alive for just the scope in which its words should apply.
 */
#include "Support/HtmlQuery.h"
#include "Support/TestSupport.h"

#include "Export/Report/ExportReport.h"
#include "Export/Report/ExportReportHtml.h"
#include "Export/Bulk/BulkExport.h"
#include "Export/Run/VersionLines.h"
#include "ViewModel/ShippedLanguage.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using tonvik::test::freshFolder;
using tonvik::test::htmlQuery;

// Builds a report text in which the last line also ends with CR LF, so a caller can append further
// rows directly.
juce::String lines (std::initializer_list<const char*> texts)
{
    juce::StringArray all;
    // The literals hold UTF-8 bytes; juce::String's plain char pointer constructor is meant for
    // ASCII, hence the explicit decoding.
    for (const char* text : texts)
        all.add (juce::String::fromUTF8 (text));
    return all.joinIntoString ("\r\n") + "\r\n";
}

// For expected values with characters beyond ASCII, such as the multiplication sign in front of a
// repeat count.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

// The folder's name is part of what is tested: a page written into it shows that name in its meta
// text, and a batch page builds its links from the names below it.
juce::File folderNamed (const juce::String& name)
{
    const auto folder = juce::File (freshFolder ("pages").string()).getChildFile (name);
    folder.createDirectory();
    return folder;
}

// The figures are chosen to add up: 7 notes and 3 audio clips make the 10 written items, which is
// the condition for the split bar to be drawn.
TEST (ExportReportHtml, OnePageFrameTilesAndSplitBar)
{
    TONVIK_REQUIRE_HTML5LIB();
    const auto page = tonvik::exportReportHtml (lines ({ "Tonvik export report", "Export format: Logic Pro project", "Written items: 10",
                                                         "Items omitted: 0", "Notes: 7", "Audio clips: 3" }),
                                                "Songs - 1 May 2026 3:04:05pm");
    const auto found = htmlQuery (page, {
        "string(/html/@lang)",
        "count(//meta[@charset='utf-8'])",
        "string(//meta[@name='viewport']/@content)",
        "string(//title)",
        "count(//main[@class='page'])",
        "//article[contains(@class,'tile')]/div[@class='label']",
        "//article[div[@class='label']='Written items']/div[@class='detail']",
        "//div[@class='split']/span/@style",
        "//div[@class='legend']/span",
        "//div[@class='meta']/strong",
        "string(//div[@class='meta'])",
        "//article[div[@class='label']='Items omitted']/@class",
    });
    // Stops the test here if an answer is missing, because the lines below index into the list
    // without looking at its size.
    ASSERT_EQ (found.size(), 12u);
    EXPECT_EQ (found[0][0], "en");
    EXPECT_EQ (found[1][0], "1");
    EXPECT_EQ (found[2][0], "width=device-width,initial-scale=1");
    EXPECT_EQ (found[3][0], "Export report");
    EXPECT_EQ (found[4][0], "1");
    EXPECT_EQ (found[5], juce::StringArray ({ "Written items", "Items omitted" }));
    // Two of the four figures become tiles; notes and audio clips only feed the detail line and
    // the bar.
    EXPECT_EQ (found[6], juce::StringArray ({ "7 notes, 3 audio clips" }));
    // Each share is taken of the written items: 7 / 10 gives 70.0% and 3 / 10 gives 30.0%, with
    // one decimal.
    EXPECT_EQ (found[7], juce::StringArray ({ "width:70.0%", "width:30.0%" }));
    EXPECT_EQ (found[8], juce::StringArray ({ "Notes 7", "Audio clips 3" }));
    // Without a header the meta text stands in bold, followed by the format line.
    EXPECT_EQ (found[9], juce::StringArray ({ "Songs - 1 May 2026 3:04:05pm" }));
    EXPECT_EQ (found[10][0], juce::String::fromUTF8 ("Songs - 1 May 2026 3:04:05pm \xc2\xb7 Export format: Logic Pro project"));
    EXPECT_EQ (found[11][0], "tile warn");

    // A plugins figure that breaks the sum keeps the detail and drops the bar.
    const auto broken = tonvik::exportReportHtml (lines ({ "Tonvik export report", "Written items: 10", "Notes: 7", "Audio clips: 3",
                                                           "Plugins: 2" }),
                                                  "meta");
    // Here 7 + 3 + 2 is 12 and not the 10 written items, so shares of the total would not fill the
    // bar exactly.
    const auto parts = htmlQuery (broken, { "//div[@class='detail']", "count(//div[@class='split'])" });
    EXPECT_EQ (parts[0], juce::StringArray ({ "7 notes, 3 audio clips, 2 plugins" }));
    EXPECT_EQ (parts[1][0], "0");
}

// Joins the two ends: the text comes from buildDawExportReport and not from literals, so a change
// of wording or layout in the writer that the page's reader does not follow shows up here.
TEST (ExportReportHtml, AReportFromTheWriterReadsBack)
{
    TONVIK_REQUIRE_HTML5LIB();
    tonvik::ExportReportHeaderInfo header;
    header.project = "Night Drive";
    header.targetFormat = "DAWproject";
    tonvikExportRun::Result result;
    result.writtenItems = 12;
    result.omittedItems = 2;
    result.notesWritten = 9;
    result.audioClipsWritten = 3;
    tonvikExport::Plan plan;
    plan.notices.push_back ("The tempo was rounded");
    // Both entries agree in name and reason and differ only in the beat. The writer folds them
    // into one line with "beats 5, 9", and the page has to count that line as two again.
    const std::vector<tonvikExport::Omitted> omitted { { "Lead", "Automation is not supported", "track Lead, beat 5" },
                                                       { "Lead", "Automation is not supported", "track Lead, beat 9" } };
    const auto text = tonvik::buildDawExportReport (tonvikExportRun::Format::dawProject, false, result, 0, 0, plan, omitted, header);
    const auto found = htmlQuery (tonvik::exportReportHtml (text, "meta"), {
        "//div[@class='kv']/div[span='Project']/b",
        "//div[@class='kv']/div[span='Target format']/b",
        "string(//div[@class='meta'])",
        "//article/div[@class='label']",
        "//div[@class='notice']",
        "//details/summary",
        "//table[@class='list']//td",
    });
    EXPECT_EQ (found[0][0], "Night Drive");
    EXPECT_EQ (found[1][0], "DAWproject");
    // An XPath string() gives one empty string when nothing matches, so element 0 exists even
    // though the page has no such text.
    EXPECT_EQ (found[2][0], "") << "a report with a header shows no meta text";
    EXPECT_EQ (found[3], juce::StringArray ({ "Written items", "Items omitted" }));
    // The tracks line and the notice; the counted reasons of "Left out by reason" are skipped.
    EXPECT_EQ (found[4], juce::StringArray ({ "Tracks arrive without instruments or plugins", "The tempo was rounded" }));
    // The query takes the whole text of the summary, so the count in its chip, 2, follows the
    // reason with no blank between.
    EXPECT_EQ (found[5], juce::StringArray ({ "Automation is not supported2" }));
    // The literal is split before the 2 because a hex escape takes in every hex digit that
    // follows; written in one piece, "\x972" would be read as a single character code.
    EXPECT_EQ (found[6], juce::StringArray ({ utf8 ("Lead track Lead, beats 5, 9\xc3\x97" "2") }));
}

// One text mixes omitted items, plugin entries and a stray indented line, to show that each line
// ends up in its own part of the page and not in a neighbour's.
TEST (ExportReportHtml, LeftOutReasonsAndPluginEntries)
{
    TONVIK_REQUIRE_HTML5LIB();
    const auto page = tonvik::exportReportHtml (lines ({ "Tonvik export report", "Written items: 1", "Items omitted: 9",
                                                         "Plugins included: 3", "Plugins omitted: 1", "  Synth (track Lead)",
                                                         "  Echo (track Lead)", "  Comp (track (Bus) A)",
                                                         "Lead | automation lane @ track Lead, beats 5, 9, 13",
                                                         "Lead | automation lane @ track Lead, beats 5, 9, 13",
                                                         "Pad | Unsupported clip @ track Pad", "Bass | audio warp",
                                                         "  After the list" }),
                                                "meta");
    // Asking for summary/text() leaves out the chip inside the summary, so the reasons can be
    // compared without their counts.
    const auto found = htmlQuery (page, {
        "//details/summary/text()",
        "//details[summary/text()='automation lane']/summary/span[@class='chip']",
        "//details[summary/text()='automation lane']//td",
        "//table[@class='batch']//tr[td]/td[@class='proj']",
        "//table[@class='batch']//tr[td[@class='proj']='Lead']/td[2]/text()",
        "//table[@class='batch']//th",
        "//div[@class='notice']",
    });
    // Character-code order: the upper-case initial first.
    EXPECT_EQ (found[0], juce::StringArray ({ "Unsupported clip", "audio warp", "automation lane" }));
    // The same line stands there twice and names three beats each time: 2 x 3 = 6.
    EXPECT_EQ (found[1], juce::StringArray ({ "6" }));
    // Identical lines share one table row, and the repeat count carries the full 6.
    EXPECT_EQ (found[2], juce::StringArray ({ utf8 ("Lead track Lead, beats 5, 9, 13\xc3\x97" "6") }));
    // The entries after "Plugins included" are found across the "Plugins omitted" line; a
    // track holding the middle text is cut at the last " (track ".
    EXPECT_EQ (found[3], juce::StringArray ({ "Lead", "(Bus) A" }));
    // Synth and Echo sit on the same track, so they share one row and come back as two text nodes
    // of one cell.
    EXPECT_EQ (found[4], juce::StringArray ({ "Synth", "Echo" }));
    EXPECT_EQ (found[5], juce::StringArray ({ "Track", "Plugin" }));
    // A line that does not start with two blanks ends the list.
    EXPECT_EQ (found[6], juce::StringArray ({ "  After the list" }));
}

// The result is the number of beats when the place ends in a well-formed "beats" list, and
// otherwise 1, so an omitted item is never counted as zero.
TEST (ExportReportHtml, OmittedMultiplicityCountsOnlyBeatLists)
{
    using exportReportHtmlInternal::omittedMultiplicity;
    // One bad entry spoils the whole list: "5, x" gives 1, not a partial count. A beat may have a
    // fraction, as in 5.5, but it needs a digit before the point, so ".5, 9" also gives 1.
    const std::pair<const char*, int> cases[] {
        { "track Lead, beats 5, 9, 13", 3 }, { "track Lead, beat 5", 1 }, { "track Lead, beats 5.5, 9", 2 },
        { "track Lead, beats 5, x", 1 },     { "track Lead, beats .5, 9", 1 }, { "track Lead, beats 1.2.3", 1 },
        { "track Lead, beats ", 1 },         { "", 1 },
    };
    for (const auto& [place, count] : cases)
        EXPECT_EQ (omittedMultiplicity (place), count) << place;
}

// In a bulk report an unindented line after "Not exported:" opens a group and the indented lines
// below it are its items. Only the projects and MIDI files counts get tiles; the other counts go
// to the small list.
TEST (ExportReportHtml, BulkPageCountsGroupsAndStrayItems)
{
    TONVIK_REQUIRE_HTML5LIB();
    const auto page = tonvik::exportReportHtml (
        lines ({ "Tonvik export report", "Tonvik: 0.1.0", "System: Linux, 64 bit, x64", "Projects: 2", "MIDI files: 3",
                 "Notes skipped: 1", "Channel curves are unknown and were not added to the MIDI file: 4", "", "Not exported:",
                 "  Stray | before any group", "Song | A | uid-1 | /music/a.als", "  Clip 1 | no notes", "  Clip 2 | too long" }),
        "meta");
    const auto found = htmlQuery (page, {
        "//article/div[@class='label']",
        "//div[@class='small-counts']/div",
        "//div[@class='notice']",
        "//details/summary/text()",
        "//details/summary/span",
        "//details//td",
        "//div[@class='kv']/div/span",
    });
    EXPECT_EQ (found[0], juce::StringArray ({ "Projects", "MIDI files" }));
    EXPECT_EQ (found[1], juce::StringArray ({ "Notes skipped: 1", "Channel curves are unknown and were not added to the MIDI file: 4" }));
    // An item that comes before any group has nothing to belong to, so it is shown as a notice
    // with its indentation kept instead of being lost.
    EXPECT_EQ (found[2], juce::StringArray ({ "  Stray | before any group" }));
    // The group line has four parts, "Song | A | uid-1 | /music/a.als". The last two are the id
    // and the path, and what stands before them is the title, which may itself hold the separator.
    EXPECT_EQ (found[3], juce::StringArray ({ "Song | A" }));
    EXPECT_EQ (found[4], juce::StringArray ({ "2", "/music/a.als", "uid-1" }));
    EXPECT_EQ (found[5], juce::StringArray ({ "Clip 1", "no notes", "Clip 2", "too long" }));
    EXPECT_EQ (found[6], juce::StringArray ({ "Tonvik", "System" }));
}

// Puts one string with all five special HTML characters into every kind of place: header value,
// plugin, track, omitted item, reason, position, notice and meta text.
TEST (ExportReportHtml, EveryReportValueIsEscaped)
{
    TONVIK_REQUIRE_HTML5LIB();
    const char* const nasty = "A&B <i>\"x\"</i> 'y'";
    const auto text = lines ({ "Tonvik export report", "Project: A&B <i>\"x\"</i> 'y'", "", "Written items: 1",
                               "Plugins included: 1", "  A&B <i>\"x\"</i> 'y' (track A&B <i>\"x\"</i> 'y')",
                               "A&B <i>\"x\"</i> 'y' | A&B <i>\"x\"</i> 'y' @ A&B <i>\"x\"</i> 'y'", "A&B <i>\"x\"</i> 'y'" });
    const auto page = tonvik::exportReportHtml (text, "A&B <i>\"x\"</i> 'y'");
    // The raw page is searched first, since a parser could hide a stray tag. The queries below
    // then show that the escaped text reads back unchanged, which also rules out escaping it
    // twice.
    EXPECT_FALSE (page.contains ("<i>"));
    EXPECT_TRUE (page.contains ("A&amp;B &lt;i&gt;&quot;x&quot;&lt;/i&gt; &#39;y&#39;"));
    const auto found = htmlQuery (page, { "//div[@class='kv']//b", "//td[@class='proj']", "//table[@class='batch']//td[2]",
                                          "//details/summary/text()", "//div[@class='notice']", "count(//i)" });
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ (found[i], juce::StringArray ({ nasty })) << i;
    // No element may have come out of the data; the string's own <i> must remain plain text.
    EXPECT_EQ (found[5][0], "0");

    // A batch row's path reaches the title attribute with its quotes escaped.
    const auto batch = tonvik::exportReportHtmlBatch (
        lines ({ "Tonvik export report, several projects", "Format: REAPER",
                 "failed | A&B | /music/\"q\" & <r>.als | could not read | -" }),
        "meta", {});
    EXPECT_TRUE (batch.contains ("title=\"/music/&quot;q&quot; &amp; &lt;r&gt;.als\""));
    // Parsing the attribute gives back the exact path, so the quotes did not end the attribute
    // early.
    EXPECT_EQ (htmlQuery (batch, { "//td[@class='proj']/@title" })[0], juce::StringArray ({ "/music/\"q\" & <r>.als" }));
}

// A report is read by the words of the language that wrote it, whichever language is chosen
// when its page is opened, and the page speaks the report's language.
TEST (ExportReportHtml, AReportReadsBackTheSameInEveryLanguage)
{
    TONVIK_REQUIRE_HTML5LIB();
    // Three of the four entries differ only in the beat, so they become one line that counts 3.
    // With the single entry for the missing track this gives the 4 of omittedItems.
    const std::vector<tonvikExport::Omitted> omitted { { "Kick", "Audio clip has no readable sample", "track 2, beat 32" },
                                                       { "Kick", "Audio clip has no readable sample", "track 2, beat 68.9" },
                                                       { "Kick", "Audio clip has no readable sample", "track 2, beat 110" },
                                                       { "Clip", "Track is missing", "timeline, beat 4.5" } };
    tonvikExport::Plan plan;
    plan.notices = { "Plain notice" };
    tonvikExportRun::Result result;
    // A figure above a thousand is needed here, because only then does the digit grouping differ
    // between languages: "1,501" against "1.501".
    result.writtenItems = result.notesWritten = 1501;
    result.omittedItems = 4;
    const char* const queries[] = { "string(/html/@lang)", "//article/div[@class='n']", "//article/div[@class='label']",
                                    "//details/summary/span[@class='chip']", "//table[@class='list']//span[@class='chip']",
                                    "//div[@class='notice']", "//div[@class='detail']" };
    const auto read = [&] (const juce::String& text)
    {
        return htmlQuery (tonvik::exportReportHtml (text, "meta"), { queries[0], queries[1], queries[2], queries[3], queries[4],
                                                                     queries[5], queries[6] });
    };

    const std::pair<const char*, const char*> writers[] = { { "en", "1,501" }, { "de", "1.501" }, { "ja", "1,501" } };
    for (const auto& [writer, written] : writers)
    {
        SCOPED_TRACE (writer);
        juce::String text;
        std::vector<juce::StringArray> inItsLanguage;
        {
            // For English nothing is installed. For the other writers the language must be in
            // place before the report is built, and it ends with this block, so that the next read
            // runs without one.
            std::optional<ShippedLanguage> language;
            if (juce::String (writer) != "en")
                language.emplace (writer);
            text = tonvik::buildDawExportReport (tonvikExportRun::Format::reaper, false, result, 0, 0, plan, omitted,
                                                 tonvik::ExportReportHeaderInfo {});
            inItsLanguage = read (text);
        }
        EXPECT_EQ (inItsLanguage[0], juce::StringArray ({ writer }));
        EXPECT_EQ (inItsLanguage[1], juce::StringArray ({ written, "4" }));
        EXPECT_EQ (inItsLanguage[3], juce::StringArray ({ "3", "1" })) << "the grouped line counts its three beats";
        // Only the grouped row has a repeat chip; the row that counts one item has none, so the
        // list holds a single entry.
        EXPECT_EQ (inItsLanguage[4], juce::StringArray ({ juce::String (juce::CharPointer_UTF8 ("\xc3\x97")) + "3" }));
        EXPECT_EQ (inItsLanguage[5].size(), 2) << "the plan's notice and the line without plugins; no count or heading taken for one";

        EXPECT_EQ (read (text), inItsLanguage) << "read without a language installed";
        // The batch page takes its figures from a project's report by this separate path, so it is
        // checked against the same text, whichever language wrote it.
        const auto summary = exportReportHtmlInternal::omittedSummary (text);
        EXPECT_TRUE (summary.found) << "the batch page's summary of a project's report";
        EXPECT_EQ (summary.total, "4");
        ASSERT_EQ (summary.reasons.size(), 2u);
        EXPECT_EQ (summary.reasons[0].second, 3);
        // Each text is also read under languages other than its writer's, and the whole answer
        // must match, the lang attribute included.
        for (const char* reader : { "de", "es", "fr", "it", "nl", "pl", "ja" })
        {
            const ShippedLanguage language (reader);
            EXPECT_EQ (read (text), inItsLanguage) << "read in " << reader;
        }
    }
}

// A count is read in the form its report's language writes it, and nothing else passes for one.
TEST (ExportReportHtml, CountsAreReadInTheFormOfTheReportsLanguage)
{
    const auto german = tonvik::ReportLanguage::ofTitle ("Tonvik-Exportbericht", "Tonvik export report");
    const auto english = tonvik::ReportLanguage::ofTitle ("Tonvik export report", "Tonvik export report");
    EXPECT_EQ (german.code(), "de");
    EXPECT_EQ (english.code(), "en");
    // Entry 0 of the count lines is the one for the written items, which is why every case below
    // uses that label in one of the two languages.
    const auto& written = exportReportHtmlInternal::countLines()[0];
    // Digits come back without separators, and an empty string means "not a count". Grouping must
    // be exact: "1.50" and "15.01" have a last group of two digits and ".501" has no first group.
    // The last case has a sound number but an English label, which German does not recognise.
    const struct
    {
        const char* line;
        const tonvik::ReportLanguage& language;
        const char* digits;
    } cases[] = {
        { "Geschriebene Elemente: 1.501", german, "1501" },
        { "Geschriebene Elemente: 1501", german, "1501" },
        { "Geschriebene Elemente: 12.345.678", german, "12345678" },
        { "Geschriebene Elemente: 1.50", german, "" },
        { "Geschriebene Elemente: 15.01", german, "" },
        { "Geschriebene Elemente: 1,501", german, "" },
        { "Geschriebene Elemente: .501", german, "" },
        { "Written items: 1,501", english, "1501" },
        { "Written items: 1.501", english, "" },
        { "Written items: 1501", german, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (exportReportHtmlInternal::numberInLine (c.line, written, c.language), c.digits) << c.line;
}

// Each language's header lines are found by how that language starts them, the three forms of
// the source file line among them, and labelled in that language on the page.
TEST (ExportReportHtml, AHeaderWrittenInAnyLanguageReadsBackInIt)
{
    TONVIK_REQUIRE_HTML5LIB();
    tonvik::ExportReportHeaderInfo header;
    header.project = "Night Drive";
    header.sourceFormat = "Ableton Live";
    header.sourceVersion = "11.3";
    header.targetFormat = "DAWproject";
    header.targetFolder = "/exports";
    header.targetFile = "Night Drive.dawproject";
    header.options = "samples copied: no";
    header.result = "finished";
    tonvik::BulkExportTally tally;
    for (const char* code : { "en", "de", "es", "fr", "it", "nl", "pl", "ja" })
    {
        SCOPED_TRACE (code);
        const ShippedLanguage language (code);
        // The three forms are no source file, a path marked as missing and a path marked as
        // present. The flag is set by hand, so no such file has to exist on the disk.
        for (const auto& [sourceFile, exists] : { std::pair { "", false }, std::pair { "/music/a.als", false },
                                                  std::pair { "/music/a.als", true } })
            {
                header.sourceFile = sourceFile;
                header.sourceFileExists = exists;
                const auto text = tonvik::buildDawExportReport (tonvikExportRun::Format::dawProject, false, {}, 0, 0, {}, {}, header);
                const auto found = htmlQuery (tonvik::exportReportHtml (text, "meta"), { "//div[@class='kv']/div/span", "//div[@class='kv']/div/b" });
                ASSERT_EQ (found[0].size(), 12) << text;
                juce::StringArray labels (found[0]);
                // The argument keeps the comparison case-sensitive. If two header lines were taken
                // for the same field, fewer than twelve labels would be left.
                labels.removeDuplicates (false);
                EXPECT_EQ (labels.size(), 12) << found[0].joinIntoString (", ");
                EXPECT_FALSE (labels.contains ({}));
                EXPECT_EQ (found[1][0], "Night Drive");
                // Only the start is compared, because the value may go on with a remark after the
                // path. With an empty path the word for "unknown" is looked up in the language
                // installed for this round.
                EXPECT_TRUE (found[1][2].startsWith (*sourceFile == 0 ? TRANS ("unknown") : juce::String (sourceFile))) << found[1][2];
                EXPECT_EQ (found[1][6], "Night Drive.dawproject");
            }

        // Runs inside the same language scope, so the bulk report's short header is tested in each
        // language too. An empty tally is enough, as only the header is looked at.
        const auto bulk = htmlQuery (tonvik::exportReportHtml (tonvik::bulkExportReportText (tally, false), "meta"),
                                     { "//div[@class='kv']/div/span", "//div[@class='kv']/div/b" });
        ASSERT_EQ (bulk[0].size(), 2);
        EXPECT_EQ (bulk[1][1], tonvik::shownSystemLine());
    }
}

// The report file is never created. A page is still written beside it under the same base name,
// with no sections, and its meta text starts with the folder's name.
TEST (ExportReportHtml, AnUnreadableReportGivesTheFrameAndMeta)
{
    TONVIK_REQUIRE_HTML5LIB();
    const auto folder = folderNamed ("Gone");
    const auto page = tonvik::writeReportWebPage (folder.getChildFile ("Export report.txt"));
    // The page is loaded from this file next, so a wrong name has to stop the test.
    ASSERT_EQ (page, folder.getChildFile ("Export report.html"));
    const auto found = htmlQuery (page.loadFileAsString(), { "string(//title)", "count(//section)", "string(//div[@class='meta']/strong)" });
    EXPECT_EQ (found[0][0], "Export report");
    EXPECT_EQ (found[1][0], "0");
    EXPECT_TRUE (found[2][0].startsWith ("Gone - ")) << found[2][0];
}

// Gives the full head of a batch report, including the blank line and the column titles, and then
// the rows. The counts line is handed in separately and is not worked out from the rows, so a test
// must keep the two in step where it matters.
juce::String batchText (std::initializer_list<const char*> rows, const char* counts)
{
    juce::StringArray all { "Tonvik export report, several projects", "Format: REAPER", "Date: 2026-05-01 10:00", "Tonvik: 0.1.0",
                            "System: Linux", "Target folder: /exports", "Stopped: no", counts, "",
                            "Status | Project | Original path | Reason | Project report" };
    for (const char* row : rows)
        all.add (juce::String::fromUTF8 (row));
    return all.joinIntoString ("\r\n") + "\r\n";
}

TEST (ExportReportHtml, BatchPageTilesMarkPathsAndNames)
{
    TONVIK_REQUIRE_HTML5LIB();
    // The lengths sit on either side of the limit: 1 + 59 + 4 = 64 characters, and one more for
    // the second path, whose "/q" replaces the leading slash.
    const juce::String path64 = "/" + juce::String::repeatedString ("p", 59) + ".als", path65 = "/q" + path64.substring (1);
    ASSERT_EQ (path64.length(), 64);
    ASSERT_EQ (path65.length(), 65);
    const auto text = batchText ({}, "Complete: 1, with gaps: 0, failed: 1, not reached: 0")
                    + "complete | Short | " + path64 + " | - | -\r\n" + "failed | Long | Name | " + path65
                    + " | could not read | -\r\n";
    ASSERT_TRUE (tonvik::isBatchReport (text));
    // The svg parts are found by local-name() because an HTML parser puts them into the SVG
    // namespace, where a plain element name does not match.
    const auto found = htmlQuery (tonvik::exportReportHtml (text, "Batch - today"), {
        "string(//*[local-name()='svg']/@class)",
        "string(//*[local-name()='svg']/*[local-name()='path']/@d)",
        "//section[contains(@class,'batch-tiles')]/article/@class",
        "//td[@class='proj']/span[@class='path']",
        "//td[@class='proj']/text()",
        "//tbody/tr/td[3]",
        "//span[contains(@class,'pill')]/@class",
        "//div[@class='kv']/div/span",
        "string(//div[@class='meta'])",
    });
    // One failed project and no gaps still warns; the failed tile itself is "ok".
    EXPECT_EQ (found[0][0], "mark warn");
    EXPECT_EQ (found[1][0], "M12 7v6M12 17h.01");
    // The tiles follow the order of the counts line, 1, 0, 1, 0, and a count of zero gets the
    // "zero" class.
    EXPECT_EQ (found[2], juce::StringArray ({ "tile ok", "tile zero", "tile ok", "tile zero" }));
    juce::StringArray shownPaths { path64 };
    // 64 characters are shown whole. From 65 on the start is cut: three dots and the last 61
    // characters again make 64, and the end with the file name stays visible.
    shownPaths.add ("..." + path65.getLastCharacters (61));
    EXPECT_EQ (found[3], shownPaths);
    // A name holding " | " stays whole: the path is the first absolute part.
    EXPECT_EQ (found[4], juce::StringArray ({ "Short", "Long | Name" }));
    EXPECT_EQ (found[5], juce::StringArray ({ "Nothing left out", "could not read" }));
    EXPECT_EQ (found[6], juce::StringArray ({ "pill ok", "pill failed" }));
    // "Stopped: no" is not shown among the header values, while the last two entries are figures
    // the page adds itself.
    EXPECT_EQ (found[7], juce::StringArray ({ "Format", "Date", "Tonvik", "System", "Target folder", "Projects", "Left out in total" }));
    EXPECT_EQ (found[8][0], "Batch - today");

    // Without gaps or failures the mark is the check.
    const auto calm = batchText ({ "complete | Short | /a.als | - | -" }, "Complete: 1, with gaps: 0, failed: 0, not reached: 0");
    EXPECT_EQ (htmlQuery (tonvik::exportReportHtml (calm, "m"), { "string(//*[local-name()='svg']/*[local-name()='path']/@d)" })[0][0], "M4 12.5 9.3 18 20 6");
}

TEST (ExportReportHtml, BatchProjectPagesAreWrittenAndLinked)
{
    TONVIK_REQUIRE_HTML5LIB();
    const auto batch = folderNamed ("Batch (1)");
    const auto songA = batch.getChildFile ("Song A");
    songA.createDirectory();
    // The listed items come to r1 2, r2 1, r3 1 and r4 2, the last from its two beats. That sum of
    // 6 differs from the stated 5 on purpose of the check below, which expects the stated figure.
    songA.getChildFile ("Export report.txt")
        .replaceWithText (lines ({ "Tonvik export report", "Written items: 3", "Items omitted: 5", "A | r1", "A | r1", "B | r2", "C | r3",
                                   "D | r4 @ track D, beats 1, 2" }));
    const auto text = batchText ({ "with gaps | Song A | /music/a.als | - | Song A/Export report.txt" },
                                 "Complete: 0, with gaps: 1, failed: 0, not reached: 0");
    // This call also writes the project's page, so the check for that file has to come after it.
    const auto found = htmlQuery (tonvik::exportReportHtmlBatch (text, "m", batch), {
        "//tbody/tr/td[4]/a/@href",
        "//tbody/tr/td[4]/a",
        "//tbody/tr/td[3]/span",
        "//div[@class='kv']/div[span='Left out in total']/b",
        "//div[@class='kv']/div[span='Projects']/b",
    });
    // The link is relative to the batch folder, with blanks encoded and the report's .txt turned
    // into .html.
    EXPECT_EQ (found[0], juce::StringArray ({ "Song%20A/Export%20report.html" }));
    EXPECT_EQ (found[1], juce::StringArray ({ "Open report" }));
    // The three largest reasons are named and the remaining one, r3, is only counted. Reasons with
    // equal counts keep the order r1, r4 and r2, r3.
    EXPECT_EQ (found[2], juce::StringArray ({ "Items omitted: 5", "2 r1", "2 r4", "1 r2", "and 1 more reason" }));
    EXPECT_EQ (found[3], juce::StringArray ({ "5" }));
    EXPECT_EQ (found[4], juce::StringArray ({ "1" }));
    const auto projectPage = songA.getChildFile ("Export report.html");
    ASSERT_TRUE (projectPage.existsAsFile());
    EXPECT_EQ (htmlQuery (projectPage.loadFileAsString(), { "//div[@class='meta']/strong" })[0], juce::StringArray ({ "Song A" }));

    // A project with gaps whose report is missing leaves the total unknown.
    const auto missing = batchText ({ "with gaps | Song A | /music/a.als | - | Song A/Export report.txt",
                                      "with gaps | Song B | /music/b.als | - | Song B/Export report.txt" },
                                    "Complete: 0, with gaps: 2, failed: 0, not reached: 0");
    const auto page = tonvik::exportReportHtmlBatch (missing, "m", batch);
    // Song A's 5 alone would pass for a complete total, so the page shows a dash as soon as one
    // project's figure cannot be read.
    EXPECT_TRUE (page.contains ("<span>Left out in total</span><b>&mdash;</b>"));
    EXPECT_EQ (htmlQuery (page, { "//tbody/tr[2]/td[3]", "//tbody/tr[2]/td[4]" })[1], juce::StringArray ({ "" }));
}

// A row's report path counts only if it leads to a place inside the batch folder. For any other
// path the page has no link, and no project page is written.
TEST (ExportReportHtml, BatchReportsOutsideTheFolderAreNeitherReadNorWritten)
{
    const auto root = folderNamed ("Root");
    const auto batch = root.getChildFile ("Batch");
    const auto outside = root.getChildFile ("Outside");
    batch.createDirectory();
    outside.createDirectory();
    // The outer report exists and is well formed, so a missing link can only be due to where it
    // lies and not to a failed read.
    outside.getChildFile ("Export report.txt").replaceWithText (lines ({ "Tonvik export report", "Items omitted: 0" }));
    // The link itself is inside the batch folder while its target is not, so comparing path texts
    // alone would accept it.
    ASSERT_TRUE (outside.createSymbolicLink (batch.getChildFile ("Link"), false));

    // Four ways out of the folder: a parent step, an absolute path, the symbolic link, and a
    // parent step behind a leading "./".
    for (const auto& forged : { juce::String ("../Outside/Export report.txt"), outside.getChildFile ("Export report.txt").getFullPathName(),
                                juce::String ("Link/Export report.txt"), juce::String ("./../Outside/Export report.txt") })
    {
        const auto text = batchText ({}, "Complete: 1, with gaps: 0, failed: 0, not reached: 0") + "complete | Song | /music/a.als | - | "
                        + forged + "\r\n";
        const auto page = tonvik::exportReportHtmlBatch (text, "m", batch);
        EXPECT_FALSE (page.contains ("<a href")) << forged;
        EXPECT_FALSE (outside.getChildFile ("Export report.html").exists()) << forged;
    }
    // The counterpart: an ordinary relative path is resolved against the batch folder, even though
    // this test never creates the file.
    EXPECT_EQ (tonvik::batchRowReport (batch, "Song/Export report.txt"), batch.getChildFile ("Song/Export report.txt"));
}

// Each count is read on its own: the unreadable "x" becomes 0 and the failed count after it is
// still found.
TEST (ExportReportHtml, BatchCountsAndStopNotice)
{
    tonvik::BatchData data = tonvik::readBatchReport (
        batchText ({ "not reached | Later | ~/music/l.als | - | -", "complete | Few | /a.als" }, "Complete: 3, with gaps: x, failed: 2")
            .replace ("Stopped: no", "Stopped: yes, by the user"));
    EXPECT_EQ (data.complete, 3);
    EXPECT_EQ (data.withGaps, 0);
    EXPECT_EQ (data.failed, 2);
    EXPECT_EQ (data.stopNotice, "Stopped: yes, by the user");
    // A row with too few separators is dropped; "~" counts as an absolute path.
    ASSERT_EQ (data.rows.size(), 1u);
    EXPECT_EQ (data.rows[0].path, "~/music/l.als");
    // The batch title followed by just a date line is not enough to be taken for a batch report.
    EXPECT_FALSE (tonvik::isBatchReport ("Tonvik export report, several projects\r\nDate: x\r\n"));
}
} // namespace

namespace
{
// Report texts come from disk and may be anything; every one still gives a whole page.
TEST (ExportReportHtml, AnyTextGivesAWholePage)
{
    // The fixed texts aim at the edges: empty names, labels and reasons, separators with nothing
    // between them, plugin entries cut short, and counts too large for 64-bit and 32-bit integers.
    std::vector<juce::String> texts {
        lines ({ "t", "Project: ", ": x", "", " | ", "  | ", " | | ", "a | b @ ", " @  | ", "Not exported:", " |  | ", "  x | y" }),
        lines ({ "t", "Plugins included: 2", "  (track )", "  NAME (track TRACK)", "  (track x", "Written items: 99999999999999999999" }),
        lines ({ "Tonvik export report, several projects", "Format: ", "Complete: , with gaps: 99999999999", "failed |  | / |  | ",
                 "complete | a | ~ | - | ..", "with gaps | b | /x | | /etc/passwd" }),
    };
    // The fixed seed gives the same 200 texts on every run, so a failure can be repeated.
    juce::Random random (91);
    for (int i = 0; i < 200; ++i)
    {
        juce::MemoryBlock bytes;
        // The length is drawn once, from 0 to 399, and then counted down, so an empty text is
        // possible as well.
        for (int b = random.nextInt (400); b > 0; --b)
        {
            // The pool holds the separators the readers split on and the letters of "beats", so
            // that near matches turn up often. The byte \xc3 starts a two-byte UTF-8 character
            // that no other byte here can complete, which makes the text invalid.
            const char pool[] = { '|', ' ', '@', '\n', '\r', ':', '.', ',', '5', 'b', 'e', 'a', 't', 's', '/', '\0', '\xc3' };
            bytes.append (&pool[random.nextInt ((int) sizeof (pool))], 1);
        }
        texts.push_back (bytes.toString());
    }
    const auto folder = folderNamed ("Any");
    // Each text goes through both renderers, whether or not it looks like a batch report.
    for (const auto& text : texts)
        for (const auto& page : { tonvik::exportReportHtml (text, "m"), tonvik::exportReportHtmlBatch (text, "m", folder) })
        {
            EXPECT_TRUE (page.startsWith ("<!doctype html>"));
            // Checking the very end as well as the start shows that the page was not cut off and
            // that its frame is closed.
            EXPECT_TRUE (page.endsWith ("</main>\n</body>\n</html>\n"));
        }
}
} // namespace
