/*
 * Builds the single entry that describes tracker modules to the format table: the extensions it
 * claims, readTrackerFile as their reader, the error prefix for each stage that can fail, and the
 * catalogue text. Nothing is read here.
 */
#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/LargestFiles.h"

#include "Scan/Tracker/TrackerFile.h"

namespace ProjectScan
{
const FormatEntry& trackerFormat()
{
    // Filled by the lambda on the first call and kept until the program ends, so the returned
    // reference stays valid and later calls build nothing.
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "tracker";
        e.displayName = [] { return TRANS ("Tracker"); };
        // The same extensions stand here without dots and in the catalogue below with them; a new
        // one belongs in both lists.
        e.reads = {
            FormatRead { .extensions = "mod;stk;nst;m15;s3m;xm;it;mtm;mt2;med;mmd0;mmd1;mmd2;mmd3",
                         .reader = readTrackerFile,
                         .texts = { .notLoaded = "Datei nicht lesbar: ",
                                    .notRead = "Tracker-Datei nicht lesbar: ",
                                    .notChecked = "Umgewandeltes Projekt nicht lesbar: ",
                                    .largestFile = largest::plain } },
        };
        e.catalogue = { "Tracker", ".mod .stk .nst .m15 .s3m .xm .it .mtm .mt2 .med .mmd0 .mmd1 .mmd2 .mmd3",
              { { versionRead, "MOD (ProTracker, NoiseTracker, Soundtracker), S3M, XM, IT and MTM" },
                { versionRead, "OctaMED MMD0 to MMD3" },
                { versionRead, "MadTracker 2 (.mt2)" },
                { versionPartly, "AdLib sounds, OctaMED synth and hybrid sounds and packed OctaMED samples: notes only, no audio" },
                { versionNotRead, "MadTracker 2 plugin instruments and samples kept on disk" },
                { versionNotRead, "Packed modules (.mdz, .itz, MO3) and other tracker formats" } },
              "Timing assumes four rows per beat. Glides, vibrato and other effects are not applied to notes." };
        return e;
    }();
    return entry;
}
} // namespace ProjectScan
