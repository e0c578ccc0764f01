/*
 * Turns a song's instrument and effect entries into MdDevice records appended to read.devices. A
 * track's position ties the song's lists together: the same index selects its instrument number,
 * its switch and its effect list. readDevice fills in what identifies a device, while its callers
 * set track, role, slot and enabled around it. An entry it refuses adds one to counts.unreadable
 * and the walk goes on.
 */
#include "Core/Formats/MorningDaw/MdDevices.h"

#include "Core/Formats/MorningDaw/MdFields.h"
#include "Core/Bytes/HexDigit.h"

#include <string>

namespace tonvik
{
namespace
{
/** Twelve pairs of hex digits as three four-character codes "type:subtype:maker"; empty when a
    pair is no printable character. */
std::string audioUnitCodes (std::string_view hex)
{
    // Twelve bytes make three codes of four characters, so no other length can be read. The digits
    // 61756678 give "aufx".
    if (hex.size() != 24)
        return {};
    std::string codes;
    for (std::size_t i = 0; i < hex.size(); i += 2)
    {
        const auto high = hexDigitValue (hex[i]);
        const auto low = hexDigitValue (hex[i + 1]);
        if (high < 0 || low < 0 || high * 16 + low < 32 || high * 16 + low > 126)
            return {};
        // Colons fall before the bytes at i = 8 and i = 16, which separates the three codes.
        if (i > 0 && i % 8 == 0)
            codes += ':';
        codes += static_cast<char> (high * 16 + low);
    }
    return "au:" + codes;
}

// False comes back before the first write, so a refused entry leaves the device as the caller set
// it up.
bool readDevice (const JsonValue& object, MdDevice& device)
{
    const auto* name = jsonString (mdField (&object, "name"));
    const auto kind = mdInteger (&object, "kind");
    if (name == nullptr || name->empty() || ! kind)
        return false;
    device.name = *name;

    const auto* id = jsonString (mdField (&object, "clap_id"));
    if (id == nullptr || id->empty())
    {
        device.format = "builtin";
        device.pluginId = "builtin:morningdaw:" + std::to_string (*kind);
        return true;
    }
    const std::string_view clapId = *id;
    if (clapId.starts_with ("vst3:"))
    {
        device.format = "vst3";
        // 37 is the five characters of "vst3:" and 32 more. With another length the device is
        // still kept, only without an id.
        device.pluginId = clapId.size() == 37 ? *id : std::string();
    }
    else if (clapId.starts_with ("au:"))
    {
        device.format = "au";
        device.pluginId = audioUnitCodes (clapId.substr (3));
    }
    else
    {
        device.format = "clap";
        device.pluginId = "clap:" + *id;
    }

    if (const auto* shown = jsonString (mdField (&object, "plugin_name")); shown != nullptr && ! shown->empty())
        device.name = *shown;
    if (const auto* vendor = jsonString (mdField (&object, "plugin_vendor")))
        device.vendor = *vendor;
    if (const auto* state = jsonString (mdField (&object, "clap_state")))
        device.clapState = *state;
    return true;
}

std::optional<bool> switchedOn (const JsonValue* object)
{
    // A missing or non-integer "on" stays empty, which keeps an unknown state apart from off.
    if (const auto on = mdInteger (object, "on"))
        return *on != 0;
    return std::nullopt;
}

void readEffects (const JsonValue* list, std::int64_t track, MdSong& read)
{
    if (list == nullptr || list->kind != JsonValue::Kind::array)
        return;
    for (std::size_t k = 0; k < list->items.size(); ++k)
    {
        MdDevice device;
        device.track = track;
        device.role = "audioFX";
        // Refused entries use up a slot too: with the second of three unreadable, the others get
        // slots 0 and 2.
        device.slot = static_cast<std::int32_t> (k);
        if (! readDevice (list->items[k], device))
        {
            ++read.counts.unreadable;
            continue;
        }
        device.enabled = switchedOn (&list->items[k]);
        read.devices.push_back (std::move (device));
    }
}
} // namespace

void readMdDevices (const JsonValue& song, MdSong& read)
{
    const auto* instruments = mdList (&song, "instruments");
    const auto* trackInstruments = mdList (&song, "track_inst");
    if (instruments != nullptr && trackInstruments != nullptr)
    {
        const auto* switches = mdList (&song, "track_instrument_dev");
        for (std::size_t i = 0; i < trackInstruments->size(); ++i)
        {
            const auto number = jsonInteger (&(*trackInstruments)[i]);
            // Numbers start at 1, so 3 selects index 2. A 0 must stop here, as the subtraction
            // below would turn it into a huge index.
            if (! number || *number < 1 || static_cast<std::uint64_t> (*number) > instruments->size())
                continue;
            MdDevice device;
            device.track = static_cast<std::int64_t> (i);
            device.role = "instrument";
            if (! readDevice ((*instruments)[static_cast<std::size_t> (*number - 1)], device))
            {
                ++read.counts.unreadable;
                continue;
            }
            // The switch is looked up by track, not by instrument number; a list that is too short
            // leaves enabled empty.
            if (switches != nullptr && i < switches->size())
                device.enabled = switchedOn (&(*switches)[i]);
            read.devices.push_back (std::move (device));
        }
    }

    if (const auto* trackEffects = mdList (&song, "track_dsp"))
        for (std::size_t i = 0; i < trackEffects->size(); ++i)
            readEffects (&(*trackEffects)[i], static_cast<std::int64_t> (i), read);
    readEffects (mdField (&song, "master_dsp"), -1, read);
}
} // namespace tonvik
