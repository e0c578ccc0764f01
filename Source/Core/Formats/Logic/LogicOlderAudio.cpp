#include "Core/Formats/Logic/LogicOlderParts.h"

#include "Core/Formats/Logic/LogicAudioFile.h"
#include "Core/Formats/Logic/LogicEventLayout.h"
#include "Core/Bytes/Utf8Sequence.h"

#include <map>
#include <string_view>

/*  An audio file's record: its number at 2, the file's description from 8 on (LogicAudioFile.h),
    whose name room ends with "LFUA" at 528, and from 1106 on the file's regions, 712 bytes each:
    the start in the file at 6 and the length at 22 (in frames), the name at 74 (zero-ended). The
    arrangement's audio region events are those of the current layout (LogicEventLayout.h). */
namespace tonvik::logic
{
namespace
{
constexpr std::size_t fileNumberAt = 2;
constexpr std::size_t descriptionAt = 8;
constexpr std::size_t fileTagAt = 528;
constexpr std::string_view fileTag = "LFUA";
constexpr std::size_t firstRegionAt = 1106;
constexpr std::size_t regionSize = 712;
constexpr std::size_t regionStartAt = 6;
constexpr std::size_t regionLengthAt = 22;
constexpr std::size_t regionNameAt = 74;
constexpr std::size_t regionNameRoom = 64;

bool isAudioFile (const OlderSong& song, const OlderRecord& record)
{
    return ! record.isSequence() && record.size >= firstRegionAt
        && std::string_view (reinterpret_cast<const char*> (song.bytes + record.at + fileTagAt), fileTag.size()) == fileTag;
}

/** The audio file records by their number, the first of each. */
std::map<std::uint16_t, const OlderRecord*> audioFiles (const OlderSong& song)
{
    std::map<std::uint16_t, const OlderRecord*> files;
    for (const auto& record : song.records)
        if (isAudioFile (song, record))
            files.try_emplace (song.field16 (record, fileNumberAt), &record);
    return files;
}

/** Where the region of the given place among the file's lies; the file's first region when the
    file holds no region of that place. */
std::optional<std::size_t> regionOf (const OlderRecord& file, std::uint32_t place)
{
    const auto regions = (file.size - firstRegionAt) / regionSize;
    if (regions == 0)
        return std::nullopt;
    return firstRegionAt + regionSize * (place < regions ? place : 0);
}
} // namespace

void readOlderAudioRegions (const OlderSong& song, const OlderRecord& arrangement, Document& document)
{
    const auto files = audioFiles (song);
    const auto events = song.events (arrangement);
    // The MIDI regions' walk counts the events that are neither.
    std::int64_t counted = 0;
    walkEvents (events, counted, [&] (std::size_t at) -> std::size_t {
        if (! fits (events, at, logicRegionEventSize) || events[at] != logicAudioRegionEvent || events[at + 1] != 0)
            return 0;
        AudioRegion region;
        region.trackObject = *read16 (events, at + logicRegionTrackAt);
        region.position = std::int64_t { *read32 (events, at + logicRegionPositionAt) } - std::int64_t { logicRegionOrigin };
        region.muted = (events[at + logicRegionFlagsAt] & logicRegionMuted) != 0;
        region.loop = regionLoop (events, at);
        const auto file = files.find (static_cast<std::uint16_t> (*read32 (events, at + logicRegionFileAt)));
        const auto part = file == files.end() ? std::nullopt : regionOf (*file->second, *read32 (events, at + logicRegionPartAt));
        // Without its file's record the region's span is unknown.
        if (! part)
        {
            ++document.regionsWithoutLength;
            return logicRegionEventSize;
        }
        const auto& record = *file->second;
        region.sourceStart = song.field32 (record, *part + regionStartAt);
        region.sourceLength = song.field32 (record, *part + regionLengthAt);
        const auto name = song.text (record, *part + regionNameAt, regionNameRoom);
        region.name = isValidUtf8 (name) ? name : escapeInvalidUtf8 (name);
        if (region.sourceLength == 0)
        {
            ++document.regionsWithoutLength;
            return logicRegionEventSize;
        }
        region.file = readAudioFile (Bytes (song.bytes + record.at + descriptionAt, song.bytes + record.at + record.size));
        document.audioRegions.push_back (std::move (region));
        return logicRegionEventSize;
    });
}
} // namespace tonvik::logic
