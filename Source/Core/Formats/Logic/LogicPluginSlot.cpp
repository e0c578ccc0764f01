#include "Core/Formats/Logic/LogicPluginSlot.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace tonvik::logic
{
namespace
{
constexpr std::size_t slotOffAt = 112;
constexpr std::size_t slotNameAt = 120;
constexpr std::size_t slotNameRoom = 12;
constexpr std::size_t presetRoomAt = 152;
constexpr std::size_t presetAt = 172;
constexpr std::size_t insertIndexAt = 6;
constexpr std::uint32_t instrumentSlot = 2;
constexpr std::uint32_t instrumentType = 0x61756D75; // 'aumu'

// A slot record's kind at payload byte 4: 1 a plug-in, 2 a MIDI effect, 7 the patch and smart
// controls as an archive, 0 a slot left empty (44 bytes). The same block also keeps the strip's
// name (kind 5, 176 bytes, 192 from GarageBand 10.4.12 on), its recording settings (3, 184
// bytes) and sampler references (4), whose bytes at the codes' place are text or zero.
constexpr std::size_t kindAt = 4;
constexpr std::uint16_t slotKinds[] { 0, 1, 2, 7 };
constexpr std::size_t longestEmptySlot = 184;
constexpr std::size_t codesAt = 132;
constexpr std::size_t codesEnd = 144;

std::string zeroEnded (const Bytes& bytes, std::size_t at, std::size_t room)
{
    std::string text;
    for (std::size_t i = at; i < bytes.size() && i < at + room && bytes[i] != 0; ++i)
        text += static_cast<char> (bytes[i]);
    return text;
}

bool isAudioUnitType (std::uint32_t type)
{
    for (const std::uint32_t known : { 0x61756D75u, 0x61756678u, 0x61756D66u, 0x61756D69u, 0x6175676Eu, 0x6175706Eu, 0x61756663u })
        if (type == known) // aumu, aufx, aumf, aumi, augn, aupn, aufc
            return true;
    return false;
}

bool printableName (const std::string& name)
{
    return ! name.empty() && std::all_of (name.begin(), name.end(), [] (char c) { return static_cast<unsigned char> (c) >= 0x20 && c != 0x7F; });
}

/** A plug-in is a slot that names one of Logic's own ("GAME", "MELC" for its sampler) or an
    Audio Unit type. */
std::optional<PluginSlot> readSlot (const Bytes& payload, std::uint32_t slotNumber, bool onInstrumentStrip, bool instrumentTaken)
{
    if (payload.size() < presetAt)
        return std::nullopt;
    PluginSlot slot;
    slot.slot = slotNumber;
    slot.enabled = payload[slotOffAt] == 0;
    slot.name = zeroEnded (payload, slotNameAt, slotNameRoom);
    const std::string_view code (reinterpret_cast<const char*> (payload.data() + 132), 4);
    slot.builtIn = code == "GAME" || code == "MELC";
    if (! printableName (slot.name) || (! slot.builtIn && ! isAudioUnitType (read32 (payload, 136).value_or (0))))
        return std::nullopt;
    if (! slot.builtIn)
    {
        slot.manufacturer = read32 (payload, 132).value_or (0);
        slot.type = read32 (payload, 136).value_or (0);
        slot.subtype = read32 (payload, 140).value_or (0);
        const auto room = read32 (payload, presetRoomAt).value_or (0);
        if (fits (payload, presetAt, room))
            slot.preset = zeroEnded (payload, presetAt, room);
    }
    // Our export puts the instrument in slot 2; Logic numbers it after its MIDI effects, as the
    // strip's first plug-in of insert place 0.
    const bool firstPlace = ! instrumentTaken && payload[insertIndexAt] == 0;
    slot.instrument = slot.builtIn ? onInstrumentStrip && (slot.slot == instrumentSlot || firstPlace) : slot.type == instrumentType;
    return slot;
}
} // namespace

bool pluginSlotWiped (const Bytes& slot)
{
    const auto kind = read16OrZero (slot, kindAt);
    return slot.size() > longestEmptySlot && std::find (std::begin (slotKinds), std::end (slotKinds), kind) != std::end (slotKinds)
        && std::all_of (slot.begin() + static_cast<std::ptrdiff_t> (codesAt), slot.begin() + static_cast<std::ptrdiff_t> (codesEnd),
                        [] (std::uint8_t b) { return b == 0; });
}

void addPluginSlot (std::vector<PluginSlot>& plugins, const Bytes& slot, std::uint32_t slotNumber, bool onInstrumentStrip)
{
    const bool taken = std::any_of (plugins.begin(), plugins.end(), [] (const PluginSlot& p) { return p.instrument; });
    if (auto plugin = readSlot (slot, slotNumber, onInstrumentStrip, taken))
        plugins.push_back (std::move (*plugin));
}
} // namespace tonvik::logic
