/*
 * Renders a short sound of a track on a thread of its own, keeps it as a WAV file in the cache and
 * plays it through a SamplePlayer that others use too. A run goes from start through Job::run to
 * played, which arrives as a message, and tick then follows the sound until it ends. The thread
 * and its messages hold a share of Shared, which can outlive the PreviewPlayback. Each start or
 * stop raises the generation, so messages of an earlier run are ignored.
 */
#include "App/Plugins/PreviewPlayback.h"

#include "App/Playback/NoAudioDeviceSentence.h"
#include "Library/Database/TonvikDatabase.h"
#include "Plugins/Preview/PreviewCache.h"
#include "Plugins/Preview/PreviewNotesWindow.h"
#include "Plugins/Preview/TrackPreviewWindow.h"
#include "Scan/Samples/SampleStream.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <optional>
#include <system_error>
#include <thread>

/** Holds the render's thread alive: the thread keeps a share of its job until a message on the
    message thread lets it go, so nothing of it is ever destroyed on its own thread's way out. */
class PreviewPlayback::Job
{
public:
    // The job keeps its own share of the cancel flag, because start puts a new flag into Shared
    // for the next run.
    Job (std::shared_ptr<Shared> sharedPart, juce::File databaseFile, tonvik::PreviewRenderInput renderInput, std::uint64_t generation,
         std::shared_ptr<std::atomic<bool>> cancel)
        : shared (std::move (sharedPart)), database (std::move (databaseFile)), input (std::move (renderInput)), generation (generation),
          cancel (std::move (cancel))
    {
    }

    /** False when no thread could be made. */
    static bool launch (const std::shared_ptr<Job>& job)
    {
        try
        {
            std::thread ([job]
            {
                juce::Thread::setCurrentThreadName ("VST3 preview render");
                job->run();
                juce::MessageManager::callAsync ([job] {});
            }).detach();
            return true;
        }
        catch (const std::system_error&)
        {
            // std::thread throws this when the system cannot start a thread; the caller then lets
            // go of the job.
            return false;
        }
    }

private:
    bool cancelled() const { return cancel->load(); }

    // Sends a text to the message thread. Progress is shown only when the sound is to be played
    // and leaves the run open; the other texts end the run. The failure of a silent run is kept in
    // pendingStatus until the user wants to hear the track, and that of a warm-up is dropped.
    void report (const juce::String& text, bool inProgress) const
    {
        juce::MessageManager::callAsync ([shared = shared, generation = generation, track = input.track.id, text, inProgress]
        {
            // A run started at generation 4 has nothing more to say once a stop or another start
            // has moved it to 5.
            if (! shared->alive || shared->generation != generation)
                return;
            if (inProgress)
            {
                if (shared->playWhenReady && shared->display != nullptr)
                    shared->display->setPreviewState (track, text, true);
                return;
            }
            shared->running = false;
            if (shared->playWhenReady)
            {
                if (shared->display != nullptr)
                    shared->display->setPreviewState (track, text, false);
            }
            else if (! shared->warmup)
                shared->pendingStatus = text;
        });
    }

    void run()
    {
        if (cancelled())
            return;

        // The demo window takes the tempo by reference, so as a fallback after a read it uses
        // whatever tempo the read left here.
        std::string tempo = "120";
        const auto demoWindow = [&tempo] { return tonvik::previewNotesWindow (tonvik::demoPhrase(), tempo, "4", "4", std::nullopt, "beats"); };
        if (input.defaultState)
            input.window = demoWindow();
        else
        {
            // Lives in this block only, so the connection is gone before the render starts.
            TonvikDatabase reader;
            if (! reader.open (database, TonvikDatabase::Role::Reader)
                || ! tonvik::readTrackPreviewWindow (reader, input.project, input.track, tempo, input.window))
            {
                report (TRANS ("The project could not be read"), false);
                return;
            }
        }
        if (cancelled())
            return;

        // A track that has notes only where the window does not look still shows its sound.
        if (input.window.notes.empty() && input.track.clipId == 0 && ! input.defaultState)
            input.window = demoWindow();
        // A clip gets no demo phrase: with clipId 12 and no notes the run ends here, while a track
        // with clipId 0 has just been given the phrase.
        if (input.window.notes.empty())
        {
            report (input.track.clipId != 0 ? TRANS ("This clip has no notes to play") : TRANS ("This track has no notes to play"), false);
            return;
        }
        // Set last, after the read may have changed it, so that the render uses the tempo the
        // window was made with.
        input.tempo = tempo;

        const auto rendered = tonvik::renderPreviewSound (input, cancel, [this] { report (TRANS ("Preparing preview"), true); });
        if (cancelled())
            return;
        if (rendered.error.isNotEmpty())
        {
            report (rendered.error, false);
            return;
        }
        // The generation and the flag are tested on the message thread, because a stop can still
        // come between posting and delivery.
        juce::MessageManager::callAsync ([shared = shared, generation = generation, track = input.track.id, rendered, cancel = cancel,
                                          lastNoteEnd = input.window.lastNoteEnd, windowLength = input.window.lengthSeconds]
        {
            if (shared->alive && shared->generation == generation && ! cancel->load())
                PreviewPlayback::played (*shared, track, rendered, lastNoteEnd, windowLength);
        });
    }

    const std::shared_ptr<Shared> shared;
    const juce::File database;
    tonvik::PreviewRenderInput input;
    const std::uint64_t generation;
    const std::shared_ptr<std::atomic<bool>> cancel;
};

namespace
{
/** Whether the WAV files directly in the folder are more than a warm-up may leave there. */
bool cacheOverWarmupBound (const juce::File& folder)
{
    // Either bound is enough; a folder exactly at a bound is not over it.
    const auto use = tonvik::previewCacheUse (folder);
    return use.files > PreviewPlayback::warmupCacheFiles || use.bytes > PreviewPlayback::warmupCacheBytes;
}
} // namespace

PreviewPlayback::PreviewPlayback (SamplePlayer& samplePlayer, const juce::File& dataFolder, const juce::String& keyPrefix, bool loop)
    : player (samplePlayer), cacheFolder (tonvik::previewCacheDirectory (dataFolder)), shared (std::make_shared<Shared>())
{
    // Copied into Shared because played is static and has no PreviewPlayback to ask.
    shared->keyPrefix = keyPrefix;
    shared->loop = loop;
    shared->cacheFolder = cacheFolder;
}

// Does not wait for a running thread. The flag asks it to stop, alive makes its late messages
// return at once, and the cleared pointers keep Shared from reaching the player or the display.
PreviewPlayback::~PreviewPlayback()
{
    shared->cancelFlag->store (true);
    shared->alive = false;
    shared->player = nullptr;
    shared->display = nullptr;
}

// Ends the render but not a sound that is already playing; stop does both. The generation makes
// messages already posted stale, and the flag stops the thread itself.
void PreviewPlayback::cancelRun()
{
    shared->generation = ++generation;
    shared->cancelFlag->store (true);
    shared->running = false;
    shared->pendingStatus = {};
}

void PreviewPlayback::stop()
{
    cancelRun();
    pendingSeek.set = false;
    const auto& prefix = shared->keyPrefix;
    // The player is shared, so it is stopped only when it plays or loads a sound with this
    // object's prefix.
    if (player.playingKey().startsWith (prefix) || player.loadingKey().startsWith (prefix))
        player.stop();
    shared->playingKey = {};
}

void PreviewPlayback::start (const juce::File& databaseFile, const tonvik::SoundSourceProject& project, const tonvik::SoundSourceTrack& track,
                             const tonvik::ExportInstrumentChoice& choice, const juce::File& pluginBundle, PreviewDisplay* display, bool demo,
                             bool playWhenReady)
{
    if (playWhenReady)
    {
        // A silent run for the same track and plugin is taken over instead of being rendered
        // again.
        if (attachToRun (track, choice, display))
            return;
        // stop forgets the pending seek, so it is saved across the call. A seek to 0.5 on a silent
        // track is stored first and the play that follows lands here; without this the sound would
        // start at 0.
        const auto seekBefore = pendingSeek;
        stop();
        if (seekBefore.set && seekBefore.track == track.id)
            pendingSeek = seekBefore;
        // stop spares sounds of other owners, but a preview that is to be heard ends those as
        // well.
        if (player.playingKey().isNotEmpty())
            player.stop();
        // Set only for a run that will be heard. A silent run leaves it alone, so playhead
        // messages keep going to the track that is playing.
        current = track.id;
    }
    else
        cancelRun();

    shared->generation = ++generation;
    // A new flag, not the old one set back to false, which would let the cancelled thread carry
    // on.
    shared->cancelFlag = std::make_shared<std::atomic<bool>> (false);
    shared->player = &player;
    shared->display = display;
    shared->track = track.id;
    shared->running = true;
    shared->playWhenReady = playWhenReady;
    // The warm-up mark counts for one silent run and is cleared in any case, so it cannot stick to
    // a later request.
    shared->warmup = ! playWhenReady && nextRunIsWarmup;
    nextRunIsWarmup = false;
    shared->renderPlugin = choice.pluginId;

    tonvik::PreviewRenderInput input;
    input.cacheFolder = cacheFolder;
    input.pluginFile = pluginBundle;
    input.project = project;
    input.track = track;
    input.instrument = choice;
    input.defaultState = demo;
    input.loop = shared->loop;
    input.program = renderProgram;

    job = std::make_shared<Job> (shared, databaseFile, std::move (input), generation, shared->cancelFlag);
    if (Job::launch (job))
        return;
    // No thread exists, so no message will end the run; it is closed here.
    job.reset();
    shared->running = false;
    if (playWhenReady && display != nullptr)
        display->setPreviewState (track.id, TRANS ("The preview could not be prepared"), false);
}

// Plays the plugin in its default state. There is no library track, hence the id -1, and the empty
// database file is not opened because the demo flag skips the read.
void PreviewPlayback::startDefault (const tonvik::ExportInstrumentChoice& choice, const juce::File& pluginBundle, PreviewDisplay* display,
                                    bool playWhenReady)
{
    tonvik::SoundSourceTrack track;
    track.id = -1;
    start ({}, {}, track, choice, pluginBundle, display, true, playWhenReady);
}

// Returns true when the play request is already served. Example: a click prepares track 7, and
// play comes before the render is done. Then playWhenReady turns true, and played starts the sound
// without a second render.
bool PreviewPlayback::attachToRun (const tonvik::SoundSourceTrack& track, const tonvik::ExportInstrumentChoice& choice, PreviewDisplay* display)
{
    if (shared->track != track.id || shared->renderPlugin != choice.pluginId)
        return false;
    // The silent run has failed already. Its message is shown once and cleared, so the next play
    // tries a new render.
    if (shared->pendingStatus.isNotEmpty())
    {
        if (display != nullptr)
            display->setPreviewState (track.id, shared->pendingStatus, false);
        shared->pendingStatus = {};
        return true;
    }
    // A finished run, or one that already plays when ready, is not joined; start then begins anew.
    if (! shared->running || shared->playWhenReady)
        return false;
    current = track.id;
    shared->playWhenReady = true;
    // The user now waits for it, so the warm-up bound in played no longer applies.
    shared->warmup = false;
    shared->display = display;
    if (display != nullptr)
        display->setPreviewState (track.id, TRANS ("Preparing preview"), true);
    return true;
}

void PreviewPlayback::played (Shared& shared, std::int64_t track, const tonvik::PreviewRenderResult& rendered, double lastNoteEnd,
                              double windowLength)
{
    // A warm-up may not grow the cache past its bound, so its new file is deleted again. A file
    // that was already cached stays.
    if (shared.warmup && ! rendered.cached && cacheOverWarmupBound (shared.cacheFolder))
    {
        rendered.file.deleteFile();
        shared.running = false;
        return;
    }
    if (rendered.file.existsAsFile())
    {
        shared.readyFiles[track] = rendered.file;
        // A cache hit also gets the current time, so the file's date tells when it was last used,
        // not when it was rendered.
        rendered.file.setLastModificationTime (juce::Time::getCurrentTime());
    }
    // A warm-up does not trim, so files made ahead do not push out others.
    if (! shared.warmup)
        tonvik::trimPreviewCache (shared.cacheFolder, ".wav");
    shared.running = false;
    if (! shared.playWhenReady || shared.player == nullptr)
        return;
    auto& player = *shared.player;
    // A sheet preview does not interrupt an export sound that is playing. Its file is recorded as
    // ready all the same.
    if (shared.keyPrefix == pluginSheetKeyPrefix && player.playingKey().startsWith (exportSoundKeyPrefix))
        return;

    shared.lastNoteEnd = lastNoteEnd;
    shared.windowLength = windowLength;
    // stop, seek and tick recognise their own sound in the shared player by this key.
    shared.playingKey = shared.keyPrefix + juce::String (rendered.cacheKey);
    juce::Logger::writeToLog ("Preview | play | cache hit or render done | " + juce::String (rendered.file.getSize()) + " bytes");
    player.toggle (
        shared.playingKey, [path = rendered.file.getFullPathName().toStdString()] { return tonvik::sampleStream ({}, path, true); }, 0.0,
        shared.loop, {});
    if (shared.display != nullptr)
    {
        shared.display->setPreviewLength (track, shared.length());
        shared.display->setPreviewState (track, {}, true);
    }
}

bool PreviewPlayback::seek (std::int64_t track, double fraction)
{
    // A position that is not a finite number becomes 0, and others are held within 0 to 1.
    fraction = std::isfinite (fraction) ? juce::jlimit (0.0, 1.0, fraction) : 0.0;
    const auto playerLength = player.lengthSeconds().value_or (0.0);
    const auto length = shared->length();
    if (track == current && track == shared->track && shared->playingKey.isNotEmpty() && player.playingKey() == shared->playingKey
        && playerLength > 0 && length > 0)
    {
        // The fraction refers to the shown length, the player's to the whole file. With 8 seconds
        // shown of a 10 second file, 0.5 means second 4, which is 0.4 for the player.
        player.seek (fraction * length / playerLength);
        pendingSeek.set = false;
        return true;
    }
    // Kept for tick, which applies it once the player knows its length; false tells the caller to
    // start the sound.
    pendingSeek = { track, fraction, true };
    return false;
}

// The file is looked for on disk each time, since it can be gone from the cache after it was
// recorded.
juce::File PreviewPlayback::readyFile (std::int64_t track) const
{
    const auto found = shared->readyFiles.find (track);
    return found != shared->readyFiles.end() && found->second.existsAsFile() ? found->second : juce::File();
}

void PreviewPlayback::clearReadyFiles()
{
    shared->readyFiles.clear();
}

void PreviewPlayback::tick (PreviewDisplay* display)
{
    // A reference, so emptying it below clears the shared key and the end or failure is reported
    // once.
    auto& key = shared->playingKey;
    if (key.isEmpty())
        return;
    if (player.playingKey() != key)
    {
        // Still loading is not an end; the next tick looks again.
        if (player.loadingKey() == key)
            return;
        if (player.failedKey() == key)
        {
            juce::Logger::writeToLog ("Preview | player failed | " + player.failedReason());
            if (display != nullptr)
                display->setPreviewState (current, player.failedForNoDevice() ? noAudioDeviceSentence()
                                                                              : TRANS ("The preview could not be prepared"), false);
        }
        else
        {
            juce::Logger::writeToLog ("Preview | ended");
            if (display != nullptr)
                display->setPreviewState (current, {}, false);
        }
        key = {};
        return;
    }

    const auto length = shared->length();
    const auto playerLength = player.lengthSeconds().value_or (0.0);
    // Waits until both lengths are known, because the conversion divides by the player's length.
    if (pendingSeek.set && pendingSeek.track == current && playerLength > 0 && length > 0)
    {
        player.seek (length * pendingSeek.fraction / playerLength);
        pendingSeek.set = false;
    }
    const auto position = player.position();
    // The reverse of the conversion in seek: 0.4 of a 10 second file is second 4, which is 0.5 of
    // 8 shown seconds.
    if (position && playerLength > 0 && length > 0 && display != nullptr)
        display->setPreviewPlayhead (current, playerLength * *position / length);
}
