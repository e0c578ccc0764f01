/*
 * Describes the Studio One format to the scan with one .song reader, its failure texts, the
 * plug-in state reader and the catalogue text; readStudioOneFile looks its texts up here under
 * "song".
 */
#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/LargestFiles.h"

#include "Core/Formats/StudioOne/StudioOnePluginStates.h"
#include "Scan/StudioOne/StudioOneFile.h"

namespace ProjectScan
{
const FormatEntry& studioOneFormat()
{
    // Built on the first call and shared by reference after that, so the entry is the same object
    // for every caller.
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "studioone";
        // Translated when called, so the name follows the language in use at that moment.
        e.displayName = [] { return TRANS ("Studio One"); };
        e.reads = {
            FormatRead { .extensions = "song", .reader = readStudioOneFile,
                         .texts = { .notLoaded = "File not readable: ",
                                    .notRead = "Studio One file not readable: ",
                                    .notConverted = "Studio One cannot be converted: ",
                                    .audioFailed = "Studio One audio: ",
                                    .notChecked = "Converted project not readable: ",
                                    .further = FurtherProblems::english,
                                    .largestFile = largest::large } },
        };
        e.usageRank = 24;
        e.recordsPlugins = true;
        e.pluginStates = tonvik::readStudioOnePluginStates;
        e.catalogue = { "Studio One", ".song",
              { { versionRead, "Studio One 3 to 7, Fender Studio Pro 8" },
                { versionNotTested, "MIDI notes from Studio One 4 and 6" },
                { versionNotTested, "Studio One 1 and 2" } },
              "Patterns and launcher clips are not read." };
        return e;
    }();
    return entry;
}
} // namespace ProjectScan
