#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** What the scan controller tells the add-projects dialog about its reads: one record per
    folder run, per file of a run, and the live status of the running scan.

    These are the only types of their kind: the scan controller fills them from its queue and
    from FolderScan::Progress, and the dialog only reads its own copies. Fields keep the
    controller's names; the comment on each says how the dialog reads it. */

/** The states of an ImportRunView. */
namespace ImportRunState
{
constexpr int waiting = 0;
constexpr int reading = 1;
constexpr int done = 2;
constexpr int stopped = 3;
constexpr int failed = 4;
} // namespace ImportRunState

/** The states of an ImportFileView. */
namespace ImportFileState
{
constexpr int reading = 0;
constexpr int read = 1;
/** Unchanged, or skipped because the user removed the project. */
constexpr int skipped = 2;
constexpr int failed = 3;
} // namespace ImportFileState

/** One file of a run, or of the live status. The texts come first and the small fields last,
    so that a row packs into 48 bytes: a poll of a large scan makes two lists of them. */
struct ImportFileView
{
    /** The entry's path as the scan reports it (relative to the folder of a folder walk); the
        run's title on a header row. */
    juce::String name;
    /** For a failed file the user text made from the reason; otherwise the scan's note as it
        is ("unchanged", "removed, skipped", "put back in library", a version text, ...). */
    juce::String text;
    /** The scan's note or reason unchanged. */
    juce::String rawText;
    /** The file to reveal; set only on the failed rows of a finished run, the only rows that
        offer it: the run's folder itself when that is a file or a project bundle, the folder's
        child `name` otherwise, the file at `name` when the run has no folder. Empty in the
        live status. */
    juce::File file;
    /** ImportFileState: 0 reading, 1 read, 2 skipped, 3 failed; any other scan state is 0. */
    std::int32_t state = ImportFileState::reading;
    /** How long reading the file took. */
    std::int32_t milliseconds = 0;
    /** True only on the run title rows the dialog inserts into its result list; the
        controller always leaves it false. */
    bool header = false;
    /** The scan entry's timing flag (ScanFileEntry::timed): `milliseconds` was measured, so
        the log shows the time. */
    bool slow = false;
};

/** One folder read: one queued scan and its row in the dialog. */
struct ImportRunView
{
    /** The caller's title, "Search now" for a list of files, else the folder's file name. */
    juce::String title;
    /** ImportRunState: 0 waiting, 1 reading, 2 done, 3 stopped, 4 failed. */
    int state = ImportRunState::waiting;

    // Copied from the scan's final progress when the run ends.
    /** Projects read and stored (the dialog's "Projects: N"). */
    int read = 0;
    /** Of them new in the library. */
    int newProjects = 0;
    /** Of them already known, read again. */
    int changed = 0;
    /** Skipped because their stamp was unchanged. */
    int unchanged = 0;
    /** Skipped because the user had removed them. */
    int removed = 0;
    /** Could not be read or not stored. */
    int failed = 0;
    /** Of them, read but not stored because the library or its disk was full. */
    int notStoredFull = 0;
    /** Stored projects no longer found on disk ("No longer in the folder"). */
    int missing = 0;
    /** Put back into the library. */
    int restored = 0;

    // Sums over the projects read; the dialog does not show them.
    int tracks = 0;
    int scenes = 0;
    int audioFiles = 0;
    std::int64_t notes = 0;

    /** The request's folder or single project file; empty for a list of files. */
    juce::File folder;
    /** One row per file the scan looked at, filled when the run ends. */
    std::vector<ImportFileView> files;
};

/** The status of the running scan, built on every poll. The dialog also builds one with only
    `files` set for its list of finished runs. */
struct ImportStatusView
{
    /** The folder walk has finished and found at least one file. */
    bool counted = false;
    /** The scan has not finished. */
    bool running = false;
    /** Files handled divided by files found while `counted`, else 0. */
    double fraction = 0.0;
    /** Projects read so far. */
    std::int32_t read = 0;
    std::int32_t tracks = 0;
    std::int32_t scenes = 0;
    std::int64_t notes = 0;
    /** Distinct audio files of the projects read (the "Samples" counter). */
    std::int32_t audioFiles = 0;
    /** File name of the file being read; empty while the walk searches. */
    juce::String currentFile;
    /** The folder the walk is in; empty once the walk is done. */
    juce::String walkFolder;
    /** Folders walked and project files found so far. */
    std::int32_t folders = 0;
    std::int32_t total = 0;
    /** 0 none, 1 reading the project file, 2 saving to the library, 3 checking samples,
        4 finishing the project; larger values arrive as 0. */
    std::int32_t stage = 0;
    /** The stage's steps, e.g. samples checked and to check. */
    std::int32_t stageDone = 0;
    std::int32_t stageTotal = 0;
    /** The rows as they stand, as for a finished run but with `file` left empty. */
    std::vector<ImportFileView> files;
};
