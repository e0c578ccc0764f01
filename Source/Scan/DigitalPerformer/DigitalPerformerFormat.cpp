#include "Scan/Road/FormatEntries.h"

#include "Core/Formats/DigitalPerformer/DpPluginStates.h"

#include "Scan/DigitalPerformer/DigitalPerformerFile.h"

namespace ProjectScan
{
const FormatEntry& digitalPerformerFormat()
{
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "digitalperformer";
        e.displayName = [] { return TRANS ("Digital Performer"); };
        e.reads = {
            // Digital Performer audio is looked for only where the document keeps it.
            FormatRead { .extensions = "perf;dpdoc;dp",
                         .reader = [] (const juce::File& file, SampleFolders*, const SampleChoiceTable*, const std::string&, tonvik::XmlNode* tree)
                         { return readDigitalPerformerFile (file, tree); },
                         .texts = { .notLoaded = "File not readable: ",
                                    .notRead = "Digital Performer file not readable: ",
                                    .notConverted = "Digital Performer cannot be converted: ",
                                    .audioFailed = "Converted project not readable: ",
                                    .notChecked = "Converted project not readable: " } },
        };
        e.usageRank = 11;
        e.readsContent = false;
        e.pluginStates = tonvik::readDigitalPerformerPluginStates;
        e.catalogue = { "Digital Performer", ".perf .dpdoc .dp",
              { { versionRead, "Digital Performer 4.6 to 8 (.perf, .dpdoc, .dp): MIDI tracks and notes" },
                { versionRead, "Digital Performer 12 (.dpdoc): MIDI tracks, notes, audio clips, plugins, mixer, tempo, time signatures and markers" },
                { versionPartly, "Digital Performer 4.6 to 8: tempo only from 7 and 8" },
                { versionNotTested, "Digital Performer 9, 10 and 11" },
                { versionPartly, "Digital Performer 7 to 9: audio clips and audio files (files without a header are not read)" },
                { versionNotRead, "Digital Performer 4.6 to 6: audio clips and audio files" },
                { versionNotRead, "Digital Performer 4.6 to 8: plugins, markers, time signatures and chunks (sequences)" } },
              "Projects without a file extension (older Macs) are not found by the folder scan. If a project holds several sequences (chunks), all tracks with notes are shown." };
        return e;
    }();
    return entry;
}
} // namespace ProjectScan
