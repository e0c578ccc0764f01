#pragma once

#include "Audio/Players/SamplePlayer.h"
#include "Plugins/ExportSounds/ExportInstrumentChoice.h"
#include "Plugins/Preview/PreviewDisplay.h"
#include "Plugins/Preview/PreviewRender.h"
#include "Plugins/ExportSounds/SoundSources.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

/** Lets library tracks be heard through a chosen instrument plugin: renders a short notes window
    of one track (or the plugin's own sound over the demo phrase) on a "VST3 preview render"
    thread into the preview cache, remembers each track's rendered file and plays it on the
    application's SamplePlayer, reporting state, length and playhead to a PreviewDisplay.

    Every start, stop and cancel makes earlier renders void: their posted results are dropped,
    and their threads run to their end on their own. Nothing waits for a render. Message thread
    only, but for the render thread, which reads only its input and the cancel flag. */
class PreviewPlayback
{
public:
    /** What the owner, the running job and every posted result share. Changed on the message
        thread only; the generation and the alive flag are read by posted results. */
    struct Shared
    {
        /** Replaced by a fresh one at every start; set by stop, cancel and destruction. */
        std::shared_ptr<std::atomic<bool>> cancelFlag = std::make_shared<std::atomic<bool>> (false);
        std::atomic<bool> alive { true };
        std::atomic<std::uint64_t> generation { 0 };
        /** Of the last start; both cleared when the owner goes. */
        SamplePlayer* player = nullptr;
        PreviewDisplay* display = nullptr;
        /** Starts every key this playback gives the player. */
        juce::String keyPrefix;
        /** Renders the loop form and plays it looping. */
        bool loop = false;
        juce::File cacheFolder;
        /** The track of the last start: seeks and joining a running render look at it. */
        std::int64_t track = 0;
        /** Of the last played render's window, seconds: the last note's end, and the window's
            bar-rounded length. `loop` picks which one is the length. */
        double lastNoteEnd = 0;
        double windowLength = 0;
        /** The player key of the preview this playback started; empty when none. */
        juce::String playingKey;
        bool running = false;
        /** The running render is to be played once ready. */
        bool playWhenReady = false;
        /** The running render only fills the cache. */
        bool warmup = false;
        /** Plugin identifier of the running render. */
        std::string renderPlugin;
        /** The failure of a render nobody was waiting to hear; the next play of the track shows it. */
        juce::String pendingStatus;
        /** Each track's rendered WAV file. */
        std::map<std::int64_t, juce::File> readyFiles;

        double length() const noexcept { return loop ? windowLength : lastNoteEnd; }
    };

    /** One render on its own thread; it releases itself once its body returns. */
    class Job;

    /** The key prefix of the export sound picker's previews and of the plugin sheet's, which
        never interrupts the former. */
    static constexpr const char* exportSoundKeyPrefix = "export-sound-preview:";
    static constexpr const char* pluginSheetKeyPrefix = "plugin-sheet-preview:";
    /** What a warm-up may fill the cache with before its renders are dropped. */
    static constexpr int warmupCacheFiles = 50;
    static constexpr std::int64_t warmupCacheBytes = 209715200;

    /** Renders go into previewCacheDirectory of the data folder. */
    PreviewPlayback (SamplePlayer& player, const juce::File& dataFolder, const juce::String& keyPrefix, bool loop);
    /** Cancels at once and waits for nothing: posted results then find the owner gone. */
    ~PreviewPlayback();

    /** Renders the track's notes (or, with `demo`, the demo phrase in the plugin's own sound)
        and, with playWhenReady, plays them. A play of the track whose render already runs
        joins it instead. */
    void start (const juce::File& databaseFile, const tonvik::SoundSourceProject& project, const tonvik::SoundSourceTrack& track,
                const tonvik::ExportInstrumentChoice& choice, const juce::File& pluginBundle, PreviewDisplay* display, bool demo,
                bool playWhenReady);

    /** The plugin's own sound over the demo phrase, as track -1. */
    void startDefault (const tonvik::ExportInstrumentChoice& choice, const juce::File& pluginBundle, PreviewDisplay* display,
                       bool playWhenReady);

    /** Voids the running render and stops the player when it plays or loads one of ours. */
    void stop();

    /** Voids the running render; the player keeps playing. */
    void cancelRun();

    /** Moves the playhead to a fraction (0 to 1) of the track's preview; true when it moved now,
        false when it is kept for the first tick that finds the preview playing. */
    bool seek (std::int64_t track, double fraction);

    /** The track's rendered file while it still exists on disk, else an empty file. */
    juce::File readyFile (std::int64_t track) const;

    void clearReadyFiles();

    /** On the display's timer: notices the end or failure of the preview, carries out a pending
        seek and reports the playhead. */
    void tick (PreviewDisplay* display);

    /** Whether a render runs; the preview warm-up polls it. */
    bool runningForTest() const noexcept { return shared->running; }

    /** A play request of the track with the same plugin is answered by the running render, or by
        the failure it left; true when so. */
    bool attachToRun (const tonvik::SoundSourceTrack& track, const tonvik::ExportInstrumentChoice& choice, PreviewDisplay* display);

    /** Set by the preview warm-up right before a render without playing, cleared right after;
        the next start takes it. */
    bool nextRunIsWarmup = false;

    /** The program that renders; empty for this one. Tests set it. */
    std::string renderProgram;

    std::int64_t currentTrack() const noexcept { return current; }

private:
    /** A finished render, on the message thread, while it is still wanted. */
    static void played (Shared& shared, std::int64_t track, const tonvik::PreviewRenderResult& rendered, double lastNoteEnd,
                        double windowLength);

    SamplePlayer& player;
    juce::File cacheFolder;
    std::shared_ptr<Shared> shared;
    std::shared_ptr<Job> job;
    std::int64_t current = 0;
    std::uint64_t generation = 0;
    struct PendingSeek
    {
        std::int64_t track = 0;
        double fraction = 0;
        bool set = false;
    } pendingSeek;

    JUCE_DECLARE_NON_COPYABLE (PreviewPlayback)
};
