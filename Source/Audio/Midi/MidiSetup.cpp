/*
 * Holds the saved target and device as text and writes each new choice through to the settings.
 * The target, the device and the notices are worked out from that text on every call, so a device
 * that appears or disappears can change the answers while the saved choice stays as it is.
 */
#include "Audio/Midi/MidiSetup.h"

#include "Audio/Midi/SystemSynth.h"

namespace
{
constexpr const char* targetKey = "playback_target";
constexpr const char* deviceKey = "midi_output_device";
} // namespace

MidiSetup::MidiSetup (AppConfig& settings, MidiPorts& ports)
    : config (settings), devices (ports), savedTarget (settings.readText (targetKey)),
      identifier (settings.readText (deviceKey))
{
}

bool MidiSetup::synthAvailable() const
{
    return SystemSynth::existsOnThisSystem();
}

tonvikMidi::Target MidiSetup::target() const
{
    return tonvikMidi::resolveTarget (savedTarget, synthAvailable());
}

void MidiSetup::chooseTarget (tonvikMidi::Target newTarget)
{
    // Runs while the old choice is still in force, so a listener that asks target() gets the
    // previous one.
    if (onBeforeChange)
        onBeforeChange();
    savedTarget = newTarget == tonvikMidi::Target::midi ? "midi" : "synth";
    config.writeText (targetKey, savedTarget);
}

juce::Array<juce::MidiDeviceInfo> MidiSetup::outputDevices() const
{
    return devices.outputs();
}

void MidiSetup::chooseDevice (const juce::String& newIdentifier)
{
    if (onBeforeChange)
        onBeforeChange();
    identifier = newIdentifier;
    config.writeText (deviceKey, identifier);
}

juce::MidiDeviceInfo MidiSetup::resolveDevice() const
{
    return tonvikMidi::resolveDevice (outputDevices(), identifier);
}

juce::String MidiSetup::notice() const
{
    const auto targetText = tonvikMidi::targetNotice (savedTarget);
    const auto deviceText = tonvikMidi::deviceNotice (outputDevices(), identifier);
    // With one text empty, plain joining returns the other without a stray blank.
    if (targetText.isEmpty() || deviceText.isEmpty())
        return targetText + deviceText;
    return targetText + " " + deviceText;
}

juce::String MidiSetup::chosenDescription() const
{
    if (target() == tonvikMidi::Target::synth)
        return TRANS ("Built-in sound generator");
    const auto device = resolveDevice();
    if (device.identifier.isNotEmpty())
        return device.name;
    if (identifier.isNotEmpty())
        return {};
    return TRANS ("Automatic");
}
