#pragma once

#include "App/Library/LibrarySection.h"
#include "ViewModel/ProjectListModel.h"

#include <juce_core/juce_core.h>

#include <set>
#include <unordered_set>
#include <string_view>
#include <string>
#include <vector>

/** The import folder a project is listed under: of the folders that contain its path, the
    one with the longest path (a project bundle added as a folder belongs to itself). Looks
    the path's parents up in a set, so a list of many rows against many folders stays fast. */
class NearestImportFolder
{
public:
    /** Folder paths as stored, in path order. */
    explicit NearestImportFolder (const std::vector<juce::String>& folders);

    /** The folder's path, or empty when no folder contains the project. */
    juce::String of (const juce::String& projectPath) const;
    /** Views into this object's own copy of the folder, valid while it lives. */
    std::string_view nearest (std::string_view projectPath) const;

    /** The longest other folder that contains this folder (as stored), or empty. */
    std::string_view enclosing (std::string_view folderPath) const;

private:
    struct PathHash
    {
        using is_transparent = void;
        std::size_t operator() (std::string_view path) const noexcept { return std::hash<std::string_view>() (path); }
    };
    /** True when some folder's path has this many bytes. */
    bool someFolderIsLong (size_t length) const noexcept { return length < folderLengths.size() && folderLengths[length]; }

    std::unordered_set<std::string, PathHash, std::equal_to<>> folders;
    std::vector<bool> folderLengths;
};

/** What narrows the project table before the plugin filter. */
struct RowChoice
{
    LibrarySection section = LibrarySection::All;
    /** The folder the table lists; empty for a section. */
    juce::File currentFolder;
    /** DAW keys; empty lets every DAW through. */
    std::set<juce::String> dawFilter;
};

/** How many projects the Recent section lists at most. */
inline constexpr int recentSectionSize = 8;

/** The visible rows of `list` that belong to the choice, in table order (Recent: its newest
    opened projects, newest first), each with its location made relative to the folder it is
    listed under. */
std::vector<ProjectRowView> displayedRows (const ProjectListModel& list, const RowChoice& choice,
                                           const NearestImportFolder& folders);
