/*
 * Builds the one entry that describes FL Studio projects: the extension it reads, the reader
 * behind it, the error texts, the size limit and what the catalogue tells the user.
 */
#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/LargestFiles.h"

#include "Core/Formats/FlStudio/FlPluginStates.h"
#include "Scan/FlStudio/FlStudioFile.h"

namespace ProjectScan
{
const FormatEntry& flStudioFormat()
{
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "flstudio";
        e.displayName = [] { return TRANS ("FL Studio"); };
        // The first four texts repeat word for word what readFlStudioFile puts before its own
        // errors, so a change here does not reach the messages made there.
        e.reads = {
            FormatRead { .extensions = "flp", .reader = readFlStudioFile,
                         .texts = { .notLoaded = "Datei nicht lesbar: ",
                                    .notRead = "FL-Studio-Datei nicht lesbar: ",
                                    .notConverted = "FL Studio nicht umwandelbar: ",
                                    .notChecked = "Umgewandeltes Projekt nicht lesbar: ",
                                    .further = FurtherProblems::german,
                                    .largestFile = largest::large } },
        };
        e.usageRank = 12;
        e.recordsPlugins = true;
        e.pluginStates = tonvik::readFlStudioPluginStates;
        e.catalogue = { "FL Studio", ".flp",
              { { versionRead, "FL Studio 4 to 21, 2025 and 26.1" },
                { versionPartly, "FruityLoops 1.4 to 3: patterns and samples, no playlist" },
                { versionNotTested, "FL Studio 2024 and 26.0" } },
              nullptr };
        return e;
    }();
    // The entry is built on the first call and shared by reference, so its address stays good
    // until the program ends.
    return entry;
}
} // namespace ProjectScan
