#pragma once

#include "Library/Samples/SampleChoice.h"
#include "Library/Writing/WriteQueue.h"
#include "Scan/Walk/ScanProgress.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <vector>

/** The thread that turns a folder, one project file or a list of project files into library
    projects.

    It finds the candidates, compares each with what the library knows, reads the new and
    changed ones and hands the read projects to the write queue. While the writer stores one
    group of projects the scan reads on, and the projects read meanwhile go to the writer
    together once it is done (at most 256, or fewer when they hold many notes), so that at most
    one group of a scan is in flight and a group costs one commit. At the end it
    marks stored projects whose files are gone or back, puts removed projects back when asked
    to, and cleans up orphaned sound rows. It reads the library on a connection of its own
    and writes only through the queue. The message thread reads its state at any time through
    progress(); every write completion runs there too.
*/
class FolderScan final : private juce::Thread
{
public:
    using FileEntry = ScanFileEntry;
    using UnreadableFile = ScanUnreadableFile;
    using Progress = ScanProgress;
    using Tally = ScanTally;

    /** `root` is walked when it is a folder and read alone when it is a project file or
        bundle; a non-empty `files` replaces both. `readUnchanged` reads also files whose
        stored stamp and calculations are current; `restoreRemoved` reads (or finds unchanged)
        and puts back projects the user removed, which are otherwise skipped. Nothing runs yet. */
    FolderScan (juce::File root, juce::File databaseFile, WriteQueue& queue, bool readUnchanged, bool restoreRemoved,
                std::vector<juce::File> sampleFolders, std::vector<juce::File> files, std::vector<SampleChoice> choices);

    /** Asks the thread to exit and waits for it without a time limit. The tally lives on as
        long as write completions still hold it. */
    ~FolderScan() override;

    void start();

    /** Asks the scan to stop; returns at once. The read in hand completes and is still
        written; the end-of-scan marking is skipped. */
    void cancel();

    /** Asks the scan to stop without posting or marking anything more, and waits up to the
        given time; true when the thread ended. */
    bool waitForEnd (int milliseconds);

    /** A snapshot; from any thread. */
    Progress progress() const;

    /** progress().finished without the copy of the snapshot; from any thread. */
    bool finished() const;

    /** The file in hand, shown as `text`; an empty text means none. */
    void setCurrentFile (const juce::String& text);
    void setProgress (const juce::File& file, Progress::Stage stage, int done, int total);

    using juce::Thread::getThreadName;

private:
    struct Run;

    void run() override;

    const juce::File root;
    const juce::File databaseFile;
    WriteQueue& queue;
    const bool readUnchanged;
    const bool restoreRemoved;
    const std::vector<juce::File> sampleFolders;
    const std::vector<juce::File> files;
    const std::vector<SampleChoice> choices;

    std::atomic<bool> cancelled { false };
    std::atomic<bool> stopping { false };

    const std::shared_ptr<Tally> tally;
    ScanCurrentFile current;

    JUCE_DECLARE_NON_COPYABLE (FolderScan)
};
