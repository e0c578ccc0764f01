/*
 * Answers each processor question with a constant; the parameters are unnamed because no answer
 * looks at the plugin file.
 */
#include "Plugins/Hosting/PluginArchitecture.h"

namespace tonvik
{
bool intelHelperAvailable()
{
    return false;
}

bool pluginIsIntelOnly (const juce::File&)
{
    return false;
}

bool pluginNeedsRosetta (const juce::File&)
{
    return false;
}

std::vector<std::string> rosettaPrefixFor (const juce::File&)
{
    return {};
}

bool pluginRunsOnThisMac (const juce::File&)
{
    return true;
}
} // namespace tonvik
