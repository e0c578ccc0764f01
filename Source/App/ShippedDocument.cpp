/*
 * Finds a shipped document relative to the running executable and hands it to "xdg-open", with the
 * web address as the fallback.
 */
#include "App/ShippedDocument.h"

#include "App/DetachedProcess.h"

namespace ShippedDocument
{
juce::File find (const juce::String& name)
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
        .getParentDirectory()
        .getSiblingFile ("share")
        .getChildFile ("tonvik")
        .getChildFile (name);
}

bool open (const juce::String& name, const juce::String& webAddress)
{
    return open (name, webAddress, DetachedProcess::start);
}

bool open (const juce::String& name, const juce::String& webAddress, const Launcher& launch)
{
    const auto file = find (name);
    // True means that the launcher reported a start, not that a viewer has shown the file.
    if (file.existsAsFile() && launch ({ "xdg-open", file.getFullPathName() }))
        return true;
    return webAddress.isNotEmpty() && launch ({ "xdg-open", webAddress });
}
} // namespace ShippedDocument
