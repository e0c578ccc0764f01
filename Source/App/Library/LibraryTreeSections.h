#pragma once

#include "App/Library/LibraryDawFilter.h"
#include "Library/Places/ImportFolders.h"
#include "UI/Library/ProjectTree.h"

#include <functional>
#include <map>
#include <vector>

/** What the library tree lists, computed from the project list without touching the tree:
    which projects go under All, Recent, Favorites, each import folder and Imported earlier,
    with the counts and the DAW chips. */
struct LibraryTreeSections
{
    /** What the sections are made from. */
    struct Input
    {
        /** All rows of the project list in table order, the search ignored. */
        std::vector<ProjectRowView> allRows;
        /** The rows the search leaves, in table order; only read for the shown count while
            a DAW or plugin filter is on. */
        std::vector<ProjectRowView> searchedRows;
        /** As stored, ordered by path. */
        std::vector<ImportFolders::Row> importFolders;
        DawFilter dawFilter;
        /** Null while the plugin filter is off. */
        std::function<bool (const ProjectRowView&)> passesPluginFilter;
        /** The folders the scan queue reads now, with their progress text (may be empty). */
        std::map<juce::String, juce::String> readingFolders;
        /** The folder the table shows; empty unless the section is a folder. */
        juce::String currentFolder;
        /** False while the All section is folded: the tree then shows only its count, so its
            rows are neither sorted nor kept. */
        bool listAll = true;
    };

    std::vector<ProjectRowView> all, recent, favorites, earlier;
    std::vector<ProjectTree::Folder> folders;
    /** Rows before the DAW filter; the number of those not removed. */
    int total = 0, active = 0;
    /** The count the All row shows: what the filters and the search leave. */
    int shownCount = 0;
    std::vector<DawFilterBar::Entry> chips;

    /** Recent lists at most this many projects. */
    static constexpr size_t recentLimit = 8;

    /** A copy of a row with only what the sections read and the tree shows: uid, name, DAW,
        path, removed, favourite and last opened time. Whole rows carry every cell, tooltip
        and master wave of the table; copying those was most of a rebuild's cost. */
    static ProjectRowView rowForTree (const ProjectRowView& row);

    /** expandedFolders: folder path to unfolded; a folder seen for the first time is added
        folded. */
    static LibraryTreeSections build (Input input, std::map<juce::String, bool>& expandedFolders);
};
