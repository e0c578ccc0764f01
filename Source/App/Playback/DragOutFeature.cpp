/*
 * Writes a clip or sample as a file into the data folder and, when given a source component, drags
 * that file out of the window. An export reports its note or error first, and the drags it starts
 * end in startFileDragOut, which either lets the window's container run the drag or gives the file
 * straight to the system. The flags and draggedFile describe the one current drag:
 * startFileDragOut sets them and endDragOut clears them. Once the container has handed the file to
 * the system, its own end of drag no longer counts, and updateDragOutState waits for the mouse
 * release instead.
 */
#include "App/Playback/DragOutFeature.h"

#include "App/OpenProject.h"
#include "Core/Music/Ticks.h"
#include "Export/Stems/AudioTrackDrag.h"
#include "Export/Stems/ClipMidiFile.h"
#include "Export/Stems/DragPreview.h"
#include "Library/Places/TonvikLibrary.h"
#include "Scan/Samples/SampleExport.h"
#include "Scan/Samples/WaveCache.h"
#include "UI/ExternalFileDrag.h"
#include "UI/Library/LibraryView.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/Pictures/WavePointsOf.h"
#include "ViewModel/Project/ProjectPageModel.h"

#include <cmath>

namespace
{
juce::String midiNote (const tonvik::ClipMidiResult& result)
{
    juce::StringArray lines;
    addCountedLine (lines, result.notesSkipped, "COUNT note is not readable and is missing from the file",
                    "COUNT notes are not readable and are missing from the file");
    addCountedLine (lines, result.notesWithoutVelocity, "COUNT note has no velocity and is written half loud",
                    "COUNT notes have no velocity and are written half loud");
    // Single values and whole curves share one count: 3 values and 2 curves left out are reported
    // as 5.
    addCountedLine (lines, result.curveValuesLeftOut + result.curvesLeftOut, "Curve values left out of the MIDI file: COUNT");
    addCountedLine (lines, result.expressionNotesLeftOut,
                    "Notes with per-note expressions that do not fit the MIDI file: COUNT");
    if (result.unknownChannelCurves > 0)
        lines.add (TRANS ("Channel curves are unknown and were not added to the MIDI file"));
    return lines.joinIntoString ("\n");
}
} // namespace

DragOutFeature::DragOutFeature (TonvikLibrary& libraryToUse, LibraryView& view, ProjectViewModel& model,
                                const OpenProject& openProject, const std::map<juce::String, juce::String>& paths,
                                juce::DragAndDropContainer& dragContainer, Hooks hooksToUse)
    : library (libraryToUse), libraryView (view), pageModel (model), openProjectState (openProject),
      projectPathByUid (paths), container (dragContainer), hooks (std::move (hooksToUse))
{
}

DragOutFeature::~DragOutFeature() = default;

void DragOutFeature::stop()
{
    // Also drops the callbacks that capture this. dragTrack makes a new object whenever the
    // pointer is null, so an audio lane pressed after this would start one again.
    audioTrackDrag.reset();
}

void DragOutFeature::dragClip (long long clipId, juce::Component& source, const DragReport& report)
{
    std::vector<tonvik::UsedNote> notes;
    std::int64_t length = 0;
    // Fills notes and length; when it returns false, no file is written and the report is the only
    // answer the user gets.
    if (! pageModel.playbackNotes (clipId, notes, length))
    {
        juce::Logger::writeToLog ("Clip | MIDI export | no sounding notes for clip " + juce::String (clipId));
        if (report)
            report (TRANS ("No sounding notes are stored for this clip"));
        return;
    }

    // Stays empty unless the project's tempo text gives a known, finite value above zero, so a
    // tempo of 0 or an unreadable one reaches the export as "no tempo" and not as a number.
    std::optional<double> tempo;
    if (const auto bpm = tonvik::tempoBpm (openProjectState.tempoText.toStdString());
        bpm.known && std::isfinite (bpm.value) && bpm.value > 0.0)
        tempo = bpm.value;
    exportPreparedMidi (pageModel.clipName (clipId), notes, length, pageModel.playbackExpressions (clipId), tempo,
                        &source, report);
}

tonvik::ClipMidiResult DragOutFeature::exportPreparedMidi (const juce::String& name,
                                                        const std::vector<tonvik::UsedNote>& notes, long long length,
                                                        std::optional<tonvik::UsedExpressions> expressions,
                                                        std::optional<double> tempo, juce::Component* source,
                                                        const DragReport& report)
{
    const auto folder = library.dataFolder().getChildFile ("clips");
    // The result goes back to the caller on failure too, with its error filled, so a caller that
    // passes neither source nor report can still tell what happened.
    auto result = tonvik::exportClipMidi (folder, name, notes, length, tempo, {}, expressions);
    if (result.error.isNotEmpty())
    {
        juce::Logger::writeToLog ("Clip | MIDI export failed | " + result.error);
        if (report)
            report (result.error);
        return result;
    }

    // An empty note is reported as well, because it clears what an earlier drag left beside the
    // item.
    if (report)
        report (midiNote (result));
    if (source != nullptr)
        startMidiFileDragOut (result.file, *source, notes, length, tempo);
    return result;
}

void DragOutFeature::dragSample (const juce::String& key, juce::Component& source, const DragReport& report)
{
    const auto found = openProjectState.waveformRequests.find (key);
    // A key without a waveform request has no known place to read the sample from; the press then
    // does nothing and reports nothing.
    if (found == openProjectState.waveformRequests.end())
        return;

    // Null means that no row has points yet, and the drag picture's points are then computed from
    // the exported file. The loop does not stop at a match, so of several rows with this key the
    // last one with points wins.
    const std::vector<WavePoint>* wave = nullptr;
    for (const auto& row : pageModel.samples())
        if (row.uid == key && ! row.wavePoints.empty())
            wave = &row.wavePoints;

    const auto& request = found->second;
    exportPreparedSample (request.project, request.cacheKey, request.path, request.onDisk, &source, report, wave);
}

tonvik::ExportedSample DragOutFeature::exportPreparedSample (const juce::File& project, const std::string& key,
                                                          const std::string& path, bool onDisk,
                                                          juce::Component* source, const DragReport& report,
                                                          const std::vector<WavePoint>* wave)
{
    const auto folder = library.dataFolder().getChildFile ("samples");
    auto result = tonvik::exportSample (folder, project, key, path, onDisk, tonvik::replaceFileAtomically);
    if (! result.error.empty())
    {
        juce::Logger::writeToLog ("Sample | " + juce::String::fromUTF8 (path.c_str()) + " not unpacked | "
                                  + juce::String::fromUTF8 (result.error.c_str()));
        if (report)
            report (juce::String::fromUTF8 (result.error.c_str()));
        return result;
    }
    // The points are copied into the optional, so the drag does not depend on the caller's vector.
    // A null wave becomes an empty optional, which asks startFileDragOutFor to compute them.
    if (source != nullptr)
        startFileDragOutFor (result.file, *source,
                             wave != nullptr ? std::optional<std::vector<WavePoint>> (*wave) : std::nullopt);
    return result;
}

void DragOutFeature::startFileDragOutFor (const juce::File& file, juce::Component& source,
                                       std::optional<std::vector<WavePoint>> wavePoints)
{
    // Points are computed only when the caller brought none, and not for a "mid" file, which holds
    // no audio. An optional holding an empty vector counts as brought, so it skips the work too.
    if (! wavePoints && ! file.hasFileExtension ("mid"))
    {
        // The loose file stands in as its own project and path. Its keys get the prefix "ext:", so
        // /a/kick.wav is looked up as ext:/a/kick.wav. The call runs right here and not on a
        // probe's queue, so the drag begins only after it returns.
        tonvik::WaveformProbe::Request request;
        request.project = file;
        request.lookupKey = "ext:" + file.getFullPathName();
        request.cacheKey = request.lookupKey.toStdString();
        request.path = file.getFullPathName().toStdString();
        request.onDisk = true;
        const tonvik::WaveCache cache (library.dataFolder().getChildFile ("wavecache"));
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        const auto result = tonvik::WaveformProbe::computeWave (request, nullptr, cache, formats, [] { return false; },
                                                                {}, nullptr, nullptr);
        wavePoints = wavePointsOf (result);
    }
    startFileDragOut (file, source, DragPreview::fromFile (file, wavePoints.value_or (std::vector<WavePoint> {})));
}

void DragOutFeature::startMidiFileDragOut (const juce::File& file, juce::Component& source,
                                        const std::vector<tonvik::UsedNote>& notes, long long lengthTicks,
                                        std::optional<double> tempo)
{
    startFileDragOut (file, source, DragPreview::fromMidiData (file, notes, lengthTicks, tempo));
}

void DragOutFeature::startFileDragOut (const juce::File& file, juce::Component& source, const DragPreviewData& preview)
{
    // One drag at a time: a second start returns before it touches the flags, which still belong
    // to the running drag.
    if (container.isDragAndDropActive())
        return;

    // The state must stand before the drag starts, because shouldDropFilesWhenDraggedExternally
    // refuses while dragOutRunning is false. The timer hook comes after the flags, so that
    // whatever reads them from there sees the new drag.
    setSampleDragOut (true);
    draggedFile = file;
    dragOutRunning = true;
    dragOutHandedOver = false;
    hooks.updateTimer();

    const auto path = file.getFullPathName();
    // A source inside this container drags within the window first. The path travels as the drag's
    // description, from which shouldDropFilesWhenDraggedExternally reads it back when the pointer
    // leaves.
    if (juce::DragAndDropContainer::findParentDragContainerFor (&source) == &container)
    {
        container.startDragging (path, &source, paintDragPreviewCard (preview), true);
        // startDragging returns nothing, so the container is asked whether a drag is now active.
        // Without this step back the flags would stay set for a drag that never began.
        if (! container.isDragAndDropActive())
        {
            endDragOut();
            juce::Logger::writeToLog ("Drag | " + path + " | the drag did not start");
        }
        return;
    }

    // The system calls this when its drag is over, which can be after this object is gone; the
    // weak reference then turns the call into nothing.
    const auto ended = [self = juce::WeakReference<DragOutFeature> (this)]
    {
        if (self != nullptr)
            self->endDragOut();
    };
    // A source outside the container goes to the system at once. dragOutHandedOver stays false on
    // this path, so the callback ends the drag and updateDragOutState leaves it alone.
    if (! juce::DragAndDropContainer::performExternalDragDropOfFiles (ExternalFileDrag::dragEntries ({ path }), false, &source,
                                                                      ended))
    {
        endDragOut();
        juce::Logger::writeToLog ("Drag | " + path + " | the system did not accept the drag");
    }
}

bool DragOutFeature::shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails& details,
                                                        juce::StringArray& files, bool& canMoveFiles)
{
    // The container can also run drags that did not start here; those are not offered as files.
    if (! dragOutRunning)
        return false;
    const auto path = details.description.toString();
    // The description is plain text, so it must be an absolute path before a juce::File is made of
    // it, and the file must still exist.
    if (! juce::File::isAbsolutePath (path) || ! juce::File (path).existsAsFile())
        return false;
    const juce::File file (path);
    draggedFile = file;
    files.addArray (ExternalFileDrag::dragEntries ({ file.getFullPathName() }));
    // The receiving program may only copy, so the file in the data folder stays where it is.
    canMoveFiles = false;
    // Tells dragOperationEnded to keep the state, since the container's drag ends while the
    // system's goes on.
    dragOutHandedOver = true;
    return true;
}

void DragOutFeature::dragOperationEnded()
{
    // Once handed to the system the drag goes on outside; the mouse release ends it then.
    if (dragOutHandedOver)
        return;
    endDragOut();
}

void DragOutFeature::updateDragOutState (bool mouseButtonDown)
{
    // A drag still inside the window is left to dragOperationEnded; only one that was handed over
    // ends here.
    if (! mouseButtonDown && dragOutHandedOver)
        endDragOut();
}

// May run more than once for a drag, since each step sets a fixed value. The flags are cleared
// before the timer hook, which therefore sees no running drag.
void DragOutFeature::endDragOut()
{
    dragOutRunning = false;
    dragOutHandedOver = false;
    draggedFile = juce::File();
    setSampleDragOut (false);
    hooks.updateTimer();
}

// The flag and the samples view change together here, so the two cannot disagree about a running
// drag.
void DragOutFeature::setSampleDragOut (bool on)
{
    sampleDragOut = on;
    libraryView.projectDetail().samplesView().setDragOutActive (on);
}
