/*
 * Turns plugin rows into aligned text, a comma-separated table and a web page. All three get their
 * cells from fields(): text and page in the form shown on screen, the table in a form free of the
 * interface language. Rows are written in the order given, without sorting or filtering. `shown`
 * and `total` are printed as passed and not checked against the rows.
 */
#include "UI/Plugins/PluginOverviewList.h"

#include "Library/Places/ReportPage.h"
#include "UI/Plugins/PluginReportStyle.h"
#include "Library/Database/TonvikVersion.h"
#include "UI/Plugins/PluginStatusLook.h"
#include "UI/Plugins/PluginSubtypes.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ShownNumber.h"

#include <algorithm>

namespace
{
using exportReportHtmlInternal::escapeHtml;

// English headings for the comma-separated table and at the same time the keys for translation.
// Their order must match the cells of fields(), and the web page finds the Status column by its
// index 4.
const char* const headers[] = { "Plugin", "Maker", "Type", "Formats", "Status", "Installed as", "Projects", "Tracks", "Newest year",
                                "Installed on" };

// Built anew on each call, so the headings follow the language in force at that moment.
juce::StringArray localizedHeaders()
{
    juce::StringArray out;
    for (const char* header : headers)
        out.add (juce::translate (header));
    return out;
}

// Stays untranslated on purpose of the table form: the same plugin gives the same word in any
// interface language.
juce::String englishStatus (PluginOverviewStatus status)
{
    switch (status)
    {
        case PluginOverviewStatus::installed: return "Installed";
        case PluginOverviewStatus::otherFormat: return "Other format";
        case PluginOverviewStatus::missing: return "Missing";
        case PluginOverviewStatus::partly: return "Partly installed";
        case PluginOverviewStatus::unknown: break;
    }
    return "Unknown";
}

/** One row as its ten cells: as the tab shows them, or in the table's language-free form. */
juce::StringArray fields (const PluginOverviewRow& row, bool tableForm)
{
    const auto label = PluginSubtypes::label (row.subtype);
    // A subtype without a label is left out in both forms. Otherwise the table form writes the key
    // itself, since the label is meant for display.
    const auto subtype = label.isEmpty() ? juce::String() : tableForm ? row.subtype : label;
    const auto kinds = pluginKinds (row, ! tableForm);
    // Kind "Instrument" with subtype "synth" gives "Instrument (synth)". If one of the two is
    // missing the other stands alone, without brackets.
    const auto type = kinds.isEmpty() ? subtype : subtype.isEmpty() ? kinds : kinds + " (" + subtype + ")";

    juce::String installedOn;
    if (row.installedAt.has_value())
    {
        const juce::Time time (*row.installedAt);
        // Year first and zero-padded, so that the dates also sort correctly as plain text. The
        // other form is the date without the time.
        installedOn = tableForm ? time.formatted ("%Y-%m-%d") : time.toString (true, false);
    }
    // Must return exactly as many cells as there are headings: the text writer sizes its widths by
    // `headers` and indexes them by cell, so an extra cell would reach past the end.
    return { row.name,
             row.maker,
             type,
             row.formats.joinIntoString (tableForm ? "; " : ", "),
             tableForm ? englishStatus (row.status) : PluginStatusLook::text (row),
             row.status == PluginOverviewStatus::otherFormat ? row.installedFormats.joinIntoString ("; ") : juce::String(),
             tableForm ? juce::String (row.projectCount) : ShownNumber::count (row.projectCount),
             tableForm ? juce::String (row.trackCount) : ShownNumber::count (row.trackCount),
             row.newestYear.has_value() ? juce::String (*row.newestYear) : juce::String(),
             installedOn };
}

juce::String csvField (const juce::String& text)
{
    // Inner quotes are doubled, so 7" mix becomes "7"" mix". Commas and line breaks within the
    // quotes remain part of the cell.
    return "\"" + text.replace ("\"", "\"\"") + "\"";
}

// The names are repeated as selectors in ownStyle(); a name changed in one place alone loses its
// colour.
juce::String statusClass (PluginOverviewStatus status)
{
    switch (status)
    {
        case PluginOverviewStatus::installed: return "status-installed";
        case PluginOverviewStatus::otherFormat: return "status-other";
        case PluginOverviewStatus::missing: return "status-missing";
        case PluginOverviewStatus::partly: return "status-partly";
        case PluginOverviewStatus::unknown: break;
    }
    return "status-unknown";
}

juce::String ownStyle()
{
    return "<style>\n" + pluginTableRules()
           + juce::String (
               ".plugin-table td.status-installed{color:var(--good)}"
               ".plugin-table td.status-other,.plugin-table td.status-partly{color:var(--warning)}"
               ".plugin-table td.status-missing{color:var(--error)}"
               ".plugin-table td.status-unknown{color:var(--textDim)}")
           + "\n</style>";
}
} // namespace

juce::String pluginKinds (const PluginOverviewRow& row, bool translated)
{
    // Both flags give "Instrument, Effect". The untranslated branch serves the comma-separated
    // table.
    juce::StringArray kinds;
    if (row.isInstrument)
        kinds.add (translated ? TRANS ("Instrument") : juce::String ("Instrument"));
    if (row.isEffect)
        kinds.add (translated ? TRANS ("Effect") : juce::String ("Effect"));
    return kinds.joinIntoString (", ");
}

juce::String pluginOverviewListText (const std::vector<PluginOverviewRow>& rows, int shown, int total)
{
    // The headings go in as the first line, so that they count towards the column widths too.
    std::vector<juce::StringArray> table { localizedHeaders() };
    for (const auto& row : rows)
        table.push_back (fields (row, false));
    std::vector<int> widths (std::size (headers), 0);
    for (const auto& line : table)
        for (int c = 0; c < line.size(); ++c)
            widths[(size_t) c] = std::max (widths[(size_t) c], line[c].length());

    juce::StringArray lines;
    for (const auto& line : table)
    {
        juce::String text;
        // If the widest name has 12 characters, "Reverb" is padded from 6 to 14. Widths are
        // counted in characters, so the columns line up in a fixed-width font.
        for (int c = 0; c < line.size(); ++c)
            text << (c + 1 < line.size() ? line[c].paddedRight (' ', widths[(size_t) c] + 2) : line[c]);
        // Removes the padding that remains at the end when the last cell is empty, as for a plugin
        // without an installation date.
        lines.add (text.trimEnd());
    }

    juce::String out;
    // VERSION and DATE are replaced after translation, so a translated text must keep both words
    // as they are.
    out << TRANS ("Plugin list, Tonvik VERSION, DATE")
               .replace ("VERSION", juce::String (TonvikVersion::number()))
               .replace ("DATE", juce::Time::getCurrentTime().toString (true, false))
        << "\n"
        << withPlaceholders (TRANS ("SHOWN of TOTAL plugins"), { { "SHOWN", ShownNumber::count (shown) }, { "TOTAL", ShownNumber::count (total) } })
        << "\n\n"
        << lines.joinIntoString ("\n");
    return out;
}

juce::String pluginOverviewListCsv (const std::vector<PluginOverviewRow>& rows)
{
    juce::StringArray lines;
    juce::StringArray cells;
    for (const char* header : headers)
        cells.add (csvField (header));
    lines.add (cells.joinIntoString (","));
    for (const auto& row : rows)
    {
        // `cells` is reused from line to line and would otherwise still hold the previous row.
        cells.clearQuick();
        for (const auto& cell : fields (row, true))
            cells.add (csvField (cell));
        lines.add (cells.joinIntoString (","));
    }
    // The three bytes decode to one character, which becomes the byte-order mark again when the
    // text is saved as UTF-8. Spreadsheets use it to recognise the encoding.
    return juce::String::fromUTF8 ("\xef\xbb\xbf") + lines.joinIntoString ("\r\n");
}

juce::String pluginOverviewListHtml (const std::vector<PluginOverviewRow>& rows, int shown, int total)
{
    const auto title = TRANS ("Plugin list");
    // With nothing filtered out the count stands alone, otherwise it reads as a part of the total.
    const auto meta = shown == total ? countedText (total, "1 plugin", "COUNT plugins")
                                     : withPlaceholders (TRANS ("SHOWN of TOTAL plugins shown"),
                                                         { { "SHOWN", ShownNumber::count (shown) }, { "TOTAL", ShownNumber::count (total) } });
    auto page = exportReportHtmlInternal::pageStart (title, ownStyle());
    page << "<header><h1>" << escapeHtml (title) << "</h1><div class=\"meta\">" << escapeHtml (meta) << "</div></header>\n"
         << "<section class=\"section\"><table class=\"plugin-table\"><thead><tr>";
    for (const auto& header : localizedHeaders())
        page << "<th>" << escapeHtml (header) << "</th>";
    page << "</tr></thead><tbody>\n";
    for (const auto& row : rows)
    {
        const auto cells = fields (row, false);
        page << "<tr>";
        for (int c = 0; c < cells.size(); ++c)
        {
            if (c == 0)
                page << "<td class=\"plugin-name\">";
            else if (c == 4)
                page << "<td class=\"plugin-status " << statusClass (row.status) << "\">";
            else
                page << "<td>";
            // Names and makers are free text: an & or < in them would otherwise be read as markup.
            page << escapeHtml (cells[c]) << "</td>";
        }
        page << "</tr>\n";
    }
    page << "</tbody></table></section>\n";
    return page + exportReportHtmlInternal::pageEnd();
}
