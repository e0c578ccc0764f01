/*
 * Turns the head's texts into the ordered parts that get drawn, and tells from such a list whether
 * the warning row is needed. The order of the checks is the order on screen.
 */
#include "UI/Project/ProjectHeadPart.h"

#include <algorithm>

std::vector<ProjectHeadPart> projectHeadParts (const ProjectHeadView& head, bool sampleFoldersSet)
{
    using Kind = ProjectHeadPart::Kind;
    std::vector<ProjectHeadPart> parts;
    if (head.tempo.isNotEmpty())
        parts.push_back ({ Kind::Info, TRANS ("VALUE BPM").replace ("VALUE", head.tempo) });
    if (head.timeSignature.isNotEmpty())
        parts.push_back ({ Kind::Info, head.timeSignature });
    // A version without an application name is not shown.
    if (head.applicationName.isNotEmpty())
        parts.push_back ({ Kind::Info, head.applicationVersion.isEmpty() ? head.applicationName
                                                                          : head.applicationName + " " + head.applicationVersion });
    if (head.missingSamples.isNotEmpty())
    {
        parts.push_back ({ Kind::Warning, head.missingSamples });
        // The link comes only with the missing-samples warning; sampleFoldersSet changes nothing
        // but its wording.
        parts.push_back ({ Kind::SampleFoldersLink, sampleFoldersSet ? TRANS ("Sample folders...") : TRANS ("Add sample folders...") });
    }
    if (head.missingPlugins.isNotEmpty())
        parts.push_back ({ Kind::Warning, head.missingPlugins });
    if (head.path.isNotEmpty())
    {
        const auto folder = juce::File (head.path).getParentDirectory();
        // Shows the last two folders: /Music/Songs/Tune/tune.als gives Songs/Tune. For
        // /Songs/tune.als the parent is the root and has no name, so Songs stands alone; for
        // /tune.als the full folder path "/" is used.
        const auto parentName = folder.getParentDirectory().getFileName();
        const auto folderName = folder.getFileName();
        const auto text = parentName.isNotEmpty() ? parentName + juce::File::getSeparatorString() + folderName
                        : folderName.isNotEmpty() ? folderName
                                                  : folder.getFullPathName();
        parts.push_back ({ Kind::Folder, text });
    }
    return parts;
}

bool headHasWarningRow (const std::vector<ProjectHeadPart>& parts)
{
    return std::any_of (parts.begin(), parts.end(), [] (const ProjectHeadPart& part)
                        { return part.kind == ProjectHeadPart::Kind::Warning || part.kind == ProjectHeadPart::Kind::SampleFoldersLink; });
}
