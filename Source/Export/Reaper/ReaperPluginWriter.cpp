/*
 * Builds one track's effect chain by picking the plan's plugin states whose key matches the
 * track's id, sorting them by their index on the track and appending a block for each. Every
 * matching state ends in exactly one of two counts, pluginsWritten or, through omit,
 * pluginsOmitted.
 */
#include "Export/Reaper/ReaperPluginWriter.h"

#include "Core/PluginStates/ReaperPluginBlock.h"

#include <juce_core/juce_core.h>

#include <algorithm>

namespace
{
// Falls back to the track's name when the device has none; the location reads "track Bass" for a
// track named Bass and stays empty for an unnamed one.
void omit (const tonvik::ExportPluginState& state, const tonvikExport::Track& track, const std::string& reason, ProjectWriteResult& result)
{
    ++result.pluginsOmitted;
    result.omitted.push_back ({ state.deviceName.empty() ? track.name : state.deviceName, reason,
                                track.name.empty() ? std::string() : "track " + track.name });
}

/** A fresh version-4 identifier as REAPER writes it: 32 upper-case digits in braces. */
std::string freshFxId()
{
    std::string id (1, '{');
    id += juce::Uuid().toString().toUpperCase().toStdString();
    id += '}';
    return id;
}

// With "AB\nCD\nEF" the lines AB and CD are written, each after the indent, and EF is dropped.
void appendIndentedLines (std::string& out, const std::string& lines, const char* indent)
{
    std::size_t from = 0;

    // A last piece without its line feed is not a whole line of the state.
    for (auto end = lines.find ('\n'); end != std::string::npos; end = lines.find ('\n', from))
    {
        out += indent;
        out.append (lines, from, end + 1 - from);
        from = end + 1;
    }
}
} // namespace

std::string writeReaperPlugins (const tonvikExport::Track& track, const tonvikExport::Plan& plan, ProjectWriteResult& result)
{
    std::vector<const tonvik::ExportPluginState*> states;

    // An empty key means "on no track", never the track whose key is empty.
    for (const auto& state : plan.pluginStates)
        if (! state.trackKey.empty() && state.trackKey == track.id)
            states.push_back (&state);

    // Stable, so states with the same index keep the plan's order.
    std::stable_sort (states.begin(), states.end(), [] (const auto* a, const auto* b) { return a->trackIndex < b->trackIndex; });

    std::string text = "    <FXCHAIN\n      SHOW 0\n      LASTSEL 0\n      DOCKED 0\n";
    bool wroteAny = false;

    for (const auto* state : states)
    {
        if (! state->reason.empty())
        {
            omit (*state, track, state->reason, result);
            continue;
        }

        // Made anew for each state, so nothing of the previous plugin carries over.
        tonvik::ReaperPluginBlock block;

        if (! tonvik::buildReaperPluginBlock (*state, block))
        {
            omit (*state, track, block.reason, result);
            continue;
        }

        // Only an explicit false bypasses the plugin; a state that does not say counts as enabled.
        const bool bypassed = state->enabled.has_value() && ! *state->enabled;
        text += bypassed ? "      BYPASS 1 0 0\n" : "      BYPASS 0 0 0\n";
        text += "      " + block.header + "\n";
        appendIndentedLines (text, block.body, "        ");
        text += "      >\n      FLOATPOS 0 0 0 0\n      FXID " + freshFxId() + "\n      WAK 0 0\n";
        ++result.pluginsWritten;
        wroteAny = true;
    }

    // The chain's opening lines are already in `text`; returning an empty string discards them, so
    // the track gets no empty chain.
    if (! wroteAny)
        return {};

    return text + "    >\n";
}
