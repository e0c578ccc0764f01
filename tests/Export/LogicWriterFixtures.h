/*
 * Makes the inputs and reads the outputs of the Logic writer tests. audioFile writes silence in
 * the format the extension asks for and hands .caf to cafFile; audioTrack puts such a file on a
 * track with one section. On the output side, info reads a file through the shared manager of
 * formats, hasEntry searches the list of omitted items, and projectData parses the ProjectData of
 * a written package. Failures in cafFile and info are recorded with EXPECT, so the calling test
 * goes on.
 */
#pragma once

#include "ExportWriterFixtures.h"

#include "Core/Formats/Logic/LogicBlockFile.h"
#include "Export/Logic/CafAudioFormat.h"
#include "Export/Logic/LogicAudioFiles.h"
#include "Export/Logic/LogicProjectWriter.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <sndfile.h>

#include <algorithm>
#include <memory>
#include <string>

/** Audio files of any basic format and written Logic packages for the Logic writer tests. */
namespace logicTest
{
/** A CAF file of 16-bit silence, written by libsndfile as the framework writes no CAF. */
inline juce::File cafFile (const juce::File& file, double rate, double seconds, int channels)
{
    SF_INFO info {};
    info.samplerate = static_cast<int> (rate);
    info.channels = channels;
    info.format = SF_FORMAT_CAF | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open (file.getFullPathName().toRawUTF8(), SFM_WRITE, &info);
    // With a null handle, sf_strerror gives the error of the last failed open. EXPECT does not
    // leave the function, so the check below has to.
    EXPECT_NE (out, nullptr) << sf_strerror (nullptr);
    if (out == nullptr)
        return file;
    std::vector<short> silence (static_cast<std::size_t> (std::round (rate * seconds)) * static_cast<std::size_t> (channels), 0);
    // The count is in frames, not samples: 0.5 s of stereo at 44100 Hz is 22050 frames in 44100
    // interleaved values.
    sf_writef_short (out, silence.data(), static_cast<sf_count_t> (silence.size()) / channels);
    sf_close (out);
    return file;
}

/** A file of silence in the format its extension names (.wav, .aif, .flac, .caf). */
inline juce::File audioFile (const juce::File& file, double rate, double seconds = 0.5, int channels = 2)
{
    file.getParentDirectory().createDirectory();
    // A JUCE output stream appends to a file that exists, so an old one has to go first.
    file.deleteFile();
    std::unique_ptr<juce::AudioFormat> format;
    const auto extension = file.getFileExtension().toLowerCase();
    if (extension == ".caf")
        return cafFile (file, rate, seconds, channels);

    if (extension == ".aif" || extension == ".aiff")
        format = std::make_unique<juce::AiffAudioFormat>();
    else if (extension == ".flac")
        format = std::make_unique<juce::FlacAudioFormat>();
    else
        format = std::make_unique<juce::WavAudioFormat>();

    std::unique_ptr<juce::AudioFormatWriter> writer (
        format->createWriterFor (file.createOutputStream().release(), rate, (unsigned int) channels, 16, {}, 0));
    juce::AudioBuffer<float> buffer (channels, (int) std::round (rate * seconds));
    buffer.clear();
    writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    return file;
}

inline juce::AudioFormatManager& formats()
{
    static juce::AudioFormatManager manager;
    // Registration happens on the first call; repeating it would list the formats twice. The
    // manager owns the CafAudioFormat it is given.
    if (manager.getNumKnownFormats() == 0)
    {
        manager.registerBasicFormats();
        manager.registerFormat (new CafAudioFormat(), false);
    }
    return manager;
}

inline LogicAudioFileInfo info (const juce::File& file)
{
    LogicAudioFileInfo read;
    EXPECT_TRUE (readLogicAudioFileInfo (file, formats(), read)) << file.getFullPathName();
    return read;
}

inline tonvikExport::Track audioTrack (std::string name, std::string id, const juce::File& sample, double start = 0)
{
    auto t = writerTest::track (std::move (name), std::move (id), "audio");
    // Lasts one beat from start and plays the sample's first 0.5 s, which is one beat at 120 BPM.
    t.audioSections = { writerTest::section (sample, start, start + 1, 0, 0.5) };
    return t;
}

inline bool hasEntry (const std::vector<tonvikExport::Omitted>& omitted, const std::string& item, const std::string& reason)
{
    return std::any_of (omitted.begin(), omitted.end(), [&] (const auto& e) { return e.item == item && e.reason == reason; });
}

inline tonvik::LogicFile projectData (const juce::File& package)
{
    juce::MemoryBlock bytes;
    package.getChildFile ("Alternatives/000/ProjectData").loadFileAsData (bytes);
    return tonvik::parseLogicFile (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
}
} // namespace logicTest
