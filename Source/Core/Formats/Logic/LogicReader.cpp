#include "Core/Formats/Logic/LogicReader.h"

#include "Core/Bytes/LittleEndian.h"
#include "Core/Data/BinaryPlist.h"
#include "Core/Formats/Logic/LogicBlockFile.h"
#include "Core/Formats/Logic/LogicBytes.h"
#include "Core/Formats/Logic/LogicBlockIndex.h"
#include "Core/Formats/Logic/LogicPlist.h"
#include "Core/Formats/Logic/LogicPluginSlot.h"
#include "Core/Formats/Logic/LogicProjectParts.h"
#include "Core/PluginStates/Base64Text.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tonvik::logic
{
namespace
{
constexpr std::array<std::uint8_t, 4> magic { 0x23, 0x47, 0xC0, 0xAB };
constexpr std::array<std::string_view, 14> knownTags { "gnoS", "qSvE", "qeSM", "karT", "ivnE", "OCuA", "UCuA",
                                                       "qSxT", "MneG", "OgnS", "lFuA", "gRuA", "tSxT", "lytS" };
} // namespace

bool startsWithMagic (const std::uint8_t* bytes, std::size_t size)
{
    return bytes != nullptr && size >= magic.size() && std::equal (magic.begin(), magic.end(), bytes);
}

namespace
{
/** The tag as Logic names it: the stored characters reversed, unprintable ones as "?". */
std::string readableTag (const std::uint8_t* bytes, std::size_t size)
{
    std::string tag;
    for (std::size_t i = size; i-- > 0;)
        tag += bytes[i] >= 0x20 && bytes[i] < 0x7F ? static_cast<char> (bytes[i]) : '?';
    return tag;
}

/** The block of that index among those read (or the one behind them), at its first byte. */
std::string placeOf (const LogicFile& file, std::size_t index, const std::uint8_t* bytes, std::size_t size)
{
    std::uint64_t at = logicHeaderSize;
    for (std::size_t i = 0; i < index; ++i)
        at += file.blocks[i].head.size() + file.blocks[i].payload.size();
    auto place = "block " + std::to_string (index + 1);
    if (at + 4 <= size)
        place += " (" + readableTag (bytes + at, 4) + ")";
    return place + " at byte " + std::to_string (at);
}

/** Where parsing stopped: the block after the last one read. */
std::string faultPlace (const LogicFile& file, const std::uint8_t* bytes, std::size_t size)
{
    return placeOf (file, file.blocks.size(), bytes, size);
}

/** The first block whose tag is nothing but zero bytes. Every block Logic writes has a tag, so
    such a head is wiped data; read on, it would pass for empty or unknown blocks until the walk
    lands on a real head again and the blocks lost between read as a smaller song. */
std::optional<std::size_t> firstBlankBlock (const LogicFile& file)
{
    for (std::size_t i = 0; i < file.blocks.size(); ++i)
        if (const auto& tag = file.blocks[i].tag; std::all_of (tag.begin(), tag.end(), [] (char c) { return c == 0; }))
            return i;
    return std::nullopt;
}

/** The first plug-in slot whose codes are wiped. */
std::optional<std::size_t> firstWipedSlot (const LogicFile& file)
{
    for (std::size_t i = 0; i < file.blocks.size(); ++i)
        if (file.blocks[i].tag == slotTag && pluginSlotWiped (file.blocks[i].payload))
            return i;
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> songData (const std::vector<std::uint8_t>& data)
{
    if (! startsWithMagic (data.data(), data.size()))
        return std::nullopt;
    return data;
}

/** The first data object of a binary archive that holds project data. */
std::optional<std::vector<std::uint8_t>> songInPlist (const PlistObject& object, int depth = 0)
{
    if (object.kind == PlistObject::Kind::data)
        return songData ({ object.bytes.begin(), object.bytes.end() });
    if (depth > 64)
        return std::nullopt;
    for (const auto& item : object.items)
        if (auto song = songInPlist (item, depth + 1))
            return song;
    for (const auto& [key, value] : object.entries)
        if (auto song = songInPlist (value, depth + 1))
            return song;
    return std::nullopt;
}

/** The first "<data>" element of an XML archive that holds project data; `end` is where the
    element's text ends. */
std::optional<std::vector<std::uint8_t>> songInXml (std::string_view text, std::size_t& end)
{
    constexpr std::string_view open = "<data>", close = "</data>";
    for (auto at = text.find (open); at != std::string_view::npos; at = text.find (open, at))
    {
        at += open.size();
        end = text.find (close, at);
        if (end == std::string_view::npos)
            return std::nullopt;
        std::vector<std::uint8_t> data;
        if (decodeBase64 (text.substr (at, end - at), data, maxArchivedSongBytes))
            if (auto song = songData (data))
                return song;
        at = end;
    }
    return std::nullopt;
}

/** Whether the archive's root closes behind `from`. A cut archive may still hold its whole
    song, yet it is not the file that was saved. Base64 and escaped strings hold no "<", so the
    only closing tag of that name is the root's. */
bool archiveCloses (std::string_view text, std::size_t from)
{
    return text.find ("</plist>", from) != std::string_view::npos;
}

/** The size the header gives for the blocks, as the file's own count of its length. */
std::uint64_t declaredSize (const std::uint8_t* bytes)
{
    return logicHeaderSize + std::uint64_t { readLe32 (bytes + 16) };
}
} // namespace

ArchivedSong readArchivedSong (const std::uint8_t* bytes, std::size_t size)
{
    ArchivedSong song;
    const std::string_view text (reinterpret_cast<const char*> (bytes), bytes == nullptr ? 0 : size);
    std::optional<std::vector<std::uint8_t>> found;
    if (isXmlPropertyList (bytes, size) && text.find ("NSKeyedArchiver") != std::string_view::npos)
    {
        std::size_t end = 0;
        found = songInXml (text, end);
        if (! archiveCloses (text, found ? end : 0))
        {
            song.error = "projectData: the archive is cut off";
            return song;
        }
    }
    else if (text.starts_with (binaryArchiveMagic))
    {
        const auto plist = readBinaryPlist (bytes, size);
        const auto* archiver = plist.root ? plist.root->find ("$archiver") : nullptr;
        if (archiver == nullptr || archiver->bytes != "NSKeyedArchiver")
        {
            song.error = notAnArchiver;
            return song;
        }
        found = songInPlist (*plist.root);
    }
    else
    {
        song.error = notAnArchiver;
        return song;
    }
    if (! found)
        song.error = "projectData: song block is missing";
    else
        song.bytes = std::move (*found);
    return song;
}

ReadResult read (const std::uint8_t* bytes, std::size_t size)
{
    ReadResult result;
    if (! startsWithMagic (bytes, size))
    {
        result.error = notProjectData;
        return result;
    }
    const auto file = parseLogicFile (bytes, size);
    if (const auto blank = firstBlankBlock (file))
    {
        result.error = "ProjectData block header is zero bytes only: " + placeOf (file, *blank, bytes, size);
        return result;
    }
    if (! file.error.empty())
    {
        result.error = file.error + (file.header.empty() ? "" : ": " + faultPlace (file, bytes, size));
        return result;
    }
    // Cut at a block's end, the blocks alone read as a smaller song; only the header's size
    // tells that the rest is gone.
    if (const auto declared = declaredSize (bytes); declared > size)
    {
        result.error = "ProjectData is cut off: " + faultPlace (file, bytes, size) + " of " + std::to_string (declared);
        return result;
    }
    if (const auto wiped = firstWipedSlot (file))
    {
        result.error = "ProjectData plug-in slot is zero bytes only where it names its plug-in: " + placeOf (file, *wiped, bytes, size);
        return result;
    }
    if (file.blocks.empty() || file.blocks.front().tag != songTag)
    {
        result.error = "ProjectData: the song block is missing at byte 24";
        return result;
    }

    Document document;
    const BlockIndex index (file);
    readTracks (file, index, document);
    readRegions (file, index, document);
    settleTracks (document);
    readTimeline (file, index, document);
    // Wiped inside an event list, the song would read smaller, the zeros passed over as
    // unknown events.
    if (document.unitsZeroed > 0)
    {
        result.error = "ProjectData events are zero bytes only: " + std::to_string (document.unitsZeroed) + " units";
        return result;
    }
    for (const auto& block : file.blocks)
        if (std::find (knownTags.begin(), knownTags.end(), block.tag) == knownTags.end())
            ++document.unknownTags[readableTag (reinterpret_cast<const std::uint8_t*> (block.tag.data()), block.tag.size())];
    result.document = std::move (document);
    return result;
}
} // namespace tonvik::logic
