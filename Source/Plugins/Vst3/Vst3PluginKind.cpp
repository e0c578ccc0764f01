/*
 * Classifies a VST3 bundle by listing its classes through JUCE's hosting and checking whether its
 * instruments have audio output. Instances are created only where the descriptions leave that
 * open.
 */
#include "Plugins/Vst3/Vst3PluginKind.h"

#include "Plugins/Hosting/HostedPluginFormats.h"

namespace tonvik
{
juce::String readVst3PluginKind (const juce::File& bundle)
{
    juce::MessageManager::getInstance();
    if (! bundle.isDirectory() || bundle.getFileExtension() != ".vst3")
        return {};

    juce::AudioPluginFormatManager formats;
    addHostedPluginFormats (formats);
    auto* vst3 = hostedFormatNamed (formats, "VST3");
    if (vst3 == nullptr)
        return {};
    juce::OwnedArray<juce::PluginDescription> descriptions;
    vst3->findAllTypesForFile (descriptions, bundle.getFullPathName());
    if (descriptions.isEmpty())
        return {};

    bool silentInstrument = false;
    for (const auto* description : descriptions)
    {
        if (! description->isInstrument)
            continue;
        if (description->numOutputChannels > 0)
            return "instrument";
        juce::String error;
        // The description reports no output channels, so a live instance is asked for its output
        // buses before the class is taken as silent.
        const auto instance = vst3->createInstanceFromDescription (*description, 44100.0, 512, error);
        if (instance != nullptr && instance->getBusCount (false) > 0)
            return "instrument";
        // A class that cannot be instantiated lands here too, but the loop goes on, so a later
        // instrument with output still decides the answer.
        silentInstrument = true;
    }
    return silentInstrument ? "midi" : "effect";
}
} // namespace tonvik
