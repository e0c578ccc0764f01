#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AudioTrackDrag;
class LibraryView;
class ProjectViewModel;
class TonvikLibrary;
struct DragPreviewData;
struct OpenProject;
struct WavePoint;

namespace tonvik
{
struct ClipMidiResult;
struct ExportedSample;
struct UsedExpressions;
struct UsedNote;
} // namespace tonvik

/** Dragging clips, samples and arrangement tracks out of the window as files: writes the file
    into the data folder, starts the drag inside the window or hands it to the system, and
    follows it until the mouse is released. Message thread only. */
class DragOutFeature
{
public:
    /** Reports what to show beside the dragged item: a note, an error, or "" to clear. */
    using DragReport = std::function<void (const juce::String&)>;

    struct Hooks
    {
        /** A drag began or ended: the poll timer follows it (see MainContent::updateTimer). */
        std::function<void()> updateTimer;
    };

    /** container is the window's drag container, in which drags inside the window run. */
    DragOutFeature (TonvikLibrary& library, LibraryView& libraryView, ProjectViewModel& pageModel,
                    const OpenProject& openProject, const std::map<juce::String, juce::String>& projectPathByUid,
                    juce::DragAndDropContainer& container, Hooks hooks);
    ~DragOutFeature();

    /** Stops the audio lanes' renders and removes their files. */
    void stop();

    void dragClip (long long clipId, juce::Component& source, const DragReport& report);
    /** Writes a clip into the data folder's "clips" and, with a source, drags it out. */
    tonvik::ClipMidiResult exportPreparedMidi (const juce::String& name, const std::vector<tonvik::UsedNote>& notes,
                                               long long length, std::optional<tonvik::UsedExpressions> expressions,
                                               std::optional<double> tempo, juce::Component* source,
                                               const DragReport& report);
    void dragSample (const juce::String& key, juce::Component& source, const DragReport& report);
    /** Unpacks a sample into the data folder's "samples" and, with a source, drags it out. */
    tonvik::ExportedSample exportPreparedSample (const juce::File& project, const std::string& key,
                                                 const std::string& path, bool onDisk, juce::Component* source,
                                                 const DragReport& report, const std::vector<WavePoint>* wave);

    void startFileDragOutFor (const juce::File& file, juce::Component& source,
                              std::optional<std::vector<WavePoint>> wavePoints);
    void startMidiFileDragOut (const juce::File& file, juce::Component& source,
                               const std::vector<tonvik::UsedNote>& notes, long long lengthTicks,
                               std::optional<double> tempo);
    void startFileDragOut (const juce::File& file, juce::Component& source, const DragPreviewData& preview);

    /** The container's question when the pointer leaves the window: hands the dragged file
        to the system. */
    bool shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails& details,
                                               juce::StringArray& files, bool& canMoveFiles);
    /** The container's drag ended; one handed to the system goes on until the release. */
    void dragOperationEnded();
    /** Ends a drag that was handed to the system once no mouse button is held. */
    void updateDragOutState (bool mouseButtonDown);
    void setSampleDragOut (bool on);
    bool isDragOutRunning() const noexcept { return dragOutRunning; }
    /** A sample, clip or track is being dragged out: a folder drop panel stays hidden. */
    bool showsSampleDragOut() const noexcept { return sampleDragOut; }

    /** A MIDI lane: writes its track as a MIDI file and drags it (nothing with `prepareOnly`).
        An audio lane: starts rendering its WAV file, and drags it once it is ready. The file
        dragged, or an empty file with the reason in `error`. */
    juce::File dragTrack (int lane, juce::Component& source, juce::String& error, bool prepareOnly);
    /** Drags the file out from the source, or with an error shows it over the source under
        `failureTitle`; without a source only hands the file back. The file dragged, or an
        empty file. */
    juce::File dragFile (const juce::File& file, const juce::String& error, juce::Component* source,
                         const juce::String& failureTitle);
    /** The open project's renders end when it is left. */
    void closeTrackDrag();

    /** Null until an audio lane was first pressed. */
    AudioTrackDrag* audioTrackDragForTest() const noexcept { return audioTrackDrag.get(); }
    bool showsSampleDragOutForTest() const noexcept { return sampleDragOut; }

private:
    void endDragOut();

    TonvikLibrary& library;
    LibraryView& libraryView;
    ProjectViewModel& pageModel;
    const OpenProject& openProjectState;
    const std::map<juce::String, juce::String>& projectPathByUid;
    juce::DragAndDropContainer& container;
    Hooks hooks;

    bool dragOutRunning = false;
    /** The file went to the system when the pointer left the window; the release of the
        mouse button then ends the drag. */
    bool dragOutHandedOver = false;
    bool sampleDragOut = false;
    juce::File draggedFile;
    /** The audio lanes' drag files, made on first use. */
    std::unique_ptr<AudioTrackDrag> audioTrackDrag;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DragOutFeature)
    JUCE_DECLARE_NON_COPYABLE (DragOutFeature)
};
