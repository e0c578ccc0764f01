#include "Scan/Road/FormatEntries.h"

#include "Scan/Mpc/MpcFile.h"

namespace ProjectScan
{
const FormatEntry& mpcFormat()
{
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "mpc";
        e.displayName = [] { return TRANS ("MPC"); };
        e.reads = {
            FormatRead { .extensions = "xpj;xpa",
                         .reader = readMpcFile,
                         .texts = { .notLoaded = "Datei nicht lesbar: ",
                                    .notRead = "MPC file not readable: ",
                                    .notConverted = "MPC file not readable: ",
                                    .notChecked = "Umgewandeltes Projekt nicht lesbar: ",
                                    .emptyFileFailsLoad = true } },
        };
        e.usageRank = 19;
        e.catalogue = { "MPC", ".xpj .xpa",
              { { versionRead, "MPC 2 and 3, MPC Beats, MPC Sample and Force" } },
              "Only the first song of an MPC 2 project goes into the arrangement." };
        return e;
    }();
    return entry;
}
} // namespace ProjectScan
