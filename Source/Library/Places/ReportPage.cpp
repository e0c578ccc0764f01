/*
 * Builds the shared frame of the HTML reports as strings. pageStart() opens the document and puts
 * pageStyle() into its head, the caller appends its content, and pageEnd() closes what pageStart()
 * left open, so the two belong together as a pair. The colours live in three palettes of CSS
 * custom properties that one set of rules reads, so a page follows the screen's scheme or the
 * printer without a second set of rules.
 */
#include "Library/Places/ReportPage.h"

#include "Library/Places/ActiveLanguage.h"

namespace exportReportHtmlInternal
{
namespace
{
// One palette per scheme; the names are the custom properties the rules and the pages' own
// styles use.
const char* const darkPalette =
    "--background:#17191c;--panel:#212429;--panelLight:#1a1d21;--panelDark:#121417;--line:#333840;--lineHi:#454b56;"
    "--text:#e6e8ea;--textSoft:#b4b9c0;--textDim:#8b9099;--textFaint:#6a7078;--accent:#ff8c00;--accentHi:#ffa12e;"
    "--accentDark:#a85c00;--onAccent:#1c1206;--accentSoft:#2a1f10;--good:#4caf50;--goodSoft:#1d2c1f;--warning:#ecd23c;"
    "--warningSoft:#2b2711;--error:#e04040;--page:#0b0c0e";

// Defines the same names as the dark palette. A colour added there belongs here as well, because a
// property missing here keeps its dark value on a light screen. Some names, such as --accentSoft,
// are not read by the rules below, but a page's own style may read them, so the rules alone do not
// show that a name can go.
const char* const lightPalette =
    "--background:#fff;--panel:#f4f5f6;--panelLight:#e9ebed;--panelDark:#f8f9fa;--line:#d5d8dc;--lineHi:#b7bdc4;"
    "--text:#202329;--textSoft:#454b53;--textDim:#69717a;--textFaint:#828991;--accent:#c96500;--accentHi:#a84f00;"
    "--accentDark:#e1a36d;--onAccent:#fff;--accentSoft:#fff3e8;--good:#287b32;--goodSoft:#e8f4e9;--warning:#a98200;"
    "--warningSoft:#fbf5d8;--error:#b52424;--page:#eef0f2";

// Greys on white, so on paper hue no longer tells the states apart: good is #222, warning #555,
// error #333. The soft backgrounds become #fff, which leaves .pill.ok without a visible fill, to
// be read by its words.
const char* const printPalette =
    "--background:#fff;--panel:#fff;--panelLight:#f4f4f4;--panelDark:#fff;--line:#bbb;--lineHi:#999;"
    "--text:#111;--textSoft:#222;--textDim:#444;--textFaint:#555;--accent:#555;--accentHi:#333;"
    "--accentDark:#999;--accentSoft:#fff;--good:#222;--goodSoft:#fff;--warning:#555;"
    "--warningSoft:#fff;--error:#333;--page:#fff";

// Between selectors of equal weight the later rule wins, so the media blocks stand last.
// border-box counts padding into a tile's basis, and the rows rely on it: four batch tiles of 25%
// - 13px with three 13px gaps take 100% - 13px, fit one row and grow into the rest. On narrow
// screens two of 50% - 9px with one 9px gap take 100% - 9px. The batch selector is repeated there
// because it outweighs .tile and would keep its 25%. The doubled backslash hands the CSS escape
// \203A through C++.
const char* const rules =
    "*,*::before,*::after{box-sizing:border-box}"
    "body{margin:0;padding:40px 24px;background:var(--page);color:var(--text);"
    "font:15px/1.55 -apple-system,BlinkMacSystemFont,\"Segoe UI\",Roboto,\"Helvetica Neue\",Arial,sans-serif}"
    ".page{max-width:960px;margin:0 auto;padding:34px 42px 38px;background:var(--background);border:1px solid var(--line);"
    "border-radius:14px;box-shadow:0 18px 48px rgba(0,0,0,.28)}"
    ".head{display:flex;align-items:center;gap:16px}"
    ".mark{flex:none;width:46px;height:46px;padding:11px;border-radius:50%;background:var(--goodSoft);color:var(--good)}"
    ".mark.warn{background:var(--warningSoft);color:var(--warning)}"
    "h1{margin:0;font-size:25px;line-height:1.2;letter-spacing:-.025em}"
    ".meta{margin-top:5px;font-size:13px;color:var(--textDim);overflow-wrap:anywhere;word-break:break-word}"
    ".tiles{display:flex;flex-wrap:wrap;gap:13px;margin:28px 0 4px}"
    ".tile{flex:1 1 180px;padding:16px 18px;background:var(--panel);border:1px solid var(--line);border-radius:10px}"
    ".tile .n{font-size:31px;font-weight:650;line-height:1.1;font-variant-numeric:tabular-nums}"
    ".tile.ok .n{color:var(--good)}.tile.warn .n{color:var(--warning)}"
    ".tile .label{margin-top:7px;font-size:12px;font-weight:600;color:var(--textDim)}"
    ".tile .detail{margin-top:9px;font-size:12px;color:var(--textFaint)}"
    ".batch-tiles .tile{flex:1 1 calc(25% - 13px)}"
    ".batch-tiles .label::first-letter{text-transform:uppercase}"
    ".section{margin-top:30px}"
    "h2{margin:0 0 11px;font-size:11px;font-weight:750;letter-spacing:.09em;text-transform:uppercase;color:var(--textDim)}"
    ".split{display:flex;height:9px;overflow:hidden;border:1px solid var(--line);border-radius:99px;background:var(--panelDark)}"
    ".split span{background:var(--accentDark)}.split span:first-child{background:var(--accent)}"
    ".legend{display:flex;flex-wrap:wrap;gap:18px;margin-top:10px;font-size:12px;color:var(--textDim)}"
    ".legend i{display:inline-block;width:9px;height:9px;margin-right:6px;border-radius:3px;background:var(--accentDark)}"
    ".legend span:first-child i{background:var(--accent)}"
    ".notice{padding:11px 14px;border:1px solid var(--line);border-left:3px solid var(--warning);border-radius:7px;"
    "background:var(--panel);color:var(--textSoft)}"
    ".notice+.notice,.kv+.notice{margin-top:8px}"
    "table{width:100%;table-layout:fixed;border-collapse:collapse;border:1px solid var(--line);border-radius:9px;"
    "background:var(--panel)}"
    "th,td{padding:10px 13px;color:var(--textSoft);text-align:left;vertical-align:top;border-bottom:1px solid var(--line)}"
    "tr:nth-child(even) td{background:var(--panelLight)}"
    "tr:not(.group):hover td{background:var(--panelDark)}"
    "td.name{width:38%;color:var(--text)}table.list td.name{width:auto}"
    "td.file{font:12px ui-monospace,SFMono-Regular,Menlo,Consolas,monospace}"
    "tr.group td{background:var(--panelLight);color:var(--text);font-weight:650}"
    ".chip{display:inline-block;margin-left:8px;padding:1px 9px;border:1px solid var(--lineHi);border-radius:99px;"
    "background:var(--panelDark);color:var(--textDim);font-size:11px;font-weight:600}"
    ".path{display:block;margin-top:4px;font-size:12px;color:var(--textFaint)}"
    "details{margin-top:8px;overflow:hidden;border:1px solid var(--line);border-radius:9px;background:var(--panel)}"
    "summary{padding:12px 14px;background:var(--panelLight);color:var(--text);font-weight:650;cursor:pointer;list-style:none}"
    "summary::-webkit-details-marker{display:none}"
    "summary::before{content:\"\\203A\";display:inline-block;width:18px;color:var(--accentHi);transition:transform .15s}"
    "details[open]>summary::before{transform:rotate(90deg)}"
    "details table{border:0;border-radius:0}"
    ".small-counts{display:grid;grid-template-columns:repeat(auto-fill,minmax(210px,1fr));gap:7px 18px;font-size:13px;"
    "color:var(--textSoft)}"
    ".small-counts div{padding:5px 0;border-bottom:1px solid var(--line)}"
    ".kv{border:1px solid var(--line);border-radius:9px;background:var(--panel)}"
    ".kv div{display:flex;justify-content:space-between;gap:16px;padding:10px 14px;border-bottom:1px solid var(--line)}"
    ".kv div:last-child{border-bottom:0}"
    ".kv b{font-weight:650;text-align:right;color:var(--text)}"
    "table.batch{border-collapse:separate;border-spacing:0}"
    "table.batch th{padding:9px 14px;background:var(--panelLight);font-size:11px;font-weight:750;text-transform:uppercase;"
    "letter-spacing:.07em;text-align:left}"
    "table.batch td{padding:12px 14px}"
    "td.proj{color:var(--text);font-weight:650}"
    ".pill{display:inline-block;padding:1px 10px;border-radius:999px;font-size:12px;font-weight:650;white-space:nowrap}"
    ".pill.ok{background:var(--goodSoft);color:var(--good)}"
    ".pill.gaps{background:var(--warningSoft);color:var(--warning)}"
    ".pill.failed{background:var(--panelDark);color:var(--error);border:1px solid var(--error)}"
    ".pill.pending{background:var(--panelDark);color:var(--textDim)}"
    ".reason{display:block;font-size:13px}"
    ".reason b{color:var(--text);font-variant-numeric:tabular-nums}"
    ".reason.total{margin-bottom:4px;font-weight:650;color:var(--text)}"
    ".reason.empty{color:var(--textFaint)}"
    "a{color:var(--accent);font-weight:600;text-decoration:none}a:hover{text-decoration:underline}"
    "@media (max-width:640px){body{padding:0}"
    ".page{padding:24px 18px;border-left:0;border-right:0;border-radius:0}"
    ".head{align-items:flex-start}h1{font-size:21px}.tiles{gap:9px}"
    ".tile,.batch-tiles .tile{flex:1 1 calc(50% - 9px);padding:13px}.tile .n{font-size:27px}}"
    "@media print{body{padding:0;background:#fff;color:#111}"
    ".page{max-width:none;padding:0;border:0;border-radius:0;box-shadow:none}"
    ".tile,.notice,details,table{break-inside:avoid}summary::before{display:none}}";
} // namespace

// Expects raw text and must be applied just once: a second pass turns "&lt;" into "&amp;lt;", and
// the reader sees the entity instead of the sign. For example, A & 'B' becomes A &amp;
// &#39;B&#39;.
juce::String escapeHtml (const juce::String& text)
{
    return text.replace ("&", "&amp;").replace ("<", "&lt;").replace (">", "&gt;").replace ("\"", "&quot;").replace ("'", "&#39;");
}

juce::String pageStyle()
{
    juce::String style;
    // The order decides which colours win, since the three :root blocks weigh the same. Dark is
    // the default, light replaces it when the reader prefers light, and print comes last because a
    // light scheme may still match while printing. With print before light, such a page would
    // print in the light screen colours.
    style << "<style>\n:root{" << darkPalette << "}\n"
          << "@media (prefers-color-scheme:light){:root{" << lightPalette << "}}\n"
          << "@media print{:root{" << printPalette << "}}\n"
          << rules << "\n</style>";
    return style;
}

// The title must arrive unescaped, as it is escaped here. ownStyle goes in untouched, so whatever
// a caller builds into it has to be valid markup already.
juce::String pageStart (const juce::String& title, const juce::String& ownStyle, const juce::String& language)
{
    juce::String page;
    // The charset element precedes the title, so a browser knows the encoding before it meets the
    // first free text. ownStyle follows the shared style, which lets a page override a shared rule
    // with a selector of the same weight.
    page << "<!doctype html>\n<html lang=\"" << escapeHtml (language.isNotEmpty() ? language : TonvikLocalisation::activeLanguage()) << "\">\n<head>\n"
         << "<meta charset=\"utf-8\">\n"
         << "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">\n"
         << "<title>" << escapeHtml (title) << "</title>\n"
         << pageStyle() << "\n"
         << ownStyle << (ownStyle.isEmpty() ? "" : "\n")
         << "</head>\n<body>\n<main class=\"page\">\n";
    return page;
}

juce::String pageEnd (const juce::String& script)
{
    juce::String end;
    // The script stands after the page block, so the elements it looks up have been parsed when it
    // runs. An empty script adds no blank line.
    end << "</main>\n" << script << (script.isEmpty() ? "" : "\n") << "</body>\n</html>\n";
    return end;
}
} // namespace exportReportHtmlInternal
