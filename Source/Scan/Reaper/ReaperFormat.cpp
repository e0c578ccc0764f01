#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/LargestFiles.h"

#include "Core/Formats/Reaper/ReaperPluginStates.h"
#include "Scan/Reaper/ReaperFile.h"

namespace ProjectScan
{
const FormatEntry& reaperFormat()
{
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "reaper";
        e.displayName = [] { return TRANS ("REAPER"); };
        e.reads = {
            FormatRead { .extensions = "rpp", .reader = readReaperFile,
                         .texts = { .notLoaded = "Datei nicht lesbar: ",
                                    .notRead = "REAPER-Datei nicht lesbar: ",
                                    .notConverted = "REAPER nicht umwandelbar: ",
                                    .audioFailed = "REAPER-Audio: ",
                                    .notChecked = "Umgewandeltes Projekt nicht lesbar: ",
                                    .largestFile = largest::large } },
        };
        e.usageRank = 21;
        e.recordsPlugins = true;
        e.pluginStates = tonvik::readReaperPluginStates;
        e.catalogue = { "REAPER", ".rpp",
              { { versionRead, "REAPER 0.x to 7" } },
              "Regions are not read as markers." };
        return e;
    }();
    return entry;
}
} // namespace ProjectScan
