/*
 * Registers the three Commodore 64 readers under one format entry: SID tunes, Sidplayer songs and
 * GoatTracker songs. Each read carries its own failure texts, which the reader functions fetch
 * again through textsFor with their file ending. The ".sng" ending is shared with another
 * sequencer, so that read also carries a test of the file's first bytes.
 */
#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/LargestFiles.h"

#include "Scan/EarlySequencers/EarlySequencerSteps.h"
#include "Scan/C64/GoatTrackerFile.h"
#include "Scan/C64/SidFile.h"
#include "Scan/C64/SidplayerFile.h"

#include <string_view>

namespace ProjectScan
{
namespace
{
/** A ".sng" file is a GoatTracker song when it starts with one of its signatures; anything
    else, unreadable files included, goes to the Pro-24 reader, which says what is wrong. */
bool isGoatTrackerSong (const juce::File& file)
{
    const auto head = readFileHead (file, 4);
    // A file shorter than four bytes gives a shorter head, or none if it cannot be read. The test
    // must come before the view below, which takes four bytes without looking.
    if (! head || head->bytes.size() != 4)
        return false;
    // The length is given outright because the head is raw data without a closing zero.
    const std::string_view signature (reinterpret_cast<const char*> (head->bytes.data()), 4);
    // Compares all four characters, so a file that starts with "GTS6" is not accepted, nor is one
    // with the letters in lower case.
    return signature == "GTS!" || signature == "GTS2" || signature == "GTS3" || signature == "GTS4" || signature == "GTS5";
}
} // namespace

const FormatEntry& c64Format()
{
    static const FormatEntry entry = []
    {
        FormatEntry e;
        // The steps of all three readers return this same word from formatWord.
        e.key = "c64";
        e.displayName = [] { return TRANS ("Commodore 64"); };
        // readSidFile has the full reader signature and is entered directly. The Sidplayer and
        // GoatTracker functions take only the file and the converted tree, so readsFileOnly adapts
        // them. Only ".sng" needs accepts, because its ending alone does not settle the format.
        e.reads = {
            FormatRead { .extensions = "sid",
                         .reader = readSidFile,
                         .readsAsRoot = false,
                         .texts = { .notLoaded = "SID file could not be read: The SID file could not be read",
                                    .notRead = "SID file could not be read: ",
                                    .notConverted = "SID file could not be read: The SID file contains no readable notes",
                                    .notChecked = "SID file could not be read: The converted SID project could not be read",
                                    .loadNamesPath = false,
                                    .checkNamesProblem = false,
                                    .largestFile = largest::c64 } },
            FormatRead { .extensions = "mus",
                         .reader = readsFileOnly<readSidplayerFile>,
                         .readsAsRoot = false,
                         .texts = { .notLoaded = "The Sidplayer file could not be read",
                                    .notConverted = "The Sidplayer file contains no readable notes",
                                    .notChecked = "Converted Sidplayer project could not be read",
                                    .loadNamesPath = false,
                                    .checkNamesProblem = false,
                                    .largestFile = largest::c64 } },
            FormatRead { .extensions = "sng",
                         .reader = readsFileOnly<readGoatTrackerFile>,
                         .accepts = isGoatTrackerSong,
                         .texts = { .notLoaded = "GoatTracker file could not be read: The GoatTracker file could not be read",
                                    .notRead = "GoatTracker file could not be read: ",
                                    .notConverted = "GoatTracker file could not be read: GoatTracker file contains no readable notes",
                                    .notChecked = "GoatTracker file could not be read: Converted GoatTracker project could not be read",
                                    .loadNamesPath = false,
                                    .checkNamesProblem = false,
                                    .largestFile = largest::c64 } },
        };
        e.usageRank = 18;
        // The ".str" ending is listed here but has no read of its own above: such a file holds the
        // extra voices of a Sidplayer song and is picked up by that reader when it lies beside a
        // ".mus" file of the same name.
        e.catalogue = { "Commodore 64", ".mus .str .sng .sid",
              { { versionPartly, "PSID .sid (notes transcribed from playback)" },
                { versionPartly, "Sidplayer .mus/.str" },
                { versionPartly, "GoatTracker 1.53 (GTS!)" },
                { versionPartly, "GoatTracker 2.0 (GTS2)" },
                { versionPartly, "GoatTracker 2.x, mono and stereo (GTS3 to GTS5)" } },
              "PSID and RSID playback is transcribed into notes on a simplified C64. Notes may be wrong or missing. Voices 4 to 6 are read from .str files. With JIF, only if both files use the same tempo. .wds lyrics are not read." };
        return e;
    }();
    return entry;
}
} // namespace ProjectScan
