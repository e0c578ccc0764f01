/*
 * Lists the effect and instrument plugins of a project file and notes for each where its saved
 * settings lie. For a strip of the index, control runs from the strip to a section block, its
 * plugin list, the plugin blocks in it and the saved state behind each effect's name. Instruments
 * are found apart from this, by a fixed mark searched for through the whole file. A device and its
 * blob are appended together, so both lists keep the same order.
 */
#include "Core/Formats/Sonar/SonarDevices.h"

#include "Core/Formats/Sonar/SonarStrips.h"
#include "Core/Bytes/LittleEndian.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace tonvik
{
namespace
{
using Bytes = std::vector<std::uint8_t>;
using sonar::blockId;
using sonar::blockSize;
using sonar::fits;

constexpr std::uint32_t effectSectionId = 0x20070001;
constexpr std::uint32_t secondSectionId = 0x20070003;
constexpr std::uint32_t pluginListId = 0x20080000;
constexpr std::uint32_t pluginBlockId = 0x20090000;

// Marks the saved record of an instrument plugin; its name and class identifier stand before it.
constexpr std::uint8_t instrumentMark[16] = { 0xAB, 0xED, 0x42, 0xBE, 0x55, 0xA4, 0x0A, 0x4F,
                                              0xAF, 0x85, 0xAF, 0x27, 0x68, 0x59, 0x0C, 0xAA };

std::uint32_t u32 (const Bytes& bytes, std::uint64_t at)
{
    return readLe32 (bytes.data() + at);
}

/** The first fitting block of this id (and at least this size) whose head lies in [from, end). */
std::optional<std::uint64_t> firstBlock (const Bytes& bytes, std::uint64_t from, std::uint64_t end, std::uint32_t id,
                                         std::uint64_t minimumSize)
{
    // Heads are tried at every byte, so a block nested deeper in the range matches too.
    for (auto j = from; j + 12 <= end; ++j)
        if (blockId (bytes, j) == id && fits (bytes, j, end) && blockSize (bytes, j) >= minimumSize)
            return j;
    return std::nullopt;
}

// Zero of either sign passes the first comparison; negative numbers, NaN, infinities and values
// above 1 are refused.
bool usableValue (float value)
{
    return value == 0.0f || (std::isfinite (value) && value > 0.0f && value <= 1.0f);
}

// A count of 0 gives true, so callers demand at least one value; they also check beforehand that 4
// * count bytes are there.
bool allUsable (const Bytes& bytes, std::uint64_t at, std::uint64_t count)
{
    for (std::uint64_t i = 0; i < count; ++i)
    {
        const auto word = u32 (bytes, at + 4 * i);
        float value;
        std::memcpy (&value, &word, sizeof value);
        if (! usableValue (value))
            return false;
    }
    return true;
}

/** One strip while its plugin lists are read. */
struct Strip
{
    std::string name;
    std::optional<std::size_t> track;
    // Next slot number; it runs on from the effect section into the second one, so no number
    // repeats within a strip.
    std::int32_t slot = 0;
    bool versionIs32 = false;
    std::vector<ProjectDevice>& devices;
    std::vector<SonarDeviceBlob>& blobs;
};

/** Where the saved state of an effect plugin lies, after its name at `u` up to `end`. */
void findState (const Bytes& bytes, std::uint64_t u, std::uint64_t end, bool vst2, SonarDeviceBlob& blob)
{
    const auto h = end - u;
    if (h < 60)
        return;
    if (vst2)
    {
        // A plain program list is tried first; when it is found, no state range is set.
        findSonarVst2Floats (bytes, u, h, false, blob);
        if (blob.floatCount != 0)
            return;
    }
    // Nested lengths that must agree with the h bytes left: h = 168 asks for v = 164, w = 140 and
    // y = 116. They are held in 64 bits, so a huge stored value cannot wrap into a match.
    const std::uint64_t v = u32 (bytes, u);
    const std::uint64_t w = u32 (bytes, u + 28);
    const std::uint64_t y = u32 (bytes, u + 36);
    if (v != h - 4 || w + 24 != v || u32 (bytes, u + 32) != 1 || y + 24 != w)
        return;
    // An inner length x closes the chain: with y = 116 it is 100, and the state runs from u + 56
    // to u + 156, with 12 bytes of the block behind it.
    const std::uint64_t x = u32 (bytes, u + 40);
    if (x != 0 && x + 16 == y && h == x + 68)
    {
        // In an opaque VST2 state this word could equal y - 16 by chance, so 12 zero bytes must
        // follow before it counts as a length. Other formats are taken on the length alone.
        const bool chunkFollows = std::all_of (bytes.begin() + static_cast<std::ptrdiff_t> (u + 44),
                                               bytes.begin() + static_cast<std::ptrdiff_t> (u + 56), [] (auto b) { return b == 0; });
        if (! vst2 || chunkFollows)
        {
            blob.stateOffset = u + 56;
            blob.stateSize = x;
            if (vst2)
                findSonarVst2Floats (bytes, u + 56, x, true, blob);
            return;
        }
    }
    if (vst2 && h == y + 52)
    {
        // Here the word at u + 40 belongs to the state itself, so all y bytes from there are
        // taken.
        blob.stateOffset = u + 40;
        blob.stateSize = y;
        blob.stateIsChunk = true;
    }
}

void readPluginList (const Bytes& bytes, std::uint64_t list, std::uint64_t listEnd, bool secondSection, Strip& strip)
{
    // Stays empty unless the list opens with a 0x20030000 block followed by a 64-bit 0 or 1. The
    // second section treats empty and false differently.
    std::optional<bool> leadBypassed;
    if (strip.versionIs32 && strip.track && fits (bytes, list + 12, listEnd) && blockId (bytes, list + 12) == 0x20030000)
    {
        const auto childEnd = list + 12 + blockSize (bytes, list + 12);
        if (listEnd - childEnd >= 12)
            if (const auto lead = readLe64 (bytes.data() + childEnd); lead <= 1)
                leadBypassed = lead == 1;
    }

    // A rejected position moves on by one byte, an accepted block by its whole size, so nothing
    // inside an accepted plugin is read as another one.
    for (auto o = list + 12; o + 12 <= listEnd;)
    {
        if (blockId (bytes, o) != pluginBlockId || ! fits (bytes, o, listEnd) || blockSize (bytes, o) < 57)
        {
            ++o;
            continue;
        }
        const auto size = blockSize (bytes, o);
        // k counts the closing zero: "Track Eq" has k = 9 and its zero at o + 60. The size is at
        // least 57 here, so size - 52 cannot wrap.
        const std::uint64_t k = u32 (bytes, o + 48);
        if (k < 1 || k > size - 52 || bytes[o + 51 + k] != 0)
        {
            ++o;
            continue;
        }
        const auto name = sonar::latin1 (bytes.data() + o + 52, k - 1);
        // Leaving before the slot is taken keeps the slots of the kept devices without gaps.
        if (name.empty() || name == "GroovePlayer" || name.find (" Proxy") != std::string::npos || (secondSection && name != "Track Eq"))
        {
            ++o;
            continue;
        }

        SonarDeviceBlob blob;
        std::copy_n (bytes.begin() + static_cast<std::ptrdiff_t> (o + 12), 16, blob.classId.begin());
        ProjectDevice device;
        device.format = secondSection ? "unknown" : sonar::pluginFormat (blob.classId);
        device.role = "audioFX";
        device.slot = strip.slot++;
        device.name = name;
        if (device.format == "vst2")
            device.pluginId = sonar::pluginId (blob.classId);
        if (strip.track)
            device.trackDawId = "sonar_track_" + std::to_string (*strip.track);
        else
            device.channel = strip.name;
        const auto bypass = u32 (bytes, o + 44);
        if (! secondSection)
        {
            // A set list flag switches off every effect of the list, whatever the plugin's own
            // flag says. A plugin flag above 1 is no yes or no, so the default stays.
            if (leadBypassed.value_or (false))
                device.enabled = false;
            else if (strip.versionIs32 && bypass <= 1)
                device.enabled = bypass == 0;
        }
        else if (leadBypassed && bypass <= 1 && (bypass == 0 || *leadBypassed))
        {
            // The list flag decides here. With plugin flag 1 and list flag 0 the two disagree, and
            // the device keeps its default.
            device.enabled = ! *leadBypassed;
        }
        if (! secondSection)
            findState (bytes, o + 52 + k, o + size, device.format == "vst2", blob);

        strip.devices.push_back (std::move (device));
        strip.blobs.push_back (blob);
        o += size;
    }
}

void readSection (const Bytes& bytes, std::uint64_t offset, std::uint64_t end, std::uint32_t sectionId, bool secondSection, Strip& strip)
{
    // The search starts behind the strip's own head; 24 bytes is the least that holds a section
    // head and a list head.
    const auto section = firstBlock (bytes, offset + 12, end, sectionId, 24);
    if (! section)
        return;
    const auto sectionEnd = *section + blockSize (bytes, *section);
    const auto list = firstBlock (bytes, *section + 12, sectionEnd, pluginListId, 12);
    if (list)
        readPluginList (bytes, *list, *list + blockSize (bytes, *list), secondSection, strip);
}

/** A text that ends just before `end`: u32 length k at end - 4 - k, then k - 1 printable bytes
    and a zero. The position of its length field, taking the shortest such text. */
std::optional<std::uint64_t> printableTextBefore (const Bytes& bytes, std::uint64_t end, std::uint64_t longest)
{
    // `longest` must not exceed `end` - 4, or the position computed in the loop would wrap below
    // zero.
    if (end < 5 || bytes[end - 1] != 0)
        return std::nullopt;
    // For "Eq" the bytes are 3, 0, 0, 0, 'E', 'q', 0: the match comes at k = 3, with the length
    // field at end - 7.
    for (std::uint64_t k = 1; k <= longest; ++k)
    {
        const auto at = end - 4 - k;
        if (u32 (bytes, at) != k)
            continue;
        const auto first = bytes.begin() + static_cast<std::ptrdiff_t> (at + 4);
        if (std::all_of (first, first + static_cast<std::ptrdiff_t> (k - 1), [] (auto b) { return b >= 0x20 && b <= 0x7E; }))
            return at;
    }
    return std::nullopt;
}

// Walks backwards from a mark at i: 16 bytes, a text, a second text, then the 16-byte class
// identifier. The text next to the identifier is the name; the other is only passed over. These
// devices get no track, channel or state range, and their slots count through the whole file.
void readInstruments (const Bytes& bytes, std::vector<ProjectDevice>& devices, std::vector<SonarDeviceBlob>& blobs)
{
    if (bytes.size() < 48)
        return;
    std::int32_t slot = 0;
    for (std::uint64_t i = 32; i + 16 <= bytes.size();)
    {
        if (std::memcmp (bytes.data() + i, instrumentMark, 16) != 0 || i - 16 < 5 || i < 21)
        {
            ++i;
            continue;
        }
        const auto textA = printableTextBefore (bytes, i - 16, std::min<std::uint64_t> (i - 20, 199));
        if (! textA || *textA < 5)
        {
            ++i;
            continue;
        }
        const auto textB = printableTextBefore (bytes, *textA, std::min<std::uint64_t> (*textA - 4, 199));
        if (! textB || *textB < 16)
        {
            ++i;
            continue;
        }
        const auto name = sonar::latin1 (bytes.data() + *textB + 4, u32 (bytes, *textB) - 1);
        if (name.empty() || name == "GroovePlayer")
        {
            ++i;
            continue;
        }
        SonarDeviceBlob blob;
        std::copy_n (bytes.begin() + static_cast<std::ptrdiff_t> (*textB - 16), 16, blob.classId.begin());
        ProjectDevice device;
        device.format = sonar::pluginFormat (blob.classId);
        device.role = "instrument";
        device.name = name;
        device.slot = slot++;
        if (device.format == "vst2")
            device.pluginId = sonar::pluginId (blob.classId);
        devices.push_back (std::move (device));
        blobs.push_back (blob);
        i += 16;
    }
}
} // namespace

namespace sonar
{
std::string pluginFormat (const std::array<std::uint8_t, 16>& id)
{
    static constexpr std::uint8_t vst2[4] = { 0x02, 0xC9, 0x1A, 0x14 };
    static constexpr std::uint8_t vst3[8] = { 0x01, 0xEF, 0xCD, 0xAB, 0x82, 0x91, 0xEB, 0xFA };
    if (std::memcmp (id.data(), vst2, 4) == 0)
        return "vst2";
    if (std::memcmp (id.data(), vst3, 8) == 0)
        return "vst3";
    // Read as a little-endian word, these bytes are the letters VST and one printable character.
    if (id[1] == 'T' && id[2] == 'S' && id[3] == 'V' && id[0] >= 0x20 && id[0] <= 0x7E)
        return "vst3";
    return "unknown";
}

std::string pluginId (const std::array<std::uint8_t, 16>& id)
{
    if (pluginFormat (id) != "vst2")
        return {};
    // Two little-endian halves, the high one first: bytes 34 12 78 56 (hex) give 0x12345678, so
    // "vst2:305419896".
    const std::uint64_t number = static_cast<std::uint64_t> (readLe16 (id.data() + 4)) * 65536 + readLe16 (id.data() + 6);
    return "vst2:" + std::to_string (number);
}
} // namespace sonar

void findSonarVst2Floats (const Bytes& bytes, std::uint64_t start, std::uint64_t length, bool chunkMode, SonarDeviceBlob& blob)
{
    if (start > bytes.size() || length > bytes.size() - start)
        return;
    if (chunkMode)
    {
        if (length < 4)
            return;
        const std::uint64_t count = u32 (bytes, start);
        // Bytes may follow the values: a count of 3 needs a length of 16 or more.
        if (count >= 1 && count <= 4096 && 4 * count + 4 <= length && allUsable (bytes, start + 4, count))
        {
            blob.floatsOffset = start + 4;
            blob.floatCount = count;
        }
        return;
    }
    if (length < 108)
        return;
    // One program of 10 values takes 104 + 56 = 160 bytes, so the first word is 156 and the one at
    // 28 is 132. The exact length also ensures that the first program's values, from 108 on, lie
    // inside the range.
    const std::uint64_t first = u32 (bytes, start);
    const std::uint64_t programs = u32 (bytes, start + 36);
    const std::uint64_t values = u32 (bytes, start + 40);
    if (first + 4 != length || u32 (bytes, start + 28) + 24 != first || u32 (bytes, start + 32) != 0 || programs < 1 || programs > 1024
        || values < 1 || values > 4096 || length != (4 * values + 64) * programs + 56)
        return;
    if (allUsable (bytes, start + 108, values))
    {
        blob.floatsOffset = start + 108;
        blob.floatCount = values;
    }
}

std::vector<ProjectDevice> readSonarDevices (const Bytes& bytes, const std::vector<SonarIndexEntry>& indexEntries,
                                             const std::vector<SonarTrack>& tracks, bool versionIs32,
                                             std::vector<SonarDeviceBlob>* blobs, sonar::ScanBudget* budget)
{
    std::vector<ProjectDevice> devices;
    std::vector<SonarDeviceBlob> ownBlobs;
    auto& blobList = blobs != nullptr ? *blobs : ownBlobs;
    const sonar::TrackNames names (tracks);
    for (const auto& entry : indexEntries)
    {
        // Comparing the size with what remains after the offset avoids a sum that could wrap.
        if (sonar::kindOf (entry.id) != sonar::stripKind || entry.offset > bytes.size() || entry.size > bytes.size() - entry.offset)
            continue;
        // This return also skips the instrument search, so the list may hold strip effects only.
        if (budget != nullptr && ! budget->spend (entry.size))
            return devices;
        const auto end = entry.offset + entry.size;
        Strip strip { sonar::stripName (bytes, entry.offset, end), {}, 0, versionIs32, devices, blobList };
        strip.track = names.match (strip.name);
        readSection (bytes, entry.offset, end, effectSectionId, false, strip);
        if (versionIs32 && strip.track)
            readSection (bytes, entry.offset, end, secondSectionId, true, strip);
    }
    readInstruments (bytes, devices, blobList);
    return devices;
}
} // namespace tonvik
