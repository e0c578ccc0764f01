// A small VST3 effect for the hosting tests: stereo in, stereo out, halves the level.
#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
// Halves whatever audio it is given and does nothing else: it keeps no state between blocks, takes
// no notes and has no editor, so preparing and releasing have nothing to do.
class TestEffect final : public juce::AudioProcessor
{
public:
    TestEffect()
        : AudioProcessor (BusesProperties()
                              .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                              .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
    }

    const juce::String getName() const override { return "TonvikTestEffect"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}

    // Works in place on every channel of the buffer, so a sample of 0.8 leaves as 0.4.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { buffer.applyGain (0.5f); }

    double getTailLengthSeconds() const override { return 0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    // Null agrees with hasEditor, which tells the host not to expect one.
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    // A fixed marker of four bytes, without a terminator. Nothing depends on it, since
    // setStateInformation ignores its input.
    void getStateInformation (juce::MemoryBlock& block) override { block.replaceAll ("TVKE", 4); }
    void setStateInformation (const void*, int) override {}
};
} // namespace

// JUCE's plugin wrapper calls this for each instance and takes ownership of the result.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TestEffect();
}
