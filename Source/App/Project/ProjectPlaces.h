#pragma once

#include "App/Library/ProjectIdsByUid.h"
#include "Library/Places/ImportFolders.h"
#include "ViewModel/ProjectRowView.h"

#include <cstdint>
#include <map>
#include <vector>

/** Where stored projects are: the stored folder each belongs to, and whether moved projects
    are at a new place. Pure apart from looking at the disk; message thread. */
namespace ProjectPlaces
{
/** The uids of the rows whose innermost stored folder is exactly `folder`, so that a folder
    added inside another one keeps its own projects. */
std::vector<juce::String> ownedBy (const juce::String& folder, const std::vector<ImportFolders::Row>& folders,
                                   const std::vector<ProjectRowView>& rows);

/** A project kept as a package folder is there only as that folder, any other only as a
    file. */
bool presentAt (const juce::File& file);

struct Presence
{
    int total = 0;
    int found = 0;
};

/** Of the listed projects below oldRoot (only `uid`'s when it is not empty), how many are
    present at the same place below newRoot. Removed projects do not count. */
Presence presenceBelow (const std::map<juce::String, juce::String>& pathByUid,
                        const ProjectIdsByUid& listedIdByUid, const juce::String& uid,
                        const juce::String& oldRoot, const juce::String& newRoot);
} // namespace ProjectPlaces
