/*
 * Turns the text of a batch report into one HTML page and, on the way, writes a page for each
 * project report it can load. readBatchReport parses the report's English lines into BatchData,
 * batchRowReport settles which file a row may read, and readRowReport loads it and sums up what
 * was left out. exportReportHtmlBatch keeps these results in a vector parallel to data.rows and
 * uses them for the total, the table cells and the links. Status words stay English while the code
 * compares them and are translated only as they join the page.
 */
#include "Export/Report/ExportReportHtml.h"

#include "ViewModel/CountedText.h"

#include <climits>
#include <cstdlib>

namespace tonvik
{
namespace
{
using namespace exportReportHtmlInternal;

// The exact words of a row's first column. pillClass, leftOutCell and the total compare against
// the same spelling, so a word changed here must change there too.
const char* const statusWords[] = { "complete", "with gaps", "failed", "not reached" };

bool isStatusWord (const juce::String& text)
{
    return std::any_of (std::begin (statusWords), std::end (statusWords), [&] (const char* word) { return text == word; });
}

bool hasReport (const juce::String& report)
{
    // A lone dash stands for no report, just as an empty column does.
    return report.isNotEmpty() && report != "-";
}

juce::String realPath (const juce::File& file)
{
    // realpath resolves links and needs a buffer of PATH_MAX bytes. It fails for a path that does
    // not exist; the empty string returned then makes batchRowReport refuse the file.
    char resolved[PATH_MAX];
    return ::realpath (file.getFullPathName().toRawUTF8(), resolved) != nullptr ? juce::String::fromUTF8 (resolved) : juce::String();
}

/** One row of the batch table with its project report read once. */
struct RowReport
{
    // Empty when the row names no report inside the folder. A set path does not yet mean that the
    // file exists.
    juce::File file;
    // Empty when there was no file to load, which keeps reportLink from writing a page.
    juce::String text;
    OmittedSummary summary;
};

RowReport readRowReport (const juce::File& folder, const BatchData::Row& row)
{
    RowReport out;
    out.file = batchRowReport (folder, row.report);
    // A missing file leaves the text empty and summary.found false, so the cell and the total can
    // tell "not known" from "nothing left out".
    if (out.file.existsAsFile())
    {
        out.text = out.file.loadFileAsString();
        out.summary = omittedSummary (out.text);
    }
    return out;
}

juce::String shortenedPath (const juce::String& path)
{
    // Up to 64 characters stay whole. A longer path becomes three dots and its last 61 characters,
    // 64 in all, so the end with the file name stays visible: a path of 80 characters loses its
    // first 19.
    return path.length() < 65 ? path : "..." + path.getLastCharacters (61);
}

juce::String pillClass (const juce::String& status)
{
    if (status == "complete")
        return "ok";
    if (status == "with gaps")
        return "gaps";
    if (status == "failed")
        return "failed";
    // readBatchReport lets only the four status words through, so "not reached" is what remains
    // here.
    return "pending";
}

juce::String leftOutCell (const BatchData::Row& row, const RowReport& report)
{
    // A failed project shows the reason from the batch row and its report is not consulted; "-"
    // means that no reason was given and leaves the cell empty.
    if (row.status == "failed")
        return row.reason == "-" ? juce::String() : escapeHtml (row.reason);
    if (row.status == "not reached")
        return {};
    // Without a report only the status "complete" bears out that nothing was left out. A project
    // with gaps gets an empty cell, since its gaps are not known.
    if (! hasReport (row.report))
        return row.status == "complete" ? "<span class=\"reason empty\">" + escapeHtml (TRANS ("Nothing left out")) + "</span>" : juce::String();
    // No count line was found in the project's report, so the cell stays empty instead of claiming
    // a zero.
    if (! report.summary.found)
        return {};
    // The total arrives as plain digits without group marks, so comparing it as text is enough.
    if (report.summary.total == "0")
        return "<span class=\"reason empty\">" + escapeHtml (TRANS ("Nothing left out")) + "</span>";

    juce::String cell;
    cell << "<span class=\"reason total\">" << escapeHtml (TRANS ("Items omitted: COUNT").replace ("COUNT", ShownNumber::count (report.summary.total.getLargeIntValue()))) << "</span>";
    const auto& reasons = report.summary.reasons;
    // omittedSummary sorts the reasons by count, so these are the three largest. With five
    // reasons, the line below them speaks of 2 more.
    for (std::size_t i = 0; i < reasons.size() && i < 3; ++i)
        cell << "<span class=\"reason\"><b>" << ShownNumber::count (reasons[i].second) << "</b> " << escapeHtml (reasons[i].first) << "</span>";
    if (reasons.size() > 3)
        cell << "<span class=\"reason\">"
             << escapeHtml (countedText ((std::int64_t) reasons.size() - 3, "and COUNT more reason", "and COUNT more reasons")) << "</span>";
    return cell;
}

/** Writes the project's own page beside its report; the link to it, or empty. */
juce::String reportLink (const juce::File& folder, const RowReport& report)
{
    // An empty text covers a row without a report, a refused path and a missing file; in none of
    // these cases is a page written.
    if (report.text.isEmpty())
        return {};
    // The page takes the report's name with another extension, so "Song/report.txt" gives
    // "Song/report.html" and an earlier page of that name is replaced. The link is made only after
    // the write succeeded, so it does not lead to a page that could not be written.
    const auto page = report.file.withFileExtension ("html");
    if (! page.replaceWithText (exportReportHtml (report.text, report.file.getParentDirectory().getFileName()), false, false, "\n"))
        return {};
    // The link is relative to the batch folder, so it still works when the whole folder is moved.
    const auto relative = page.getRelativePathFrom (folder).replaceCharacter ('\\', '/');
    // Escaping also encodes the slashes, which must come back as separators: "My Song/report.html"
    // becomes "My%20Song/report.html".
    const auto href = juce::URL::addEscapeChars (relative, false, true).replace ("%2F", "/");
    return "<a href=\"" + escapeHtml (href) + "\">" + escapeHtml (TRANS ("Open report")) + "</a>";
}

void addTile (juce::String& page, std::int32_t count, const char* status, bool warnWhenSet)
{
    // A count of zero gets its own class whatever warnWhenSet says; the flag matters from one
    // upwards.
    const juce::String kind = count == 0 ? "zero" : warnWhenSet ? "warn" : "ok";
    page << "<article class=\"tile " << kind << "\"><div class=\"n\">" << ShownNumber::count (count) << "</div><div class=\"label\">"
         << escapeHtml (juce::translate (status)) << "</div></article>";
}

void addPair (juce::String& page, const juce::String& label, const juce::String& valueHtml)
{
    // Only the label is escaped here. The value goes in as markup, so callers must escape report
    // text first; this is what lets the total pass an HTML entity.
    page << "<div><span>" << escapeHtml (label) << "</span><b>" << valueHtml << "</b></div>";
}
} // namespace

bool isBatchReport (const juce::String& text)
{
    const auto lines = juce::StringArray::fromLines (text);
    // The first line must match as a whole and in English. The size is checked first because the
    // second line is read too.
    return lines.size() >= 2 && lines[0] == "Tonvik export report, several projects" && lines[1].startsWith ("Format: ");
}

void parseCount (const juce::String& token, const juce::String& label, std::int32_t& count)
{
    // The label must open the token, colon and space included, so a token of another count leaves
    // the value alone.
    const auto start = label + ": ";
    if (! token.startsWith (start))
        return;
    const auto rest = token.substring (start.length());
    // A sign, a space or a group mark makes the rest no plain number and count keeps its value.
    // Larger numbers stop at INT32_MAX instead of wrapping in the cast.
    if (rest.isNotEmpty() && rest.containsOnly ("0123456789"))
        count = (std::int32_t) std::min<std::int64_t> (rest.getLargeIntValue(), INT32_MAX);
}

BatchData readBatchReport (const juce::String& text)
{
    BatchData data;
    // Each label is paired with the member it fills. The labels include the space after the colon,
    // so the value starts right behind them.
    const std::pair<const char*, juce::String*> fields[] = { { "Format: ", &data.format },   { "Date: ", &data.date },
                                                             { "Tonvik: ", &data.version }, { "System: ", &data.system },
                                                             { "Target folder: ", &data.targetFolder } };
    for (const auto& line : juce::StringArray::fromLines (text))
    {
        // Header lines are recognised wherever they stand; if a label comes twice, the later line
        // wins.
        const auto field = std::find_if (std::begin (fields), std::end (fields), [&] (const auto& f) { return line.startsWith (f.first); });
        if (field != std::end (fields))
        {
            *field->second = line.substring ((int) std::strlen (field->first));
            continue;
        }
        if (line.startsWith ("Stopped: yes, by the user") || line.startsWith ("Stopped: yes, the target drive is almost full"))
        {
            // Only the start of the line has to match. The page gets the translated sentence, and
            // whatever follows it in the report is dropped.
            data.stopNotice = line.startsWith ("Stopped: yes, by the user") ? TRANS ("Stopped: yes, by the user")
                                                                            : TRANS ("Stopped: yes, the target drive is almost full");
            continue;
        }
        if (line.startsWith ("Complete: "))
        {
            // "Complete: 3, with gaps: 1, failed: 0, not reached: 2" splits into four tokens. Each
            // is offered to all four labels, and only the matching one takes the number.
            juce::StringArray tokens;
            tokens.addTokens (line, ",", {});
            for (const auto& token : tokens)
            {
                parseCount (token.trim(), "Complete", data.complete);
                parseCount (token.trim(), "with gaps", data.withGaps);
                parseCount (token.trim(), "failed", data.failed);
                parseCount (token.trim(), "not reached", data.notReached);
            }
            continue;
        }
        if (line.startsWith ("Status | Project | Original path | Reason | Project report"))
            continue;

        // The status word in front is what marks a table row; other lines that happen to hold a
        // bar are passed over.
        const auto first = line.indexOf (" | ");
        if (first < 0 || ! isStatusWord (line.substring (0, first).trim()))
            continue;
        // The reason and the report are cut from the right and the status from the left, which
        // leaves name and path together in the middle. A line with too few bars ends up with
        // secondLast at or before first and is skipped.
        const auto last = line.lastIndexOf (" | ");
        const auto secondLast = line.substring (0, last).lastIndexOf (" | ");
        if (secondLast <= first)
            continue;

        // A name may hold " | " itself; the path is the first part that is absolute.
        const auto middle = line.substring (first + 3, secondLast);
        // For "failed | A | B | /p/x | - | -" the middle is "A | B | /p/x". The first bar is
        // followed by "B", which is not absolute; the second is followed by "/p/x", so the name is
        // "A | B". A row without an absolute part is dropped.
        for (int at = middle.indexOf (" | "); at >= 0; at = middle.indexOf (at + 1, " | "))
        {
            const auto path = middle.substring (at + 3);
            if (path.startsWith ("/") || path.startsWith ("~"))
            {
                data.rows.push_back ({ line.substring (0, first).trim(), middle.substring (0, at), path,
                                       line.substring (secondLast + 3, last), line.substring (last + 3).trim() });
                break;
            }
        }
    }
    return data;
}

juce::File batchRowReport (const juce::File& folder, const juce::String& report)
{
    // An empty folder refuses every report, which is how a batch page is built without reading or
    // writing project files. Backslashes are refused because the check below splits at "/" only.
    if (folder == juce::File() || ! hasReport (report) || report.startsWith ("/") || report.startsWith ("~") || report.contains ("\\"))
        return {};
    juce::StringArray parts;
    parts.addTokens (report, "/", {});
    // Whole parts are compared, so a name such as "a..b" still passes.
    if (parts.contains ("..") || parts.contains ("."))
        return {};
    const auto file = folder.getChildFile (report);
    if (! file.isAChildOf (folder))
        return {};

    // A link inside the batch folder may still lead out of it.
    if (file.exists())
    {
        // Both sides are resolved, because the batch folder may itself be reached through a link.
        const auto inside = realPath (folder), target = realPath (file);
        // The added slash keeps a sibling out: "/out/batch2/r.txt" starts with "/out/batch" but
        // not with "/out/batch/". An unresolved target is empty and fails here too.
        if (inside.isEmpty() || ! target.startsWith (inside + "/"))
            return {};
    }
    return file;
}

juce::String exportReportHtmlBatch (const juce::String& text, const juce::String& meta, const juce::File& folder)
{
    const auto data = readBatchReport (text);
    // One entry per row in the same order, also for rows without a report, because the loops below
    // use one index for both vectors.
    std::vector<RowReport> reports;
    for (const auto& row : data.rows)
        reports.push_back (readRowReport (folder, row));

    const auto title = TRANS ("Export report");
    // Projects that were not reached do not turn the mark into a warning by themselves.
    const bool warn = data.withGaps > 0 || data.failed > 0;
    juce::String page = pageStart (title);
    page << "<header class=\"head\"><svg class=\"mark" << (warn ? " warn" : "") << "\" viewBox=\"0 0 24 24\" aria-hidden=\"true\">"
         << "<path d=\"" << (warn ? "M12 7v6M12 17h.01" : "M4 12.5 9.3 18 20 6")
         << "\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"2.4\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/></svg>"
         << "<div><h1>" << escapeHtml (title) << "</h1><div class=\"meta\">" << escapeHtml (meta) << "</div></div></header>\n";

    page << "<section class=\"tiles batch-tiles\">";
    addTile (page, data.complete, "complete", false);
    addTile (page, data.withGaps, "with gaps", true);
    addTile (page, data.failed, "failed", false);
    addTile (page, data.notReached, "not reached", false);
    page << "</section>\n";

    // The total holds only when every project with gaps tells its own.
    juce::String leftOut = "0";
    // Only projects with gaps are added up: 12 and 30 give 42. If one of them has no readable
    // count, the sum would be too low, so a dash replaces it and the loop ends. Without such
    // projects the "0" stands.
    std::int64_t total = 0;
    for (std::size_t i = 0; i < data.rows.size(); ++i)
    {
        if (data.rows[i].status != "with gaps")
            continue;
        if (! reports[i].summary.found)
        {
            leftOut = "&mdash;";
            break;
        }
        total += reports[i].summary.total.getLargeIntValue();
        leftOut = ShownNumber::count (total);
    }

    page << "<section class=\"section\"><h2>" << escapeHtml (TRANS ("Summary")) << "</h2>\n<div class=\"kv\">";
    addPair (page, "Format", escapeHtml (data.format));
    const std::pair<const char*, juce::String> optional[] = {
        { "Date", data.date }, { "Tonvik", data.version }, { "System", data.system }, { "Target folder", data.targetFolder }
    };
    for (const auto& [label, value] : optional)
        if (value.isNotEmpty())
            addPair (page, label, escapeHtml (value));
    addPair (page, TRANS ("Projects"), ShownNumber::count ((std::int64_t) data.rows.size()));
    addPair (page, TRANS ("Left out in total"), leftOut);
    page << "</div>";
    if (data.stopNotice.isNotEmpty())
        page << "<div class=\"notice\">" << escapeHtml (data.stopNotice) << "</div>";
    page << "</section>\n";

    page << "<section class=\"section\"><h2>" << escapeHtml (TRANS ("Projects")) << "</h2>\n"
         << "<table class=\"batch\"><colgroup><col style=\"width:13%\"><col style=\"width:30%\"><col style=\"width:42%\">"
            "<col style=\"width:15%\"></colgroup><thead><tr>";
    for (const char* header : { "Status", "Project", "What was left out", "Report" })
        page << "<th>" << escapeHtml (juce::translate (header)) << "</th>";
    page << "</tr></thead><tbody>\n";
    for (std::size_t i = 0; i < data.rows.size(); ++i)
    {
        const auto& row = data.rows[i];
        // The full path goes into the tooltip and the shortened one below the name. Building the
        // row also writes the project's page, through reportLink.
        page << "<tr><td><span class=\"pill " << pillClass (row.status) << "\">" << escapeHtml (juce::translate (row.status))
             << "</span></td><td class=\"proj\" title=\"" << escapeHtml (row.path) << "\">" << escapeHtml (row.name)
             << "<span class=\"path\">" << escapeHtml (shortenedPath (row.path)) << "</span></td><td>" << leftOutCell (row, reports[i])
             << "</td><td>" << reportLink (folder, reports[i]) << "</td></tr>\n";
    }
    page << "</tbody></table></section>\n";
    return page + pageEnd();
}
} // namespace tonvik
