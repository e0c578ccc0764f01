/*
 * Describes the Renoise family as data: one read for "xrns", its failure texts, its plugin-state
 * reader and its catalogue text. FormatTable finds the reader through this entry, and a reader on
 * the shared road fetches its failure texts from the same entry through textsFor.
 */
#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/LargestFiles.h"

#include "Core/Formats/Renoise/RenoisePluginStates.h"
#include "Scan/Renoise/RenoiseFile.h"

namespace ProjectScan
{
const FormatEntry& renoiseFormat()
{
    // Built on the first call and kept until the program ends, since FormatTable stores the
    // entry's address and not a copy.
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "renoise";
        e.displayName = [] { return TRANS ("Renoise"); };
        e.reads = {
            FormatRead { .extensions = "xrns", .reader = readRenoiseFile,
                         .texts = { .notLoaded = "Datei nicht lesbar: ",
                                    .notRead = "Renoise file not readable: ",
                                    .notConverted = "Renoise cannot be converted: ",
                                    .notChecked = "Umgewandeltes Projekt nicht lesbar: ",
                                    .largestFile = largest::withMedia } },
        };
        // Sorts the family in the usage report, lower ranks first; without a rank it would be left
        // out of usageOrder.
        e.usageRank = 22;
        e.recordsPlugins = true;
        e.pluginStates = tonvik::readRenoisePluginStates;
        e.catalogue = { "Renoise", ".xrns",
              { { versionRead, "Renoise 2.0 to 3.5" },
                { versionPartly, "Renoise 1.9.1: tracks and samples, no notes" },
                { versionNotRead, "Renoise 1.x songs (.rns)" } },
              "Notes that trigger phrases are left out. Songs with an LPB curve come without notes." };
        return e;
    }();
    return entry;
}
} // namespace ProjectScan
