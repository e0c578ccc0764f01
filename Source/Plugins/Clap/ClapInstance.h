#pragma once

#include "Plugins/Clap/ClapHost.h"
#include "Plugins/Clap/ClapModule.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace tonvik
{
/** Fills a framework plugin description from a CLAP descriptor: the name, the plugin id as the
    descriptive name (that is how the id travels with a description), format "CLAP", the category
    of its features, vendor, version, the file with its date, and 2 output channels. A missing
    descriptor, id or name leaves the description untouched. */
void fillClapPluginDescription (juce::PluginDescription& description, const clap_plugin_descriptor_t* descriptor,
                                const juce::File& file);

/** One CLAP plugin as a framework plugin instance, so that the render loop and the picture
    helper treat it like a VST3 one. Only one shape is supported: no main input and a main output
    of one or two channels, playing notes; the framework sees one stereo output bus, and a mono
    plugin's channel is copied to the second channel. Driven from one thread at a time. */
class ClapInstance final : public juce::AudioPluginInstance
{
public:
    /** Takes over the module and creates and initialises the plugin of `descriptor` (which
        lies inside the module) for the host of this instance. */
    ClapInstance (std::unique_ptr<ClapModule> module, const clap_plugin_descriptor_t* descriptor, double sampleRate,
                  int blockSize);
    ~ClapInstance() override;

    /** A plugin exists, has no main input and one or two main output channels. */
    bool isValid() const noexcept;

    /** Applies a saved plugin state and gives the plugin's answer; false without plugin, state
        extension or bytes, or for a negative size. */
    bool loadState (const void* bytes, int size);

    /** The created plugin, for the picture helper's editor; none when creation failed. */
    const clap_plugin_t* lookPlugin() const noexcept { return plugin; }

    /** Stops processing and deactivates, as releaseResources does. */
    void stopAndDeactivate();

    int mainInputChannels() const noexcept { return inputChannels; }
    int mainOutputChannels() const noexcept { return outputChannels; }

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int blockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override { return 0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& block) override;
    void setStateInformation (const void* data, int size) override;
    void fillInPluginDescription (juce::PluginDescription& description) const override;

private:
    void activateAndStart();
    /** Calls one of the plugin's processing operations with the host's audio-thread flag set. */
    template <typename Call>
    auto onAudioThread (Call&& call);
    void readPorts();

    static std::uint32_t eventCount (const clap_input_events_t* list);
    static const clap_event_header_t* eventAt (const clap_input_events_t* list, std::uint32_t index);
    static bool dropEvent (const clap_output_events_t* list, const clap_event_header_t* event);

    std::unique_ptr<ClapModule> module;
    const clap_plugin_descriptor_t* descriptor = nullptr;
    std::unique_ptr<ClapHost> host;
    const clap_plugin_t* plugin = nullptr;
    const clap_plugin_audio_ports_t* audioPorts = nullptr;
    const clap_plugin_state_t* state = nullptr;
    int inputChannels = 0;
    int outputChannels = 0;
    double rate = 44100;
    int block = 512;
    bool activated = false;
    bool processing = false;

    /** The block's note events, rebuilt for each block. */
    std::vector<clap_event_note_t> events;
    clap_input_events_t inputEvents {};
    clap_output_events_t outputEvents {};
};
} // namespace tonvik
