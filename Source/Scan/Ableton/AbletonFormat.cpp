/*
 * Builds the one entry that describes Ableton Live sets to the rest of the program: the file
 * extension, the reader with the texts that go in front of its errors, the plugin state reader and
 * the table of Live versions. The entry is built on the first call; later calls return a reference
 * to the same object.
 */
#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/LargestFiles.h"

#include "Core/Formats/Ableton/States/LivePluginStates.h"
#include "Scan/Ableton/AbletonFile.h"

namespace ProjectScan
{
const FormatEntry& abletonFormat()
{
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "ableton";
        // Kept as a function, so TRANS looks the name up in the language set at the time of the
        // call, not once when the entry is built.
        e.displayName = [] { return TRANS ("Ableton Live"); };
        e.reads = {
            FormatRead { .extensions = "als",
                         .reader = readAbletonFile,
                         .texts = { .notLoaded = "Datei nicht lesbar: ",
                                    .notConverted = "Ableton nicht umwandelbar: ",
                                    .audioFailed = "Sampleaufloesung gescheitert: ",
                                    .notChecked = "Umgewandeltes Projekt nicht lesbar: ",
                                    .further = FurtherProblems::german,
                                    .largestFile = largest::document } },
        };
        e.usageRank = 7;
        e.recordsPlugins = true;
        e.pluginStates = tonvik::readAbletonPluginStates;
        e.catalogue = { "Ableton Live", ".als",
              { { versionRead, "Live 8 to 12" },
                { versionPartly, "Live 7 (binary format): colours and sample volume are missing" },
                { versionPartly, "Live 5 and Live 6 beta (Mac): colours and sample volume are missing" },
                { versionNotTested, "Live 6 release version, Live 4 and older" } },
              "Take and freeze clips are not read." };
        return e;
    }();
    return entry;
}
} // namespace ProjectScan
