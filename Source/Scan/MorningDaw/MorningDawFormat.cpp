/*
 * Describes one project format to the rest of the program: its extension, a reader adapted to the
 * common signature, failure texts, the plugin state reader and the catalogue rows. The entry is
 * built on the first call and shared afterwards.
 */
#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/LargestFiles.h"

#include "Core/Formats/MorningDaw/MdPluginStates.h"
#include "Scan/MorningDaw/MorningDawFile.h"

namespace ProjectScan
{
const FormatEntry& morningDawFormat()
{
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "morningdaw";
        e.displayName = [] { return TRANS ("MorningDAW"); };
        // The lambda fits the reader to the five common parameters: it drops the sample folders,
        // the choices and the uid, and leaves the samples folder at its default. Callers that need
        // another folder must call readMorningDawFile() directly. A failed audio step and a failed
        // check open with the same words, so the user sees one kind of message for both.
        e.reads = {
            // MorningDAW audio is looked for only beside the project and in the application's samples.
            FormatRead { .extensions = "mdproject",
                         .reader = [] (const juce::File& file, SampleFolders*, const SampleChoiceTable*, const std::string&, tonvik::XmlNode* tree)
                         { return readMorningDawFile (file, tree); },
                         .texts = { .notLoaded = "File not readable: ",
                                    .notRead = "MorningDAW file not readable: ",
                                    .notConverted = "MorningDAW cannot be converted: ",
                                    .audioFailed = "Converted project not readable: ",
                                    .notChecked = "Converted project not readable: ",
                                    .largestFile = largest::document } },
        };
        e.usageRank = 13;
        e.pluginStates = tonvik::readMorningDawPluginStates;
        e.catalogue = { "MorningDAW", ".mdproject",
              { { versionRead, "MorningDAW 1.4.2 and 1.7.8 (.mdproject): MIDI tracks, notes, audio clips, plugins and markers" },
                { versionNotTested, "Other MorningDAW versions" },
                { versionNotRead, "Time signatures" } },
              "If a project holds several songs, only one song is imported." };
        return e;
    }();
    return entry;
}
} // namespace ProjectScan
