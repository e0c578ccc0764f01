#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

/** Where notes go and which MIDI device plays them: pure rules over any list of devices. */
namespace tonvikMidi
{
/** Stored as "synth" and "midi". */
enum class Target
{
    synth = 0,
    midi = 1
};

/** "synth" and "midi" exactly; any other text gives synth when the built-in sound generator
    is available, else midi. */
Target resolveTarget (const juce::String& text, bool synthAvailable);

/** With an identifier: the device that has exactly it, or an empty info. Without one
    (Automatic): the first device whose name holds "GS Wavetable" in any letter case, else the
    first device, else an empty info; "Midi Through" ports (ALSA's loopback, which plays
    nothing) are never chosen automatically. */
juce::MidiDeviceInfo resolveDevice (const juce::Array<juce::MidiDeviceInfo>& devices, const juce::String& identifier);

/** Empty for "", "synth" and "midi", else "The saved playback choice could not be read."
    (translated). */
juce::String targetNotice (const juce::String& text);

/** Empty for an empty identifier or one a device has, else "The MIDI device you chose is no
    longer available." (translated). */
juce::String deviceNotice (const juce::Array<juce::MidiDeviceInfo>& devices, const juce::String& identifier);

/** The menu: "Automatic" (translated), then every device name in list order. */
juce::StringArray deviceChoices (const juce::Array<juce::MidiDeviceInfo>& devices);

/** The identifier of menu entry `index`: device index - 1; empty for Automatic and indices
    outside the menu. */
juce::String identifierForChoice (const juce::Array<juce::MidiDeviceInfo>& devices, int index);
} // namespace tonvikMidi
