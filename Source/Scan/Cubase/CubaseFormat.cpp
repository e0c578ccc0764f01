/*
 * Describes Cubase and Nuendo to the rest of the program: which extensions exist, which reader
 * takes each, the error texts, the plugin state reader and the catalogue text. Each entry is built
 * on the first call and the same object is returned from then on. The readers come back to the
 * Cubase entry for their texts through textsFor, so the extension strings tie the two sides
 * together.
 */
#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/LargestFiles.h"

#include "Core/Formats/Cubase/CubaseDevices.h"

#include "Scan/Cubase/CubaseFile.h"
#include "Scan/EarlySequencers/EarlySequencerFiles.h"

namespace ProjectScan
{
const FormatEntry& cubaseFormat()
{
    // A local static set by a lambda that is called at once: the language guarantees a single
    // initialisation even with several threads, and the returned reference stays valid while the
    // program runs.
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "cubase";
        // A function rather than a finished string, so the translation is looked up at each call
        // and not frozen when the entry is built.
        e.displayName = [] { return TRANS ("Cubase"); };
        // Extensions that share a reader and texts share one FormatRead, separated by a semicolon.
        // readCubaseSongFile asks for its texts under "all" and readCubaseFile under "cpr", so
        // renaming or moving either extension means changing the reader too. Designated
        // initialisers must follow the order in which the members are declared.
        e.reads = {
            FormatRead { .extensions = "all;arr",
                         .reader = readCubaseSongFile,
                         .texts = { .notLoaded = "Datei nicht lesbar: ",
                                    .notRead = "Cubase-Songdatei nicht lesbar: ",
                                    .notChecked = "Umgewandeltes Projekt nicht lesbar: ",
                                    .largestFile = largest::early },
                         .carriesPluginStates = false },
            FormatRead { .extensions = "cpr", .reader = readCubaseFile,
                         .texts = { .notLoaded = "File not readable: ",
                                    .notRead = "Cubase file not readable: ",
                                    .notConverted = "Cubase cannot be converted: ",
                                    .audioFailed = "Cubase audio: ",
                                    .notChecked = "Converted project not readable: ",
                                    .further = FurtherProblems::german,
                                    .largestFile = largest::plain } },
            FormatRead { .extensions = "sng",
                         .reader = readsFileOnly<readPro24File>,
                         .texts = { .notLoaded = "Datei nicht lesbar: ",
                                    .notRead = "Pro-24-.sng-Datei nicht lesbar: ",
                                    .notConverted = "Pro-24-.sng-Datei ohne lesbare Note",
                                    .notChecked = "Umgewandeltes Projekt nicht lesbar: ",
                                    .largestFile = largest::early },
                         .carriesPluginStates = false },
        };
        e.usageRank = 9;
        e.recordsPlugins = true;
        // Set once for the whole entry; the song and Pro-24 reads opt out with
        // carriesPluginStates, while the "cpr" read leaves that member at its default.
        e.pluginStates = tonvik::readCubasePluginStates;
        // Text for display. Its extension list is written by hand and not derived from the reads
        // above, so a new extension has to be entered in both places.
        e.catalogue = { "Cubase", ".cpr .all .arr .sng",
              { { versionRead, "Cubase SX 2 and 3, Cubase 4.5 to 15" },
                { versionNotRead, "Cubase for Windows up to VST 5 (.all): listed only, their reader is still missing" },
                { versionNotRead, "Atari Cubase 2, Lite, 3, Score and Audio (.all, .arr): listed only, their reader is still missing" },
                { versionRead, "Steinberg Pro-24 III and an older Pro-24 version (.sng)" },
                { versionNotTested, "Cubase SX 1 and Cubase 4.0: contents not checked" } },
              "Cubase projects: a MIDI part is read up to its first system exclusive event; the plugins of Cubase SX and of Cubase 15 come without their channel. Pro-24: time signature, arrange chains and pattern settings are not read." };
        return e;
    }();
    return entry;
}

const FormatEntry& nuendoFormat()
{
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "nuendo";
        e.displayName = [] { return TRANS ("Nuendo"); };
        // The same reader as for ".cpr". No texts are given because readCubaseFile takes them from
        // the Cubase entry, which is why a failing ".npr" is reported in the words used for
        // Cubase.
        e.reads = {
            FormatRead { .extensions = "npr", .reader = readCubaseFile },
        };
        e.usageRank = 10;
        e.recordsPlugins = true;
        // Shared with Cubase, so a change to that function affects both formats.
        e.pluginStates = tonvik::readCubasePluginStates;
        e.catalogue = { "Nuendo", ".npr",
              { { versionRead, "Nuendo 1, 2, 5, 7, 8 and 10 to 15" },
                { versionNotTested, "Nuendo 5.5 and 6" } },
              "A MIDI part is read up to its first system exclusive event; plugins come without their channel." };
        return e;
    }();
    return entry;
}
} // namespace ProjectScan
