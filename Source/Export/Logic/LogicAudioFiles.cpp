/*
 * Describes source audio files, picks the project's sample rate from those descriptions and places
 * each source in the audio folder, as a plain copy or as a converted WAV. The list of placed files
 * carries state from call to call: its entries pair the source path in `file` with the new name in
 * `fileName`, which is how a source used twice is stored once.
 */
#include "Export/Logic/LogicAudioFiles.h"

#include "Export/Logic/LogicAudioConvert.h"

#include "Core/Bytes/SafeFileName.h"

namespace
{
bool isLogicContainer (const juce::String& type)
{
    return type == "WAV" || type == "AIFF" || type == "CAF";
}

juce::String logicTypeOf (const juce::File& file)
{
    const auto extension = file.getFileExtension().toLowerCase();

    if (extension == ".wav" || extension == ".wave")
        return "WAV";
    if (extension == ".aif" || extension == ".aiff")
        return "AIFF";
    if (extension == ".caf")
        return "CAF";
    // Any other extension comes back in lower case with its dot, such as ".mp3", and so never
    // counts as a Logic container.
    return extension;
}

juce::File freeName (const juce::File& folder, const juce::String& stem, const juce::String& extension)
{
    const auto plainStem = juce::String::fromUTF8 (tonvik::safeFileName (stem.toStdString(), "Audio").c_str());
    auto candidate = folder.getChildFile (plainStem + extension);

    // If "Kick.wav" exists, "Kick 2.wav" is tried next, then "Kick 3.wav". Only files on disk
    // count, so a name is taken once its file has been created.
    for (int counter = 2; candidate.exists(); ++counter)
        candidate = folder.getChildFile (plainStem + " " + juce::String (counter) + extension);

    return candidate;
}
} // namespace

bool readLogicAudioFileInfo (const juce::File& path, juce::AudioFormatManager& formats, LogicAudioFileInfo& info)
{
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (path));

    if (reader == nullptr || reader->lengthInSamples <= 0 || ! (reader->sampleRate > 0) || reader->numChannels == 0
        || reader->bitsPerSample == 0 || ! path.existsAsFile())
        return false;

    info.file = path;
    info.fileName = path.getFileName();
    info.type = logicTypeOf (path);
    info.size = path.getSize();
    info.lengthInSamples = reader->lengthInSamples;
    info.sampleRate = reader->sampleRate;
    info.numChannels = reader->numChannels;
    info.bitsPerSample = reader->bitsPerSample;
    return info.size != 0;
}

double logicProjectRate (const std::vector<LogicAudioFileInfo>& infos)
{
    // The first match decides: a WAV at 96000, an AIFF at 48000 and a WAV at 44100 give 48000. An
    // MP3 at 48000 has no say.
    for (const auto& info : infos)
        if (isLogicContainer (info.type) && (info.sampleRate == 44100.0 || info.sampleRate == 48000.0))
            return info.sampleRate;

    return 44100.0;
}

LogicAudioFileInfo placeLogicAudioFile (const LogicAudioFileInfo& info, const juce::File& audioFolder, double projectRate,
                                        juce::AudioFormatManager& formats, std::vector<LogicAudioFileInfo>& placed,
                                        LogicAudioWriteFailure* failure)
{
    for (const auto& earlier : placed)
        if (earlier.file == info.file)
            return earlier;

    // The rates must be exactly equal; a file in another container is converted even at the
    // project rate.
    const bool copy = isLogicContainer (info.type) && info.sampleRate == projectRate;
    const auto destination = freeName (audioFolder, info.file.getFileNameWithoutExtension(),
                                       copy ? info.file.getFileExtension() : juce::String (".wav"));
    LogicAudioFileInfo result;
    const auto written = copy ? copyToExportFile (info.file, destination) : writeLogicWav (info.file, projectRate, destination, formats);

    if (written != ExportFile::Failure::none)
    {
        if (failure != nullptr)
            *failure = { destination, written };
        // An empty description signals failure; nothing is added to `placed`, so a later call for
        // this source tries again.
        return {};
    }

    if (copy)
    {
        result = info;
    }
    else
    {
        // Conversion changes type, size, length and bit depth, so the new file is measured instead
        // of reusing `info`.
        if (! readLogicAudioFileInfo (destination, formats, result))
        {
            destination.deleteFile();
            return {};
        }

        // Reading set this to the destination; the source path must be restored or the search at
        // the top would miss this entry.
        result.file = info.file;
    }

    result.fileName = destination.getFileName();
    placed.push_back (result);
    return result;
}
