#pragma once

#include "Core/PluginStates/Vst3ModuleInfo.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <vector>

namespace Steinberg
{
class IPluginFactory;
}

namespace tonvik
{
/** The plugin factory of a VST3 bundle, loaded without the framework's hosting: the bundle must
    be a folder whose extension is exactly ".vst3"; its "Contents/x86_64-linux/<name>.so" is
    loaded, its "ModuleEntry" (when exported) must answer true, and its "GetPluginFactory" must
    give an interface. None otherwise. The last bundle that gave a factory is kept for the
    process, and loaded code is never unloaded: for child processes and the picture helper only.
    A failed bundle is tried again on the next call. */
Steinberg::IPluginFactory* loadFactory (const juce::File& bundle);

/** The class identifier to store for a bundle: of the first audio-module class whose
    sub-categories name "Instrument", else of the first audio-module class; empty when the
    factory has none or cannot be loaded. Loads the bundle's code (child processes only). */
juce::String readVst3FactoryClassId (const juce::File& bundle);

/** The same choice among the classes of a factory that is already loaded. */
juce::String classIdOfFactory (Steinberg::IPluginFactory& factory);

/** Every audio-module class of a bundle's factory, in factory order: "vst3:" and its class
    identifier, and its kind by its sub-categories as the module information gives it (an
    instrument when they name "Instrument", else an effect; not known without them or without
    the second factory interface). Empty when the bundle cannot be loaded. Loads the bundle's
    code (child processes only). */
std::vector<Vst3ModuleClass> readVst3FactoryClasses (const juce::File& bundle);

/** The same of a factory that is already loaded. */
std::vector<Vst3ModuleClass> classesOfFactory (Steinberg::IPluginFactory& factory);

/** The 16 identifier bytes as 32 upper-case hexadecimal digits, in stored order. */
juce::String classIdText (const std::array<std::uint8_t, 16>& identifier);

/** The factory's vendor text, or an empty text. Loads the bundle's code (child processes only). */
juce::String readVst3FactoryVendor (const juce::File& bundle);
} // namespace tonvik
