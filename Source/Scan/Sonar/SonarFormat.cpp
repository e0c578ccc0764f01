/*
 * Describes the Sonar format to the rest of the scan: its key and name, a reader with failure
 * texts for .cwp and another for .wrk, the plug-in state reader and the catalogue text.
 * sonarFormat hands out one shared entry, from which readSonarFile in turn fetches its texts under
 * "cwp".
 */
#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/LargestFiles.h"

#include "Core/Formats/Sonar/SonarPluginStates.h"
#include "Scan/EarlySequencers/EarlySequencerFiles.h"
#include "Scan/Sonar/SonarFile.h"

namespace ProjectScan
{
const FormatEntry& sonarFormat()
{
    // The lambda runs once, on the first call, and later calls return the same object;
    // initialising a local static is thread-safe in C++.
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "sonar";
        // A function rather than a text, so the translation is looked up at the time of the call
        // and not frozen into the static entry.
        e.displayName = [] { return TRANS ("Cakewalk Sonar"); };
        // The .wrk entry turns carriesPluginStates off, as pluginStates below is set once for the
        // whole format.
        e.reads = {
            FormatRead { .extensions = "cwp",
                         .reader = readSonarFile,
                         .texts = { .notLoaded = "File not readable: ",
                                    .notRead = "Sonar file not readable: ",
                                    .notConverted = "Sonar cannot be converted: ",
                                    .audioFailed = "Sonar audio: ",
                                    .notChecked = "Converted project not readable: ",
                                    .largestFile = largest::plain } },
            FormatRead { .extensions = "wrk",
                         .reader = readsFileOnly<readCakewalkWrkFile>,
                         .texts = { .notLoaded = "Datei nicht lesbar: ",
                                    .notRead = "Cakewalk-.wrk-Datei nicht lesbar: ",
                                    .notConverted = "Cakewalk-.wrk-Datei nicht umwandelbar",
                                    .notChecked = "Umgewandeltes Projekt nicht lesbar: ",
                                    .largestFile = largest::early },
                         .carriesPluginStates = false },
        };
        e.usageRank = 1;
        e.recordsPlugins = true;
        e.pluginStates = tonvik::readSonarPluginStates;
        e.catalogue = { "Cakewalk Sonar", ".cwp .wrk",
              { { versionRead, "Sonar and Cakewalk, file versions 12, 13, 16, 18, 22, 23, 26 and 32" },
                { versionRead, "Cakewalk .wrk files, file versions 2.0 and 3.0" },
                { versionRead, "Sonar and Cakewalk, file versions 10 and 11 (files from 2002 and 2003)" },
                { versionNotTested, "Clips from file version 14, other file versions" },
                { versionNotRead, ".cwb bundles" } },
              "Only the first tempo is read. Tempo changes are noted, not read. Audio clips of file versions before 22 are not read. Linked clip copies in .wrk files are opened as separate clips." };
        return e;
    }();
    return entry;
}
} // namespace ProjectScan
