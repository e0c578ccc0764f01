/*
 * Turns four saved settings into one open output device and writes back what that device runs at.
 * The constructor parses the settings, and open() or a choose call runs apply(), which gets a
 * device name from resolveDeviceName(), initialises the manager, then adopts and stores the actual
 * rate and buffer size. The result text stays in lastError, which status() translates for display.
 * Later changes reported by the manager arrive in changeListenerCallback(), which follows the
 * device's rate and tells the owner when something visible differs.
 */
#include "Audio/Devices/AudioSetup.h"

#include "ViewModel/ShownNumber.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr const char* deviceKey = "audio_output_device";
constexpr const char* rateKey = "audio_sample_rate";
constexpr const char* bufferKey = "audio_buffer_size";
constexpr const char* volumeKey = "synth_volume";
constexpr float defaultVolume = 0.8f;
constexpr const char* noDeviceText = "No audio output device is available";
constexpr const char* deviceErrorPrefix = "No audio output: ";

// Digits with at most one point: signs and exponents fall back to the defaults.
bool looksLikeNumber (const juce::String& text)
{
    // Equal first and last positions mean one point or none: "44100" gives -1 for both and passes,
    // "1.2.3" fails. The last test rejects a lone ".".
    return text.isNotEmpty() && text.containsOnly ("0123456789.") && text.indexOfChar ('.') == text.lastIndexOfChar ('.')
           && text.containsAnyOf ("0123456789");
}

bool approximatelyEqual (double a, double b)
{
    const double difference = std::abs (a - b);
    // The DBL_MIN test lets two zeros match; otherwise the tolerance scales with the larger value,
    // so 44100 and 48000 differ while rounding noise does not.
    return difference <= DBL_MIN || difference <= std::max (std::abs (a), std::abs (b)) * 2.220446049250313e-16;
}
} // namespace

AudioSetup::AudioSetup (AppConfig& settings, DeviceTypes deviceTypes) : config (settings)
{
    for (auto& type : deviceTypes)
        manager.addAudioDeviceType (std::move (type));

    chosenName = config.readText (deviceKey);

    if (const auto rate = config.readText (rateKey); looksLikeNumber (rate))
        chosenRate = rate.getDoubleValue();

    if (const auto size = config.readText (bufferKey); looksLikeNumber (size) && ! size.containsChar ('.'))
    {
        const auto value = size.getLargeIntValue();
        // A size too large for int, such as 2147483648, becomes 0, which asks for the device's
        // default.
        chosenBuffer = value <= std::numeric_limits<int>::max() ? (int) value : 0;
    }

    if (const auto level = config.readText (volumeKey); looksLikeNumber (level))
        currentVolume = juce::jlimit (0.0f, 1.0f, level.getFloatValue());
    else
        currentVolume = defaultVolume;

    manager.addChangeListener (this);
}

AudioSetup::~AudioSetup()
{
    // Unregistering comes first, so closing the device cannot lead back into
    // changeListenerCallback() on an object being destroyed.
    manager.removeChangeListener (this);
    manager.closeAudioDevice();
}

juce::String AudioSetup::open()
{
    if (! opened)
    {
        // Set before the attempt, so a failure counts as opened too and is not retried. The choose
        // calls set it as well, which makes a later open() return their result.
        opened = true;
        lastError = apply();
    }
    return lastError;
}

bool AudioSetup::isOpen() const
{
    return manager.getCurrentAudioDevice() != nullptr;
}

juce::StringArray AudioSetup::outputDeviceNames()
{
    // Called for its effect: it creates and scans the device types on first use, which must happen
    // before names are read from one.
    manager.getAvailableDeviceTypes();
    if (auto* type = manager.getCurrentDeviceTypeObject())
        return type->getDeviceNames (false);
    return {};
}

// Returns the name to open, which may be the system default while chosenName stays empty, so the
// saved choice keeps following the default. It can also change the settings: a saved device that
// is gone is forgotten here, even when the call came from askDevice().
juce::String AudioSetup::resolveDeviceName()
{
    manager.getAvailableDeviceTypes();
    auto* type = manager.getCurrentDeviceTypeObject();
    if (type == nullptr)
        return {};

    const auto names = type->getDeviceNames (false);
    if (chosenName.isNotEmpty() && ! names.contains (chosenName))
    {
        // The lost name is kept apart because notice() depends on it after chosenName is cleared.
        missingName = chosenName;
        chosenName.clear();
        store();
    }
    if (chosenName.isNotEmpty())
        return chosenName;
    const int index = type->getDefaultDeviceIndex (false);
    // The check covers an empty list or a negative index; the empty result makes apply() report
    // that no device is available.
    return juce::isPositiveAndBelow (index, names.size()) ? names[index] : juce::String();
}

juce::String AudioSetup::apply()
{
    const auto name = resolveDeviceName();
    if (name.isEmpty())
        return noDeviceText;

    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = name;
    // Zero for rate or size leaves the value to the device.
    setup.sampleRate = chosenRate;
    setup.bufferSize = chosenBuffer;
    setup.useDefaultInputChannels = false;
    setup.useDefaultOutputChannels = true;

    if (const auto error = manager.initialise (0, 2, nullptr, true, {}, &setup); error.isNotEmpty())
        return deviceErrorPrefix + error;

    if (auto* device = manager.getCurrentAudioDevice())
    {
        // The device may not grant what was asked. If 96000 was chosen and it runs at 48000, then
        // 48000 becomes the choice and is stored.
        chosenRate = device->getCurrentSampleRate();
        chosenBuffer = device->getCurrentBufferSizeSamples();
        store();
        return {};
    }
    return noDeviceText;
}

void AudioSetup::store()
{
    config.writeText (deviceKey, chosenName);
    // Unset values are written as empty text, which looksLikeNumber() rejects on the next start,
    // so they read back as 0.
    config.writeText (rateKey, chosenRate != 0.0 ? juce::String (std::llround (chosenRate)) : juce::String());
    config.writeText (bufferKey, chosenBuffer >= 1 ? juce::String (chosenBuffer) : juce::String());
}

// Takes the question as a member function pointer, so rates and buffer sizes share one path. The
// answer is an empty array when there is no device to ask.
template <typename Answer>
Answer AudioSetup::askDevice (Answer (juce::AudioIODevice::*question)())
{
    if (auto* device = manager.getCurrentAudioDevice())
        return (device->*question)();
    // Nothing is open: a device made only to be asked stands in for it.
    const auto name = resolveDeviceName();
    auto* type = manager.getCurrentDeviceTypeObject();
    if (type == nullptr || name.isEmpty())
        return {};
    const std::unique_ptr<juce::AudioIODevice> probe (type->createDevice (name, {}));
    return probe != nullptr ? (probe.get()->*question)() : Answer();
}

juce::Array<double> AudioSetup::availableSampleRates()
{
    return askDevice (&juce::AudioIODevice::getAvailableSampleRates);
}

juce::Array<int> AudioSetup::availableBufferSizes()
{
    return askDevice (&juce::AudioIODevice::getAvailableBufferSizes);
}

juce::String AudioSetup::chooseDevice (const juce::String& name)
{
    if (name != chosenName)
    {
        // Runs while the old device and choice are still in place.
        if (onBeforeChange)
            onBeforeChange();
        missingName.clear();
        chosenName = name;
        // Stored before opening, so the chosen name is kept even if the device fails to open.
        store();
        opened = true;
        lastError = apply();
    }
    return lastError;
}

juce::String AudioSetup::chooseSampleRate (double rate)
{
    // chosenRate holds the running rate after a success, so asking again for a rate the device
    // replaced counts as a new choice and is applied again.
    if (! approximatelyEqual (rate, chosenRate))
    {
        if (onBeforeChange)
            onBeforeChange();
        chosenRate = rate;
        opened = true;
        lastError = apply();
    }
    return lastError;
}

juce::String AudioSetup::chooseBufferSize (int size)
{
    // After a failed attempt chosenBuffer still holds the asked size, so repeating the same choice
    // returns the kept error without another attempt.
    if (size != chosenBuffer)
    {
        if (onBeforeChange)
            onBeforeChange();
        chosenBuffer = size;
        opened = true;
        lastError = apply();
    }
    return lastError;
}

juce::String AudioSetup::notice() const
{
    if (missingName.isEmpty())
        return {};
    return TRANS ("The saved audio device is no longer available. Using the system default.");
}

juce::String AudioSetup::status() const
{
    if (auto* device = manager.getCurrentAudioDevice())
    {
        const double rate = device->getCurrentSampleRate();
        const int size = device->getCurrentBufferSizeSamples();
        // The 1000.0 keeps the division in floating point: 512 samples at 48000 Hz give 10.666,
        // shown with one decimal as 10.7. A rate of 0 is not divided by.
        const auto latency = rate > 0.0 ? ShownNumber::decimal (juce::String (size * 1000.0 / rate, 1)) : juce::String ("0");
        return TRANS ("RATE Hz, SIZE samples, LATENCY ms")
            .replace ("RATE", juce::String (std::llround (rate)))
            .replace ("SIZE", juce::String (size))
            .replace ("LATENCY", latency);
    }
    // The kept error stays in English, which the players compare; the line is the user's.
    if (lastError == noDeviceText)
        return TRANS (noDeviceText);
    // Only the prefix is translated; the reason after it is passed on as the device reported it.
    if (lastError.startsWith (deviceErrorPrefix))
        return TRANS ("No audio output: REASON").replace ("REASON", lastError.substring ((int) std::strlen (deviceErrorPrefix)));
    if (lastError.isNotEmpty())
        return lastError;
    return TRANS ("No audio device is open yet.");
}

void AudioSetup::setVolume (float newVolume)
{
    // The finite test comes before the clamp because NaN compares false with both limits and would
    // pass through it. NaN and infinities become 0.8.
    const float clamped = juce::jlimit (0.0f, 1.0f, std::isfinite (newVolume) ? newVolume : defaultVolume);
    currentVolume = clamped;
    config.writeText (volumeKey, juce::String (clamped, 3));
}

// Joins the device names and the open device's details into one text, so a single comparison
// detects a change in any of them.
juce::String AudioSetup::visibleState()
{
    auto state = outputDeviceNames().joinIntoString ("\n");
    if (auto* device = manager.getCurrentAudioDevice())
        state << "|" << device->getName() << "|" << device->getCurrentSampleRate() << "|"
              << device->getCurrentBufferSizeSamples();
    return state;
}

void AudioSetup::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (auto* device = manager.getCurrentAudioDevice())
    {
        const double running = device->getCurrentSampleRate();
        if (running > 0.0 && ! approximatelyEqual (running, chosenRate))
        {
            // Logged before chosenRate is overwritten, since the message shows both rates.
            juce::Logger::writeToLog ("Audio | device runs at " + juce::String (std::llround (running)) + " Hz, asked for "
                                      + juce::String (std::llround (chosenRate)));
            chosenRate = running;
            store();
        }
    }

    // The manager also broadcasts when nothing in this text changed; the comparison drops those
    // calls.
    if (const auto state = visibleState(); state != lastVisibleState)
    {
        // Updated before the callback, so a change made from inside it is compared with the newest
        // state.
        lastVisibleState = state;
        if (onDeviceStateChange)
            onDeviceStateChange();
    }
}
