/*
 * Builds the single entry that describes Tracktion edits to the format table: extensions, reader,
 * an error prefix for each stage that can fail, the plugin state reader and the catalogue text.
 * Only the table is set up here; reading starts when readTracktionFile is called through it.
 */
#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/LargestFiles.h"

#include "Core/Formats/Tracktion/TracktionPluginStateReader.h"
#include "Scan/Tracktion/TracktionFile.h"

namespace ProjectScan
{
const FormatEntry& tracktionFormat()
{
    // Built once on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "tracktion";
        // A function and not a string, so the name is translated at each call and not fixed when
        // the entry is built.
        e.displayName = [] { return TRANS ("Tracktion Waveform"); };
        e.reads = {
            FormatRead { .extensions = "tracktionedit;trkedit", .reader = readTracktionFile,
                         .texts = { .notLoaded = "File not readable: ",
                                    .notRead = "Tracktion file not readable: ",
                                    .notConverted = "Tracktion cannot be converted: ",
                                    .audioFailed = "Tracktion audio: ",
                                    .notChecked = "Converted project not readable: ",
                                    .largestFile = largest::plain } },
        };
        e.usageRank = 4;
        e.recordsPlugins = true;
        e.pluginStates = tonvik::readTracktionPluginStates;
        e.catalogue = { "Tracktion Waveform", ".tracktionedit .trkedit",
              { { versionRead, "Tracktion 1.1 to 7, Waveform 8 to 14" },
                { versionRead, "Tracktion Engine edits without a version" },
                { versionNotRead, "Archives (.trkarch)" } },
              "Clips with uncertain positions come as a separate scene." };
        return e;
    }();
    return entry;
}
} // namespace ProjectScan
