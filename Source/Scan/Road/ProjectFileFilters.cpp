#include "Scan/Road/ProjectFileFilters.h"

#include "Core/Formats/Tracker/TrackerProbe.h"
#include "Core/Music/ProjectKeys.h"
#include "Scan/DigitalPerformer/DigitalPerformerFile.h"
#include "Scan/Road/FileExtension.h"
#include "Scan/MorningDaw/MorningDawFile.h"
#include "Scan/Road/ProjectBundle.h"
#include "Scan/Road/RegularFile.h"

#include <vector>

namespace ProjectFileFilters
{
namespace
{
bool isBackupFolderName (const juce::String& name)
{
    return name.equalsIgnoreCase ("auto-backups") || name.equalsIgnoreCase ("Backup") || name.equalsIgnoreCase ("Session File Backups");
}
} // namespace

bool ignoredTracktionEdit (const juce::File& file)
{
    const auto extension = ProjectScan::lowerExtension (file);
    if (extension != "tracktionedit" && extension != "trkedit")
        return false;
    return file.getSize() == 0 || file.getParentDirectory().getFileName().equalsIgnoreCase ("Imported");
}

bool notTrackerSong (const juce::File& file)
{
    if (! tonvik::isTrackerExtension (ProjectScan::lowerExtension (file)))
        return false;
    auto opened = tonvik::openRegularFile (file);
    if (opened.stream == nullptr)
        return false;
    std::vector<unsigned char> head (tonvik::trackerHeadBytes());
    const auto count = opened.stream->read (head.data(), static_cast<int> (head.size()));
    if (count < 0)
        return false;
    const auto size = opened.stream->getTotalLength();
    return ! tonvik::mayBeTrackerSong (head.data(), static_cast<std::size_t> (count), static_cast<std::uint64_t> (juce::jmax<juce::int64> (size, count)));
}

bool notDigitalPerformer (const juce::File& file)
{
    const auto extension = ProjectScan::lowerExtension (file);
    if (extension != "perf" && extension != "dpdoc" && extension != "dp")
        return false;
    return ! ProjectScan::looksLikeDigitalPerformerFile (file);
}

bool notMorningDaw (const juce::File& file)
{
    return ProjectScan::lowerExtension (file) == "mdproject" && ! ProjectScan::looksLikeMorningDawFile (file);
}

bool macHelperFile (const juce::File& file)
{
    return file.getFileName().startsWith ("._");
}

bool refusedByContent (const juce::File& file)
{
    return ignoredTracktionEdit (file) || notTrackerSong (file) || notDigitalPerformer (file) || notMorningDaw (file);
}

bool refused (const juce::File& file)
{
    return refusedByContent (file) || macHelperFile (file);
}

bool keepsCandidate (const juce::File& candidate, const juce::File& root)
{
    if (candidate.isDirectory() && ! ProjectScan::isProjectBundle (candidate))
        return false;

    const auto parent = candidate.getParentDirectory();
    const auto path = candidate.getFullPathName().toStdString();
    if (tonvik::isInStudioOneHistory (path) && tonvik::isStudioOneAutoSave (path) && parent.isAChildOf (root))
        return false;

    for (auto folder = parent; folder.isAChildOf (root); folder = folder.getParentDirectory())
        if (isBackupFolderName (folder.getFileName()) || ProjectScan::isProjectBundle (folder))
            return false;

    return ! refused (candidate);
}
} // namespace ProjectFileFilters
