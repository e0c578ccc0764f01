#pragma once

#include "Core/PluginIds/ExportPluginState.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Road/ReadingRoad.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ProjectScan
{
/** A reader as the dispatch calls it; readers that search no audio ignore the middle three. */
using Reader = FileResult (*) (const juce::File&, SampleFolders*, const SampleChoiceTable*, const std::string&, tonvik::XmlNode*);

/** A reader that takes the file alone, called as the dispatch calls every reader. */
template <FileResult (*read) (const juce::File&, tonvik::XmlNode*)>
FileResult readsFileOnly (const juce::File& file, SampleFolders*, const SampleChoiceTable*, const std::string&, tonvik::XmlNode* tree)
{
    return read (file, tree);
}

/** One way files of a family are read: the extensions it takes and its reader. */
struct FormatRead
{
    /** Lower case, without dots, separated by ";". */
    std::string_view extensions;

    Reader reader = nullptr;

    /** Decides what the extension alone cannot (two families share it, or only a folder is a
        project); null when the extension decides. Reads with a test are tried first. */
    bool (*accepts) (const juce::File&) = nullptr;

    /** While `reader` is null: the format word its "reader still missing" failure names. */
    std::string_view pendingFormat {};

    /** Such a file in a project's folder counts as a project when its master is looked for. */
    bool namesMaster = true;

    /** A scan started on such a file reads it as the one project of the scan. */
    bool readsAsRoot = true;

    /** The reader's failure texts, for readers that run the shared road. */
    RoadTexts texts {};

    /** Such a file holds the family's plugin states; false for the older formats a family
        also reads, which its plugin-state reader does not know. */
    bool carriesPluginStates = true;
};

/** How well a version is read, as the import dialog's catalogue says it. */
inline constexpr std::uint64_t versionRead = 0, versionPartly = 1, versionNotTested = 2, versionNotRead = 3;

/** A version line of the import dialog's catalogue. */
struct CatalogueVersion
{
    /** One of the version levels above. */
    std::uint64_t level = 0;
    const char* text = "";
};

/** What the import dialog says of a family, in English (its callers translate). */
struct CatalogueLine
{
    const char* name = "";
    /** Each with its dot, separated by single spaces. */
    const char* extensions = "";
    std::vector<CatalogueVersion> versions;
    /** What is not read; nullptr when there is nothing to say. */
    const char* limits = nullptr;
};

using PluginStatesReader = std::vector<tonvik::ExportPluginState> (*) (const std::uint8_t*, std::size_t);

/** Everything the program knows of one format family, kept beside that family's readers. */
struct FormatEntry
{
    /** The family's key, a literal: the format word its projects are stored under, the DAW's
        key in the catalogue and the format word of the usage report. */
    std::string_view key;

    /** The DAW's name for users, translated. */
    juce::String (*displayName)() = nullptr;

    /** In the order they are tried within the family. */
    std::vector<FormatRead> reads;

    /** Place of the family in the usage report's format list; none for a family the report
        does not count on its own. */
    std::optional<int> usageRank;

    /** The readers record the projects' plugins. */
    bool recordsPlugins = false;

    /** False for families whose projects are stored without their content being read. */
    bool readsContent = true;

    /** An export takes plugin settings from the whole project file through this reader;
        null when it takes none or reads them from a bundle (`pluginStatesFromBundle`). */
    PluginStatesReader pluginStates = nullptr;

    /** An export takes plugin settings from the project's bundle or package. */
    bool pluginStatesFromBundle = false;

    CatalogueLine catalogue;

    /** The failure texts of the family's read of a lower-case extension; empty texts for none. */
    const RoadTexts& textsFor (std::string_view extension) const;
};
} // namespace ProjectScan
