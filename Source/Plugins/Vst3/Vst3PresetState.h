#pragma once

#include "Core/PluginStates/VstPreset.h"

#include <juce_core/juce_core.h>

namespace tonvik
{
/** The state the framework's VST3 host takes for a stored preset: an XML element
    "VST3PluginState" whose child "IComponent" holds the component state and, when the preset
    has a controller state or its controller entry, "IEditController" the controller state, each
    in the framework's memory-block Base64 form; the element in the framework's XML-in-binary
    form. */
juce::MemoryBlock buildJuceVst3State (const VstPreset& preset);

/** The reverse, for a state the framework's VST3 host gave: the preset of class `classId`
    with the texts of "IComponent" and "IEditController" (a missing child gives empty bytes), the
    controller entry set exactly when its state is not empty. False when the state is no
    XML-in-binary element or a text does not decode. */
bool vst3PresetFromJuceState (const juce::MemoryBlock& state, const juce::String& classId, VstPreset& preset);
} // namespace tonvik
