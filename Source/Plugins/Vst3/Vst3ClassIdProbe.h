#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace tonvik
{
/** Asks a "--vst3-class-id" child for a bundle's class identifier: 32 upper-case hexadecimal
    digits, or an empty text when the child cannot start, runs past the limit (it is killed),
    or its last output line is not 32 hexadecimal digits. The exit code is not looked at.
    Answers are kept for the life of the process under the arguments and the fingerprint of the
    plugin the last argument names, so a rebuilt plugin is asked again; empty answers are not
    kept. Blocks while a child runs; the cache's lock is never held meanwhile. */
juce::String probeVst3ClassId (const std::vector<std::string>& arguments, int timeLimitMs);

/** How long the program's own "--vst3-class-id" child may take for one bundle. */
constexpr int vst3ClassIdTimeLimitMs = 5000;

/** The plugin identity of the VST3 bundle at `bundlePath`, asked of `program` (under the
    bundle's architecture prefix where it needs one): "vst3:" and its class identifier, or an
    empty text when the child gives none. */
juce::String probeVst3PluginId (const juce::File& program, const std::string& bundlePath);
} // namespace tonvik
