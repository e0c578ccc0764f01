/*
 * Describes the ACID format to the program: its extensions, reader, message texts and catalogue
 * entry. The entry and readAcidFile refer to each other, as the entry names that function as its
 * reader and the function fetches its message texts from here.
 */
#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/LargestFiles.h"

#include "Scan/Acid/AcidFile.h"

namespace ProjectScan
{
const FormatEntry& acidFormat()
{
    // Built on the first call, which C++ makes safe across threads, and then shared by reference
    // until the program ends.
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "acid";
        // Stored as a function so that the translation is looked up at each use and not frozen on
        // the first call.
        e.displayName = [] { return TRANS ("ACID Pro"); };
        e.reads = {
            FormatRead { .extensions = "acd;acd-zip", .reader = readAcidFile,
                         .texts = { .notLoaded = "Datei nicht lesbar: ",
                                    .notRead = "ACID file not readable: ",
                                    .notConverted = "ACID cannot be converted: ",
                                    .audioFailed = "ACID audio: ",
                                    .notChecked = "Umgewandeltes Projekt nicht lesbar: ",
                                    .largestFile = largest::withMedia } },
        };
        e.usageRank = 0;
        e.catalogue = { "ACID Pro", ".acd .acd-zip",
              { { versionRead, "ACID Pro 3, 7 and 11" },
                { versionNotTested, "ACID Pro 4 to 6 and 8 to 10" },
                { versionNotRead, "ACID 1 and ACID Pro 2 (older file format)" } },
              "Only the first tempo is read. Tempo changes are noted, not read." };
        return e;
    }();
    return entry;
}
} // namespace ProjectScan
