#pragma once

#include "Export/Bulk/BulkExport.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace tonvik
{
/** One bulk export on its own thread "BulkExport" with its own reader connection. The message
    thread starts it, polls progress() and may stop it; the files appear in the target only
    when the whole export is complete, and a stopped or failed run leaves nothing there and
    counts no file as written. */
class BulkExportRun : public juce::Thread
{
public:
    struct Progress
    {
        /** Projects finished while no stop was asked for. */
        int projectsDone = 0;
        int projectCount = 0;
        /** Samples handled (copied or missed) and samples announced so far. */
        int samplesDone = 0;
        int sampleCount = 0;
        /** The uid of the project being started, then its display name; empty at the end. */
        juce::String currentProject;
        /** Counts and misses of the finished projects. */
        BulkExportTally tally;
        bool finished = false;
        /** The run ended because a stop was asked for. */
        bool stopped = false;
        /** The published report; empty when nothing was published. */
        juce::File reportFile;

        /** Why nothing was published, in the user's language: the reasons of the misses of the
            run itself (its folders, its library, its report). Empty when nothing says why. */
        juce::String failure() const;
    };

    /** `dataFolder` holds the database file; samples are staged in its "samples". Nothing runs yet. */
    BulkExportRun (juce::File databaseFile, std::vector<BulkExportProject> projects, BulkExportOptions options,
                   juce::File targetFolder, juce::File dataFolder);

    /** Stops the thread and waits for it, however long that takes. */
    ~BulkExportRun() override;

    /** Starts the thread unless it was ever started; true only for the call that started it. */
    bool start();

    /** Asks the thread to end and returns at once. */
    void stop();

    /** A copy taken under the lock, misses included. */
    Progress progress() const;

    /** Run before every stop check of the work (tests hold the export at a chosen file with it). */
    void setBeforeFileHook (std::function<void()> hook);

    /** "Tonvik Export" is the published folder; it is written first into the unpublished folder
        a single export also uses, named after this process. */
    static constexpr const char* exportFolderName = "Tonvik Export";

private:
    void run() override;
    bool shouldStop();
    void recordRunMiss (const juce::String& path, const juce::String& reason);

    const juce::File databaseFile;
    const juce::File targetFolder;
    const juce::File dataFolder;
    const std::vector<BulkExportProject> projects;
    const BulkExportOptions options;

    mutable juce::CriticalSection lock;
    Progress state;
    std::function<void()> beforeFile;
    bool started = false;

    JUCE_DECLARE_NON_COPYABLE (BulkExportRun)
};
} // namespace tonvik
