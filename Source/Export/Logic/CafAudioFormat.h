#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** Core Audio Format files (".caf"), read through libsndfile, which the framework here does not
    read. Reading only: the Logic export copies such files or converts them to WAV. Each reader
    owns its stream and is used by one thread. */
class CafAudioFormat final : public juce::AudioFormat
{
public:
    CafAudioFormat();

    juce::Array<int> getPossibleSampleRates() override { return {}; }
    juce::Array<int> getPossibleBitDepths() override { return {}; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }

    /** A reader when the stream holds a CAF file libsndfile can decode; otherwise nullptr (and
        the stream is deleted when `deleteStreamIfOpeningFails`). Samples come as floats. */
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;

    /** None: CAF files are not written. */
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int, const juce::StringPairArray&, int) override
    {
        return nullptr;
    }
};
