#include "App/Import/ImportViews.h"

#include "Scan/Road/ProjectBundle.h"
#include "ViewModel/ImportErrorText.h"

#include <cstring>
#include <string>

namespace ImportViews
{
const juce::String& ReasonTexts::of (const juce::String& reason)
{
    // One hashing for a new reason too: the first poll of a large failed scan meets a thousand.
    const auto [entry, added] = texts.try_emplace (reason);
    if (added)
    {
        try
        {
            entry->second = importErrorText (reason);
        }
        catch (...)
        {
            texts.erase (entry);
            throw;
        }
    }
    return entry->second;
}

int handled (const ScanProgress& progress)
{
    return progress.written + progress.unchanged + progress.removedSkipped + progress.failedFiles;
}

std::vector<ImportFileView> fileRows (const ScanProgress& progress, const std::optional<juce::File>& runFolder, ReasonTexts& reasons)
{
    enum class Reveal { nothing, named, folderItself, childOfFolder };
    auto reveal = Reveal::nothing;
    std::string folderPrefix;
    size_t prefixBytes = 0;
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
            folderPrefix = (runFolder->getFullPathName().trimCharactersAtEnd ("/") + "/").toStdString();
            prefixBytes = folderPrefix.size();
        }
    }

    // The scan names its files by full path, or relative to the walked folder without "." or
    // ".." steps, so the paths need no parsing (which would cost more than the rest). A child's
    // path is copied byte for byte into a text of its own size: building it from a byte range,
    // or joining two texts, decodes and re-encodes every character.
    const auto fileOf = [&] (const juce::String& name)
    {
        switch (reveal)
        {
            case Reveal::nothing: break;
            case Reveal::named: return juce::File::createFileWithoutCheckingPath (name);
            case Reveal::folderItself: return *runFolder;
            case Reveal::childOfFolder:
            {
                const auto* const nameBytes = name.toRawUTF8();
                const auto nameSize = std::strlen (nameBytes);
                juce::String path;
                path.preallocateBytes (prefixBytes + nameSize + 1);
                auto* const out = path.getCharPointer().getAddress();
                std::memcpy (out, folderPrefix.data(), prefixBytes);
                std::memcpy (out + prefixBytes, nameBytes, nameSize + 1);
                return juce::File::createFileWithoutCheckingPath (path);
            }
        }
        return juce::File();
    };

    // Rows are made whole in place rather than filled in or moved: assigning a text costs three
    // atomic steps on its count, copying it one, and a poll makes tens of thousands of them.
    // Only a failed row offers its file, so the others are spared a path of their own.
    std::vector<ImportFileView> rows;
    rows.reserve (progress.entries.size());
    for (const auto& entry : progress.entries)
    {
        const auto raw = static_cast<std::int32_t> (entry.state);
        const auto state = raw >= ImportFileState::reading && raw <= ImportFileState::failed ? raw : ImportFileState::reading;
        const bool failed = state == ImportFileState::failed;
        // In the order of ImportFileView's fields: name, text, rawText, file, state, milliseconds, header, slow.
        rows.push_back ({ entry.name, failed ? reasons.of (entry.detail) : entry.detail, entry.detail,
                          failed ? fileOf (entry.name) : juce::File(), state, entry.elapsedMs, false, entry.timed });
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
    run.notStoredFull = progress.notWrittenFull;
    run.missing = progress.markedMissing;
    run.restored = progress.putBack;
    run.tracks = progress.tracks;
    run.scenes = progress.scenes;
    run.audioFiles = progress.audioFiles;
    run.notes = progress.notes;
}
} // namespace ImportViews
