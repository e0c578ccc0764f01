/*
 * Turns the plugin list of a project into a tab-separated text or an HTML page and saves one of
 * them to the reports folder. Both builders read the same PluginListExport and change nothing in
 * it, so they can also be called without writing a file. The saving function takes the folder
 * first, then a file name, and builds just the format asked for. Plain text cells go out as they
 * are, while the page escapes names and labels as it appends them.
 */
#include "UI/Plugins/PluginListReport.h"

#include "Core/Bytes/SafeFileName.h"
#include "Library/Places/ReportPage.h"
#include "UI/Plugins/PluginReportStyle.h"
#include "Library/Places/ReportsFolder.h"

namespace
{
using exportReportHtmlInternal::escapeHtml;

// The order must match the cells written per row in both formats. The text uses these words as
// they are; the page uses them as translation keys.
const char* const columns[] = { "Plugin", "Maker", "Format", "Status", "Role", "Track" };

juce::String ownStyle()
{
    return "<style>\n" + pluginTableRules()
           + juce::String (
               ".plugin-meta{margin-bottom:22px}"
               ".plugin-status.installed{color:var(--good)}"
               ".plugin-status.not-installed{color:var(--error);font-weight:750}"
               ".plugin-status.unknown{color:var(--warning)}"
               ".plugin-status.built-in{color:var(--textFaint)}"
               ".plugin-tiles .tile{flex:1 1 calc(25% - 13px)}"
               ".plugin-tiles .tile.installed .n{color:var(--good)}"
               ".plugin-tiles .tile.missing .n{color:var(--error)}"
               "@media (max-width:640px){.plugin-tiles .tile{flex:1 1 calc(50% - 9px)}}")
           + "\n</style>";
}

// Gives the class that the colour rules in ownStyle select on. State 2 and any number not listed
// end as "unknown", so a new state still gets a style.
juce::String statusClass (std::int32_t state)
{
    switch (state)
    {
        case 0: return "installed";
        case 1: return "not-installed";
        case 3: return "built-in";
        default: return "unknown";
    }
}

// An empty ownClass leaves just "tile" without a trailing space. The class is written unescaped
// and read through the pointer, so pass a literal, never null; the label is escaped here.
void addTile (juce::String& page, std::int32_t count, const juce::String& label, const char* ownClass)
{
    page << "<article class=\"tile" << (*ownClass != 0 ? " " : "") << ownClass << "\"><div class=\"n\">" << (int) count
         << "</div><div class=\"label\">" << escapeHtml (label) << "</div></article>";
}
} // namespace

juce::String pluginListReportText (const PluginListExport& list)
{
    juce::StringArray lines;
    // The 6 is the length of columns and has to change with it.
    lines.add (juce::StringArray (columns, 6).joinIntoString ("\t"));
    for (const auto& row : list.rows)
        lines.add (juce::StringArray { row.name, row.maker, row.format, row.status, row.role, row.track }.joinIntoString ("\t"));
    // Joining, rather than ending each line, means an empty list gives the header alone.
    return lines.joinIntoString ("\n");
}

juce::String pluginListReportHtml (const PluginListExport& list)
{
    // The name is put in after the translation lookup, so the key stays the same for each project.
    const auto title = TRANS ("Plugins in NAME").replace ("NAME", list.projectName);
    auto page = exportReportHtmlInternal::pageStart (title, ownStyle());

    // Empty parts are left out, so the separator never stands at an end or twice in a row.
    juce::StringArray metaParts;
    for (const auto& part : { list.dawName, list.sortText })
        if (part.isNotEmpty())
            metaParts.add (part);
    if (list.scanTime.isNotEmpty())
        metaParts.add (list.installedPluginCount.isNotEmpty()
                           ? TRANS ("Plugins checked at TIME, COUNT found on this computer").replace ("TIME", list.scanTime).replace ("COUNT", list.installedPluginCount)
                           : TRANS ("Plugins checked at TIME").replace ("TIME", list.scanTime));
    // The separator is a middle dot given as UTF-8 bytes, hence fromUTF8. The parts are escaped
    // once, after joining.
    page << "<header><h1>" << escapeHtml (title) << "</h1><div class=\"meta plugin-meta\">"
         << escapeHtml (metaParts.joinIntoString (juce::String::fromUTF8 (" \xc2\xb7 "))) << "</div></header>\n";

    page << "<section class=\"tiles plugin-tiles\">";
    // The four numbers come ready from the export and are not counted from the rows here.
    addTile (page, list.deviceCount, TRANS ("Plugins and devices"), "");
    addTile (page, list.thirdPartyCount, TRANS ("Third-party"), "");
    addTile (page, list.installedCount, TRANS ("Installed"), "installed");
    addTile (page, list.missingCount, TRANS ("Missing"), "missing");
    page << "</section>\n";

    page << "<section class=\"section\"><h2>" << escapeHtml (TRANS ("Plugins")) << "</h2>\n<table class=\"plugin-table\"><thead><tr>";
    for (const char* column : columns)
        page << "<th>" << escapeHtml (juce::translate (column)) << "</th>";
    page << "</tr></thead><tbody>\n";
    // The colour follows the number in state and the words come from status, so the wording can
    // change without touching the styles.
    for (const auto& row : list.rows)
        page << "<tr><td class=\"plugin-name\">" << escapeHtml (row.name) << "</td><td>" << escapeHtml (row.maker) << "</td><td>"
             << escapeHtml (row.format) << "</td><td><span class=\"plugin-status " << statusClass (row.state) << "\">"
             << escapeHtml (row.status) << "</span></td><td>" << escapeHtml (row.role) << "</td><td>" << escapeHtml (row.track)
             << "</td></tr>\n";
    page << "</tbody></table></section>\n";
    return page + exportReportHtmlInternal::pageEnd();
}

juce::File writePluginListReport (const PluginListExport& list, bool asPage)
{
    const auto folder = ReportsFolder::ensure();
    // An empty File from ensure means there is no folder to write to, and is passed on as this
    // function's own failure result.
    if (folder == juce::File())
        return {};
    // The cut counts characters and comes before the conversion to UTF-8, so it can't split a
    // multi-byte character.
    const auto safe = tonvik::safeFileName (list.projectName.substring (0, 80).toStdString(), "Project");
    const auto base = juce::String::fromUTF8 (safe.c_str()) + " plugins";
    return ReportsFolder::writeNewFile (folder, base, asPage ? ".html" : ".txt",
                                        asPage ? pluginListReportHtml (list) : pluginListReportText (list));
}
