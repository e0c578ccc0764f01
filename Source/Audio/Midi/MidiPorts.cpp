/*
 * Implements the MidiPorts and MidiOutputPort interfaces on JUCE's devices: SystemPorts::open()
 * wraps an opened juce::MidiOutput in a SystemPort, which owns it and forwards every call, so
 * destroying the port closes the device.
 */
#include "Audio/Midi/MidiPorts.h"

namespace
{
class SystemPort final : public MidiOutputPort
{
public:
    explicit SystemPort (std::unique_ptr<juce::MidiOutput> opened) : output (std::move (opened)) {}

    juce::String name() const override { return output->getName(); }
    void startBackgroundThread() override { output->startBackgroundThread(); }
    void stopBackgroundThread() override { output->stopBackgroundThread(); }
    void sendBlockOfMessages (const juce::MidiBuffer& buffer, double startAt, double samplesPerSecond) override
    {
        output->sendBlockOfMessages (buffer, startAt, samplesPerSecond);
    }
    void clearAllPendingMessages() override { output->clearAllPendingMessages(); }
    void sendMessageNow (const juce::MidiMessage& message) override { output->sendMessageNow (message); }

private:
    std::unique_ptr<juce::MidiOutput> output;
};

class SystemPorts final : public MidiPorts
{
public:
    juce::Array<juce::MidiDeviceInfo> outputs() override { return juce::MidiOutput::getAvailableDevices(); }

    std::unique_ptr<MidiOutputPort> open (const juce::String& identifier) override
    {
        auto output = juce::MidiOutput::openDevice (identifier);
        // A SystemPort is made only around an opened device, so its methods use output without
        // testing it.
        if (output == nullptr)
            return nullptr;
        return std::make_unique<SystemPort> (std::move (output));
    }
};
} // namespace

MidiPorts& MidiPorts::system()
{
    // Built on the first call and shared by all callers, so they may keep the reference.
    static SystemPorts ports;
    return ports;
}
