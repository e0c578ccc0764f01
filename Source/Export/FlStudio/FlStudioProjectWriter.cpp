/*
 * Turns an export plan into an FL Studio project file. The plan is copied, its instrument samples
 * are filtered by existence and its sample paths are moved from the temporary export folder to the
 * final one; the encoder then builds the bytes from that copy and the embedded templates. Counts,
 * omissions and notices go into the result before the file is written, so they are filled in even
 * when an error is reported. The unchanged plan serves afterwards to name the tracks of left-out
 * plugins.
 */
#include "Export/FlStudio/FlStudioProjectWriter.h"

#include "Core/Encoders/FlStudio/FlStudioProject.h"
#include "Library/Places/ExportFile.h"

#include "FlStudioTemplateData.h"

namespace ex = tonvikExport;

namespace
{
std::vector<std::uint8_t> embedded (const char* data, int size)
{
    // Two pointers in the braces select the vector's range constructor, so the bytes are copied.
    return { reinterpret_cast<const std::uint8_t*> (data), reinterpret_cast<const std::uint8_t*> (data) + size };
}

ex::FlTemplates embeddedTemplates()
{
    using namespace TonvikBinary;
    return {
        embedded (FlStudioEmpty_bin, FlStudioEmpty_binSize),     embedded (FlStudioAudio_bin, FlStudioAudio_binSize),
        embedded (FlStudioSampler_bin, FlStudioSampler_binSize), embedded (FlStudioSynth_bin, FlStudioSynth_binSize),
        embedded (FlStudioTempo_bin, FlStudioTempo_binSize),
    };
}

std::string native (const std::string& path, const juce::File& exportFolder, const juce::File& finalFolder)
{
    return nativePath (juce::String (path), exportFolder, finalFolder).toStdString();
}

/** Days since 1899-12-30, the epoch FL Studio dates its projects from. */
double daysSince1899()
{
    // 86400000 is the milliseconds in a day and 25569 the days from 1899-12-30 to 1970-01-01; noon
    // UTC on 1970-01-02 gives 25570.5.
    return static_cast<double> (juce::Time::currentTimeMillis()) / 86400000.0 + 25569.0;
}

/** The encoder names left-out plugins by device only; the first unused state of that name
    whose track is in the plan tells where it sat. */
void labelPluginTracks (const ex::Plan& plan, std::vector<ex::Omitted>& entries)
{
    // One flag per state, so two left-out plugins with the same device name are matched to two
    // different states.
    std::vector<bool> used (plan.pluginStates.size(), false);

    for (auto& entry : entries)
        for (std::size_t i = 0; i < plan.pluginStates.size(); ++i)
        {
            const auto& state = plan.pluginStates[i];

            if (used[i] || state.deviceName != entry.item || state.trackKey.empty())
                continue;

            const auto track = std::find_if (plan.tracks.begin(), plan.tracks.end(), [&state] (const ex::Track& t)
                                             { return t.id == state.trackKey && ! t.name.empty(); });
            if (track == plan.tracks.end())
                continue;

            // An entry that matches no state never gets here and keeps the `where` it came with.
            entry.where = "track " + track->name;
            used[i] = true;
            break;
        }
}
} // namespace

juce::String nativePath (const juce::String& path, const juce::File& exportFolder, const juce::File& finalFolder)
{
    if (! juce::File::isAbsolutePath (path))
        return path;

    const juce::File file (path);

    if (! file.isAChildOf (exportFolder))
        return path;

    // With export folder /tmp/run and final folder /Music/Song, /tmp/run/Samples/a.wav becomes
    // /Music/Song/Samples/a.wav.
    return finalFolder.getChildFile (file.getRelativePathFrom (exportFolder)).getFullPathName();
}

FlStudioProjectWriteResult writeFlStudioProject (const ex::Plan& plan, const juce::File& projectFile, const juce::File& finalFolder)
{
    FlStudioProjectWriteResult result;
    auto copy = plan;
    const auto exportFolder = projectFile.getParentDirectory();

    for (auto& track : copy.tracks)
    {
        std::vector<ex::InstrumentSampleRef> kept;

        for (auto& sample : track.instrumentSamples)
        {
            // This has to look at the path before it is rewritten: the rewritten one points into
            // the final folder, where the file need not exist yet.
            if (! juce::File::isAbsolutePath (sample.path) || ! juce::File (sample.path).existsAsFile())
            {
                result.omitted.push_back ({ sample.path, "Instrument sample file is missing", {} });
                continue;
            }

            sample.path = native (sample.path, exportFolder, finalFolder);
            kept.push_back (std::move (sample));
        }

        track.instrumentSamples = std::move (kept);

        // Audio sections are only redirected; unlike instrument samples they are not checked for
        // existence.
        for (auto& section : track.audioSections)
            section.samplePath = native (section.samplePath, exportFolder, finalFolder);
    }

    auto encoded = ex::writeFlProject (copy, embeddedTemplates(), daysSince1899());
    result.notesWritten = encoded.noteCount;
    result.audioClipsWritten = encoded.audioClipCount;
    result.pluginsWritten = encoded.pluginsCarried;
    result.pluginsOmitted = encoded.pluginsLeftOut;

    labelPluginTracks (plan, encoded.omitted);
    result.omitted.insert (result.omitted.end(), encoded.omitted.begin(), encoded.omitted.end());
    result.notes = std::move (encoded.notices);

    // The first failure wins, and the target is written only in the last condition, once the
    // encoder has reported no error and delivered bytes.
    if (! encoded.error.empty())
        result.error = TRANS (juce::String (encoded.error)).toStdString();
    else if (encoded.bytes.empty())
        result.error = TRANS ("The FL Studio project could not be written").toStdString();
    else if (const auto failure = replaceWithExportFile (projectFile, encoded.bytes.data(), encoded.bytes.size());
             failure != ExportFile::Failure::none)
        result.error = exportWriteError (projectFile, exportFolder, failure).toStdString();

    return result;
}
