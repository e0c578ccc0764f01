#pragma once

#include "Scan/Walk/SharedChunks.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

/** One line of the import dialog: a candidate file of a scan and what became of it. */
struct ScanFileEntry
{
    enum class State : std::int32_t
    {
        reading = 0,
        done = 1,
        skipped = 2,
        failed = 3
    };

    /** The path shown to the user. */
    juce::String name;
    State state = State::reading;
    /** done: the project's application and version; skipped: empty, "removed, skipped" or
        "put back in library"; failed: the reader's or the writer's error. */
    juce::String detail;
    /** From the start of the file's step to its marking as done; 0 unless timed. */
    std::int32_t elapsedMs = 0;
    bool timed = false;
};

/** A file the scan could not read, as the usage report may count it: never its path. */
struct ScanUnreadableFile
{
    juce::String fingerprint;
    /** With its dot, in lower case. */
    juce::String extension;
    /** One of the reason keys of UsageKeys. */
    juce::String reason;
};

/** A copy of one scan's state at one moment, for the message thread. The counters are read
    one by one, so they need not agree to the same instant. */
struct ScanProgress
{
    enum class Stage : std::int32_t
    {
        none = 0,
        reading = 1,
        saving = 2,
        samples = 3,
        finishing = 4
    };

    bool walking = false;
    /** The thread has ended and every job it posted has answered. */
    bool finished = false;
    bool cancelled = false;
    /** Part of the scan's work failed (not a single file: those are failedFiles). */
    bool failed = false;
    /** The scan ended before reading anything: the folder was not reachable, or the library
        could not be opened or its state not read. Implies `failed`. */
    bool couldNotRun = false;
    /** The scan thread stopped on an error of its own before its end, leaving files found
        without a result; the log names it. Implies `failed`. */
    bool endedEarly = false;

    std::int32_t found = 0;
    std::int32_t folders = 0;
    juce::String walkFolder;

    std::int32_t written = 0;
    std::int32_t newProjects = 0;
    std::int32_t updated = 0;
    std::int32_t unchanged = 0;
    std::int32_t removedSkipped = 0;
    std::int32_t putBack = 0;
    std::int32_t failedFiles = 0;
    /** Of failedFiles, the folders and files the walk could not take, which `found` does not
        count: found + passedOver = written + unchanged + removedSkipped + failedFiles once a
        scan has run to its end. */
    std::int32_t passedOver = 0;
    std::int32_t markedMissing = 0;

    juce::String currentName;
    juce::String currentPath;
    /** Spent on the file in hand so far. */
    std::int32_t currentMs = 0;
    Stage stage = Stage::none;
    std::int32_t stageDone = 0;
    std::int32_t stageTotal = 0;

    std::int32_t tracks = 0;
    std::int32_t scenes = 0;
    std::int64_t notes = 0;
    std::int32_t audioFiles = 0;

    SharedChunks<ScanFileEntry> entries;
    SharedChunks<ScanUnreadableFile> unreadable;

    std::int32_t notWritten = 0;
    /** Of them, those the library refused because it or its disk was full. */
    std::int32_t notWrittenFull = 0;
};

/** What a scan counts, shared by the scan thread and the completions of the write jobs it
    posted, so that it outlives a scan destroyed while answers are still on their way.
    Counters and flags are atomics; the two lists are guarded by `lock`. */
struct ScanTally
{
    std::atomic<std::int32_t> found { 0 }, folders { 0 }, written { 0 }, newProjects { 0 }, updated { 0 }, unchanged { 0 },
        removedSkipped { 0 }, putBack { 0 }, failedFiles { 0 }, passedOver { 0 }, notWritten { 0 }, notWrittenFull { 0 },
        markedMissing { 0 };
    std::atomic<std::int32_t> tracks { 0 }, scenes { 0 }, audioFiles { 0 };
    std::atomic<std::int64_t> notes { 0 };
    /** Posted jobs whose completion has not run. */
    std::atomic<std::int32_t> pending { 0 };

    std::atomic<bool> walking { true }, failed { false }, couldNotRun { false }, endedEarly { false }, scanning { true },
        summaryLogged { false };

    juce::CriticalSection lock;
    SharedChunks<ScanFileEntry> entries;
    SharedChunks<ScanUnreadableFile> unreadable;

    /** Appends the entry under the lock; its index. */
    static int addFile (const std::shared_ptr<ScanTally>& tally, ScanFileEntry entry);

    /** Sets state and detail under the lock; an index outside the list changes nothing. */
    static void setFileResult (const std::shared_ptr<ScanTally>& tally, int index, ScanFileEntry::State state,
                               const juce::String& detail);

    /** Marks the entry done with its detail and the time it took, in one step. */
    static void setFileDone (const std::shared_ptr<ScanTally>& tally, int index, const juce::String& detail, std::int32_t elapsedMs);

    /** Changes only the detail of an entry. */
    static void setFileDetail (const std::shared_ptr<ScanTally>& tally, int index, const juce::String& detail);

    static void addUnreadable (const std::shared_ptr<ScanTally>& tally, ScanUnreadableFile file);

    /** Writes the summary line once the scan thread is through and no job is pending; of all
        callers exactly one writes it. `startMs` is the scan's wall-clock start. */
    static void logIfFinished (const std::shared_ptr<ScanTally>& tally, juce::int64 startMs);

    /** The counters, flags and lists into a snapshot; `finished` and `cancelled` are the
        scan's to set. */
    void copyInto (ScanProgress& progress) const;
};

/** The file a scan has in hand and the folder its walk entered last, behind a lock of their
    own (never held together with the tally's). */
class ScanCurrentFile
{
public:
    /** Sets the shown name; an empty text means no file: path, start, stage and counts reset. */
    void setCurrentFile (const juce::String& text);

    /** A file other than the one in hand restarts the clock; the same file keeps it. */
    void setProgress (const juce::File& file, ScanProgress::Stage stage, int done, int total);

    void setWalkFolder (const juce::String& path);

    void copyInto (ScanProgress& progress) const;

    /** Whole milliseconds of the high-resolution counter since `hiResStart`, at least 0. */
    static std::int32_t millisecondsSince (double hiResStart);

private:
    juce::CriticalSection lock;
    juce::String walkFolder, currentName, currentPath;
    double startedAt = 0;
    ScanProgress::Stage stage = ScanProgress::Stage::none;
    int stageDone = 0, stageTotal = 0;
};
