/*
 * Builds one consistent picture of the library in a single transaction. Projects come first,
 * because songs, filter choices and samples are derived from them in turn; the devices are read
 * last and then grouped. A failing step ends the whole read with its error, and a cancel ends it
 * with an empty one.
 */
#include "MusicDna/Reading/DnaLibraryRead.h"

#include "Library/Queries/QueriesVersions.h"
#include "MusicDna/DnaVersionGroups.h"

#include <vector>

juce::String readDnaLibrary (TonvikDatabase& database, DnaLibrary& library, const std::function<bool()>& cancel)
{
    library = {};
    return readInOneState (database, [&]() -> juce::String
    {
        if (auto error = readDnaProjectRows (database, library.projects, cancel); error.isNotEmpty())
            return error;
        if (cancel())
            return {};

        std::vector<std::string> importFolders;
        TonvikVersionQueries::Loaded loaded;
        if (auto error = readFirstImport (database, library.firstImport); error.isNotEmpty())
            return error;
        if (auto error = readImportFolderPaths (database, importFolders); error.isNotEmpty())
            return error;
        if (auto error = TonvikVersionQueries::loadVersionInputRows (database, loaded); error.isNotEmpty())
            return error;
        if (cancel())
            return {};

        auto& projects = library.projects;
        const auto read = projects.size();
        // Songs refer to projects by index, so the excluded ones must go before songs are built,
        // and nothing may reorder the vector afterwards.
        std::erase_if (projects, [] (const DnaProject& project) { return project.dnaExcluded; });
        library.excludedCount = read - projects.size();

        library.songs = buildDnaSongs (projects, dnaVersionGroups (loaded, projects));
        library.choices = dnaFilterChoices (library.songs, projects, library.firstImport, importFolders);

        std::vector<std::int64_t> standing;
        standing.reserve (library.songs.size());
        for (const auto& song : library.songs)
            standing.push_back (projects[song.representative].id);
        if (auto error = readDnaSamples (database, standing, library.samples, cancel); error.isNotEmpty())
            return error;
        // A cancelled device read also returns an empty text, so cancel is asked again before an
        // incomplete list is grouped.
        if (auto error = readDnaDevices (database, library.devices, cancel); error.isNotEmpty() || cancel())
            return error;
        library.deviceGroups = dnaDeviceGrouping (library.devices, projects);
        return {};
    });
}
