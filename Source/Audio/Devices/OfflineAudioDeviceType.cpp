/*
 * Answers the device queries from one list of output names, in which the first is the default and
 * a device is found again by its name; questions about inputs get an empty list or -1.
 */
#include "Audio/Devices/OfflineAudioDeviceType.h"

#include "Audio/Devices/OfflineAudioDevice.h"

OfflineAudioDeviceType::OfflineAudioDeviceType (juce::StringArray outputNames)
    : juce::AudioIODeviceType (typeName), names (std::move (outputNames))
{
}

juce::StringArray OfflineAudioDeviceType::getDeviceNames (bool wantInputNames) const
{
    return wantInputNames ? juce::StringArray() : names;
}

int OfflineAudioDeviceType::getDefaultDeviceIndex (bool forInput) const
{
    return forInput || names.isEmpty() ? -1 : 0;
}

int OfflineAudioDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    return device == nullptr || asInput ? -1 : names.indexOf (device->getName());
}

juce::AudioIODevice* OfflineAudioDeviceType::createDevice (const juce::String& outputDeviceName, const juce::String&)
{
    if (! names.contains (outputDeviceName))
        return nullptr;
    return new OfflineAudioDevice (outputDeviceName, *this);
}

void OfflineAudioDeviceType::setOutputNames (juce::StringArray outputNames)
{
    names = std::move (outputNames);
    // Comes after the assignment, so a listener that asks for the names again gets the new ones.
    callDeviceChangeListeners();
}
