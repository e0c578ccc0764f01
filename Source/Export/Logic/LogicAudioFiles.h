#pragma once

#include "Library/Places/ExportFile.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** One audio file as the Logic export sees it. An empty `fileName` means "not placed". */
struct LogicAudioFileInfo
{
    /** The source file; after placing still the source, which identifies the placement. */
    juce::File file;

    /** The file's name; after placing its name inside "Media/Audio Files". */
    juce::String fileName;

    /** "WAV", "AIFF", "CAF", or else the lower-case extension with its dot. */
    juce::String type;

    std::int64_t size = 0;
    std::int64_t lengthInSamples = 0;
    double sampleRate = 0;
    std::uint32_t numChannels = 0;
    std::uint32_t bitsPerSample = 0;
};

/** The file placeLogicAudioFile could not write, and why. */
struct LogicAudioWriteFailure
{
    juce::File file;
    ExportFile::Failure failure = ExportFile::Failure::none;
};

/** Reads the header of an existing, non-empty audio file the format manager can open. */
bool readLogicAudioFileInfo (const juce::File& path, juce::AudioFormatManager& formats, LogicAudioFileInfo& info);

/** The rate of the first WAV, AIFF or CAF file at exactly 44100 or 48000 Hz; else 44100. */
double logicProjectRate (const std::vector<LogicAudioFileInfo>& infos);

/** Puts the source file into the audio folder once: copied when it is a WAV, AIFF or CAF file at
    the project rate, else converted to a 24-bit WAV file at that rate. A taken name gets " 2",
    " 3", ... before its extension. A source already in `placed` gives that placement again.
    Returns the placed file's info (source `file`, new `fileName`), or an empty one on failure;
    a file that could not be written is named in `failure` when given, and no part of it stays. */
LogicAudioFileInfo placeLogicAudioFile (const LogicAudioFileInfo& info, const juce::File& audioFolder, double projectRate,
                                        juce::AudioFormatManager& formats, std::vector<LogicAudioFileInfo>& placed,
                                        LogicAudioWriteFailure* failure = nullptr);
