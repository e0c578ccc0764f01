/*
 * Collects a scan's counters, file rows and current file, and copies them out for a poll. The
 * counters are loaded one by one while the rows and texts sit behind locks, so a snapshot may
 * catch the counters between two related changes. addFile() hands out the index by which the later
 * setters find a row again.
 */
#include "Scan/Walk/ScanProgress.h"

#include <cmath>

int ScanTally::addFile (const std::shared_ptr<ScanTally>& tally, ScanFileEntry entry)
{
    const juce::ScopedLock held (tally->lock);
    // Rows are only appended, never removed or reordered here, so an index handed out stays good.
    tally->entries.push_back (std::move (entry));
    return static_cast<int> (tally->entries.size()) - 1;
}

void ScanTally::setFileResult (const std::shared_ptr<ScanTally>& tally, int index, ScanFileEntry::State state,
                               const juce::String& detail)
{
    const juce::ScopedLock held (tally->lock);
    // An index that belongs to no row, such as -1, is ignored.
    if (index < 0 || static_cast<std::size_t> (index) >= tally->entries.size())
        return;
    auto& entry = tally->entries[static_cast<std::size_t> (index)];
    entry.state = state;
    entry.detail = detail;
}

void ScanTally::setFileDone (const std::shared_ptr<ScanTally>& tally, int index, const juce::String& detail, std::int32_t elapsedMs)
{
    const juce::ScopedLock held (tally->lock);
    if (index < 0 || static_cast<std::size_t> (index) >= tally->entries.size())
        return;
    auto& entry = tally->entries[static_cast<std::size_t> (index)];
    entry.state = ScanFileEntry::State::done;
    entry.detail = detail;
    entry.elapsedMs = elapsedMs;
    // Lets a measured 0 ms be told from a row that was never timed.
    entry.timed = true;
}

void ScanTally::setFileDetail (const std::shared_ptr<ScanTally>& tally, int index, const juce::String& detail)
{
    const juce::ScopedLock held (tally->lock);
    // Only the text changes; the row keeps its state and time.
    if (index >= 0 && static_cast<std::size_t> (index) < tally->entries.size())
        tally->entries[static_cast<std::size_t> (index)].detail = detail;
}

void ScanTally::addUnreadable (const std::shared_ptr<ScanTally>& tally, ScanUnreadableFile file)
{
    const juce::ScopedLock held (tally->lock);
    tally->unreadable.push_back (std::move (file));
}

// The exchange must stay last in the condition: evaluated earlier, a call that still finds writes
// pending would set the flag and the line would never be written. `startMs` is wall-clock time, as
// currentTimeMillis() gives it.
void ScanTally::logIfFinished (const std::shared_ptr<ScanTally>& tally, juce::int64 startMs)
{
    // Both the scan thread (clearing scanning) and the completions (lowering pending) come
    // here after their last change, so whichever is last sees both at rest; the exchange
    // keeps two that see it at once from writing the line twice.
    if (tally->scanning.load() || tally->pending.load() != 0 || tally->summaryLogged.exchange (true))
        return;
    // "skipped" is the unchanged count alone; removed projects and entries passed over are not
    // part of the line.
    juce::Logger::writeToLog ("Scan | found " + juce::String (tally->found.load()) + " | read " + juce::String (tally->written.load())
                              + " | skipped " + juce::String (tally->unchanged.load()) + " | restored "
                              + juce::String (tally->putBack.load()) + " | failed " + juce::String (tally->failedFiles.load())
                              + " | missing " + juce::String (tally->markedMissing.load()) + " | folders "
                              + juce::String (tally->folders.load()) + " | ms "
                              + juce::String (juce::Time::currentTimeMillis() - startMs));
}

void ScanTally::copyInto (ScanProgress& progress) const
{
    progress.walking = walking.load();
    progress.failed = failed.load();
    progress.couldNotRun = couldNotRun.load();
    progress.endedEarly = endedEarly.load();
    progress.found = found.load();
    progress.folders = folders.load();
    progress.written = written.load();
    progress.newProjects = newProjects.load();
    progress.updated = updated.load();
    progress.unchanged = unchanged.load();
    progress.removedSkipped = removedSkipped.load();
    progress.putBack = putBack.load();
    progress.failedFiles = failedFiles.load();
    progress.passedOver = passedOver.load();
    progress.markedMissing = markedMissing.load();
    progress.tracks = tracks.load();
    progress.scenes = scenes.load();
    progress.notes = notes.load();
    progress.audioFiles = audioFiles.load();
    progress.notWritten = notWritten.load();
    progress.notWrittenFull = notWrittenFull.load();

    // Both lists are copied whole under the lock, so threads adding or changing rows wait longer
    // the more rows there are.
    const juce::ScopedLock held (lock);
    progress.entries = entries;
    progress.unreadable = unreadable;
}

void ScanCurrentFile::setCurrentFile (const juce::String& text)
{
    const juce::ScopedLock held (lock);
    currentName = text;
    // A text that is not empty replaces the name only; path, start time and stage stay as they
    // are.
    if (text.isNotEmpty())
        return;
    // With the path cleared, the next setProgress() starts a new time even for the same file.
    currentPath = {};
    startedAt = 0;
    stage = ScanProgress::Stage::none;
    stageDone = 0;
    stageTotal = 0;
}

void ScanCurrentFile::setProgress (const juce::File& file, ScanProgress::Stage newStage, int done, int total)
{
    const juce::ScopedLock held (lock);
    const auto& path = file.getFullPathName();
    // A file goes through several stages; its name is taken once.
    if (path != currentPath)
    {
        // The start is kept through all stages of one file: with stages begun at 1000 and 1400 ms,
        // a poll at 1500 reports 500.
        startedAt = path.isEmpty() ? 0.0 : juce::Time::getMillisecondCounterHiRes();
        currentPath = path;
        currentName = path.isEmpty() ? juce::String() : file.getFileName();
    }
    stage = newStage;
    stageDone = done;
    stageTotal = total;
}

void ScanCurrentFile::setWalkFolder (const juce::String& path)
{
    const juce::ScopedLock held (lock);
    // Kept apart from the file in hand: clearing that leaves the walk folder alone.
    walkFolder = path;
}

void ScanCurrentFile::copyInto (ScanProgress& progress) const
{
    const juce::ScopedLock held (lock);
    progress.walkFolder = walkFolder;
    progress.currentName = currentName;
    progress.currentPath = currentPath;
    // Without a path the start is 0, and the subtraction would give the counter's own value.
    progress.currentMs = currentPath.isNotEmpty() ? millisecondsSince (startedAt) : 0;
    progress.stage = stage;
    progress.stageDone = stageDone;
    progress.stageTotal = stageTotal;
}

std::int32_t ScanCurrentFile::millisecondsSince (double hiResStart)
{
    const auto spent = std::round (juce::Time::getMillisecondCounterHiRes() - hiResStart);
    // Limited before the cast, because converting a double beyond the int32 range is undefined.
    // 12.6 ms gives 13, and the upper limit is reached after about 24.8 days.
    return static_cast<std::int32_t> (juce::jlimit (0.0, 2147483647.0, spent));
}
