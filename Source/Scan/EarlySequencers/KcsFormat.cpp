/*
 * Registers KCS as one format with two extensions that share a reader and a set of failure texts
 * but differ in how a file is accepted.
 */
#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/LargestFiles.h"

#include "Scan/EarlySequencers/EarlySequencerFiles.h"

namespace ProjectScan
{
namespace
{
// notConverted has no colon at its end because the convert step fails without a reason, so the
// text stands alone. There is no text for failed audio, as these songs have no audio step.
constexpr RoadTexts kcsTexts { .notLoaded = "Datei nicht lesbar: ",
                               .notRead = "KCS-Datei nicht lesbar: ",
                               .notConverted = "KCS-Datei ohne lesbare Note",
                               .notChecked = "Umgewandeltes Projekt nicht lesbar: ",
                               .largestFile = largest::early };
} // namespace

const FormatEntry& kcsFormat()
{
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "kcs";
        e.displayName = [] { return TRANS ("KCS"); };
        // Cubase songs for the Atari use .all as well, so that extension needs the layout test to
        // accept a file. For .cub the extension is enough here, and the reader's own head check
        // still tests the content.
        e.reads = {
            FormatRead { .extensions = "all", .reader = readsFileOnly<readKcsFile>, .accepts = looksLikeKcsFile, .texts = kcsTexts },
            FormatRead { .extensions = "cub", .reader = readsFileOnly<readKcsFile>, .texts = kcsTexts },
        };
        e.usageRank = 15;
        e.catalogue = { "KCS", ".all .cub",
              { { versionRead, "KCS for Atari ST and Amiga, Omega, Level II, MRS and Copyist demo songs (.all)" },
                { versionRead, "Tiger Cub (.cub)" } },
              "KCS sequences (Open Mode) are shown as scenes without their playing order. Time signatures are not read." };
        return e;
    }();
    return entry;
}
} // namespace ProjectScan
