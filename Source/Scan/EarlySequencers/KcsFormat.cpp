#include "Scan/Road/FormatEntries.h"

#include "Scan/EarlySequencers/EarlySequencerFiles.h"

namespace ProjectScan
{
const FormatEntry& kcsFormat()
{
    static const FormatEntry entry = []
    {
        FormatEntry e;
        e.key = "kcs";
        e.displayName = [] { return TRANS ("KCS"); };
        e.reads = {
            FormatRead { .extensions = "all", .reader = readsFileOnly<readKcsFile>, .accepts = looksLikeKcsFile },
            FormatRead { .extensions = "cub", .reader = readsFileOnly<readKcsFile> },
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
