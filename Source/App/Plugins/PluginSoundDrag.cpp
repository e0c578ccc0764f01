/*
 * Turns a track of the sound list into a MIDI file and hands it to the drag callback. The handler
 * finds the track and its project's uid, reads the notes of the preview window, writes them under
 * a fixed name and then renames the file after the track. Each failing step returns the empty file
 * with a reason, and the callback is called in either case.
 */
#include "App/Plugins/PluginSoundDrag.h"

#include "Core/Bytes/NumberText.h"
#include "Core/Bytes/SafeFileName.h"
#include "Library/Database/QueryHelpers.h"
#include "Plugins/Preview/PreviewNotesMidi.h"
#include "Plugins/Preview/PreviewNotesWindow.h"
#include "Plugins/Preview/PreviewRender.h"
#include "Plugins/Preview/TrackPreviewWindow.h"

#include <algorithm>

namespace
{
using QueryHelpers::utf8;

/** The written file, or the empty file with the reason in `error`. */
juce::File writeTrackMidi (TonvikLibrary& library, const ProjectIdsByUid& uidMap,
                           const std::vector<tonvik::SoundSourceProject>& soundProjects, std::int64_t projectId, std::int64_t trackId,
                           juce::String& error)
{
    const tonvik::SoundSourceProject* project = nullptr;
    const auto* track = tonvik::findSoundTrack (soundProjects, projectId, trackId, &project);
    // The map leads from uid to id, so the way back is a search through its values.
    const auto uid = std::find_if (uidMap.begin(), uidMap.end(), [&] (const auto& entry) { return entry.second == projectId; });
    if (track == nullptr || track->dawId.empty() || uid == uidMap.end())
    {
        error = TRANS ("The track could not be matched");
        return {};
    }

    std::string tempo;
    tonvik::PreviewNotesWindowResult window;
    if (! tonvik::readTrackPreviewWindow (library.reader(), *project, *track, tempo, window))
    {
        error = TRANS ("The project could not be read");
        return {};
    }

    const auto tempoValue = tonvik::readFiniteDouble (tempo);
    if (window.notes.empty())
    {
        error = TRANS ("This track has no notes to export");
        return {};
    }

    const auto folder = library.dataFolder().getChildFile ("tracks").getChildFile (
        utf8 (tonvik::safeFileName (uid->first.toStdString(), "Project")));
    const auto target = folder.getChildFile ("track.mid");
    // A tempo that is missing, unreadable, zero or negative is replaced by 120: "128.5" is written
    // as 128.5, "0" as 120.
    if (! folder.createDirectory().wasOk()
        || ! tonvik::writePreviewNotesMidi (target, window.notes, tempoValue && *tempoValue > 0 ? *tempoValue : 120))
    {
        error = TRANS ("The track could not be dragged");
        return {};
    }

    // The file that leaves the window carries the track's name; a failed rename keeps "track.mid".
    auto named = folder.getChildFile (utf8 (tonvik::safeFileName (track->name, "Track")) + ".mid");
    // A track whose safe name is "track" already has its final file, and deleting the named file
    // below would delete the one just written.
    if (named == target)
        return target;
    // A file left by an earlier drag is replaced. If it cannot be deleted, a free name beside it
    // is used, so the drag still goes ahead.
    if (named.exists() && ! named.deleteFile())
        named = tonvik::freeSiblingName (named);
    return target.moveFileTo (named) ? named : target;
}
} // namespace

std::function<void (std::int64_t, std::int64_t, juce::Component*)>
    makePluginSoundMidiDragHandler (TonvikLibrary& library, const ProjectIdsByUid& uidMap,
                                    const std::vector<tonvik::SoundSourceProject>& soundProjects, PluginSoundDragFile dragFile)
{
    // The first three are held by reference, so each drag sees the projects listed at that moment.
    return [&library, &uidMap, &soundProjects, dragFile = std::move (dragFile)] (std::int64_t projectId, std::int64_t trackId,
                                                                                 juce::Component* source)
    {
        juce::String error;
        const auto file = writeTrackMidi (library, uidMap, soundProjects, projectId, trackId, error);
        dragFile (file, error, source, TRANS ("The track could not be dragged"));
    };
}
