/*
 * Describes one project format to the rest of the program: the extension it claims, the reader
 * called for it, the opening words of its failure messages and the catalogue rows on versions. The
 * entry is built on the first call, and later calls return the same object.
 */
#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/LargestFiles.h"

#include "Core/Formats/Maschine/MaschineExportStates.h"

#include "Scan/Maschine/MaschineFile.h"

namespace ProjectScan
{
const FormatEntry& maschineFormat()
{
    // A function-local static is initialised once, even with several threads calling, so the
    // returned reference stays valid until the program ends.
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "maschine";
        // A function instead of a finished text: TRANS runs at each call and so follows the
        // translation in force then.
        e.displayName = [] { return TRANS ("Maschine"); };
        e.reads = {
            FormatRead { .extensions = "mxprj", .reader = readMaschineFile,
                         .texts = { .notLoaded = "Datei nicht lesbar: ",
                                    .notRead = "Maschine-Datei nicht lesbar: ",
                                    .notChecked = "Umgewandeltes Projekt nicht lesbar: ",
                                    .largestFile = largest::plain } },
        };
        e.usageRank = 3;
        e.recordsPlugins = true;
        e.pluginStates = tonvik::readMaschinePluginStates;
        e.catalogue = { "Maschine", ".mxprj",
              { { versionRead, "Maschine 2.10, 2.14, 2.17, 2.18 and 3.4 to 3.7" },
                { versionPartly, "Maschine 2.0, 2.1, 2.3, 2.4, 2.6 and 2.7: without the song" },
                { versionNotTested, "Other Maschine 2 and 3 versions" },
                { versionNotRead, "Maschine 1 (.mprj)" } },
              nullptr };
        return e;
    }();
    return entry;
}
} // namespace ProjectScan
