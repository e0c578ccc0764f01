#pragma once

#include <juce_core/juce_core.h>

#include <string>

/*  Projects kept as a folder: Logic Pro (".logicx") and GarageBand (".band") bundles hold
    their project data inside, in the active alternative; a LUNA package (".luna") holds its
    session database. These functions only read the file system and may run on any thread. */
namespace ProjectScan
{
/** The files of a Logic Pro or GarageBand bundle that hold its project. */
struct BundleFiles
{
    /** The file that holds the project; empty when none was chosen. */
    juce::File projectData;

    /** The bundle's "Resources/ProjectInformation.plist", whether or not it exists. */
    juce::File projectInformation;

    /** The "MetaData.plist" beside the chosen alternative's project data, or an archived song's
        "Output/metadata.plist", whether or not it exists. */
    juce::File metaData;

    /** Empty when `projectData` was chosen and exists; otherwise the reason. */
    std::string error;

    /** "Logic Pro" or "GarageBand", or the application part of "LastSavedFrom". */
    std::string application;

    /** The version part of "LastSavedFrom"; empty when there is none. */
    std::string version;

    /** The project information is an XML property list, which is not read. */
    bool xmlPropertyList = false;

    /** `projectData` is the top-level "projectData" file of an older bundle (an archived song). */
    bool archivedSong = false;
};

/** The session database of a LUNA package. */
struct LunaDatabaseChoice
{
    /** Empty when none was chosen. */
    juce::File database;

    /** Empty on success. */
    std::string error;

    /** Taken because it is the package's only database, not because its descriptor matched. */
    bool onlyFile = false;
};

/** True for a name ending in ".logicx", ".band" or ".luna" in any letter case, whatever is
    there on disk. */
bool hasBundleExtension (const juce::File& file);

/** True exactly for an existing folder whose extension is ".logicx", ".band" or ".luna" in any
    letter case. */
bool isProjectBundle (const juce::File& file);

/** Chooses the project data of a Logic Pro or GarageBand bundle: the alternative that the
    project information names as active, else the one alternative that holds "ProjectData",
    else (without an "Alternatives" folder) the top-level "projectData" file. */
BundleFiles chooseProjectBundle (const juce::File& bundle);

/** Chooses the database of a LUNA package: the "*.db" file whose ".json" descriptor names it
    by its "uid", else the only "*.db" file. */
LunaDatabaseChoice chooseLunaDatabase (const juce::File& package);
} // namespace ProjectScan
