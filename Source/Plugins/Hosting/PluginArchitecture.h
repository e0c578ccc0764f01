#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace tonvik
{
// The answers about processor architectures. This system runs its plugins natively on the one
// processor it is built for: there is no translated helper and no plugin needs one, so callers
// never ask a child for a processor and never put anything in front of its executable.

/** Always false. */
bool intelHelperAvailable();
/** Always false. */
bool pluginIsIntelOnly (const juce::File& plugin);
/** Always false. */
bool pluginNeedsRosetta (const juce::File& plugin);
/** Always empty: the arguments to put in front of a child's argument list. */
std::vector<std::string> rosettaPrefixFor (const juce::File& plugin);
/** Always true. */
bool pluginRunsOnThisMac (const juce::File& plugin);
/** The form of pluginRunsOnThisMac that callers take, so tests can answer for another processor. */
using PluginRunsHere = bool (*) (const juce::File& plugin);
} // namespace tonvik
