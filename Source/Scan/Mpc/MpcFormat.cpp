/*
 * Describes the MPC format as one FormatEntry: the extensions xpj and xpa lead to readMpcFile,
 * each kind of failure has its opening text, and the catalogue says which versions are read.
 */
#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/LargestFiles.h"

#include "Scan/Mpc/MpcFile.h"

namespace ProjectScan
{
const FormatEntry& mpcFormat()
{
    // The lambda runs on the first call only; later calls get a reference to the same object.
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "mpc";
        // A function instead of a finished string, so TRANS looks up the language at each call and
        // not once when the entry is built.
        e.displayName = [] { return TRANS ("MPC"); };
        e.reads = {
            FormatRead { .extensions = "xpj;xpa",
                         .reader = readMpcFile,
                         .texts = { .notLoaded = "Datei nicht lesbar: ",
                                    .notRead = "MPC file not readable: ",
                                    .notConverted = "MPC file not readable: ",
                                    .notChecked = "Umgewandeltes Projekt nicht lesbar: ",
                                    .emptyFileFailsLoad = true,
                                    .largestFile = largest::withMedia } },
        };
        e.usageRank = 19;
        e.catalogue = { "MPC", ".xpj .xpa",
              { { versionRead, "MPC 2, MPC Beats, MPC Sample and Force" },
                { versionPartly, "MPC 3 projects (.xpj): sequences as scenes of notes only" },
                { versionNotRead, "MPC 3 archives (.xpa)" } },
              "Only the first song of an MPC 2 project goes into the arrangement. The WAV files inside an .xpa archive are not unpacked." };
        return e;
    }();
    return entry;
}
} // namespace ProjectScan
