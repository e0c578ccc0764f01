/*
 * Registers Bitwig Studio projects as one shared format entry that ties the ending to
 * readBitwigFile, its failure texts, the plugin state reader and the catalogue's version list.
 */
#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/LargestFiles.h"

#include "Core/Formats/Bitwig/PluginStates.h"
#include "Scan/Bitwig/BitwigFile.h"

namespace ProjectScan
{
const FormatEntry& bitwigFormat()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // Building it only stores the address of readBitwigFile, which is why that function can call
    // bitwigFormat itself.
    static const FormatEntry entry = []
    {
        FormatEntry e;
        // The same word that BitwigSteps::formatWord returns; change both together.
        e.key = "bitwig";
        e.displayName = [] { return TRANS ("Bitwig Studio"); };
        e.reads = {
            FormatRead { .extensions = "bwproject", .reader = readBitwigFile,
                         .texts = { .notLoaded = "Datei nicht lesbar: ",
                                    .notRead = "Bitwig-Datei nicht lesbar: ",
                                    .notConverted = "Bitwig nicht umwandelbar: ",
                                    .notChecked = "Umgewandeltes Projekt nicht lesbar: ",
                                    .further = FurtherProblems::german,
                                    .largestFile = largest::plain } },
        };
        e.usageRank = 8;
        e.recordsPlugins = true;
        e.pluginStates = tonvik::readBitwigPluginStates;
        e.catalogue = { "Bitwig Studio", ".bwproject",
              { { versionRead, "Bitwig Studio 2.2 to 6" },
                { versionNotTested, "Bitwig Studio 1 to 2.1" } },
              "Muted notes can appear as sounding." };
        return e;
    }();
    return entry;
}
} // namespace ProjectScan
