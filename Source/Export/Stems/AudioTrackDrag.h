#pragma once

#include "Library/Places/TonvikLibrary.h"
#include "UI/Arrangement/ArrangementView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

/** An audio lane of the open arrangement made into a WAV file that can be dragged out: a press
    on the lane's header starts the render in the background, the lane's header shows its
    progress, and a drag carries the file only once it is ready.

    Files: data folder / "tracks" / project uid / "Audio" / "lane" row / lane name ".wav",
    rendered in a "work-" run id folder beside the lane folders that goes when the render ends.
    Every "Audio" folder of "tracks" is removed when the object is made and when it goes, unless
    a file is being dragged out of the window then.

    One render at a time: pressing another lane cancels the running one. Message thread only;
    each render runs on its own "Audio track render" thread with its own reader connection and
    shares only its stop flag with this object; what it posts back is dropped once this object
    is gone or the render is no longer the running one. */
class AudioTrackDrag
{
public:
    /** One lane of the open project. */
    struct Request
    {
        /** The lane's index in the arrangement. */
        std::int32_t row = -1;
        std::int64_t projectId = 0;
        juce::String projectUid;
        /** The key of the lane's stored track. */
        std::string trackKey;
        /** As the arrangement shows it; names the WAV file. */
        juce::String laneName;
        /** The project's file as the library stores it; empty when unknown. */
        juce::File projectFile;
    };

    /** What a render hands back: the finished WAV, or an empty file and why. */
    struct Outcome
    {
        juce::File file;
        juce::String error;
    };

    /** The thread of one render. Its destruction waits for the render to end: the render
        stops soon after its stop flag is raised, and is never killed. */
    class Job : public juce::Thread
    {
    public:
        explicit Job (std::function<void()> work);
        ~Job() override;
        void run() override;

    private:
        std::function<void()> work;
    };

    /** One render, running or cancelled and still ending. */
    struct Run
    {
        std::uint32_t runId = 0;
        std::int32_t row = -1;
        /** Raised means cancelled. */
        std::shared_ptr<std::atomic<bool>> stopFlag;
        std::unique_ptr<Job> job;
    };

    /** Starts the drag of a file, or with an error shows it over the source: the file dragged or
        an empty file. */
    using DragOut = std::function<juce::File (const juce::File& file, const juce::String& error, juce::Component* source,
                                              const juce::String& failureTitle)>;

    /** True while a file is being dragged out of the window: its file must not be deleted. */
    using KeepFiles = std::function<bool()>;

    AudioTrackDrag (TonvikLibrary& library, ArrangementView& arrangementView, DragOut dragOut, KeepFiles keepFiles);

    /** Stops every render, waiting up to 3 s for each, and removes the files when none is left. */
    ~AudioTrackDrag();

    /** The lane's ready WAV file; otherwise starts rendering it (unless it renders already),
        cancelling the render of any other lane, and gives an empty file. */
    juce::File prepare (const Request& request, juce::Component* source);

    /** As prepare, and drags a ready file out: the file dragged, or an empty file. */
    juce::File drag (const Request& request, juce::Component* source);

    /** Stops every render and forgets every ready file and every lane's render state. */
    void closeProject();

    /** The running render, or null. */
    const Run* active() const;

    /** Where the audio files of a project's lanes go. */
    juce::File audioFolder (const juce::String& projectUid) const;

    const std::vector<Run>& runsForTest() const noexcept { return runs; }
    const std::map<std::int32_t, juce::File>& readyFilesForTest() const noexcept { return readyFiles; }
    std::int64_t projectIdForTest() const noexcept { return projectId; }

private:
    struct Work;

    void start (const Request& request);
    void finish (std::uint32_t runId, Outcome outcome);
    void progressed (std::uint32_t runId, double fraction);
    /** True when no run is left. */
    bool stopAll();
    void removeAllFiles();
    void clearRender (std::int32_t row);
    Run* firstRunning();

    /** The render itself, on the render's thread. */
    static void renderTrack (const Work& work);

    TonvikLibrary& library;
    ArrangementView& view;
    DragOut dragOut;
    KeepFiles keepFiles;
    std::vector<Run> runs;
    juce::Component::SafePointer<juce::Component> lastSource;
    std::map<std::int32_t, juce::File> readyFiles;
    std::int64_t projectId = 0;
    std::uint32_t runCounter = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AudioTrackDrag)
    JUCE_DECLARE_NON_COPYABLE (AudioTrackDrag)
};
