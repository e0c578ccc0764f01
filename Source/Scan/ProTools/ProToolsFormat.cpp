/*
 * Describes Pro Tools as one FormatEntry with two ways of reading: ptx and ptxt go to the full
 * reader, while pts and ptf go to one that always reports a failure. The entry is built on the
 * first call of proToolsFormat and shared by later calls.
 */
#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/LargestFiles.h"

#include "Scan/ProTools/ProToolsFile.h"

namespace ProjectScan
{
const FormatEntry& proToolsFormat()
{
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "protools";
        e.displayName = [] { return TRANS ("Pro Tools"); };
        // The lambda for ptx is needed because readProToolsFile has a sixth parameter, the
        // importer, and a default argument is not part of a function's type. The call inside the
        // lambda fills it in.
        e.reads = {
            FormatRead { .extensions = "ptx;ptxt",
                         .reader = [] (const juce::File& file, SampleFolders* folders, const SampleChoiceTable* choices, const std::string& uid,
                                       tonvik::XmlNode* tree) { return readProToolsFile (file, folders, choices, uid, tree); },
                         .texts = { .notLoaded = "File not readable: ",
                                    .notRead = "Pro Tools file not readable: ",
                                    .notConverted = "Pro Tools cannot be converted: ",
                                    .audioFailed = "Pro Tools audio: ",
                                    .notChecked = "Converted project not readable: ",
                                    .further = FurtherProblems::german,
                                    .largestFile = largest::plain } },
            FormatRead { .extensions = "pts;ptf",
                         .reader = readsFileOnly<readOlderProToolsFile>,
                         .namesMaster = false,
                         .carriesPluginStates = false },
        };
        e.usageRank = 20;
        e.recordsPlugins = true;
        // Text only; the extension alone picks the reader above. A 2019 session ending in .ptx
        // therefore reaches readProToolsFile like the other years.
        e.catalogue = { "Pro Tools", ".ptx .ptxt",
              { { versionRead, "Pro Tools 10 to 2018 and 2020 to 2026" },
                { versionNotRead, "Pro Tools 2019 (one test session, rejected)" },
                { versionNotRead, "Pro Tools 5 to 9 (.pts, .ptf)" } },
              "Clips with unclear positions and clip groups are left out. In Pro Tools 10, fades can appear as short clips." };
        return e;
    }();
    return entry;
}
} // namespace ProjectScan
