/*
 * Extracts the saved state of each plugin in a project and repackages it in the form the exporter
 * uses. For each device, the data event after its name event is split into numbered records, one
 * of which gives the plugin format and so selects the filler. Each filler checks the lengths and
 * marker words around the state, strips them, and builds the target from what remains. Fillers
 * return an empty string for success and otherwise the reason, which goes back to `deviceStates`.
 */
#include "Core/Formats/FlStudio/FlPluginStates.h"

#include "Core/Formats/FlStudio/FlDevices.h"
#include "Core/Formats/FlStudio/FlEventKinds.h"
#include "Core/Formats/FlStudio/FlWrapperRecords.h"
#include "Core/Bytes/LittleEndian.h"
#include "Core/PluginStates/DeviceStates.h"
#include "Core/PluginStates/ExportStateFillers.h"
#include "Core/PluginStates/VstPreset.h"
#include "Core/PluginStates/VstProgramFiles.h"
#include "Core/PluginIds/StudioOneAuPluginId.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tonvik
{
namespace
{
using Span = std::span<const std::uint8_t>;

enum Record : std::uint32_t
{
    formatRecord = 50,
    vst2IdRecord = 51,
    classRecord = 52,
    stateRecord = 53,
    clapIdRecord = 58,
};

std::string reasonText (std::string_view reason)
{
    return std::string (reason);
}

// Does no bounds check: the caller must know that four bytes exist at this position. The size
// tests in the fillers come first for that reason.
std::uint32_t u32At (Span s, std::size_t at)
{
    return readLe32 (s.data() + at);
}

std::int32_t i32At (Span s, std::size_t at)
{
    return static_cast<std::int32_t> (readLe32 (s.data() + at));
}

// Several codes share a format. An unlisted code gives none, which the caller reports as an
// unsupported format.
std::optional<std::string_view> formatOfCode (std::uint32_t code)
{
    switch (code)
    {
        case 0: case 4: return "vst2";
        case 7: case 8: return "vst3";
        case 9: case 10: return "au";
        case 12: return "clap";
        default: return std::nullopt;
    }
}

bool startsWithFruity (std::string_view text)
{
    constexpr std::string_view fruity = "fruity";
    if (text.size() < fruity.size())
        return false;
    // Letter case is ignored. The cast matters because `tolower` is undefined for negative
    // character values.
    for (std::size_t i = 0; i < fruity.size(); ++i)
        if (std::tolower (static_cast<unsigned char> (text[i])) != fruity[i])
            return false;
    return true;
}

/** 32 upper-case hexadecimal digits: the first three fields little-endian, the rest in order. */
std::string classIdOf (Span id)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    const auto hex = [&] (std::uint64_t value, int width)
    {
        for (int shift = 4 * (width - 1); shift >= 0; shift -= 4)
            text.push_back (digits[(value >> shift) & 0xf]);
    };
    // The bytes 78 56 34 12 at the start come out as 12345678, while the last eight bytes keep
    // their order. The identifier must be 16 bytes long, which `fillVst3` checks.
    hex (u32At (id, 0), 8);
    hex (readLe16 (id.data() + 4), 4);
    hex (readLe16 (id.data() + 6), 4);
    for (std::size_t i = 8; i < 16; ++i)
        hex (id[i], 2);
    return text;
}

std::string fillAu (Span codes, Span state, ExportPluginState& target)
{
    // The state has a 12-byte header: a zero word, the length of the rest and another zero word. A
    // payload of 100 bytes therefore needs 112 in all. The sum is made in 64 bits so that a huge
    // length cannot wrap round and match.
    if (codes.size() != 16 || state.size() < 12 || u32At (state, 0) != 0 || u32At (state, 8) != 0
        || std::uint64_t { u32At (state, 4) } + 12 != state.size())
        return reasonText (settingsMismatchReason);
    // Filled into a copy, so the target stays untouched when the identifier check below fails.
    auto copy = target;
    std::string reason;
    if (! fillAuExportState ({ state.begin() + 12, state.end() }, copy, reason))
        return reason;
    // The identifier made from the class record must equal the one found in the state itself, so a
    // state is not attached to a different plugin.
    const auto guid = studioOneAuGuid (u32At (codes, 4), u32At (codes, 8), u32At (codes, 0));
    if (! guid || "au:" + *guid != copy.pluginId)
        return reasonText (settingsMismatchReason);
    target = std::move (copy);
    return {};
}

std::string fillVst3 (Span classId, Span state, ExportPluginState& target)
{
    // The fixed part is 92 bytes, with the component's length at 84 between two words that must be
    // 3 and 0.
    if (classId.size() != 16 || state.size() < 92 || u32At (state, 80) != 3 || u32At (state, 88) != 0)
        return reasonText (settingsMismatchReason);
    const auto n = u32At (state, 84);
    // The subtraction cannot wrap, as at least 92 bytes are known to exist. In a state of 200
    // bytes the length may be up to 108; a shorter one is accepted and the bytes after it are left
    // out.
    if (n == 0 || n > state.size() - 92)
        return reasonText (settingsMismatchReason);

    VstPreset preset;
    preset.classId = classIdOf (classId);
    preset.component.assign (state.begin() + 92, state.begin() + 92 + n);
    preset.hasController = false;
    std::vector<std::uint8_t> file;
    if (! writeVstPreset (preset, file))
        return reasonText (settingsMissingReason);
    std::string reason;
    fillVst3ExportState (file, preset.classId, target, reason);
    return reason;
}

std::string fillClap (Span idRecord, Span state, ExportPluginState& target)
{
    // Zero padding at the end is not part of the identifier, so a record of nothing but zeros
    // counts as empty and is refused.
    auto idLength = idRecord.size();
    while (idLength > 0 && idRecord[idLength - 1] == 0)
        --idLength;
    if (idLength == 0 || idLength >= 256)
        return reasonText (invalidIdentifierReason);
    if (state.size() < 4 || u32At (state, 0) != 0)
        return reasonText (settingsMismatchReason);

    Span own;
    // Two layouts are accepted, the stricter first. A 20-byte state with 8 at offset 4 and 0 at
    // offset 8 yields the 8 bytes from offset 12; with other words there it yields the 16 bytes
    // from offset 4.
    if (state.size() >= 12 && u32At (state, 8) == 0 && std::uint64_t { u32At (state, 4) } + 12 == state.size())
        own = state.subspan (12);
    else if (state.size() >= 5)
        own = state.subspan (4);
    else
        return reasonText (settingsMismatchReason);

    const std::string id (reinterpret_cast<const char*> (idRecord.data()), idLength);
    target.format = "clap";
    target.stateKind = "clap-preset";
    target.pluginId = "clap:" + id;
    target.stateBytes.assign ({ 'c', 'l', 'a', 'p' });
    // The identifier's length is written with the highest byte first, so 20 becomes 00 00 00 14,
    // followed by the identifier and then the plugin's own state.
    for (int shift = 24; shift >= 0; shift -= 8)
        target.stateBytes.push_back (static_cast<std::uint8_t> (idLength >> shift));
    target.stateBytes.insert (target.stateBytes.end(), id.begin(), id.end());
    target.stateBytes.insert (target.stateBytes.end(), own.begin(), own.end());
    return {};
}

std::string fillVst2Chunk (std::uint32_t id, Span chunk, ExportPluginState& target)
{
    std::vector<std::uint8_t> file;
    // A chunk that starts with this mark is already a complete program or bank file and is passed
    // on as it is; anything else is wrapped in a bank first.
    if (chunk.size() > 3 && std::memcmp (chunk.data(), "CcnK", 4) == 0)
        file.assign (chunk.begin(), chunk.end());
    else if (! writeVstBankChunk (id, 1, 0, chunk, file))
        return reasonText (settingsMissingReason);
    std::string reason;
    fillVst2ExportState (file, id, target, reason);
    return reason;
}

std::string fillVst2Floats (std::uint32_t id, Span area, ExportPluginState& target)
{
    if (area.size() < 4)
        return reasonText (settingsMismatchReason);
    const auto count = u32At (area, 0);
    // Has to come before the next read, which lies just past the last value. The 64-bit arithmetic
    // keeps a large count from wrapping.
    if (count < 1 || count > maxVstParameters || area.size() < 8 + 4 * std::uint64_t { count })
        return reasonText (settingsMismatchReason);
    const auto records = u32At (area, 4 + 4 * std::size_t { count });
    // The size must match exactly: 2 values and 1 record need 8 + 8 + 25 = 41 bytes.
    if (area.size() != 8 + 4 * std::uint64_t { count } + 25 * std::uint64_t { records })
        return reasonText (settingsMismatchReason);

    std::vector<std::uint32_t> words;
    words.reserve (count);
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto word = u32At (area, 4 + 4 * i);
        // All exponent bits set means infinity or not a number, which no parameter may hold, so
        // the whole state is refused.
        if ((word & 0x7f800000u) == 0x7f800000u)
            return reasonText (settingsMismatchReason);
        words.push_back (word);
    }
    std::vector<std::uint8_t> file;
    if (! writeVstParameterProgram (id, 1, {}, words, file))
        return reasonText (settingsMissingReason);
    std::string reason;
    fillVst2ExportState (file, id, target, reason);
    return reason;
}

std::string lastComponent (const std::string& path)
{
    // Both kinds of slash are accepted, whichever system the path was written on. A path without
    // one is returned whole.
    const auto cut = path.find_last_of ("/\\");
    return cut == std::string::npos ? path : path.substr (cut + 1);
}

std::string fillVst2 (const ProjectDevice& device, Span idRecord, Span state, ExportPluginState& target)
{
    // FL Studio's own plugins built as VST2 only run inside FL Studio.
    if (startsWithFruity (device.name) || startsWithFruity (lastComponent (device.fileName)))
        return reasonText (formatNotSupportedReason);
    if (idRecord.size() != 4 || u32At (idRecord, 0) == 0)
        return reasonText (invalidIdentifierReason);
    const auto id = u32At (idRecord, 0);
    // Five bytes are needed for the leading word and the kind byte after it, which selects the
    // layout below.
    if (state.size() < 5 || i32At (state, 0) != -9)
        return reasonText (formatNotSupportedReason);

    const auto kind = state[4];
    const auto size = state.size();
    if (kind == 12 || kind == 13 || kind == 15)
    {
        // The long header has -2 at offset 5 and the length at 9, and the chunk starts at 21. The
        // short one has the length at 5 and starts at 13, and is not accepted for kind 15. A chunk
        // of 1000 bytes thus makes a state of 1021 or 1013.
        if (size >= 21 && i32At (state, 5) == -2 && u32At (state, 9) != 0 && std::uint64_t { u32At (state, 9) } + 21 == size
            && u32At (state, 13) == 0)
            return fillVst2Chunk (id, state.subspan (21), target);
        if (kind != 15 && size >= 14 && std::uint64_t { u32At (state, 5) } + 13 == size)
            return fillVst2Chunk (id, state.subspan (13), target);
        return reasonText (formatNotSupportedReason);
    }
    if (kind != 5)
        return reasonText (formatNotSupportedReason);
    // The values follow the same two header lengths, 21 and 13 bytes, but here the words before
    // them must be zero instead of giving a length. The minimum sizes of 25 and 17 leave room for
    // the count that `fillVst2Floats` reads first.
    if (size >= 25 && i32At (state, 5) == -2)
    {
        if (u32At (state, 9) != 0 || u32At (state, 13) != 0 || u32At (state, 17) != 0)
            return reasonText (settingsMismatchReason);
        return fillVst2Floats (id, state.subspan (21), target);
    }
    if (size >= 17 && u32At (state, 5) == 0 && u32At (state, 9) == 0)
        return fillVst2Floats (id, state.subspan (13), target);
    return reasonText (settingsMismatchReason);
}

// A missing record and an empty one look the same to the callers, whose size checks then refuse
// both.
Span recordOf (const flstudio::WrapperRecords& records, std::uint32_t id)
{
    const auto found = records.find (id);
    return found != records.end() ? found->second : Span {};
}

/** The device's data event: the first event 213 before the next channel, name or mixer marker. */
const FlEvent* dataEventAfter (const FlDocument& document, std::size_t nameEvent)
{
    // Stopping at the next marker keeps a device that has no data from taking over the data of the
    // one after it.
    for (auto i = nameEvent + 1; i < document.events.size(); ++i)
    {
        const auto id = document.events[i].id;
        if (id == flstudio::newChannel || id == flstudio::pluginNameEvent || id == flstudio::insertStart)
            return nullptr;
        if (id == flstudio::pluginData)
            return &document.events[i];
    }
    return nullptr;
}
} // namespace

std::vector<ExportPluginState> readFlStudioPluginStates (const std::uint8_t* bytes, std::size_t size)
{
    const auto read = readFlStudio (bytes, size);
    if (! read.document)
        return {};
    const auto& document = *read.document;
    std::vector<std::size_t> nameEvents;
    // `nameEvents` runs parallel to `devices`: entry i is the event index from which the search
    // for device i's data starts.
    const auto devices = flstudio::readFlStudioDevices (document, bytes, size, &nameEvents);

    return deviceStates (devices,
                         [&] (std::size_t i, const ProjectDevice& device, ExportPluginState& state)
                         {
                             if (device.format == "builtin")
                                 return reasonText (formatNotSupportedReason);
                             const auto* event = dataEventAfter (document, nameEvents[i]);
                             // The event must lie wholly inside the file and keep to the size
                             // limit before a view of its bytes is made; the subtraction avoids
                             // overflow.
                             if (event == nullptr || event->offset > size || event->size > size - event->offset || event->size < 4
                                 || event->size > maxPluginStateBytes)
                                 return reasonText (settingsMissingReason);

                             const std::span<const std::uint8_t> data (bytes + event->offset, static_cast<std::size_t> (event->size));
                             const auto records = flstudio::wrapperRecords (data);
                             // A state that is absent, empty or overwritten with zeros is reported
                             // as missing settings, before the format is looked at.
                             if (! records || recordOf (*records, stateRecord).empty() || flstudio::zeroedWrapperRecord (data))
                                 return reasonText (settingsMissingReason);
                             const auto code = recordOf (*records, formatRecord);
                             const auto format = code.size() >= 4 ? formatOfCode (u32At (code, 0)) : std::nullopt;
                             if (! format)
                                 return reasonText (formatNotSupportedReason);
                             // A format already known for the device must agree with the one in
                             // its data; "unknown" accepts whatever the data says.
                             if (device.format != "unknown" && device.format != *format)
                                 return reasonText (settingsMismatchReason);

                             const auto stateBytes = recordOf (*records, stateRecord);
                             if (*format == "au")
                                 return fillAu (recordOf (*records, classRecord), stateBytes, state);
                             if (*format == "vst3")
                                 return fillVst3 (recordOf (*records, classRecord), stateBytes, state);
                             if (*format == "clap")
                                 return fillClap (recordOf (*records, clapIdRecord), stateBytes, state);
                             // Only "vst2" is left here, as `formatOfCode` returns no other names
                             // than the four handled.
                             return fillVst2 (device, recordOf (*records, vst2IdRecord), stateBytes, state);
                         });
}
} // namespace tonvik
