/*
 * Describes the DAWproject format to the rest of the program, in an entry built on the first call
 * and shared afterwards. Its reader returns here for the error texts under the same extension
 * string.
 */
#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/LargestFiles.h"

#include "Core/DawTree/DawProjectPluginStates.h"
#include "Scan/Road/ProjectFile.h"

namespace ProjectScan
{
namespace
{
// Fits the archive reader to the entry's pluginStates member, which takes a plain list: only the
// states are passed on from the result.
std::vector<tonvik::ExportPluginState> dawProjectPluginStates (const std::uint8_t* bytes, std::size_t size)
{
    return tonvik::readDawProjectPluginStates (bytes, size).states;
}
} // namespace

const FormatEntry& dawProjectFormat()
{
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "dawproject";
        e.displayName = [] { return TRANS ("DAWproject"); };
        // No texts are given for a failed conversion or audio step, because those two steps of
        // this format do not report failures.
        e.reads = {
            FormatRead { .extensions = "dawproject",
                         .reader = readProjectFile,
                         .texts = { .notLoaded = "Datei nicht lesbar: ",
                                    .notChecked = "DAWproject file not readable: ",
                                    .further = FurtherProblems::english,
                                    .largestFile = largest::withMedia } },
        };
        e.usageRank = 6;
        e.recordsPlugins = true;
        e.pluginStates = dawProjectPluginStates;
        e.catalogue = { "DAWproject", ".dawproject",
              { { versionRead, "DAWproject files from any DAW" } },
              "Values a file does not state stay unknown." };
        return e;
    }();
    return entry;
}
} // namespace ProjectScan
