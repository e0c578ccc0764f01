/*
 * Drags a lane of the open arrangement out as a file. A MIDI lane's track is written on the spot,
 * while an audio lane is passed to an AudioTrackDrag that is made on first use and comes back
 * through dragFile. dragFile is the shared last step: it starts the drag, shows the error, or
 * without a source just returns the file.
 */
#include "App/Playback/DragOutFeature.h"

#include "App/OpenProject.h"
#include "Export/Stems/AudioTrackDrag.h"
#include "Export/Stems/TrackDragFiles.h"
#include "Library/Places/TonvikLibrary.h"
#include "UI/Library/LibraryView.h"
#include "UI/Widgets/TonvikDialog.h"
#include "ViewModel/Project/ProjectPageModel.h"

juce::File DragOutFeature::dragTrack (int lane, juce::Component& source, juce::String& error, bool prepareOnly)
{
    error.clear();
    const auto& keys = pageModel.laneDawIds();
    // The lane must index a non-empty key and the project must have a row id of at least 1. With 4
    // keys, lanes -1 and 4 both fail.
    if (lane < 0 || (size_t) lane >= keys.size() || keys[(size_t) lane].empty() || openProjectState.rowId < 1)
        error = TRANS ("The track could not be matched");

    const auto& lanes = pageModel.arrangement().lanes;
    // Checks the range again, because the lanes are a separate list from the keys and a lane
    // refused above still gets here.
    const bool audioLane = lane >= 0 && (size_t) lane < lanes.size() && lanes[(size_t) lane].kind == TrackLaneKind::Audio;
    // An unmatched lane takes this branch whatever its kind, so that dragFile shows the error.
    // With prepareOnly nothing is shown and the reason stays in `error`.
    if (error.isNotEmpty() || ! audioLane)
    {
        // A MIDI file is quick to write: it is made only when the drag really starts.
        if (prepareOnly)
            return {};
        juce::File file;
        if (error.isEmpty())
            file = tonvik::writeTrackMidiFile (library.reader(), openProjectState.rowId, openProjectState.uid,
                                               keys[(size_t) lane], library.dataFolder().getChildFile ("tracks"), error);
        return dragFile (file, error, &source, TRANS ("The track could not be dragged"));
    }

    // The callbacks capture this, so stop() has to drop the object before the feature goes.
    if (audioTrackDrag == nullptr)
        audioTrackDrag = std::make_unique<AudioTrackDrag> (
            library, libraryView.projectDetail().arrangementView(),
            [this] (const juce::File& file, const juce::String& failure, juce::Component* from, const juce::String& title)
            { return dragFile (file, failure, from, title); },
            [this] { return dragOutRunning; });

    AudioTrackDrag::Request request;
    request.row = lane;
    request.projectId = openProjectState.rowId;
    request.projectUid = openProjectState.uid;
    request.trackKey = keys[(size_t) lane];
    request.laneName = lanes[(size_t) lane].name;
    // Without a known absolute path the request goes out with an empty projectFile.
    if (const auto path = projectPathByUid.find (openProjectState.uid); path != projectPathByUid.end() && juce::File::isAbsolutePath (path->second))
        request.projectFile = juce::File (path->second);
    return prepareOnly ? audioTrackDrag->prepare (request, &source) : audioTrackDrag->drag (request, &source);
}

juce::File DragOutFeature::dragFile (const juce::File& file, const juce::String& error, juce::Component* source,
                                  const juce::String& failureTitle)
{
    // Comes before the error check: without a source an error is neither logged nor shown here.
    if (source == nullptr)
        return file;
    if (error.isEmpty())
    {
        // An empty file without an error is no failure; there is just nothing to drag, and no
        // dialog appears.
        if (file == juce::File())
            return {};
        startFileDragOutFor (file, *source, std::nullopt);
        return file;
    }

    juce::Logger::writeToLog ("Track | MIDI file | " + error);
    TonvikDialog::Options options;
    options.title = failureTitle;
    options.message = error;
    options.acceptText = TRANS ("OK");
    options.dismissable = true;
    TonvikDialog::show (source, options, [] (bool) {});
    return {};
}

void DragOutFeature::closeTrackDrag()
{
    // Only the project's work is closed; the object stays for the next project's lanes.
    if (audioTrackDrag != nullptr)
        audioTrackDrag->closeProject();
}
