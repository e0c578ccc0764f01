#pragma once

// What the hosting cases share: the built program, the test plugins and a look at a WAV file.
#include "Support/ScopedVariable.h"
#include "Support/TestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace tonvik::test
{
inline juce::File tonvikProgram() { return juce::File (TONVIK_EXECUTABLE); }
inline juce::File testSynth() { return juce::File (TONVIK_TEST_SYNTH_VST3); }
inline juce::File testEffect() { return juce::File (TONVIK_TEST_EFFECT_VST3); }
inline juce::File testClap() { return juce::File (TONVIK_TEST_CLAP); }
/** The bundle of two audio classes and no module information, and the ids of its classes. */
inline juce::File testPair() { return juce::File (TONVIK_TEST_PAIR_VST3); }
inline constexpr const char* pairSynthId = "54564B5053796E746800000000000001";
inline constexpr const char* pairEchoId = "54564B504563686F0000000000000003";

inline juce::File freshJuceFolder (const std::string& hint)
{
    return juce::File (freshFolder (hint).string());
}

/** The program's path and then the given arguments. */
inline std::vector<std::string> programWith (std::vector<std::string> arguments)
{
    arguments.insert (arguments.begin(), tonvikProgram().getFullPathName().toStdString());
    return arguments;
}

/** Writes the text byte for byte (the framework's text writer would change its line ends). */
inline void writeExactly (const juce::File& file, const juce::String& text)
{
    file.replaceWithData (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

/** A program that notes each child mode it is asked for, then is the real program or, failing,
    ends with 1. */
inline juce::File loggingProgram (const juce::File& folder, const juce::File& log, bool failing = false)
{
    const auto script = folder.getChildFile (failing ? "failing-tonvik" : "logging-tonvik");
    writeExactly (script, "#!/bin/sh\necho \"$1\" >> '" + log.getFullPathName() + "'\n"
                              + (failing ? juce::String ("exit 1\n") : "exec '" + tonvikProgram().getFullPathName() + "' \"$@\"\n"));
    ::chmod (script.getFullPathName().toRawUTF8(), 0755);
    return script;
}

inline juce::StringArray logLines (const juce::File& log)
{
    return juce::StringArray::fromLines (log.loadFileAsString().trim());
}

inline std::string path (const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

struct WavFacts
{
    bool read = false;
    double rate = 0;
    int channels = 0, bits = 0;
    juce::int64 frames = 0;
    double rms = 0;
    bool channelsEqual = false;
    juce::AudioBuffer<float> samples;
};

inline WavFacts wavFacts (const juce::File& file)
{
    WavFacts facts;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return facts;
    facts.read = true;
    facts.rate = reader->sampleRate;
    facts.channels = (int) reader->numChannels;
    facts.bits = (int) reader->bitsPerSample;
    facts.frames = reader->lengthInSamples;
    facts.samples.setSize (facts.channels, (int) facts.frames);
    reader->read (&facts.samples, 0, (int) facts.frames, 0, true, true);
    double sum = 0;
    facts.channelsEqual = true;
    for (int c = 0; c < facts.channels; ++c)
        for (int i = 0; i < (int) facts.frames; ++i)
        {
            const auto v = facts.samples.getSample (c, i);
            sum += v * v;
            facts.channelsEqual = facts.channelsEqual && v == facts.samples.getSample (0, i);
        }
    facts.rms = facts.frames > 0 ? std::sqrt (sum / (double) (facts.frames * facts.channels)) : 0;
    return facts;
}
} // namespace tonvik::test
