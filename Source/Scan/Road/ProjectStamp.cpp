#include "Scan/Road/ProjectStamp.h"

#include "Scan/C64/SidplayerFile.h"

#include "Scan/Road/FileExtension.h"
#include "Scan/Road/PathStatus.h"
#include "Scan/Road/ProjectBundle.h"

#include <algorithm>

namespace ProjectScan
{
namespace
{
ProjectStamp stampOf (const PathStatus& status)
{
    // A folder's own size on disk says nothing about the project; it counts as 0.
    return { status.modified, status.folder ? 0 : status.size, {} };
}

ProjectStamp failed (std::string error)
{
    return { 0, 0, std::move (error) };
}

/** The main file's stamp, moved on by the companion files that are saved beside it. */
ProjectStamp withCompanions (const juce::File& main, std::initializer_list<juce::File> companions)
{
    auto stamp = stampOf (pathStatusOf (main));
    for (const auto& companion : companions)
    {
        const auto status = pathStatusOf (companion);
        if (! status.isFile())
            continue;
        const auto other = stampOf (status);
        stamp.modified = std::max (stamp.modified, other.modified);
        stamp.size += other.size;
    }
    return stamp;
}
} // namespace

ProjectStamp projectStamp (const juce::File& file)
{
    const auto status = pathStatusOf (file);
    if (status.folder && lowerExtension (file) == "luna")
    {
        const auto choice = chooseLunaDatabase (file);
        if (! choice.error.empty())
            return failed (choice.error);
        return withCompanions (choice.database, { juce::File (choice.database.getFullPathName() + "-wal") });
    }

    if (status.folder && hasBundleExtension (file))
    {
        const auto files = chooseProjectBundle (file);
        if (! files.error.empty())
            return failed (files.error);
        // The metadata can stand in for the signature and key, so its changes count too.
        return withCompanions (files.projectData, { files.projectInformation, files.metaData });
    }

    // A stereo song's read covers both its files, so an unchanged pair must stamp alike.
    if (const auto stereo = sidplayerStereoFile (file))
        return withCompanions (file, { *stereo });

    return stampOf (status);
}
} // namespace ProjectScan
