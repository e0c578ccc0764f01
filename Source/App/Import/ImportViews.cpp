#include "App/Import/ImportViews.h"

#include "Scan/Road/ProjectBundle.h"
#include "ViewModel/ImportErrorText.h"

namespace ImportViews
{
const juce::String& ReasonTexts::of (const juce::String& reason)
{
    const auto known = texts.find (reason);
    if (known != texts.end())
        return known->second;
    return texts.emplace (reason, importErrorText (reason)).first->second;
}

int handled (const ScanProgress& progress)
{
    return progress.written + progress.unchanged + progress.removedSkipped + progress.failedFiles;
}

std::vector<ImportFileView> fileRows (const ScanProgress& progress, const std::optional<juce::File>& runFolder, ReasonTexts& reasons)
{
    enum class Reveal { nothing, named, folderItself, childOfFolder };
    auto reveal = Reveal::nothing;
    juce::String childPrefix;
    if (runFolder.has_value())
    {
        // Asked once per run: a walk of many thousand files must not touch the disk per row.
        if (*runFolder == juce::File())
            reveal = Reveal::named;
        else if (! runFolder->isDirectory() || ProjectScan::isProjectBundle (*runFolder))
            reveal = Reveal::folderItself;
        else
        {
            reveal = Reveal::childOfFolder;
            childPrefix = runFolder->getFullPathName().trimCharactersAtEnd ("/") + "/";
        }
    }

    std::vector<ImportFileView> rows;
    rows.reserve (progress.entries.size());
    for (const auto& entry : progress.entries)
    {
        auto& row = rows.emplace_back();
        row.name = entry.name;
        const auto state = static_cast<std::int32_t> (entry.state);
        row.state = state >= ImportFileState::reading && state <= ImportFileState::failed ? state : ImportFileState::reading;
        row.text = row.state == ImportFileState::failed ? reasons.of (entry.detail) : entry.detail;
        row.rawText = entry.detail;
        row.milliseconds = entry.elapsedMs;
        row.slow = entry.timed;
        switch (reveal)
        {
            case Reveal::nothing: break;
            // The scan names its files by full path, or relative to the walked folder without
            // "." or ".." steps, so the paths need no parsing (which would cost more than the rest).
            case Reveal::named: row.file = juce::File::createFileWithoutCheckingPath (entry.name); break;
            case Reveal::folderItself: row.file = *runFolder; break;
            case Reveal::childOfFolder: row.file = juce::File::createFileWithoutCheckingPath (childPrefix + entry.name); break;
        }
    }
    return rows;
}

ImportStatusView status (const ScanProgress& progress, ReasonTexts& reasons)
{
    ImportStatusView view;
    view.counted = ! progress.walking && progress.found > 0;
    view.running = ! progress.finished;
    view.fraction = view.counted ? (double) handled (progress) / (double) progress.found : 0.0;
    view.read = progress.written;
    view.tracks = progress.tracks;
    view.scenes = progress.scenes;
    view.notes = progress.notes;
    view.audioFiles = progress.audioFiles;
    view.currentFile = progress.currentName;
    view.walkFolder = progress.walkFolder;
    view.folders = progress.folders;
    view.total = progress.found;
    const auto stage = static_cast<std::int32_t> (progress.stage);
    view.stage = stage >= 0 && stage <= static_cast<std::int32_t> (ScanProgress::Stage::finishing) ? stage : 0;
    view.stageDone = progress.stageDone;
    view.stageTotal = progress.stageTotal;
    view.files = fileRows (progress, std::nullopt, reasons);
    return view;
}

void copyCounts (const ScanProgress& progress, ImportRunView& run)
{
    run.read = progress.written;
    run.newProjects = progress.newProjects;
    run.changed = progress.updated;
    run.unchanged = progress.unchanged;
    run.removed = progress.removedSkipped;
    run.failed = progress.failedFiles;
    run.missing = progress.markedMissing;
    run.restored = progress.putBack;
    run.tracks = progress.tracks;
    run.scenes = progress.scenes;
    run.audioFiles = progress.audioFiles;
    run.notes = progress.notes;
}
} // namespace ImportViews
