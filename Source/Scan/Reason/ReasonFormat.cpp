#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/LargestFiles.h"

#include "Core/Formats/Reason/ReasonPluginStates.h"
#include "Scan/Reason/ReasonFile.h"

namespace ProjectScan
{
namespace
{
const RoadTexts reasonTexts { .notLoaded = "Datei nicht lesbar: ",
                              .notRead = "Reason file not readable: ",
                              .notConverted = "Reason cannot be converted: ",
                              .notChecked = "Umgewandeltes Projekt nicht lesbar: ",
                              .further = FurtherProblems::german,
                              .largestFile = largest::withMedia };
} // namespace

const FormatEntry& reasonFormat()
{
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "reason";
        // A plain word in every language, so it is never translated.
        e.displayName = [] { return juce::String ("Reason"); };
        e.reads = {
            FormatRead { .extensions = "reason;reasonfree", .reader = readReasonFile,
                         .texts = reasonTexts },
            FormatRead { .extensions = "rns;rsndemo;reedemo", .reader = readReasonFile, .namesMaster = false,
                         .texts = reasonTexts },
        };
        e.usageRank = 23;
        e.recordsPlugins = true;
        e.pluginStates = tonvik::readReasonPluginStates;
        e.catalogue = { "Reason", ".reason .reasonfree",
              { { versionRead, "Reason 12.6, 13.1 to 13.3, 14 and 14.1, Reason Free 14.1" },
                { versionNotTested, "Reason 12.0 to 12.5 and 13.0" },
                { versionPartly, "Reason 6.5 to 11 (encrypted): only version, tempo, time signature and length" },
                { versionNotRead, "Reason 1 to 5 (.rns) and demo songs (encrypted)" } },
              "Of encrypted songs only the properties are read, of those of Reason 1 to 5 nothing. Audio stored inside a song stays silent." };
        return e;
    }();
    return entry;
}
} // namespace ProjectScan
