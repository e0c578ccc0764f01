/*
 * Describes Adobe Audition sessions to the rest of the scanner as one lazily built, shared format
 * entry. It names readAuditionFile as the reader for both endings, supplies its failure texts and
 * plugin state reader, and carries the version list shown in the catalogue.
 */
#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/LargestFiles.h"

#include "Core/Formats/Audition/AuditionDevices.h"
#include "Scan/Audition/AuditionFile.h"

namespace ProjectScan
{
const FormatEntry& auditionFormat()
{
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "audition";
        // A callable, not a finished text: TRANS looks the translation up at each call, so the
        // name follows the language in force then and not the one set when this static entry was
        // built.
        e.displayName = [] { return TRANS ("Adobe Audition"); };
        e.reads = {
            FormatRead { .extensions = "sesx;ses", .reader = readAuditionFile,
                         .texts = { .notLoaded = "Datei nicht lesbar: ",
                                    .audioFailed = "Audition-Audio: ",
                                    .notChecked = "Umgewandeltes Projekt nicht lesbar: ",
                                    .largestFile = largest::document } },
        };
        e.usageRank = 5;
        e.recordsPlugins = true;
        e.pluginStates = tonvik::readAuditionPluginStates;
        e.catalogue = { "Adobe Audition, Cool Edit", ".sesx .ses",
              { { versionRead, "Audition 4, 6, 7, 11 to 14, 22, 24, 25 and 26.5 (.sesx)" },
                { versionRead, "Cool Edit 2000, Cool Edit Pro 2.0 and 2.1, Audition 1.0 (.ses)" },
                { versionPartly, "Audition 2.0 (.ses): only samples" },
                { versionNotTested, "Audition 1.5, 3.0, 5, 8 to 10 and 23" } },
              "Audition sessions (.sesx) have no MIDI, and MIDI in .ses files is not read. Tonvik reads their audio clips and samples." };
        return e;
    }();
    return entry;
}
} // namespace ProjectScan
