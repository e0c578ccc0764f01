#include "Core/PluginStates/VstPreset.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/Bytes/LittleEndian.h"
#include "Core/PluginIds/PluginIdText.h"

#include <cstring>
#include <limits>
#include <string_view>

namespace tonvik
{
namespace
{
/*  The .vstpreset file, numbers little-endian:
      0        "VST3"
      4        format version, 32-bit, 1
      8        class id, 32 ASCII hexadecimal characters
      40       offset L of the chunk list, 64-bit
      48       the chunks' data back to back: component, controller, information
      L        "List", entry count N (32-bit, 1 to 3), N entries of 20 bytes each:
               id (4 characters), offset (64-bit), size (64-bit)
    The entries stand as "Comp", "Cont", "Info"; the data ends exactly at L and the file
    exactly after the last entry. */
constexpr std::uint64_t headBytes = 48;
constexpr std::uint64_t listHeadBytes = 8;
constexpr std::uint64_t entryBytes = 20;

struct Entry
{
    std::string_view id;
    std::uint64_t offset = 0, size = 0;
};

Entry entryAt (const std::uint8_t* bytes, std::uint64_t listOffset, std::uint32_t i)
{
    const auto* p = bytes + listOffset + listHeadBytes + i * entryBytes;
    return { std::string_view (reinterpret_cast<const char*> (p), 4), readLe64 (p + 4), readLe64 (p + 12) };
}
} // namespace

bool readVstPreset (const std::uint8_t* bytes, std::size_t size, VstPreset& preset)
{
    if (bytes == nullptr || size < minVstPresetBytes)
        return false;
    if (std::memcmp (bytes, "VST3", 4) != 0 || readLe32 (bytes + 4) != 1)
        return false;

    const std::string_view classId (reinterpret_cast<const char*> (bytes + 8), 32);
    if (! isHexClassId (classId))
        return false;

    const auto list = readLe64 (bytes + 40);
    if (list < headBytes || list > size || size - list < listHeadBytes + entryBytes)
        return false;
    if (std::memcmp (bytes + list, "List", 4) != 0)
        return false;
    const auto count = readLe32 (bytes + list + 4);
    if (count < 1 || count > 3 || size - list != listHeadBytes + entryBytes * count)
        return false;

    const auto component = entryAt (bytes, list, 0);
    if (component.id != "Comp" || component.offset != headBytes || component.size > list - headBytes)
        return false;
    const auto componentEnd = headBytes + component.size;

    VstPreset read;
    read.classId = std::string (classId);
    read.component.assign (bytes + headBytes, bytes + componentEnd);

    if (count == 1)
    {
        if (componentEnd != list)
            return false;
        read.hasController = false;
        preset = std::move (read);
        return true;
    }

    const auto controller = entryAt (bytes, list, 1);
    if (controller.id != "Cont" || controller.offset != componentEnd || controller.size > list - componentEnd)
        return false;
    const auto controllerEnd = componentEnd + controller.size;

    if (count == 2 && controllerEnd != list)
        return false;

    if (count == 3)
    {
        const auto info = entryAt (bytes, list, 2);
        if (info.id != "Info" || info.offset != controllerEnd || info.offset > list || info.size != list - info.offset)
            return false;
    }

    read.controller.assign (bytes + componentEnd, bytes + controllerEnd);
    read.hasController = true;
    preset = std::move (read);
    return true;
}

void appendEntry (std::vector<std::uint8_t>& out, const char (&id)[5], std::uint64_t offset, std::uint64_t size)
{
    appendTag (out, id);
    appendU64 (out, offset);
    appendU64 (out, size);
}

bool writeVstPreset (const VstPreset& preset, std::vector<std::uint8_t>& out)
{
    if (! isHexClassId (preset.classId))
        return false;
    if (! preset.hasController && ! preset.controller.empty())
        return false;

    const std::uint64_t componentSize = preset.component.size();
    const std::uint64_t controllerSize = preset.controller.size();
    const std::uint64_t entries = preset.hasController ? 2 : 1;
    constexpr auto most = std::numeric_limits<std::uint64_t>::max();
    const auto tail = listHeadBytes + entryBytes * entries;
    if (componentSize > most - headBytes || controllerSize > most - headBytes - componentSize
        || tail > most - headBytes - componentSize - controllerSize)
        return false;

    const auto list = headBytes + componentSize + controllerSize;
    std::vector<std::uint8_t> file { 'V', 'S', 'T', '3' };
    file.reserve (static_cast<std::size_t> (list + tail));
    put32 (file, 1);
    file.insert (file.end(), preset.classId.begin(), preset.classId.end());
    appendU64 (file, list);
    file.insert (file.end(), preset.component.begin(), preset.component.end());
    file.insert (file.end(), preset.controller.begin(), preset.controller.end());
    appendTag (file, "List");
    put32 (file, static_cast<std::uint32_t> (entries));
    appendEntry (file, "Comp", headBytes, componentSize);
    if (preset.hasController)
        appendEntry (file, "Cont", headBytes + componentSize, controllerSize);

    out = std::move (file);
    return true;
}

bool chosenInstrumentPreset (const ExportPluginState& state, VstPreset& preset)
{
    const std::string_view id = state.pluginId;
    if (! state.chosen || state.format != "vst3" || state.role != "instrument" || ! state.stateBytes.empty()
        || id.size() != 37 || ! id.starts_with ("vst3:") || ! isHexClassId (id.substr (5)))
        return false;

    preset = VstPreset {};
    preset.classId = std::string (id.substr (5));
    preset.hasController = true;
    return true;
}
} // namespace tonvik
