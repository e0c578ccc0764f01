#include "Core/Formats/FlStudio/FlDevices.h"

#include "Core/Formats/FlStudio/FlEventKinds.h"
#include "Core/Formats/FlStudio/FlFields.h"
#include "Core/Formats/FlStudio/FlVersionRules.h"
#include "Core/Formats/FlStudio/FlWrapperRecords.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tonvik::flstudio
{
namespace
{
constexpr std::string_view wrapper = "Fruity Wrapper";
// The mixer has ten effect slots on every insert.
constexpr std::uint32_t insertSlots = 10;
constexpr std::array pluginFileEndings { ".dll", ".vst", ".vst3", ".component", ".clap" };

struct TextRun
{
    std::size_t offset = 0;
    std::string text;
};

bool inside (const FlEvent& event, std::size_t size)
{
    return event.offset <= size && event.size <= size - event.offset;
}

bool endsDevice (std::uint8_t id)
{
    return id == newChannel || id == pluginNameEvent || id == insertStart;
}

/** Every run of at least three printable ASCII bytes, with where it starts. */
std::vector<TextRun> textRuns (const std::uint8_t* data, std::size_t size)
{
    std::vector<TextRun> runs;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size; ++i)
    {
        if (i < size && data[i] >= 0x20 && data[i] <= 0x7e)
            continue;
        if (i - start >= 3)
            runs.push_back ({ start, std::string (reinterpret_cast<const char*> (data + start), i - start) });
        start = i + 1;
    }
    return runs;
}

bool endsWithDigit (const std::string& text)
{
    return ! text.empty() && text.back() >= '1' && text.back() <= '9';
}

/** A text as the wrapper stores it, without the counter digit it appends and without quotes.
    The 3 of a ".vst3" ending is part of the name, not a counter. */
std::string stateString (std::string text)
{
    if (text.size() > 3 && endsWithDigit (text) && ! text.ends_with (".vst3"))
        text.pop_back();
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
        text = text.substr (1, text.size() - 2);
    return text;
}

bool endsWithPluginFile (std::string_view text)
{
    return std::any_of (pluginFileEndings.begin(), pluginFileEndings.end(), [&] (auto ending) { return text.ends_with (ending); });
}

bool isAbsolute (std::string_view path)
{
    return path.starts_with ("/") || (path.size() >= 3 && path[1] == ':');
}

/** A plugin FL found in its own plug-in folder is written relative to it: \maker\name.dll. */
bool isUnderPluginFolder (std::string_view path)
{
    return path.size() >= 2 && path[0] == '\\';
}

std::string lastComponent (const std::string& path)
{
    const auto cut = path.find_last_of ("/\\");
    return cut == std::string::npos ? path : path.substr (cut + 1);
}

bool isNameCandidate (const std::string& run)
{
    if (run.starts_with ("audio.") || run.starts_with ("VST") || run == "VstW" || run == "CcnK" || run == "bplist00")
        return false;
    if (run.find ('/') != std::string::npos || run.find (":\\") != std::string::npos || endsWithPluginFile (run))
        return false;
    return run.size() >= 3 && run.size() <= 80;
}

/** The hosted plugin's name: the last name-like text before its file path or property list. */
std::string wrappedName (const std::vector<TextRun>& runs, const std::string& fileName)
{
    std::optional<std::size_t> boundary;
    for (const auto& run : runs)
    {
        const auto& text = run.text;
        if (text == "bplist00" || text.find (".vst") != std::string::npos || text.find (".dll") != std::string::npos
            || text.find (".clap") != std::string::npos || text.find (".component") != std::string::npos)
            boundary = std::min (boundary.value_or (run.offset), run.offset);
    }

    std::optional<std::string> name;
    for (const auto& run : runs)
    {
        if (! isNameCandidate (run.text) || (boundary && run.offset >= *boundary))
            continue;
        name = run.text;
        if (name->size() > 3 && endsWithDigit (*name))
            name->pop_back();
    }
    if (name)
        return *name;

    auto file = lastComponent (fileName);
    for (const std::string_view ending : { ".vst3", ".component", ".clap", ".dll", ".vst" })
        if (file.ends_with (ending))
        {
            file.resize (file.size() - ending.size());
            break;
        }
    return file;
}

std::string wrappedFormat (const std::vector<TextRun>& runs, const std::string& fileName)
{
    if (fileName.ends_with (".dll") || fileName.ends_with (".vst"))
        return "vst2";
    if (fileName.ends_with (".vst3"))
        return "vst3";
    if (fileName.ends_with (".component"))
        return "au";
    if (fileName.ends_with (".clap"))
        return "clap";
    for (const auto& run : runs)
    {
        if (run.text.starts_with ("audio."))
            return "clap";
        if (run.text.starts_with ("aumu") || run.text.starts_with ("aufx"))
            return "au";
        if (run.text.starts_with ("VST"))
            return "vst3";
    }
    return "unknown";
}

/** A channel or slot name without the " #2", " #3" ... FL adds to the name of a copy: the
    plugin is the same whichever copy names it. */
std::string withoutCopyNumber (std::string name)
{
    const auto hash = name.rfind (" #");
    if (hash == std::string::npos || hash == 0 || hash + 2 == name.size())
        return name;
    if (std::all_of (name.begin() + static_cast<std::ptrdiff_t> (hash) + 2, name.end(), [] (char c) { return c >= '0' && c <= '9'; }))
        name.resize (hash);
    return name;
}

std::string insertNameOf (std::size_t insert, const std::string& insertName)
{
    if (insert == 0)
        return "Master";
    if (! insertName.empty())
        return insertName;
    return "Insert " + std::to_string (insert);
}

/** The place of a device: a channel's instrument, or an effect in an insert slot. */
struct Place
{
    std::int64_t channel = -1;
    std::size_t insert = 0;
    std::int32_t slot = 0;
    bool isInsert = false;
};

/** The data event of the plugin whose name event is at `nameEvent`: the first event 213
    before the next device, when it lies inside the file and is not empty. */
std::span<const std::uint8_t> pluginDataOf (const FlDocument& document, const std::uint8_t* bytes, std::size_t size, std::size_t nameEvent)
{
    for (auto i = nameEvent + 1; i < document.events.size() && ! endsDevice (document.events[i].id); ++i)
    {
        const auto& event = document.events[i];
        if (event.id != pluginData)
            continue;
        if (inside (event, size) && event.size > 0)
            return { bytes + event.offset, static_cast<std::size_t> (event.size) };
        break;
    }
    return {};
}

/** The first text of the data that names a plugin file in a form `accepts`. */
std::string pluginFile (const std::vector<TextRun>& runs, bool (*accepts) (std::string_view))
{
    for (const auto& run : runs)
        if (auto cleaned = stateString (run.text); endsWithPluginFile (cleaned) && accepts (cleaned))
            return cleaned;
    return {};
}

ProjectDevice wrapperDevice (std::span<const std::uint8_t> data, const std::string& name, const std::string& shownName,
                             const Place& place, const std::string& insertName)
{
    const auto runs = data.empty() ? std::vector<TextRun>() : textRuns (data.data(), data.size());

    ProjectDevice device;
    device.format = "unknown";
    if (name != wrapper)
    {
        device.name = name;
        device.format = "builtin";
        device.vendor = "Image-Line";
        device.pluginId = "builtin:fl:" + name;
        device.fileName = pluginFile (runs, isAbsolute);
    }
    else
    {
        const auto records = wrapperRecords (data);
        const auto recordText = [&] (std::uint32_t id) { return records ? wrapperRecordText (*records, id) : std::string(); };
        device.fileName = pluginFile (runs, isAbsolute);
        if (device.fileName.empty())
            device.fileName = pluginFile (runs, isUnderPluginFolder);
        device.format = wrappedFormat (runs, device.fileName);
        // Without a file or a kind of plugin, the texts of the data may be no more than the
        // plugin's state; the name the slot shows, or the wrapper's name record, is then the
        // one to trust.
        if (! device.fileName.empty() || device.format != "unknown")
            device.name = wrappedName (runs, device.fileName);
        if (device.name.empty())
            device.name = withoutCopyNumber (shownName);
        if (device.name.empty())
            device.name = recordText (wrapperNameRecord);
        for (const auto& run : runs)
            if (auto cleaned = stateString (run.text); cleaned == "u-he" || cleaned == "Image-Line" || cleaned == "Vital Audio")
            {
                device.vendor = std::move (cleaned);
                break;
            }
        if (device.vendor.empty())
            device.vendor = recordText (wrapperVendorRecord);
        if (device.format == "clap")
            for (const auto& run : runs)
                if (run.text.starts_with ("audio."))
                {
                    auto id = run.text;
                    if (endsWithDigit (id))
                        id.pop_back();
                    device.pluginId = "clap:" + id;
                    break;
                }
    }

    if (place.isInsert)
    {
        device.channel = insertNameOf (place.insert, insertName);
        device.slot = place.slot;
        device.role = "audioFX";
    }
    else
    {
        device.trackDawId = "fl_track_" + std::to_string (place.channel);
        device.role = "instrument";
    }
    return device;
}

ProjectDevice builtInSampler (std::int64_t channel)
{
    ProjectDevice device;
    device.trackDawId = "fl_track_" + std::to_string (channel);
    device.format = "builtin";
    device.role = "instrument";
    device.name = "Sampler";
    device.pluginId = "builtin:fl:Sampler";
    device.vendor = "Image-Line";
    return device;
}

/** The type event of each channel, as the gathering reads it: the first one while the
    channel is current. */
std::vector<std::optional<std::uint32_t>> channelTypes (const FlDocument& document)
{
    std::vector<std::optional<std::uint32_t>> types;
    bool current = false;
    for (const auto& event : document.events)
    {
        if (event.id == newChannel)
        {
            types.emplace_back();
            current = true;
        }
        else if (event.id == selectPattern)
            current = false;
        else if (event.id == channelTypeEvent && current && ! types.back())
            types.back() = event.value;
    }
    return types;
}

/** Where the mixer's events have come to: the insert whose events come now and how many of
    its slots have ended. */
struct MixerPosition
{
    std::size_t insert = 0;
    std::uint32_t slotsEnded = 0;
    std::string insertName;
};

/** The place of the effect whose name event is at `nameEvent`, when its placement follows
    before the next device. The effect stays on the insert whose events it is among, and in
    the slot that the slot's closing index names (the placement's slot without one); a slot
    number out of range is counted in `unusableSlots` and the slot's position taken instead. */
std::optional<Place> effectPlace (const FlDocument& document, std::size_t size, std::size_t nameEvent, const std::uint8_t* bytes,
                                  const MixerPosition& position, std::int64_t& unusableSlots)
{
    std::optional<std::uint32_t> placedSlot, indexedSlot;
    for (auto i = nameEvent + 1; i < document.events.size() && ! endsDevice (document.events[i].id) && ! indexedSlot; ++i)
    {
        const auto& event = document.events[i];
        if (event.id == slotIndex)
            indexedSlot = event.value;
        else if (event.id == pluginPlacement && ! placedSlot)
        {
            if (event.size != 52 || ! inside (event, size))
                return std::nullopt;
            placedSlot = readLittle (bytes + event.offset + 4, 4);
        }
    }
    if (! placedSlot)
        return std::nullopt;
    auto slot = indexedSlot.value_or (*placedSlot);
    if (slot >= insertSlots)
    {
        ++unusableSlots;
        slot = position.slotsEnded;
    }
    return Place { -1, position.insert, static_cast<std::int32_t> (slot), true };
}
} // namespace

std::vector<ProjectDevice> readFlStudioDevices (const FlDocument& document, const std::uint8_t* bytes, std::size_t size,
                                                std::vector<std::size_t>* eventIndexes, FlDeviceLosses* losses)
{
    const bool ascii = flTextIsAscii (document.version);
    const auto types = channelTypes (document);
    const auto textOf = [&] (const FlEvent& event)
    {
        std::string error;
        return inside (event, size) ? readName (bytes + event.offset, static_cast<std::size_t> (event.size), ascii, error)
                                    : std::string();
    };
    // The name the channel or slot shows follows its plugin's name, before the plugin's data.
    const auto shownNameAfter = [&] (std::size_t nameEvent)
    {
        for (auto i = nameEvent + 1; i < document.events.size(); ++i)
        {
            const auto id = document.events[i].id;
            if (endsDevice (id) || id == slotIndex)
                break;
            if (id == utf16ChannelName || (ascii && id == asciiChannelName))
                return textOf (document.events[i]);
        }
        return std::string();
    };

    std::vector<ProjectDevice> devices;
    std::int64_t channel = -1;
    bool mixer = false;
    // An insert's name comes before the event that begins it.
    MixerPosition position;
    std::string pendingName;
    FlDeviceLosses lost;

    for (std::size_t i = 0; i < document.events.size(); ++i)
    {
        const auto& event = document.events[i];
        if (event.id == newChannel)
            ++channel;
        else if (event.id == insertName)
            pendingName = textOf (event);
        else if (event.id == slotIndex)
            ++position.slotsEnded;
        else if (event.id == insertStart)
        {
            if (mixer)
                ++position.insert;
            mixer = true;
            position.slotsEnded = 0;
            position.insertName = std::move (pendingName);
            pendingName.clear();
        }
        if (event.id != pluginNameEvent)
            continue;

        const auto name = textOf (event);
        std::optional<Place> place;
        std::optional<ProjectDevice> device;
        if (! mixer && name.empty())
        {
            // Layer, audio-clip and automation channels hold no sampler, whatever their name says.
            const auto type = channel >= 0 && static_cast<std::size_t> (channel) < types.size() ? types[static_cast<std::size_t> (channel)]
                                                                                                  : std::nullopt;
            if (! type || *type < layerChannelType || *type > automationChannelType)
                device = builtInSampler (channel);
        }
        else if (mixer)
            place = effectPlace (document, size, i, bytes, position, lost.unusableSlots);
        else
            place = Place { channel, 0, 0, false };

        std::optional<std::size_t> zeroedAt;
        if (place)
        {
            const auto data = pluginDataOf (document, bytes, size, i);
            device = wrapperDevice (data, name, shownNameAfter (i), *place, mixer ? position.insertName : std::string());
            if (name == wrapper)
                if (const auto at = zeroedWrapperRecord (data))
                    zeroedAt = static_cast<std::size_t> (data.data() - bytes) + *at;
        }

        const bool namesNothing
            = device && name == wrapper && device->name.empty() && device->fileName.empty() && device->format == "unknown";
        if (zeroedAt)
            lost.damagedPlugins.push_back ((place->isInsert ? insertNameOf (place->insert, position.insertName) + ", Platz "
                                                                  + std::to_string (place->slot + 1)
                                                            : "Kanal " + std::to_string (place->channel))
                                           + ": Nullbytes ab Byte " + std::to_string (*zeroedAt)
                                           + " der Datei, wo ein Datensatz des Plugins beginnt; "
                                           + (namesNothing ? "nicht mehr zu erkennen, weggelassen" : device->name + " ohne Einstellungen"));
        if (! device || namesNothing)
            continue;
        devices.push_back (std::move (*device));
        if (eventIndexes != nullptr)
            eventIndexes->push_back (i);
    }
    if (losses != nullptr)
        *losses = std::move (lost);
    return devices;
}
} // namespace tonvik::flstudio
