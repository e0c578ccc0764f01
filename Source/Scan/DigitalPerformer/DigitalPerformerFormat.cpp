/*
 * Describes Digital Performer for the program's list of formats: a single entry, built on the
 * first call, ties the extensions to the reader, the failure texts, the plugin state reader and
 * the catalogue text.
 */
#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/LargestFiles.h"

#include "Core/Formats/DigitalPerformer/DpPluginStates.h"

#include "Scan/DigitalPerformer/DigitalPerformerFile.h"

namespace ProjectScan
{
const FormatEntry& digitalPerformerFormat()
{
    // The language runs this lambda once, even when several threads ask first at the same time;
    // callers then share the same constant object.
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "digitalperformer";
        // A function and not a stored string, so the translation is looked up when the name is
        // asked for. A string would keep the language that was set when the entry was built.
        e.displayName = [] { return TRANS ("Digital Performer"); };
        // The reader lambda takes the sample folders, choices and scope that the common signature
        // demands and drops them, passing on just the file and the tree.
        e.reads = {
            // Digital Performer audio is looked for only where the document keeps it.
            FormatRead { .extensions = "perf;dpdoc;dp",
                         .reader = [] (const juce::File& file, SampleFolders*, const SampleChoiceTable*, const std::string&, tonvik::XmlNode* tree)
                         { return readDigitalPerformerFile (file, tree); },
                         .texts = { .notLoaded = "File not readable: ",
                                    .notRead = "Digital Performer file not readable: ",
                                    .notConverted = "Digital Performer cannot be converted: ",
                                    .audioFailed = "Converted project not readable: ",
                                    .notChecked = "Converted project not readable: ",
                                    .largestFile = largest::large } },
        };
        e.usageRank = 11;
        e.readsContent = false;
        e.pluginStates = tonvik::readDigitalPerformerPluginStates;
        e.catalogue = { "Digital Performer", ".perf .dpdoc .dp",
              { { versionNotRead, "Digital Performer 4.6 to 12 (.perf, .dpdoc, .dp): tracks, notes, audio clips, plugins, mixer, tempo, time signatures and markers" } },
              "Documents are stored with their name, folder, date and size only: no description of their layout is at hand. Projects without a file extension (older Macs) are not found by the folder scan." };
        return e;
    }();
    return entry;
}
} // namespace ProjectScan
