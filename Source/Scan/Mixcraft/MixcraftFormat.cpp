/*
 * Describes one project format to the rest of the program, with two separate reads: one for the
 * extensions that are converted and one for an older extension that is only reported. The entry is
 * built once, on the first call, and then shared.
 */
#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/LargestFiles.h"

#include "Scan/Mixcraft/MixcraftFile.h"

namespace ProjectScan
{
const FormatEntry& mixcraftFormat()
{
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "mixcraft";
        e.displayName = [] { return TRANS ("Mixcraft"); };
        // The older extension has its own read, so that such a file is claimed and answered with a
        // reason. It sets no texts, since its reader brings the whole message, and turns both
        // flags off because no project comes out of it.
        e.reads = {
            FormatRead { .extensions = "mx8;mx9;mx10", .reader = readMixcraftFile,
                         // The audio step's reasons are whole sentences that name the format.
                         .texts = { .notLoaded = "File not readable: ",
                                    .notRead = "Mixcraft file not readable: ",
                                    .notConverted = "Mixcraft cannot be converted: ",
                                    .notChecked = "Converted project not readable: ",
                                    .largestFile = largest::plain } },
            FormatRead { .extensions = "mx7",
                         .reader = readsFileOnly<readOlderMixcraftFile>,
                         .namesMaster = false,
                         .carriesPluginStates = false },
        };
        e.usageRank = 2;
        e.recordsPlugins = true;
        // These rows describe support and do not grant it: .mx3 to .mx6 are named here but have no
        // read above.
        e.catalogue = { "Mixcraft", ".mx8 .mx9 .mx10",
              { { versionRead, "Mixcraft 8, 9 and 10.6" },
                { versionNotTested, "MIDI clips from Mixcraft 9, Mixcraft 10 before 10.6" },
                { versionNotRead, "Mixcraft 3 to 7 (.mx3 to .mx7)" } },
              "MIDI clips across a tempo change are left out." };
        return e;
    }();
    return entry;
}
} // namespace ProjectScan
