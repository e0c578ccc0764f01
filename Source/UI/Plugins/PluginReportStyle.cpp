/*
 * Builds the CSS for the plugin tables as one constant string of adjacent literals.
 */
#include "UI/Plugins/PluginReportStyle.h"

juce::String pluginTableRules()
{
    // Colours come from custom properties such as --line, which the page must define. The
    // plugin-name rule beats the plain td rule by specificity.
    return ".plugin-table{table-layout:auto;border-collapse:separate;border-spacing:0}"
           ".plugin-table th{padding:9px 12px;background:var(--panelLight);color:var(--textDim);font-size:11px;text-align:left;"
           "border-bottom:1px solid var(--line)}"
           ".plugin-table td{padding:9px 12px;color:var(--textSoft);vertical-align:top;overflow-wrap:anywhere;"
           "border-bottom:1px solid var(--line)}"
           ".plugin-table tr:nth-child(even) td{background:var(--panelLight)}"
           ".plugin-table td.plugin-name{color:var(--text);font-weight:650}"
           ".plugin-status{font-weight:600;white-space:nowrap}";
}
