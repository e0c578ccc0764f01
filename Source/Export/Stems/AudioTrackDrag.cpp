/*
 * Renders one audio lane to a WAV on a background thread and lets a drag carry it once it is
 * there. prepare returns a ready file or calls start, which copies the inputs into a Work and runs
 * renderTrack on a Job. That thread posts progressed and finish back to the message thread, tagged
 * with the run id, and finish stores the file by row in readyFiles for the next prepare or drag. A
 * raised stop flag marks a run as cancelled, and its entry stays in runs until its thread has
 * ended.
 */
#include "Export/Stems/AudioTrackDrag.h"

#include "Core/Bytes/ThreadName.h"
#include "Core/Bytes/SafeFileName.h"
#include "Export/Stems/AudioStems.h"
#include "Export/Stems/TrackDragFiles.h"
#include "Library/Database/QueryHelpers.h"
#include "Scan/Samples/SampleExport.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int stopWaitMs = 3000;
constexpr int finishWaitMs = 10000;

juce::String renderFailed()
{
    return TRANS ("The audio track could not be rendered");
}

// Groups by reason, so ten items left out for one reason give a single log line with "10 x".
void logOmitted (const tonvikExport::Plan& plan)
{
    std::map<std::string, int> byReason;
    for (const auto& item : plan.omitted)
        ++byReason[item.reason];
    for (const auto& [reason, count] : byReason)
        juce::Logger::writeToLog ("Audio track drag | not included | " + juce::String (count) + " x | "
                                  + QueryHelpers::utf8 (reason));
}

/** Moves the one WAV of the stems folder to laneFolder / name; the published file or an error. */
AudioTrackDrag::Outcome publish (const juce::File& stems, const juce::File& laneFolder, const juce::String& laneName)
{
    // With no WAV there was nothing to render, and with several it would be open which one is the
    // lane's, so anything but one is refused.
    const auto wavs = stems.findChildFiles (juce::File::findFiles, false, "*.wav");
    if (wavs.size() != 1)
        return { {}, TRANS ("This audio track has no clips to export") };

    // An earlier render of this row may have had another lane name. Emptying the folder first
    // removes it and leaves the plain name free, so getNonexistentChildFile need not add a number.
    laneFolder.deleteRecursively();
    const auto name = QueryHelpers::utf8 (tonvik::safeFileName (laneName.toStdString(), "Track"));
    if (! laneFolder.createDirectory().wasOk())
        return { {}, TRANS ("The WAV file could not be published") };
    const auto target = laneFolder.getNonexistentChildFile (name, ".wav", false);
    if (! wavs.getReference (0).moveFileTo (target))
        return { {}, TRANS ("The WAV file could not be published") };
    return { target, {} };
}

/** Renders the plan's track `index` alone into workFolder and publishes it into its lane folder. */
AudioTrackDrag::Outcome renderLane (tonvikExport::Plan plan, std::size_t index, const AudioTrackDrag::Request& request,
                                    const juce::File& workFolder, const tonvik::StopCheck& stopped,
                                    const tonvik::StemProgress& progress)
{
    // A muted track is what the user asked for; its muted clips stay silent.
    auto track = plan.tracks[index];
    track.muted = false;
    // Done before the empty check, so a lane whose clips are all muted ends with the "no clips"
    // message and without a render.
    track.audioSections.erase (std::remove_if (track.audioSections.begin(), track.audioSections.end(),
                                               [] (const tonvikExport::AudioSection& s) { return s.muted; }),
                               track.audioSections.end());
    logOmitted (plan);
    if (track.audioSections.empty())
        return { {}, TRANS ("This audio track has no clips to export") };

    // The plan shrinks to this one track, which is why exactly one file is expected below. index
    // no longer applies to it from here on.
    plan.tracks = { std::move (track) };
    const auto result = tonvik::writeAudioStems (plan, workFolder, request.projectFile, stopped, progress);
    for (const auto& problem : result.problems)
        juce::Logger::writeToLog ("Audio track drag | " + problem);
    // Tested before the error, so that a cancelled render gives an empty outcome instead of a
    // message.
    if (tonvik::stopRequested (stopped))
        return {};
    if (result.error.isNotEmpty())
        return { {}, result.error };
    if (result.files != 1)
        return { {}, TRANS ("This audio track has no clips to export") };
    // Run 5 of row 2 renders in "work-5" and publishes to "lane2" beside it. The WAV has to leave
    // the work folder here, because renderTrack deletes that folder afterwards.
    return publish (workFolder.getChildFile ("Audio tracks"), workFolder.getSiblingFile ("lane" + juce::String (request.row)),
                    request.laneName);
}
} // namespace

/** Everything a render reads; copied to its thread, so that nothing of the owner is shared. */
struct AudioTrackDrag::Work
{
    juce::File audioFolder;
    std::uint32_t runId = 0;
    Request request;
    juce::File databaseFile;
    std::shared_ptr<std::atomic<bool>> stopFlag;
    // The render's thread only passes this on. It is resolved inside the message thread callbacks,
    // on the thread where the owner is also destroyed.
    juce::WeakReference<AudioTrackDrag> owner;
};

//==============================================================================
AudioTrackDrag::Job::Job (std::function<void()> w) : juce::Thread ("Audio track render"), work (std::move (w)) {}

// The wait belongs here and not in the base class: work is a member of Job and would be gone
// before juce::Thread's destructor ran. -1 sets no limit, so erasing a Run blocks until its render
// returns.
AudioTrackDrag::Job::~Job()
{
    waitForThreadToExit (-1);
}

void AudioTrackDrag::Job::run()
{
    tonvik::nameThisThread (getThreadName().toStdString());
    work();
}

//==============================================================================
AudioTrackDrag::AudioTrackDrag (TonvikLibrary& lib, ArrangementView& arrangementView, DragOut drag, KeepFiles keep)
    : library (lib), view (arrangementView), dragOut (std::move (drag)), keepFiles (std::move (keep))
{
    // readyFiles starts empty, so WAVs from an earlier session could not be found again by row.
    removeAllFiles();
}

AudioTrackDrag::~AudioTrackDrag()
{
    // A render that is still ending may write into these folders, so they are deleted only when no
    // run is left. Otherwise the destruction of runs waits for it in ~Job.
    if (stopAll())
        removeAllFiles();
    // Callbacks still in the message queue get null from owner.get() after this and do nothing.
    masterReference.clear();
}

juce::File AudioTrackDrag::audioFolder (const juce::String& projectUid) const
{
    return library.dataFolder().getChildFile ("tracks").getChildFile (tonvik::trackDragProjectFolder (projectUid)).getChildFile ("Audio");
}

// A run also counts as active after its thread has ended, until finish has been delivered. prepare
// cancels the active run before it starts another, so at most one entry has its flag down.
const AudioTrackDrag::Run* AudioTrackDrag::active() const
{
    for (const auto& run : runs)
        if (! run.stopFlag->load())
            return &run;
    return nullptr;
}

AudioTrackDrag::Run* AudioTrackDrag::firstRunning()
{
    return const_cast<Run*> (active());
}

// The arguments after the row are the progress, whether a file is ready, and the error; this
// combination shows none of them.
void AudioTrackDrag::clearRender (std::int32_t row)
{
    view.setTrackRender (row, std::nullopt, false, {});
}

juce::File AudioTrackDrag::prepare (const Request& request, juce::Component* source)
{
    // Rows mean something only within one project, so all state kept by row goes before the new
    // project uses the same numbers. closeProject sets projectId to 0, hence the assignment after
    // it.
    if (request.projectId != projectId)
    {
        closeProject();
        projectId = request.projectId;
    }
    lastSource = source;

    if (const auto* running = active(); running != nullptr && running->row == request.row)
        return {};

    if (const auto ready = readyFiles.find (request.row); ready != readyFiles.end())
    {
        // The WAV may have vanished from the disk since its render; then the entry is forgotten
        // and the lane is rendered again below.
        if (ready->second.existsAsFile())
            return ready->second;
        readyFiles.erase (ready);
        clearRender (request.row);
    }

    if (auto* running = firstRunning())
    {
        // Raised without waiting, so that a press does not block. If row 3 is pressed while row 1
        // renders, run 1 stays in the list until its thread has ended.
        running->stopFlag->store (true);
        clearRender (running->row);
    }
    // A cancelled run whose thread still works is kept, since erasing it would hold up the message
    // thread in ~Job.
    runs.erase (std::remove_if (runs.begin(), runs.end(),
                                [] (const Run& run) { return run.stopFlag->load() && ! run.job->isThreadRunning(); }),
                runs.end());

    start (request);
    return {};
}

juce::File AudioTrackDrag::drag (const Request& request, juce::Component* source)
{
    // The call that starts a render gets an empty file and drags nothing; a later call finds the
    // finished WAV.
    const auto file = prepare (request, source);
    if (! file.existsAsFile() || ! dragOut)
        return {};
    return dragOut (file, {}, source, TRANS ("The track could not be dragged"));
}

void AudioTrackDrag::start (const Request& request)
{
    Run run;
    // Two renders of the same row get different ids, which is how late callbacks of the first are
    // told from those of the second.
    run.runId = ++runCounter;
    run.row = request.row;
    run.stopFlag = std::make_shared<std::atomic<bool>> (false);
    view.setTrackRender (request.row, 0.0, false, {});

    Work work { audioFolder (request.projectUid), run.runId, request, library.databaseFile(), run.stopFlag, this };
    run.job = std::make_unique<Job> ([work = std::move (work)] { renderTrack (work); });
    runs.push_back (std::move (run));
    if (! runs.back().job->startThread())
    {
        // Left in the list, the entry would pass for a running render, and further presses on this
        // lane would return without starting one.
        runs.pop_back();
        view.setTrackRender (request.row, std::nullopt, false, renderFailed());
    }
}

void AudioTrackDrag::progressed (std::uint32_t runId, double fraction)
{
    // If run 4 was cancelled for run 5, a progress callback of 4 finds 5 active and is ignored.
    if (const auto* running = active(); running != nullptr && running->runId == runId)
        view.setTrackRender (running->row, fraction, false, {});
}

void AudioTrackDrag::finish (std::uint32_t runId, Outcome outcome)
{
    const auto* running = active();
    if (running == nullptr || running->runId != runId)
        return;
    // Copied now, because the erase below invalidates running, which points into runs.
    const auto row = running->row;

    // Posting this callback was the thread's last step, so it is about to return.
    for (auto& run : runs)
        if (run.runId == runId)
            run.job->waitForThreadToExit (finishWaitMs);
    runs.erase (std::remove_if (runs.begin(), runs.end(), [runId] (const Run& run) { return run.runId == runId; }),
                runs.end());

    auto message = outcome.error;
    if (message.isEmpty())
    {
        // An outcome can hold neither file nor error, or its file may be gone by now; both are
        // shown as a failed render.
        if (outcome.file.existsAsFile())
        {
            readyFiles[row] = outcome.file;
            view.setTrackRender (row, std::nullopt, true, {});
            return;
        }
        message = renderFailed();
    }
    view.setTrackRender (row, std::nullopt, false, message);
    if (dragOut)
        dragOut ({}, message, lastSource.getComponent(), renderFailed());
}

void AudioTrackDrag::closeProject()
{
    // Must come before stopAll, which erases the runs and with them their rows.
    for (const auto& run : runs)
        clearRender (run.row);
    stopAll();
    for (const auto& [row, file] : readyFiles)
        clearRender (row);
    readyFiles.clear();
    projectId = 0;
}

bool AudioTrackDrag::stopAll()
{
    // All flags go up before the first wait, so that several renders wind down at the same time.
    for (auto& run : runs)
        run.stopFlag->store (true);
    // Waited for, never killed: a render that is made to stop leaves no file in a silly state.
    runs.erase (std::remove_if (runs.begin(), runs.end(), [] (Run& run)
                                { return run.job->waitForThreadToExit (stopWaitMs); }),
                runs.end());
    return runs.empty();
}

void AudioTrackDrag::removeAllFiles()
{
    if (keepFiles && keepFiles())
        return;
    const auto tracks = library.dataFolder().getChildFile ("tracks");
    for (const auto& folder : tracks.findChildFiles (juce::File::findDirectories, false))
        folder.getChildFile ("Audio").deleteRecursively();
}

//==============================================================================
void AudioTrackDrag::renderTrack (const Work& work)
{
    const auto started = juce::Time::getMillisecondCounterHiRes();
    const auto& request = work.request;
    // The run id keeps a cancelled render that is still ending apart from its successor, which may
    // already be writing.
    const auto workFolder = work.audioFolder.getChildFile ("work-" + juce::String (work.runId));
    const auto flag = work.stopFlag;
    const tonvik::StopCheck stopped = [flag] { return flag->load(); };
    const tonvik::StemProgress progress = [owner = work.owner, runId = work.runId] (double fraction)
    {
        juce::MessageManager::callAsync ([owner, runId, fraction]
        {
            if (auto* self = owner.get())
                self->progressed (runId, fraction);
        });
    };

    Outcome outcome;
    {
        TonvikDatabase connection;
        if (! connection.open (work.databaseFile, TonvikDatabase::Role::Reader))
            outcome.error = TRANS ("The project could not be read");
        else
        {
            // Captures by reference, so it must not be used after this function returns. The
            // samples go into the work folder and are deleted with it.
            const auto unpack = [&] (tonvik::Project& model)
            {
                tonvik::unpackEmbeddedArrangementSamples (model.clips, request.projectFile, workFolder.getChildFile ("Samples"),
                                                          stopped);
            };
            tonvikExport::Plan plan;
            std::size_t index = 0;
            if (tonvik::loadTrackPlan (connection, request.projectId, request.trackKey, plan, index, outcome.error, unpack, true)
                && ! stopped())
                outcome = renderLane (std::move (plan), index, request, workFolder, stopped, progress);
        }
        connection.close();
    }
    // Reached on success, failure and cancellation alike, so no run leaves its work folder for the
    // next one.
    workFolder.deleteRecursively();

    if (stopped())
        return;
    const auto ms = juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - started);
    juce::Logger::writeToLog ("Audio track drag | "
                              + (outcome.file != juce::File() ? outcome.file.getFullPathName() : outcome.error)
                              + " | ms " + juce::String (ms));
    juce::MessageManager::callAsync ([owner = work.owner, runId = work.runId, outcome]
    {
        if (auto* self = owner.get())
            self->finish (runId, outcome);
    });
}
