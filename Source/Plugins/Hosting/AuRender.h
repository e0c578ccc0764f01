#pragma once

#include <juce_core/juce_core.h>

namespace tonvik
{
/** The framework's identifier of an Audio Unit instrument for the form the library stores,
    "au:" type ":" subtype ":" manufacturer (17 characters): "AudioUnit:Synths/" type ","
    subtype "," manufacturer. Only the type "aumu" is converted; anything else gives an empty
    text. */
juce::String audioUnitIdentifierForPluginId (const juce::String& pluginId);

/** The "--au-render" child. There are no Audio Units on this system, so a well-formed
    instrument identifier is one the stand-in host does not accept. Returns the exit code: 1 for
    an identifier that is not an instrument's, seconds that are not finite and positive, a refused
    notes file or any other failure; 2 when the host does not accept the identifier; 0 after a
    render. */
int runAuRender (const juce::String& pluginId, const juce::File& settingsFile, const juce::File& notesFile,
                 const juce::File& wavFile, bool noSettings, double seconds, const juce::File& progressFile);
} // namespace tonvik
