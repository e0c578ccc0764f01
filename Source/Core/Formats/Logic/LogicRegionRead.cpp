#include "Core/Formats/Logic/LogicProjectParts.h"

#include "Core/Formats/Logic/LogicBytes.h"
#include "Core/Formats/Logic/LogicObjects.h"
#include "Core/Formats/Logic/LogicEventLayout.h"
#include "Core/Formats/Logic/LogicEventRead.h"
#include "Core/Bytes/Utf8Sequence.h"

#include <map>
#include <utility>

namespace tonvik::logic
{
namespace
{
constexpr std::int64_t regionOrigin = logicRegionOrigin;
constexpr std::size_t regionEventSize = logicRegionEventSize;
constexpr std::uint8_t midiRegionEvent = logicMidiRegionEvent;
constexpr std::uint8_t audioRegionEvent = 36;
constexpr std::uint32_t markerGroup = 22;

// Region sequence ("qeSM"): the name at payload 16; the length 60 bytes behind its end.
constexpr std::size_t sequenceNameAt = 16;
constexpr std::size_t lengthBehindName = 60;

// Audio region ("gRuA") and audio file ("lFuA") blocks, payload offsets.
constexpr std::size_t regionStartAt = 6;
constexpr std::size_t regionLengthAt = 22;
constexpr std::size_t regionNameAt = 74;
constexpr std::size_t fileNameAt = 8;
constexpr std::size_t folderBeforeType = 318;
constexpr std::size_t folderRoom = 220;

std::uint32_t u32 (const Bytes& bytes, std::size_t at)
{
    return read32 (bytes, at).value_or (0);
}

std::uint16_t u16 (const Bytes& bytes, std::size_t at)
{
    return read16 (bytes, at).value_or (0);
}

/** A u16 length and that many bytes, when wholly inside; the end is the padded end. */
std::optional<std::string> paddedName (const Bytes& bytes, std::size_t at, std::size_t& end)
{
    const auto length = read16 (bytes, at);
    if (! length || ! fits (bytes, at + 2, *length))
        return std::nullopt;
    end = at + 2 + *length + (*length & 1u);
    const auto first = bytes.begin() + static_cast<std::ptrdiff_t> (at + 2);
    return std::string (first, first + *length);
}

std::string utf16Text (const Bytes& bytes, std::size_t at, std::size_t units)
{
    std::string text;
    for (std::size_t i = 0; i < units; ++i)
    {
        std::uint32_t c = u16 (bytes, at + 2 * i);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units)
        {
            const std::uint32_t low = u16 (bytes, at + 2 * (i + 1));
            if (low >= 0xDC00 && low < 0xE000)
            {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        appendUtf8Sequence (text, c >= 0xD800 && c < 0xE000 ? 0xFFFD : c);
    }
    return text;
}

std::optional<AudioFile> readAudioFile (const LogicBlock& block)
{
    const auto& payload = block.payload;
    const auto units = read16 (payload, fileNameAt);
    if (! units || ! fits (payload, fileNameAt + 2, 2 * std::size_t { *units }))
        return std::nullopt;
    AudioFile file;
    file.name = utf16Text (payload, fileNameAt + 2, *units);

    // The file type follows the name somewhere; its fields sit at fixed places around it.
    for (auto t = fileNameAt + 2 + 2 * std::size_t { *units }; fits (payload, t, 28); ++t)
    {
        const std::string_view type (reinterpret_cast<const char*> (payload.data() + t), 4);
        const char* container = type == "EVAW" ? "wav" : type == "FFIA" ? "aiff" : type == "ffac" ? "caf" : nullptr;
        if (container == nullptr || t < folderBeforeType)
            continue;
        file.container = container;
        for (auto i = t - folderBeforeType; i < t - folderBeforeType + folderRoom && payload[i] != 0; ++i)
            file.folder += static_cast<char> (payload[i]);
        file.bytes = u32 (payload, t - 50);
        file.frames = u32 (payload, t + 12);
        file.sampleRate = u32 (payload, t + 20);
        file.channels = u16 (payload, t + 24);
        file.bitsPerSample = u16 (payload, t + 26);
        return file;
    }
    return std::nullopt;
}

/** The arrangement: the last event sequence of the main sequence's object that is not the
    marker sequence, which shares its object number. */
const LogicBlock* arrangementSequence (const LogicFile& file)
{
    for (auto b = file.blocks.rbegin(); b != file.blocks.rend(); ++b)
        if (b->tag == eventsTag && objectNumber (*b) == trackRowObject && blockGroup (*b) != markerGroup)
            return &*b;
    return nullptr;
}

void addMidiRegion (const Bytes& event, std::size_t at, const LogicFile& file, const BlockIndex& index, Document& document)
{
    const std::uint32_t object = std::uint32_t { u16 (event, at + 32) } << 16;
    const auto sequence = index.object (sequenceTag, object);
    const auto notes = index.object (eventsTag, object);
    if (! sequence || ! notes)
    {
        ++document.regionsWithoutData;
        return;
    }
    MidiRegion region;
    region.trackObject = std::uint32_t { u16 (event, at + 16) } << 16;
    region.position = std::int64_t { u32 (event, at + 4) } - regionOrigin;
    std::size_t nameEnd = 0;
    const auto& head = file.blocks[*sequence].payload;
    if (auto name = paddedName (head, sequenceNameAt, nameEnd))
        region.name = std::move (*name);
    region.length = nameEnd > 0 ? u32 (head, nameEnd + lengthBehindName) : 0;
    if (region.length == 0)
    {
        ++document.regionsWithoutLength;
        return;
    }
    region.notes = readNoteEvents (file.blocks[*notes].payload, document.notesUnreadable, document.eventsNotRead);
    document.midiRegions.push_back (std::move (region));
}

/** Logic keeps all regions of one audio file under the file's number, told apart by their
    owner (head bytes 14 to 17), which the region event names at its byte 40. */
using RegionsOfFiles = std::map<std::pair<std::uint32_t, std::uint32_t>, std::size_t>;

RegionsOfFiles regionsOfFiles (const LogicFile& file)
{
    RegionsOfFiles regions;
    for (std::size_t i = 0; i < file.blocks.size(); ++i)
        if (const auto& block = file.blocks[i]; block.tag == audioRegionTag && fits (block.head, 14, 4))
            if (const auto number = objectNumber (block))
                regions.try_emplace (std::pair { *number, *read32 (block.head, 14) }, i);
    return regions;
}

void addAudioRegion (const Bytes& event, std::size_t at, const LogicFile& file, const BlockIndex& index, const RegionsOfFiles& regions,
                     Document& document)
{
    const std::uint32_t object = u32 (event, at + 44) << 16;
    const auto owned = regions.find ({ object, u32 (event, at + 40) });
    // Our export gives each region a number of its own.
    const auto regionBlock = owned != regions.end() ? std::optional<std::size_t> (owned->second) : index.object (audioRegionTag, object);
    if (! regionBlock)
    {
        ++document.regionsWithoutData;
        return;
    }
    const auto& payload = file.blocks[*regionBlock].payload;
    AudioRegion region;
    region.trackObject = std::uint32_t { u16 (event, at + 16) } << 16;
    region.position = std::int64_t { u32 (event, at + 4) } - regionOrigin;
    region.muted = (event[at + 12] & 1) != 0;
    region.sourceStart = u32 (payload, regionStartAt);
    region.sourceLength = u32 (payload, regionLengthAt);
    std::size_t nameEnd = 0;
    if (auto name = paddedName (payload, regionNameAt, nameEnd))
        region.name = std::move (*name);
    if (region.sourceLength == 0)
    {
        ++document.regionsWithoutLength;
        return;
    }
    if (const auto fileBlock = index.object (audioFileTag, object))
        region.file = readAudioFile (file.blocks[*fileBlock]);
    document.audioRegions.push_back (std::move (region));
}
} // namespace

void readRegions (const LogicFile& file, const BlockIndex& index, Document& document)
{
    const auto* arrangement = arrangementSequence (file);
    if (arrangement == nullptr)
        return;
    const auto& events = arrangement->payload;
    const auto regions = regionsOfFiles (file);
    walkEvents (events, document.eventsNotRead, [&] (std::size_t at) -> std::size_t {
        if (! fits (events, at, regionEventSize))
            return 0;
        // Logic keeps a fine offset of an audio region in bytes 2 and 3; GarageBand writes other
        // events of the same first byte with byte 1 set, which belong to no track.
        const auto kind = events[at + 1] == 0 ? events[at] : std::uint8_t { 0 };
        if (kind == midiRegionEvent)
            addMidiRegion (events, at, file, index, document);
        else if (kind == audioRegionEvent)
            addAudioRegion (events, at, file, index, regions, document);
        else
            return 0;
        return regionEventSize;
    });
}
} // namespace tonvik::logic
