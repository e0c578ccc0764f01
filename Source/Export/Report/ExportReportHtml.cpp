/*
 * Turns the plain text of an export report back into data and writes that data out as an HTML
 * page. A batch report is passed on at once; for a single report the language comes from the title
 * line, and translated texts are then compared with the lines to recognise them. readSingleReport
 * sorts the lines into a SingleReport in one pass, and the order of its tests decides what a line
 * with several possible readings becomes. exportReportHtml then works out the tile detail and the
 * split bar from the counts and writes the sections in a fixed order, leaving out those without
 * content. Counts stay plain digits until they are written.
 */
#include "Export/Report/ExportReportHtml.h"

#include "Export/Report/ExportReport.h"

#include <optional>

namespace tonvik
{
namespace
{
using namespace exportReportHtmlInternal;

// Indexes into countLines() of the patterns that the page treats apart.
constexpr std::size_t writtenItems = 0, pluginsIncluded = 2, notesCount = 4, audioClipsCount = 5, pluginsCount = 6;

// A large count at the top of the page. `value` holds plain digits, `detail` stays empty until
// exportReportHtml adds the parts to the written items tile, and `warn` picks the tile's style
// class.
struct Tile
{
    juce::String label, value, detail;
    bool warn = false;
};

// A smaller count, known by its translated label alone, which is why exportReportHtml compares
// labels to find the parts of the written items.
struct Count
{
    juce::String label, value;
};

/** Everything the page shows, collected from the report's lines in their order. */
struct SingleReport
{
    // Set for both header forms that readHeader knows; when false, the page head shows the meta
    // text or the title line instead.
    bool hasHeader = false;
    std::vector<std::pair<juce::String, juce::String>> header;
    juce::String formatLine;
    std::vector<Tile> tiles;
    // Counts without a tile of their own. The plugin count is added here a second time under a
    // project header, so that it can take part in the split of the written items.
    std::vector<Count> smallCounts;
    juce::StringArray plugins, notices;
    // Keyed by reason, so entries of one reason meet even when their lines are apart, and the page
    // lists the reasons in the order of StringLess rather than of the report.
    std::map<juce::String, std::vector<OmittedEntry>, StringLess> omitted;
    // Kept in report order, because a row line belongs to the group line last read before it.
    std::vector<ProjectGroup> groups;
};

// The heading last read. Just byReason and notices change how later lines are read; the other
// values leave the tests as they are.
enum class Section { none, summary, byReason, notices, oneEach };

/** The header's line starts in the report's language with the label each shows on the page
    ("Project: " and "Project"). */
std::vector<std::pair<juce::String, juce::String>> headerStarts (const ReportLanguage& language)
{
    std::vector<std::pair<juce::String, juce::String>> starts;
    // Counts through the enum by its integer values, so project has to stay the first enumerator,
    // result the last, and the values between them without gaps.
    for (int line = (int) ExportReportHeaderLine::project; line <= (int) ExportReportHeaderLine::result; ++line)
    {
        const auto start = exportReportHeaderStart ((ExportReportHeaderLine) line, language);
        auto label = start.trimEnd();
        // The label ends in the language's colon, full width in Japanese.
        while (label.endsWithChar (':') || label.endsWithChar (0xff1a))
            label = label.dropLastCharacters (1).trimEnd();
        // An empty start would match every line in headerPair; a start of nothing but colons and
        // spaces is dropped here too.
        if (label.isNotEmpty())
            starts.emplace_back (start, label);
    }
    return starts;
}

/** The pair of a header line: the label of the longest start it begins with, and the rest. */
std::optional<std::pair<juce::String, juce::String>> headerPair (const juce::String& line,
                                                                 const std::vector<std::pair<juce::String, juce::String>>& starts)
{
    const std::pair<juce::String, juce::String>* best = nullptr;
    // The longest match wins so that a start which is itself the beginning of another one cannot
    // take the other's line. "Project: Demo" with the start "Project: " gives the label "Project"
    // and the value "Demo".
    for (const auto& start : starts)
        if (line.startsWith (start.first) && (best == nullptr || start.first.length() > best->first.length()))
            best = &start;
    if (best == nullptr)
        return std::nullopt;
    return std::pair { best->second, line.substring (best->first.length()) };
}

/** Where the body starts: after the header block, or after the title line without one. */
int readHeader (const juce::StringArray& lines, SingleReport& report, bool& projectHeader, const ReportLanguage& language)
{
    // Tells the caller which header form was found: true for the full block that begins with the
    // project line, false for the short form and for no header, although the short form also sets
    // hasHeader.
    projectHeader = false;
    const auto starts = headerStarts (language);
    const auto startOf = [&language] (ExportReportHeaderLine line) { return exportReportHeaderStart (line, language); };
    if (lines.size() >= 2 && lines[1].startsWith (startOf (ExportReportHeaderLine::project)))
    {
        report.hasHeader = projectHeader = true;
        // The block runs from the line after the title to the first empty line or the end of the
        // text. A line that begins with none of the starts adds no pair, but the block goes on.
        int i = 1;
        for (; i < lines.size() && lines[i].isNotEmpty(); ++i)
            if (auto pair = headerPair (lines[i], starts))
                report.header.push_back (std::move (*pair));
        return i;
    }
    const auto tonvik = startOf (ExportReportHeaderLine::tonvik), system = startOf (ExportReportHeaderLine::system);
    // The short form is exactly two lines below the title, so the body begins at index 3 whether
    // or not an empty line follows.
    if (lines.size() >= 3 && lines[1].startsWith (tonvik) && lines[2].startsWith (system))
    {
        report.hasHeader = true;
        for (const int line : { 1, 2 })
            if (auto pair = headerPair (lines[line], starts))
                report.header.push_back (std::move (*pair));
        return 3;
    }
    return 1;
}

// Reads the body line by line, and the first test that accepts a line ends its handling. The tests
// run from exact headings over counts to the loose " | " forms, so moving one changes what lines
// become.
SingleReport readSingleReport (const juce::StringArray& lines, const ReportLanguage& language)
{
    SingleReport report;
    bool projectHeader = false;
    const int bodyStart = readHeader (lines, report, projectHeader, language);

    // Headings are compared with the whole line, so a notice or item that merely contains such a
    // word does not open a section.
    const auto summaryHeading = language.translate ("Summary"), byReasonHeading = language.translate ("Left out by reason"),
               noticesHeading = language.translate ("Notices"), oneEachHeading = language.translate ("Left out, one line each");
    const auto notExportedLine = language.translate ("Not exported") + ":";
    const auto logicFormat = language.translate ("Export format: Logic Pro project"),
               flFormat = language.translate ("Export format: FL Studio project");
    const auto curvesLabel = language.translate ("Channel curves are unknown and were not added to the MIDI file");
    const auto curvesStart = curvesLabel + ": ";

    const auto& patterns = countLines();
    // Both lists run parallel to `patterns`, so one index k serves all three. They are built once
    // here rather than for every line.
    std::vector<TranslatedCount> translated;
    juce::StringArray labels;
    for (const auto& pattern : patterns)
    {
        translated.push_back (translatedCount (pattern, language));
        labels.add (countLabel (pattern, language));
    }

    auto section = Section::none;
    // notExported stays set to the end once its line is met, and from then on lines with " | " are
    // read as groups and rows. pluginList is true while indented lines still belong to the plugins
    // count above them.
    bool notExported = false, pluginList = false;
    for (int i = bodyStart; i < lines.size(); ++i)
    {
        const auto& line = lines[i];
        if (line.trim().isEmpty())
            continue;

        if (line == summaryHeading || line == byReasonHeading || line == noticesHeading || line == oneEachHeading)
        {
            section = line == summaryHeading ? Section::summary
                    : line == byReasonHeading ? Section::byReason
                    : line == noticesHeading  ? Section::notices
                                              : Section::oneEach;
            continue;
        }
        // The reasons are counted from the one-line-each lines instead.
        if (section == Section::byReason)
            continue;
        if (line == notExportedLine)
        {
            notExported = true;
            continue;
        }
        if (line.startsWith (logicFormat) || line.startsWith (flFormat))
        {
            report.formatLine = line;
            continue;
        }
        if (line.startsWith (curvesStart))
        {
            // When no count follows the label, the line is not taken here and goes on to the tests
            // below.
            if (const auto rest = language.countDigits (line.substring (curvesStart.length())); rest.isNotEmpty())
            {
                report.smallCounts.push_back ({ curvesLabel, rest });
                continue;
            }
        }

        bool counted = false;
        for (std::size_t k = 0; k < patterns.size() && ! counted; ++k)
        {
            const auto number = numberIn (line, translated[k], language);
            if (number.isEmpty())
                continue;
            counted = true;
            // The warning style is decided on the pattern's own text, not on the translated label,
            // so it comes out the same in every language.
            if (patterns[k].tile)
                report.tiles.push_back ({ labels[(int) k], number, {}, juce::String (patterns[k].pattern).contains ("omitted") });
            else
                report.smallCounts.push_back ({ labels[(int) k], number });
            if (k == pluginsIncluded)
            {
                if (projectHeader)
                    report.smallCounts.push_back ({ labels[(int) pluginsCount], number });
                // Opens the plugin list: the indented lines that follow name the plugins counted
                // here.
                pluginList = true;
            }
        }
        if (counted)
            continue;

        // The first line without an indent to get this far closes the list. Empty lines, headings
        // and counts have left the loop body before this point and so keep it open.
        const bool listBefore = pluginList;
        const bool indented = line.startsWith ("  ");
        pluginList = indented && listBefore;
        const auto bar = line.lastIndexOf (" | ");

        if (indented && listBefore && ! notExported)
        {
            report.plugins.add (line.trim());
            continue;
        }
        // Tested before the group form, since an indented row whose item itself contains " | "
        // would otherwise pass for a group. In "  a.wav | missing" the bar is at 7, so the item is
        // characters 2 to 6, "a.wav", and the reason starts at 10.
        if (notExported && indented && bar >= 0 && ! report.groups.empty())
        {
            report.groups.back().rows.push_back ({ line.substring (2, bar), line.substring (bar + 3) });
            continue;
        }
        if (notExported && bar >= 0)
        {
            const auto before = line.substring (0, bar);
            // A group line has three parts and is split from the right, so a " | " inside the
            // first part stays there. The first part must have at least one character; otherwise
            // the line goes on and ends up as a notice.
            if (const auto second = before.lastIndexOf (" | "); second >= 1)
            {
                report.groups.push_back ({ before.substring (0, second), before.substring (second + 3), line.substring (bar + 3), {} });
                continue;
            }
        }
        // An omitted item, "ITEM | REASON @ PLACE" with the place optional. "Clip | not supported
        // @ 12" gives the item "Clip", the reason "not supported" and the place "12". Under the
        // notices heading this form is not looked for, so a notice may contain " | ".
        if (! notExported && bar >= 0 && section != Section::notices)
        {
            const auto rest = line.substring (bar + 3).trim();
            juce::String reason = rest, place;
            if (const auto at = rest.lastIndexOf (" @ "); at >= 0)
            {
                place = rest.substring (at + 3).trim();
                reason = rest.substring (0, at).trim();
            }
            report.omitted[reason].push_back ({ line.substring (0, bar), place, omittedMultiplicity (place, language) });
            continue;
        }
        // What no test above has taken is shown as a notice, so an unknown line still reaches the
        // page.
        report.notices.add (line);
    }
    return report;
}

/** A count the report's lines gave as plain digits, in the language's form again. */
juce::String shownCount (const juce::String& digits, const ReportLanguage& language)
{
    return ShownNumber::count (digits.getLargeIntValue(), language.numbers());
}

// Opens a section and leaves it open; the caller has to write the closing section tag after its
// content.
juce::String headed (const juce::String& heading)
{
    return "<section class=\"section\"><h2>" + escapeHtml (heading) + "</h2>\n";
}

/** "NAME (track TRACK)" read back into the plugin's name and track; the whole entry as the
    name, without a track, when it does not have that form. */
std::pair<juce::String, juce::String> pluginAndTrack (const juce::String& entry, const juce::String& pattern)
{
    // The translated pattern may put the track before the name, so the two places are ordered
    // first and the text around them is cut out. For "NAME (track TRACK)" nothing stands before, "
    // (track " between and ")" after, and "Reverb (track Vox)" gives "Reverb" and "Vox".
    const auto nameAt = pattern.indexOf ("NAME"), trackAt = pattern.indexOf ("TRACK");
    if (nameAt < 0 || trackAt < 0)
        return { entry, {} };
    const bool nameFirst = nameAt < trackAt;
    const auto firstAt = nameFirst ? nameAt : trackAt, secondAt = nameFirst ? trackAt : nameAt;
    const auto firstLength = nameFirst ? 4 : 5, secondLength = nameFirst ? 5 : 4;
    const auto before = pattern.substring (0, firstAt), middle = pattern.substring (firstAt + firstLength, secondAt),
               after = pattern.substring (secondAt + secondLength);
    // Without text between the two places there is nothing to cut at. The length test keeps the
    // text before and the text after from matching the same characters of a short entry.
    if (middle.isEmpty() || entry.length() < before.length() + after.length() || ! entry.startsWith (before) || ! entry.endsWith (after))
        return { entry, {} };
    const auto inner = entry.substring (before.length(), entry.length() - after.length());
    // The cut is chosen in favour of the plugin's name: when the separating text occurs more than
    // once, the extra occurrences stay in the name and not in the track, whichever comes first.
    const auto cut = nameFirst ? inner.lastIndexOf (middle) : inner.indexOf (middle);
    if (cut < 0)
        return { entry, {} };
    const auto first = inner.substring (0, cut), second = inner.substring (cut + middle.length());
    const auto& name = nameFirst ? first : second;
    const auto& track = nameFirst ? second : first;
    if (name.isEmpty() || track.isEmpty())
        return { entry, {} };
    return { name, track };
}

// Gathers the plugins under their tracks, in the order in which the tracks first appear. Entries
// that pluginAndTrack could not split share one row with an empty track cell.
void addPluginTable (juce::String& page, const juce::StringArray& plugins, const ReportLanguage& language)
{
    const auto pattern = language.translate ("NAME (track TRACK)");
    std::vector<std::pair<juce::String, juce::StringArray>> byTrack;
    for (const auto& entry : plugins)
    {
        const auto [name, track] = pluginAndTrack (entry, pattern);
        auto found = std::find_if (byTrack.begin(), byTrack.end(), [&t = track] (const auto& group) { return group.first == t; });
        if (found == byTrack.end())
            found = byTrack.insert (byTrack.end(), { track, {} });
        // Escaped here, one name at a time, because the names are later joined with a break tag
        // that has to remain markup.
        found->second.add (escapeHtml (name));
    }

    page << headed (countLabel (countLines()[pluginsIncluded], language))
         << "<table class=\"batch\"><colgroup><col style=\"width:35%\"><col style=\"width:65%\"></colgroup>"
         << "<thead><tr><th>" << escapeHtml (language.translate ("Track")) << "</th><th>" << escapeHtml (language.translate ("Plugin"))
         << "</th></tr></thead><tbody>\n";
    for (const auto& [track, names] : byTrack)
        page << "<tr><td class=\"proj\">" << escapeHtml (track) << "</td><td>" << names.joinIntoString ("<br>") << "</td></tr>\n";
    page << "</tbody></table></section>\n";
}

// Writes one open block per reason. The number beside the reason adds up multiplicities, not table
// rows: entries standing for 3 places and 1 place show 4.
void addOmitted (juce::String& page, const SingleReport& report, const ReportLanguage& language)
{
    page << headed (language.translate ("Left out"));
    for (const auto& [reason, entries] : report.omitted)
    {
        int total = 0;
        for (const auto& entry : entries)
            total += entry.multiplicity;
        page << "<details open><summary>" << escapeHtml (reason) << "<span class=\"chip\">" << ShownNumber::count (total, language.numbers()) << "</span></summary>"
             << "<table class=\"list\"><tbody>\n";
        for (const auto& row : groupRows (entries))
        {
            page << "<tr><td class=\"name\">" << escapeHtml (row.item);
            if (row.place.isNotEmpty())
                page << " <span class=\"path\">" << escapeHtml (row.place) << "</span>";
            if (row.multiplicity > 1)
                page << "<span class=\"chip\">&times;" << ShownNumber::count (row.multiplicity, language.numbers()) << "</span>";
            page << "</td></tr>\n";
        }
        page << "</tbody></table></details>\n";
    }
    page << "</section>\n";
}

// Writes one open block per group, with its number of rows beside the name; a group without rows
// is still shown, with 0.
void addNotExported (juce::String& page, const SingleReport& report, const ReportLanguage& language)
{
    page << headed (language.translate ("Not exported"));
    for (const auto& group : report.groups)
    {
        page << "<details open><summary>" << escapeHtml (group.name) << "<span class=\"chip\">" << (int) group.rows.size()
             << "</span><span class=\"path\">" << escapeHtml (group.path) << "</span><span class=\"path\">" << escapeHtml (group.uid)
             << "</span></summary><table><tbody>\n";
        for (const auto& row : group.rows)
            page << "<tr><td class=\"file\">" << escapeHtml (row.item) << "</td><td>" << escapeHtml (row.reason) << "</td></tr>\n";
        page << "</tbody></table></details>\n";
    }
    page << "</section>\n";
}
} // namespace

// Builds the page for a report's text. For a single report `meta` is shown just when there is no
// header, and the title line takes its place when it is empty.
juce::String exportReportHtml (const juce::String& text, const juce::String& meta)
{
    if (isBatchReport (text))
        return exportReportHtmlBatch (text, meta, {});

    auto lines = juce::StringArray::fromLines (text);
    if (text.isEmpty())
        lines.clear();
    // juce::StringArray gives an empty string for an index out of range, so this also works for a
    // text without lines.
    const auto language = ReportLanguage::ofTitle (lines[0], "Tonvik export report");
    auto report = readSingleReport (lines, language);

    const auto title = language.translate ("Export report");
    juce::String page = pageStart (title, {}, language.code());
    page << "<header class=\"head\"><svg class=\"mark\" viewBox=\"0 0 24 24\" aria-hidden=\"true\"><path d=\"M4 12.5 9.3 18 20 6\" "
            "fill=\"none\" stroke=\"currentColor\" stroke-width=\"2.4\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/></svg>"
         << "<div><h1>" << escapeHtml (title) << "</h1><div class=\"meta\">";
    if (! report.hasHeader)
    {
        const auto shown = meta.isNotEmpty() || lines.isEmpty() ? meta : lines[0];
        page << "<strong>" << escapeHtml (shown) << "</strong>";
        if (report.formatLine.isNotEmpty())
            page << " &middot; " << escapeHtml (report.formatLine);
    }
    page << "</div></div></header>\n";

    if (! report.header.empty())
    {
        page << "<section class=\"section\"><div class=\"kv\">";
        for (const auto& [label, value] : report.header)
            page << "<div><span>" << escapeHtml (label) << "</span><b>" << escapeHtml (value) << "</b></div>";
        page << "</div></section>\n";
    }

    const auto& patterns = countLines();
    const auto writtenLabel = countLabel (patterns[writtenItems], language);
    const juce::StringArray partLabels { countLabel (patterns[notesCount], language), countLabel (patterns[audioClipsCount], language),
                                         countLabel (patterns[pluginsCount], language) };
    // Points into report.tiles, so that vector must not grow or be reordered from here on. It
    // stays null when the report has no written items count, which the steps below check.
    Tile* written = nullptr;
    for (auto& tile : report.tiles)
        if (tile.label == writtenLabel)
            written = &tile;

    std::vector<Count> parts;
    for (const auto& count : report.smallCounts)
        if (partLabels.contains (count.label))
            parts.push_back (count);
    // Joins the parts into one line under the written items, with a comma between them but none in
    // front of the first.
    if (written != nullptr)
        for (const auto& part : parts)
            written->detail << (written->detail.isEmpty() ? "" : ", ") << shownCount (part.value, language) << " " << part.label.toLowerCase();

    if (! report.tiles.empty())
    {
        page << "<section class=\"tiles\">";
        for (const auto& tile : report.tiles)
        {
            page << "<article class=\"tile " << (tile.warn ? "warn" : "ok") << "\"><div class=\"n\">" << escapeHtml (shownCount (tile.value, language))
                 << "</div><div class=\"label\">" << escapeHtml (tile.label) << "</div>";
            if (tile.detail.isNotEmpty())
                page << "<div class=\"detail\">" << escapeHtml (tile.detail) << "</div>";
            page << "</article>";
        }
        page << "</section>\n";
    }

    if (written != nullptr && parts.size() >= 2)
    {
        const auto total = written->value.getLargeIntValue();
        std::int64_t sum = 0;
        for (const auto& part : parts)
            sum += part.value.getLargeIntValue();
        // The bar is drawn just when the parts add up exactly to the total, so its widths describe
        // the whole; total > 0 also keeps the division below from dividing by zero. A total of 40
        // with parts of 30 and 10 gives widths of 75.0% and 25.0%.
        if (sum == total && total > 0)
        {
            page << headed (writtenLabel) << "<div class=\"split\">";
            for (const auto& part : parts)
                page << "<span style=\"width:" << juce::String ((double) part.value.getLargeIntValue() * 100.0 / (double) total, 1) << "%\"></span>";
            page << "</div><div class=\"legend\">";
            for (const auto& part : parts)
                page << "<span><i></i>" << escapeHtml (part.label) << " " << escapeHtml (shownCount (part.value, language)) << "</span>";
            page << "</div></section>\n";
        }
    }

    // With a written items tile its parts already stand in the tile's detail, so this plain list
    // is for reports without that tile.
    if (written == nullptr && ! report.smallCounts.empty())
    {
        page << "<section class=\"section\"><div class=\"small-counts\">";
        for (const auto& count : report.smallCounts)
            page << "<div>" << escapeHtml (count.label) << ": <strong>" << escapeHtml (shownCount (count.value, language)) << "</strong></div>";
        page << "</div></section>\n";
    }

    if (! report.plugins.isEmpty())
        addPluginTable (page, report.plugins, language);

    if (! report.notices.isEmpty())
    {
        page << headed (language.translate ("Notices"));
        for (const auto& notice : report.notices)
            page << "<div class=\"notice\">" << escapeHtml (notice) << "</div>\n";
        page << "</section>\n";
    }

    if (! report.omitted.empty())
        addOmitted (page, report, language);
    if (! report.groups.empty())
        addNotExported (page, report, language);

    return page + pageEnd();
}
} // namespace tonvik
