#pragma once

#include "Core/Formats/ProTools/ProToolsBlocks.h"
#include "Core/Formats/ProTools/ProToolsDocument.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tonvik::protools
{
/** Content types of the blocks the reader takes. */
namespace content
{
constexpr std::uint16_t sessionPath = 0x2067, sampleRate = 0x1028, audioTracks = 0x1015, audioTrack = 0x1014;
constexpr std::uint16_t audioFiles = 0x1004, fileNames = 0x103a, fileInfo = 0x1003, fileLength = 0x1001;
constexpr std::uint16_t regionList = 0x262a, oldRegionList = 0x100b, region = 0x2629, oldRegion = 0x1008, regionRecord = 0x2628;
constexpr std::uint16_t playlists = 0x1054, playlist = 0x1052, placement = 0x1050, placementPoint = 0x104f;
constexpr std::uint16_t midiPlaylists = 0x1058, midiPlaylist = 0x1057, midiPlacement = 0x1056;
constexpr std::uint16_t trackOrder = 0x2519, trackOrderEntry = 0x251a;
constexpr std::uint16_t midiEvents = 0x2000, midiRegionList = 0x2634, midiRegionGroup = 0x2633;
constexpr std::uint16_t compoundList = 0x262c, compoundGroup = 0x262b;
constexpr std::uint16_t tempo = 0x2028, tempoLane = 0x2718, meter = 0x2029;
constexpr std::uint16_t pluginList = 0x1018, plugin = 0x1017, markerList = 0x2030, marker = 0x2077;
constexpr std::uint16_t keyList = 0x2433, key = 0x2432, keyLane = 0x271b;
constexpr std::uint16_t mixer = 0x2624, channelName = 0x2619, insertList = 0x2627, insert = 0x2616, emptyInsert = 0x2625,
                        insertBody = 0x2615, insertPlugin = 0x2626;
} // namespace content

/** Musical positions count from this tick, so that a position before the session start stays positive. */
constexpr std::uint64_t zeroTicks = 0xe8d4a51000ULL;

/** A musical position counted from zeroTicks, or (for the few lists that count from 0) a small
    one as it stands; negative before the session start. */
std::int64_t fromZeroTicks (std::uint64_t raw);

/** A name of the session as UTF-8: as it stands when it is UTF-8, else read as Windows-1252. */
std::string nameText (const std::string& bytes);

/** A 5-byte number in the session's byte order. */
std::uint64_t read5 (const Session& session, std::size_t at);

/** The region geometry that follows a region's name: three numbers of 0 to 8 bytes each, whose
    widths stand in the high nibbles of the bytes after `at`; absent when they do not fit. */
struct ThreePoint
{
    std::uint64_t offset = 0, length = 0, start = 0;
    /** The low nibble of the first width byte: 0 for times in samples, 1 for ticks. */
    bool inTicks = false;
};
std::optional<ThreePoint> threePoint (const Session& session, const Block& block, std::size_t at);

/** A placement's position: samples when its top byte is 0, ticks from zeroTicks when it is 0x40;
    absent for any other time base. */
std::optional<ProToolsPlacement> placementAt (const Session& session, const Block& point);

/** Whether every MIDI events block is its chunks back to back, as many as it declares. */
bool midiEventsWhole (const Session& session);

/** The MIDI regions with their notes, and what was left out of them. */
std::vector<ProToolsMidiRegion> midiRegions (const Session& session, ProToolsLeftOut& leftOut);

/** How a session is damaged, and whether what it lost spares its timeline. */
struct SessionDamage
{
    /** "file is cut off" or "blocks are missing"; empty for an intact session. */
    std::string reason;
    /** The blocks of its rate, files, regions, playlists, MIDI and tempo are all there and whole. */
    bool timelineWhole = true;
};

/** The damage of the session's body, of a list or MIDI events block that does not hold what it
    declares, or of a block its index names that is not there (a stretch of damage inside one
    block shows only there). Blocks a list holds after its entries are no damage. */
SessionDamage sessionDamage (const Session& session, const ProToolsDocument& document);

/** The tempo, meter and key lists, where the session states them. */
void readConductor (const Session& session, ProToolsDocument& document);

/** The plug-in list and the insert slots of the mixer channels. */
void readInserts (const Session& session, ProToolsDocument& document);
} // namespace tonvik::protools
