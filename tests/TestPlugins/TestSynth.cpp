// A small VST3 instrument for the hosting tests: a sine per held note, and a state of five bytes
// ("TVKS" and an output level). Three keys misbehave on purpose, so that the tests can see what
// the child processes and their runner make of a plugin that crashes, hangs or throws:
// key 0 raises SIGSEGV, key 1 starts a process of its own and then never returns, key 2 throws,
// key 4 dies by SIGSEGV past the child's crash guard. A state of level 0 plays digital silence.
// Loading its code can print or hang too, when the variables of TestPluginKeys.h ask for it.
// Its editor draws a gradient; the state's level picks a misbehaving one (TestPluginKeys.h).
#include "TestPluginKeys.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cmath>

namespace
{
const bool loaded = (tonvik::testplugins::misbehaveOnLoad(), true);

using tonvik::testplugins::EditorLook;

class TestSynthEditor final : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    TestSynthEditor (juce::AudioProcessor& processor, EditorLook editorLook, bool& grownOnce)
        : AudioProcessorEditor (processor), look (editorLook), grown (grownOnce)
    {
        using namespace tonvik::testplugins;
        if (grown)
            setSize (grownEditorWidth, grownEditorHeight);
        else
            setSize (editorWidth, editorHeight);
        if (look == EditorLook::animatedEditor)
            startTimer (50);
        else if (look == EditorLook::resizingEditor && ! grown)
            startTimer (200);
    }

    void paint (juce::Graphics& g) override
    {
        if (look == EditorLook::flatEditor)
        {
            g.fillAll (juce::Colour (0xff3a6ea5));
            return;
        }
        juce::Image picture (juce::Image::RGB, getWidth(), getHeight(), false);
        for (int y = 0; y < getHeight(); ++y)
            for (int x = 0; x < getWidth(); ++x)
                picture.setPixelAt (x, y, juce::Colour (0xff000000 | tonvik::testplugins::gradientColour (x, y, getWidth(), getHeight(), phase)));
        g.drawImageAt (picture, 0, 0);
    }

private:
    void timerCallback() override
    {
        if (look == EditorLook::resizingEditor)
        {
            stopTimer();
            grown = true;
            setSize (tonvik::testplugins::grownEditorWidth, tonvik::testplugins::grownEditorHeight);
            return;
        }
        ++phase;
        repaint();
    }

    EditorLook look;
    bool& grown;
    int phase = 0;
};

class TestSynth final : public juce::AudioProcessor
{
public:
    TestSynth() : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)) {}

    const juce::String getName() const override { return "TonvikTestSynth"; }

    void prepareToPlay (double sampleRate, int) override
    {
        rate = sampleRate;
        voices.fill ({});
    }
    void releaseResources() override {}

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override
    {
        return layouts.inputBuses.isEmpty() && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
    }

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        buffer.clear();
        int position = 0;
        for (const auto event : midi)
        {
            render (buffer, position, event.samplePosition);
            position = event.samplePosition;
            const auto message = event.getMessage();
            if (message.isNoteOn())
            {
                tonvik::testplugins::misbehaveFor (message.getNoteNumber());
                voices[(size_t) message.getNoteNumber()] = { true, 0.0 };
            }
            else if (message.isNoteOff())
            {
                voices[(size_t) message.getNoteNumber()].on = false;
            }
        }
        render (buffer, position, buffer.getNumSamples());
    }

    double getTailLengthSeconds() const override { return 0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override
    {
        const auto look = tonvik::testplugins::editorLookFor (level);
        if (look == EditorLook::crashingEditor)
            std::raise (SIGSEGV);
        auto* editor = new TestSynthEditor (*this, look, grownEditor);
        tonvik::testplugins::noteInEditorLog ((juce::String (editor->getWidth()) + "x" + juce::String (editor->getHeight())).toRawUTF8());
        return editor;
    }
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& block) override
    {
        const std::array<char, 5> state { 'T', 'V', 'K', 'S', (char) level };
        block.replaceAll (state.data(), state.size());
    }

    void setStateInformation (const void* data, int size) override
    {
        const auto* bytes = static_cast<const unsigned char*> (data);
        if (size == 5 && std::memcmp (bytes, "TVKS", 4) == 0)
            level = bytes[4];
    }

private:
    struct Voice
    {
        bool on = false;
        double phase = 0;
    };

    void render (juce::AudioBuffer<float>& buffer, int from, int to)
    {
        const auto gain = (float) level / 255.0f;
        for (int note = 0; note < 128; ++note)
        {
            auto& voice = voices[(size_t) note];
            if (! voice.on)
                continue;
            const auto step = juce::MathConstants<double>::twoPi * 440.0 * std::pow (2.0, (note - 69) / 12.0) / rate;
            for (int i = from; i < to; ++i)
            {
                const auto sample = gain * (float) std::sin (voice.phase);
                voice.phase += step;
                for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                    buffer.addSample (channel, i, sample);
            }
        }
    }

    double rate = 44100;
    int level = 64;
    bool grownEditor = false;
    std::array<Voice, 128> voices {};
};
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TestSynth();
}
