#include "Export/DawProject/DawProjectWriter.h"

#include "Core/Encoders/Plan/TempoPoints.h"
#include "Export/DawProject/DawProjectArchive.h"
#include "Export/DawProject/DawProjectStructure.h"
#include "Export/Run/XmlText.h"
#include "Library/Places/ExportFile.h"

#include <algorithm>
#include <cmath>

namespace
{
// The fastest level: the project text of many notes runs to megabytes, which level 9 packs
// about a third smaller in eight times the time.
constexpr int documentCompression = 1;

bool isWritablePlan (const tonvikExport::Plan& plan, const juce::File& file)
{
    return plan.complete && std::isfinite (plan.baseTempo) && plan.baseTempo > 0 && plan.numerator >= 1
        && plan.denominator >= 1 && file != juce::File();
}

bool hasTrack (const tonvikExport::Plan& plan, const std::string& key)
{
    for (const auto& track : plan.tracks)
        if (track.id == key)
            return true;

    return false;
}

/** Plugin states that no written track took: their track is missing, or they sit on none. */
void accountUnplacedPlugins (const tonvikExport::Plan& plan, DawProjectWriteResult& result)
{
    for (const auto& state : plan.pluginStates)
    {
        if (! state.trackKey.empty() && hasTrack (plan, state.trackKey))
            continue;

        if (state.trackKey.empty() && state.reason.empty())
            continue;

        std::string item = state.deviceName;
        std::string reason = state.reason;

        if (! state.trackKey.empty())
        {
            if (item.empty())
                item = "Plugin";

            if (reason.empty())
                reason = TRANS ("Track was not exported").toStdString();
        }
        else if (item.empty())
        {
            item = state.reason == "REAPER master effects are not supported" ? TRANS ("REAPER master effect").toStdString()
                                                                             : std::string ("Plugin");
        }

        ++result.pluginsOmitted;
        addOmitted (result, std::move (item), std::move (reason));
    }
}

/** A stream over the text, which must outlive it: a large document is megabytes, not worth a copy. */
std::unique_ptr<juce::InputStream> documentStream (const std::string& text)
{
    return std::make_unique<juce::MemoryInputStream> (text.data(), text.size(), false);
}

/** Writes the archive under a temporary name beside the target and moves it into place; the
    error names the file, empty on success. */
juce::String publish (DawProjectArchive& archive, const juce::File& file)
{
    const auto temporary = file.getSiblingFile (file.getFileName() + "." + juce::Uuid().toString() + ".tmp");
    auto failure = ExportFile::Failure::other;
    {
        ExportFileStream out (temporary);

        if (out.openedOk() && archive.writeToStream (out) && out.close())
            failure = ExportFile::Failure::none;
        else if (out.failure() != ExportFile::Failure::none)
            failure = out.failure();
    }

    // The target was free when the archive was started; it may have been taken since.
    if (failure == ExportFile::Failure::none && ! file.exists() && temporary.moveFileTo (file))
        return {};

    temporary.deleteFile();
    if (failure == ExportFile::Failure::none)
        return TRANS ("The DAWproject file could not be written safely");
    return exportWriteError (file, file.getParentDirectory(), failure);
}

/** More than project.xml takes, to be safe: a line of about a hundred bytes for each note and
    tempo point, a split ramp being 32 of them. */
std::size_t expectedProjectBytes (const tonvikExport::Plan& plan)
{
    constexpr std::size_t lineBytes = 160;
    const auto ramps = (std::size_t) std::count_if (plan.tempoChanges.begin(), plan.tempoChanges.end(),
                                                    [] (const tonvik::TempoChange& change) { return change.form == "ramp"; });
    std::size_t bytes = 65536 + (plan.tempoChanges.size() + ramps * tonvikExport::tempoRampSteps) * lineBytes;
    for (const auto& track : plan.tracks)
        bytes += 4096 + (track.notes.size() + track.midiSections.size() + track.audioSections.size()) * lineBytes;
    return bytes;
}
} // namespace

juce::String DawProjectWriterIds::take()
{
    return "id" + juce::String (next++);
}

DawProjectWriteResult writeDawProject (const tonvikExport::Plan& plan, const juce::File& file, DawProjectSampleMode sampleMode)
{
    auto result = startProjectWriteResult (plan);

    if (! isWritablePlan (plan, file))
    {
        result.error = TRANS ("The export plan or target path is invalid").toStdString();
        return result;
    }

    DawProjectArchive archive (dawProjectZip64Threshold);
    xmlText::LateChildren late;
    const auto project = makeProject (plan, sampleMode, file.getParentDirectory(), archive, result, late);
    accountUnplacedPlugins (plan, result);

    const auto now = juce::Time::getCurrentTime();
    const auto projectText = xmlText::documentText (*project, late, expectedProjectBytes (plan));
    const auto metaDataText = xmlText::documentText (juce::XmlElement ("MetaData"));
    archive.addEntry (documentStream (projectText), documentCompression, "project.xml", now);
    archive.addEntry (documentStream (metaDataText), documentCompression, "metadata.xml", now);

    // An existing file is never replaced, and the result then stays as the document left it.
    if (file.exists())
    {
        result.error = TRANS ("The DAWproject file could not be written safely").toStdString();
        return result;
    }

    if (const auto error = publish (archive, file); error.isNotEmpty())
        result.error = error.toStdString();

    finishProjectWriteResult (plan, result);
    return result;
}
