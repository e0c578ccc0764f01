/*
 * Describes GarageBand and Logic Pro as two separate entries that share one bundle reader. Both
 * accept a bundle through isProjectBundle and end up in readLogicFile, which tells them apart by
 * extension. The Logic entry also takes Notator files, which have a reader, texts and a size limit
 * of their own. The entries are built on first use and handed out by reference.
 */
#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/LargestFiles.h"

#include "Scan/EarlySequencers/EarlySequencerFiles.h"
#include "Scan/Logic/LogicFile.h"
#include "Scan/Road/ProjectBundle.h"

namespace ProjectScan
{
namespace
{
// Gives readLogicFile the five parameters a format's reader takes. Its sixth, the importer, has a
// default, but default arguments are not part of a function's type, so the function cannot be
// entered in the table directly.
FileResult readBundle (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                       const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    return readLogicFile (file, sampleFolders, sampleChoices, projectUid, convertedTree);
}
} // namespace

const FormatEntry& garageBandFormat()
{
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "garageband";
        // The name is a function and not a stored text, so it is translated whenever it is asked
        // for and not once when the entry is built.
        e.displayName = [] { return TRANS ("GarageBand"); };
        e.reads = {
            FormatRead { .extensions = "band", .reader = readBundle, .accepts = isProjectBundle, .namesMaster = false },
        };
        e.usageRank = 14;
        e.recordsPlugins = true;
        e.pluginStatesFromBundle = true;
        // Neighbouring string literals join into one text, so a piece that runs on into the next
        // line must end with a space.
        e.catalogue = { "GarageBand", ".band",
              { { versionRead, "GarageBand 10.0, 10.1, 10.3 and 10.4" },
                { versionRead, "GarageBand for iOS" },
                { versionRead, "Older GarageBand for Mac songs (song version 8)" },
                { versionNotTested, "Other GarageBand versions" } },
              "Track stacks come in as separate tracks, and of a take folder only what plays. Automation, track mutes, fades, "
              "region loops, MIDI events other than notes and the settings of GarageBand's own instruments are not read; meter "
              "changes are not checked against songs GarageBand saved. Older Mac songs: markers are not read." };
        return e;
    }();
    return entry;
}

const FormatEntry& logicFormat()
{
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "logic";
        e.displayName = [] { return TRANS ("Logic Pro"); };
        // The two reads differ in kind: a ".logicx" is a bundle and must pass isProjectBundle,
        // while ".son" and ".pat" are single files with no such test here. Several extensions
        // share one read when separated by semicolons.
        e.reads = {
            FormatRead { .extensions = "logicx", .reader = readBundle, .accepts = isProjectBundle, .namesMaster = false },
            FormatRead { .extensions = "son;pat",
                         .reader = readsFileOnly<readNotatorFile>,
                         .texts = { .notLoaded = "Datei nicht lesbar: ",
                                    .notRead = "Notator-Datei nicht lesbar: ",
                                    .notConverted = "Notator-Datei ohne lesbare Note",
                                    .notChecked = "Umgewandeltes Projekt nicht lesbar: ",
                                    .largestFile = largest::early },
                         .carriesPluginStates = false },
        };
        e.usageRank = 16;
        e.recordsPlugins = true;
        // This holds for the entry as a whole, so the Notator read opts out for itself by setting
        // carriesPluginStates to false.
        e.pluginStatesFromBundle = true;
        e.catalogue = { "Logic Pro", ".logicx .son .pat",
              { { versionRead, "Logic Pro X 10.0, 10.3 and 10.4, Logic Pro 11.0" },
                { versionRead, "C-Lab Notator and Creator songs and patterns (.son, .pat, Atari ST)" },
                { versionNotTested, "Other Logic Pro 10 and 11 versions, Logic Pro 12" },
                { versionNotRead, "Logic 9 and older (.logic, .lso)" } },
              "Logic Pro: track stacks come in as separate tracks, and of a take folder only what plays. Automation, track mutes, "
              "fades, region loops, MIDI events other than notes and the settings of Logic's own instruments are not read; meter "
              "changes are not checked against projects Logic Pro saved. "
              "Notator: arrangements with more than one part, ghost tracks, loops and track settings such as transpose are not read." };
        return e;
    }();
    return entry;
}
} // namespace ProjectScan
