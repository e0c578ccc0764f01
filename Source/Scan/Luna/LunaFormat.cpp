/*
 * Describes the LUNA format in one FormatEntry, which ties the extension "luna" to readLunaFile
 * and holds its failure texts and catalogue entry. The reader in turn fetches its texts from here.
 */
#include "Scan/Road/FormatEntries.h"

#include "Scan/Luna/LunaFile.h"

namespace ProjectScan
{
const FormatEntry& lunaFormat()
{
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "luna";
        // A function instead of a text, so TRANS looks the name up at each call and follows a
        // later change of language.
        e.displayName = [] { return TRANS ("LUNA"); };
        e.reads = {
            FormatRead { .extensions = "luna",
                         .reader = readLunaFile,
                         .namesMaster = false,
                         .texts = { .notConverted = "LUNA cannot be converted: ",
                                    .audioFailed = "LUNA cannot be converted: ",
                                    .notChecked = "LUNA cannot be converted: converted project not readable",
                                    .checkNamesProblem = false } },
        };
        e.usageRank = 17;
        e.pluginStatesFromBundle = true;
        e.catalogue = { "LUNA", ".luna",
              { { versionRead, "LUNA 3 (.luna)" } },
              "Older sessions from 2020 and 2021 must be opened once in LUNA 3 before import." };
        return e;
    }();
    return entry;
}
} // namespace ProjectScan
