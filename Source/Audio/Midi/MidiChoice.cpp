/*
 * Turns stored playback settings into a target and a device, and into notices when a setting no
 * longer fits. The notices use the same exact comparisons as the functions that resolve the
 * settings, so the two have to change together. An empty identifier stands for the automatic
 * choice throughout.
 */
#include "Audio/Midi/MidiChoice.h"

namespace tonvikMidi
{
Target resolveTarget (const juce::String& text, bool synthAvailable)
{
    if (text == "synth")
        return Target::synth;
    if (text == "midi")
        return Target::midi;
    return synthAvailable ? Target::synth : Target::midi;
}

juce::MidiDeviceInfo resolveDevice (const juce::Array<juce::MidiDeviceInfo>& devices, const juce::String& identifier)
{
    if (identifier.isNotEmpty())
    {
        for (const auto& device : devices)
            if (device.identifier == identifier)
                return device;
        // Does not fall back to another device: the empty info goes with the text that
        // deviceNotice gives for the same identifier.
        return {};
    }

    const juce::MidiDeviceInfo* first = nullptr;
    for (const auto& device : devices)
    {
        if (device.name.containsIgnoreCase ("Midi Through"))
            continue;
        // Returned at once, even when an earlier device is already held in first.
        if (device.name.containsIgnoreCase ("GS Wavetable"))
            return device;
        if (first == nullptr)
            first = &device;
    }
    return first != nullptr ? *first : juce::MidiDeviceInfo();
}

juce::String targetNotice (const juce::String& text)
{
    if (text.isEmpty() || text == "synth" || text == "midi")
        return {};
    return TRANS ("The saved playback choice could not be read.");
}

juce::String deviceNotice (const juce::Array<juce::MidiDeviceInfo>& devices, const juce::String& identifier)
{
    if (identifier.isEmpty())
        return {};
    for (const auto& device : devices)
        if (device.identifier == identifier)
            return {};
    return TRANS ("The MIDI device you chose is no longer available.");
}

juce::StringArray deviceChoices (const juce::Array<juce::MidiDeviceInfo>& devices)
{
    juce::StringArray choices { TRANS ("Automatic") };
    for (const auto& device : devices)
        choices.add (device.name);
    return choices;
}

juce::String identifierForChoice (const juce::Array<juce::MidiDeviceInfo>& devices, int index)
{
    // Entry 0 is Automatic, so entry 1 stands for device 0 and the last entry equals
    // devices.size().
    if (index >= 1 && index <= devices.size())
        return devices.getReference (index - 1).identifier;
    return {};
}
} // namespace tonvikMidi
