#pragma once

#include "Plugins/Catalogue/PluginOverviewRow.h"

#include <juce_core/juce_core.h>

#include <vector>

/** The Plugins main tab's overview as it leaves the program: aligned text for a dialog, a
    comma-separated table for spreadsheets and a web page. Message thread (translation lookup). */

/** "Plugin list, Tonvik VERSION, DATE", "SHOWN of TOTAL plugins" and the ten columns, each but
    the last padded to its widest cell plus two blanks; no line feed after the last line. */
juce::String pluginOverviewListText (const std::vector<PluginOverviewRow>& rows, int shown, int total);

/** A byte-order mark, the English headers and one row per plugin in a form that stays the same
    in every interface language; every cell quoted, rows ended by CR LF but the last. */
juce::String pluginOverviewListCsv (const std::vector<PluginOverviewRow>& rows);

juce::String pluginOverviewListHtml (const std::vector<PluginOverviewRow>& rows, int shown, int total);

/** "Instrument", "Effect" or both, translated or in English; empty for neither. */
juce::String pluginKinds (const PluginOverviewRow& row, bool translated);
