/*
 * Writes out the projects that use one plugin, as plain text or as an HTML page. Both forms start
 * with the same facts about the plugin and leave out the maker, type and files when there are
 * none. In the page the projects stand as one flat list, each entry carrying its DAW, year and
 * folder in data attributes. The script at the end of the page groups the entries by one of these
 * and runs the copy buttons.
 */
#include "UI/Plugins/PluginProjectList.h"

#include "Library/Places/ReportPage.h"
#include "UI/Library/DawFilterBar.h"
#include "UI/Plugins/PluginOverviewList.h"
#include "UI/Plugins/PluginStatusLook.h"
#include "UI/Plugins/PluginSubtypes.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/ShownNumber.h"

#include <algorithm>

namespace
{
using exportReportHtmlInternal::escapeHtml;

/** The subtype label with the kind in brackets, or whichever of the two there is. */
juce::String typeText (const PluginOverviewRow& plugin)
{
    // A label and a kind give "label (kind)", one of them stands alone, and neither gives an empty
    // text that the callers leave out. If both flags are set, Instrument wins.
    const auto label = PluginSubtypes::label (plugin.subtype);
    const auto kind = plugin.isInstrument ? TRANS ("Instrument") : plugin.isEffect ? TRANS ("Effect") : juce::String();
    if (label.isNotEmpty() && kind.isNotEmpty())
        return label + " (" + kind + ")";
    return label.isNotEmpty() ? label : kind;
}

// The arguments ask for the date without the time.
juce::String today()
{
    return juce::Time::getCurrentTime().toString (true, false);
}

/** The folder that holds the project's folder. */
juce::String grandparentFolder (const juce::String& path)
{
    // "/Music/Songs/Night/Night.als" becomes "/Music/Songs/Night" and then "/Music/Songs", so
    // projects that each have their own folder meet under a common one.
    return path.upToLastOccurrenceOf ("/", false, false).upToLastOccurrenceOf ("/", false, false);
}

const char* const checkPath = "<path d=\"M4 12.5 9.3 18 20 6\"/>";
// Opens an svg element without closing it; the user adds the shapes and the closing tag.
const char* const iconStart =
    "<svg viewBox=\"0 0 24 24\" width=\"13\" height=\"13\" aria-hidden=\"true\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">";

// The class names are shared with the markup and the script below, so rename them together. The
// rules on data-by hide the chip that would repeat the group's heading. Each copy button holds two
// faces, a and b, and the class done swaps them.
const char* const ownStyle =
    "<style>\n"
    ".mark.plug{background:var(--accentSoft);color:var(--accent)}"
    ".plugin-info{margin-top:24px;font-size:13px;color:var(--textSoft)}"
    ".plugin-info div{margin:3px 0}.plugin-info b{color:var(--text)}"
    ".plugin-info .path,.proj .file{font:12px ui-monospace,SFMono-Regular,Menlo,Consolas,monospace;color:var(--textFaint);"
    "overflow-wrap:anywhere}"
    ".groupby{display:flex;flex-wrap:wrap;align-items:center;gap:6px;margin-bottom:12px;font-size:12px;color:var(--textDim)}"
    ".groupby button{padding:4px 13px;border:1px solid var(--line);border-radius:999px;background:var(--panel);color:var(--textSoft);"
    "font-size:12px;font-weight:600;cursor:pointer}"
    ".groupby button.on{background:var(--accentSoft);border-color:var(--accentDark);color:var(--accentHi)}"
    ".proj{display:flex;align-items:flex-start;gap:16px;padding:12px 14px;border-bottom:1px solid var(--line)}"
    ".proj:nth-child(even){background:var(--panelLight)}"
    ".proj .body{flex:1;min-width:0}.proj .title{color:var(--text);font-weight:650}"
    ".proj .tracks{font-size:12px;color:var(--textDim)}"
    ".folder{font-family:ui-monospace,SFMono-Regular,Menlo,Consolas,monospace}"
    "#projects[data-by=daw] .chip.daw,#projects[data-by=year] .chip.year{display:none}"
    ".copy{flex:none;padding:4px 10px;border:1px solid var(--line);border-radius:7px;background:var(--panelDark);"
    "color:var(--textSoft);font-size:12px;cursor:pointer}"
    ".copy svg{vertical-align:-2px;margin-right:5px}"
    ".copy .b{display:none}.copy.done{border-color:var(--good);color:var(--good)}.copy.done .a{display:none}.copy.done .b{display:inline}"
    "@media (max-width:640px){.proj{flex-direction:column}}"
    "@media print{.copy,.groupby{display:none}}"
    "\n</style>";

// Groups the entries in the browser; the entries stay the page's own elements, only moved.
const char* const script = R"js(<script>
(function () {
  var list = document.getElementById('projects');
  var items = Array.prototype.slice.call(list.querySelectorAll('.proj'));
  var buttons = Array.prototype.slice.call(document.querySelectorAll('.groupby button'));
  function byName(a, b) { return a < b ? -1 : a > b ? 1 : 0; }
  function group(by) {
    var groups = {}, keys = [];
    items.forEach(function (item) {
      var key = item.getAttribute('data-' + by) || '';
      if (!Object.prototype.hasOwnProperty.call(groups, key)) { groups[key] = []; keys.push(key); }
      groups[key].push(item);
    });
    keys.sort(function (a, b) {
      if (by === 'daw') return groups[b].length - groups[a].length || byName(a, b);
      if (by === 'year') return (parseInt(b, 10) || 0) - (parseInt(a, 10) || 0);
      return byName(a, b);
    });
    list.innerHTML = '';
    keys.forEach(function (key) {
      var section = document.createElement('details');
      section.open = true;
      var summary = document.createElement('summary');
      var name = document.createElement('span');
      name.textContent = key || list.getAttribute('data-unknown');
      if (by === 'folder') name.className = 'folder';
      var count = document.createElement('span');
      count.className = 'chip';
      count.textContent = groups[key].length;
      summary.appendChild(name);
      summary.appendChild(count);
      section.appendChild(summary);
      groups[key].forEach(function (item) { section.appendChild(item); });
      list.appendChild(section);
    });
    list.setAttribute('data-by', by);
    buttons.forEach(function (b) { b.classList.toggle('on', b.getAttribute('data-by') === by); });
  }
  buttons.forEach(function (b) { b.addEventListener('click', function () { group(b.getAttribute('data-by')); }); });
  function copied(button) {
    button.classList.add('done');
    setTimeout(function () { button.classList.remove('done'); }, 1800);
  }
  function copyThroughTextArea(text, button) {
    var area = document.createElement('textarea');
    area.value = text;
    area.style.position = 'fixed';
    area.style.opacity = '0';
    document.body.appendChild(area);
    area.select();
    try { if (document.execCommand('copy')) copied(button); } catch (e) {}
    document.body.removeChild(area);
  }
  items.forEach(function (item) {
    var button = item.querySelector('.copy');
    if (!button) return;
    button.addEventListener('click', function () {
      var text = button.getAttribute('data-path');
      if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(text).then(function () { copied(button); }, function () { copyThroughTextArea(text, button); });
      else
        copyThroughTextArea(text, button);
    });
  });
  group('daw');
})();
</script>)js";

// Label and value are both escaped here, so pass plain text: markup would show up as text, and
// text already escaped would be escaped twice.
void addFact (juce::String& page, const juce::String& label, const juce::String& value)
{
    page << "<div><b>" << escapeHtml (label) << ":</b> " << escapeHtml (value) << "</div>";
}
} // namespace

// Builds the head with the plugin's facts, a line of 40 dashes and then one entry per project.
juce::String pluginProjectListText (const PluginOverviewRow& plugin, const std::vector<PluginProjectListRow>& projects)
{
    juce::String text;
    text << TRANS ("Plugin") << ": " << plugin.name << "\n";
    if (plugin.maker.isNotEmpty())
        text << TRANS ("Maker") << ": " << plugin.maker << "\n";
    if (const auto type = typeText (plugin); type.isNotEmpty())
        text << TRANS ("Type") << ": " << type << "\n";
    text << TRANS ("Formats in projects") << ": " << plugin.formats.joinIntoString (", ") << "\n"
         << TRANS ("Status on this computer") << ": " << PluginStatusLook::text (plugin) << "\n";
    // Each file gets a line of its own, indented by two spaces; without files the heading is left
    // out too.
    if (! plugin.pluginFiles.isEmpty())
    {
        text << TRANS ("Plugin files") << ":";
        for (const auto& file : plugin.pluginFiles)
            text << "\n  " << file;
        text << "\n";
    }
    // Both totals come from the plugin's row, not from the length of the project list.
    text << TRANS ("Projects") << ": " << plugin.projectCount << "    " << TRANS ("Tracks") << ": " << plugin.trackCount << "\n"
         << TRANS ("Created") << ": " << today() << "\n"
         << juce::String::repeatedString ("-", 40) << "\n\n";

    juce::StringArray entries;
    for (const auto& project : projects)
    {
        juce::String entry;
        // Tabs separate name, DAW and year. Without a year its tab is left out as well, so the
        // line does not end in an empty field.
        entry << project.projectName << "\t" << DawFilterBar::dawName (project.dawKey);
        if (project.year.has_value())
            entry << "\t" << *project.year;
        entry << "\n  " << project.path;
        if (! project.trackNames.isEmpty())
            entry << "\n  " << TRANS ("Tracks:") << " " << project.trackNames.joinIntoString (", ");
        entries.add (entry);
    }
    // The blank line is put between entries and not after the last; without projects the text ends
    // after the dashes.
    return text + entries.joinIntoString ("\n\n");
}

// Puts the page together from top to bottom: heading, facts, a tile for each DAW, the group
// buttons and the projects. Texts are escaped where they are written into the page.
juce::String pluginProjectListHtml (const PluginOverviewRow& plugin, const std::vector<PluginProjectListRow>& projects)
{
    // A vector keeps the DAWs in the order they first appear, which the sorting below relies on
    // for equal counts.
    std::vector<std::pair<juce::String, int>> daws;
    for (const auto& project : projects)
    {
        // Counted by shown name, so keys that share a name share a tile.
        const auto name = DawFilterBar::dawName (project.dawKey);
        auto found = std::find_if (daws.begin(), daws.end(), [&] (const auto& daw) { return daw.first == name; });
        if (found == daws.end())
            daws.emplace_back (name, 1);
        else
            ++found->second;
    }
    // The stable sort leaves equal counts in place: A 2, B 5, C 2 becomes B, A, C.
    std::stable_sort (daws.begin(), daws.end(), [] (const auto& a, const auto& b) { return a.second > b.second; });

    // The title is still plain text at this point and is escaped when it goes into the heading.
    const auto title = TRANS ("Projects with NAME").replace ("NAME", plugin.name);
    auto page = exportReportHtmlInternal::pageStart (title, ownStyle);
    page << "<header class=\"head\"><svg class=\"mark plug\" viewBox=\"0 0 24 24\" aria-hidden=\"true\" fill=\"none\" "
            "stroke=\"currentColor\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">"
            "<path d=\"M9 3v5M15 3v5M6 8h12v3a6 6 0 0 1-12 0zM12 17v4\"/></svg><div><h1>"
         << escapeHtml (title) << "</h1><div class=\"meta\"><strong>"
         << escapeHtml (countedText ((std::int64_t) projects.size(), "COUNT project", "COUNT projects")) << "</strong> &middot; "
         << escapeHtml (TRANS ("Paths point to where the project was when Tonvik read it.")) << "</div></div></header>\n";

    // The facts follow the order of pluginProjectListText(); keep the two in step when adding one.
    page << "<section class=\"plugin-info\">";
    addFact (page, TRANS ("Plugin"), plugin.name);
    if (plugin.maker.isNotEmpty())
        addFact (page, TRANS ("Maker"), plugin.maker);
    if (const auto type = typeText (plugin); type.isNotEmpty())
        addFact (page, TRANS ("Type"), type);
    addFact (page, TRANS ("Formats in projects"), plugin.formats.joinIntoString (", "));
    addFact (page, TRANS ("Status on this computer"), PluginStatusLook::text (plugin));
    if (! plugin.pluginFiles.isEmpty())
    {
        // Written by hand because addFact() escapes its value and puts it on the same line, while
        // here a block follows for each file.
        page << "<div><b>" << escapeHtml (TRANS ("Plugin files")) << ":</b></div>";
        for (const auto& file : plugin.pluginFiles)
            page << "<div class=\"path\">" << escapeHtml (file) << "</div>";
    }
    addFact (page, TRANS ("Projects"), ShownNumber::count (plugin.projectCount));
    addFact (page, TRANS ("Tracks"), ShownNumber::count (plugin.trackCount));
    addFact (page, TRANS ("Created"), today());
    page << "</section>\n<section class=\"tiles\">";
    for (const auto& [name, count] : daws)
        page << "<article class=\"tile ok\"><div class=\"n\">" << count << "</div><div class=\"label\">" << escapeHtml (name)
             << "</div></article>";
    page << "</section>\n";

    page << "<section class=\"section\"><div class=\"groupby\">" << escapeHtml (TRANS ("Group by:"));
    // The key is not translated, since the script puts it after "data-" to find the attribute to
    // group by. Each key therefore needs a matching attribute on the entries below.
    for (const auto& [key, label] : { std::pair { "daw", "DAW" }, std::pair { "year", "Year" }, std::pair { "folder", "Folder" } })
        page << " <button type=\"button\" data-by=\"" << key << "\">" << escapeHtml (juce::translate (label)) << "</button>";
    // Carries the translated word to the script, which uses it as the heading for entries whose
    // attribute is empty.
    page << "</div>\n<div id=\"projects\" data-unknown=\"" << escapeHtml (TRANS ("Unknown")) << "\">\n";
    for (const auto& project : projects)
    {
        const auto daw = DawFilterBar::dawName (project.dawKey);
        // A project without a year gets an empty attribute. The script reads that as 0 and sorts
        // years downwards, so 2023 comes before 2019 and the unknown group comes last.
        const auto year = project.year.has_value() ? juce::String (*project.year) : juce::String();
        page << "<div class=\"proj\" data-daw=\"" << escapeHtml (daw) << "\" data-year=\"" << year << "\" data-folder=\""
             << escapeHtml (grandparentFolder (project.path)) << "\"><div class=\"body\"><div class=\"title\">"
             << escapeHtml (project.projectName) << "<span class=\"chip daw\">" << escapeHtml (daw) << "</span>";
        if (year.isNotEmpty())
            page << "<span class=\"chip year\">" << year << "</span>";
        page << "</div><div class=\"file\">" << escapeHtml (project.path) << "</div>";
        if (! project.trackNames.isEmpty())
            page << "<div class=\"tracks\">" << escapeHtml (TRANS ("Tracks:") + " " + project.trackNames.joinIntoString (", ")) << "</div>";
        // The button copies from data-path and not from the text on show. The script tries the
        // browser's clipboard first and falls back to a hidden text area; after a successful copy
        // the second face shows for 1.8 seconds.
        page << "</div><button class=\"copy\" type=\"button\" data-path=\"" << escapeHtml (project.path) << "\"><span class=\"a\">"
             << iconStart << "<rect x=\"9\" y=\"9\" width=\"11\" height=\"11\" rx=\"2\"/><path d=\"M5 15V5a2 2 0 0 1 2-2h10\"/></svg>"
             << escapeHtml (TRANS ("Copy path")) << "</span><span class=\"b\">" << iconStart << checkPath << "</svg>"
             << escapeHtml (TRANS ("Copied")) << "</span></button></div>\n";
    }
    page << "</div></section>\n";
    // The script looks for the list and its entries as soon as it runs, so it has to follow them.
    // It starts with groups by DAW, largest first. Regrouping empties the list and puts the same
    // elements back in, so their copy buttons keep working.
    return page + exportReportHtmlInternal::pageEnd (script);
}
