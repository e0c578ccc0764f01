/*
 * Builds the Live devices for a track's plugin states and adds them to its device chain.
 * writeAbletonPlugins picks and orders the states of the track and rejects those that cannot be
 * placed. deviceFor then copies a template device suited to the format and has it filled with the
 * plugin's identity and state. A state that fails at any step is listed with a reason and counted,
 * and the remaining ones still go on, so each state of the track ends up either written or
 * omitted.
 */
#include "Export/Ableton/AbletonPluginXml.h"

#include "Core/PluginStates/AuPresetCodes.h"
#include "Core/PluginStates/StockInstruments.h"
#include "Core/PluginStates/VstPreset.h"
#include "Export/Ableton/AbletonSetXml.h"
#include "Export/Ableton/AbletonTemplates.h"
#include "Export/Ableton/AbletonVst2PluginXml.h"

#include <algorithm>
#include <cctype>

using abletonXml::childPath;
using abletonXml::setValue;

namespace
{
constexpr const char* devicesPath = "DeviceChain/DeviceChain/Devices";

struct StockDevice
{
    std::string_view key;
    const char* element;
};

// Maps stock instrument keys to the tag of the device in the stock template, so "analog" is
// written as an "UltraAnalog" element. A key that is not in this table leads to an omitted device.
constexpr StockDevice stockDevices[] {
    { "operator", "Operator" },
    { "analog", "UltraAnalog" },
    { "wavetable", "InstrumentVector" },
};

bool isInstrument (const tonvik::ExportPluginState& state)
{
    return state.role == "instrument";
}

void omit (const tonvik::ExportPluginState& state, const tonvikExport::Track& track, std::string reason, AbletonSetWriteResult& result)
{
    // The counter and the list grow together here, so rejected states should go through this
    // function.
    ++result.pluginsOmitted;
    result.omitted.push_back ({ state.deviceName.empty() ? "Plugin" : state.deviceName, std::move (reason),
                                track.name.empty() ? std::string() : "track " + track.name });
}

/** A copy of the first child of the template root that is named `name` and, when `infoPath`
    is given, has an element there; null when there is none. */
std::unique_ptr<juce::XmlElement> templateDevice (const juce::String& templates, juce::StringRef name, juce::StringRef infoPath = {})
{
    // The text is parsed anew for each call and the tree is gone on return, so the caller gets a
    // copy of its own to fill. `infoPath` tells apart devices that share a tag: the VST3 and VST2
    // templates are both "PluginDevice" and differ in the info element inside.
    const auto root = juce::parseXML (templates);

    if (root == nullptr)
        return nullptr;

    for (auto* child : root->getChildIterator())
        if (child->hasTagName (name) && (infoPath.isEmpty() || childPath (child, infoPath) != nullptr))
            return std::make_unique<juce::XmlElement> (*child);

    return nullptr;
}

std::unique_ptr<juce::XmlElement> stockDevice (const tonvik::ExportPluginState& state)
{
    std::string key;

    if (! tonvik::stockInstrumentKey (state.pluginId, "ableton", key))
        return nullptr;

    for (const auto& stock : stockDevices)
        if (stock.key == key)
            return templateDevice (abletonStockDevicesText(), stock.element);

    return nullptr;
}

std::string withoutPrefix (const std::string& text, std::string_view prefix)
{
    return text.starts_with (prefix) ? text.substr (prefix.size()) : text;
}

bool sameIgnoringAsciiCase (const std::string& a, const std::string& b)
{
    // The casts matter: toupper is undefined for negative char values other than EOF.
    return a.size() == b.size()
        && std::equal (a.begin(), a.end(), b.begin(),
                       [] (char x, char y) { return std::toupper ((unsigned char) x) == std::toupper ((unsigned char) y); });
}

// Splits 32 hex digits into four words of eight digits, so a leading "0000000A" makes the first
// word 10. The check for length and digits comes first because stoul throws on text that is not a
// number.
bool classIdWords (const std::string& classId, std::array<std::uint32_t, 4>& words)
{
    if (classId.size() != 32 || ! std::all_of (classId.begin(), classId.end(), [] (char c) { return std::isxdigit ((unsigned char) c); }))
        return false;

    for (std::size_t i = 0; i < 4; ++i)
        words[i] = static_cast<std::uint32_t> (std::stoul (classId.substr (i * 8, 8), nullptr, 16));

    return true;
}

void setOnlyText (juce::XmlElement* element, const juce::String& text)
{
    if (element == nullptr)
        return;

    element->deleteAllChildElements();
    element->addTextElement (text);
}

bool fillVst3 (juce::XmlElement& device, const tonvik::ExportPluginState& state)
{
    tonvik::VstPreset preset;

    // The state bytes are read as a preset only when chosenInstrumentPreset yields none.
    if (! tonvik::chosenInstrumentPreset (state, preset) && ! tonvik::readVstPreset (state.stateBytes.data(), state.stateBytes.size(), preset))
        return false;

    std::array<std::uint32_t, 4> words {};

    // The preset must carry the class id of the plugin it is meant for, apart from letter case;
    // otherwise one plugin would be given another's state. The id is also split here, before the
    // device is touched.
    if (! sameIgnoringAsciiCase (withoutPrefix (state.pluginId, "vst3:"), preset.classId) || ! classIdWords (preset.classId, words))
        return false;

    auto* info = childPath (&device, "PluginDesc/Vst3PluginInfo");
    auto* presetElement = childPath (info, "Preset/Vst3Preset");

    if (presetElement == nullptr)
        return false;

    const juce::String type = isInstrument (state) ? "1" : "2";
    setValue (info, "DeviceType", type);
    setValue (presetElement, "DeviceType", type);
    setValue (info, "Name", juce::String::fromUTF8 (state.deviceName.c_str()));

    // The class id stands both in the plugin info and in its preset, and both must name the same
    // plugin.
    for (auto* owner : { info, presetElement })
        if (auto* uid = owner->getChildByName ("Uid"))
            writeUid (*uid, words);

    setOnlyText (presetElement->getChildByName ("ProcessorState"), upperHex (preset.component));
    setOnlyText (presetElement->getChildByName ("ControllerState"), upperHex (preset.controller));
    return true;
}

bool fillAu (juce::XmlElement& device, const tonvik::ExportPluginState& state)
{
    // A view of the state's own bytes, valid only as long as `state` is.
    const std::string_view text (reinterpret_cast<const char*> (state.stateBytes.data()), state.stateBytes.size());
    std::uint32_t type = 0;
    std::uint32_t subtype = 0;
    std::uint32_t manufacturer = 0;

    if (text.empty() || ! tonvik::readAuPluginCodes (text, type, subtype, manufacturer))
        return false;

    auto* info = childPath (&device, "PluginDesc/AuPluginInfo");
    auto* presetElement = childPath (info, "Preset/AuPreset");

    if (presetElement == nullptr)
        return false;

    // The three codes are written as decimal numbers, here and again in the preset below.
    setValue (info, "ComponentType", juce::String (type));
    setValue (info, "ComponentSubType", juce::String (subtype));
    setValue (info, "ComponentManufacturer", juce::String (manufacturer));
    setValue (info, "Name", juce::String::fromUTF8 (state.deviceName.c_str()));
    setValue (info, "Manufacturer", "");
    setValue (info, "ParameterCount", "0");
    // The state bytes go in whole, unlike VST3, where component and controller state are stored
    // apart.
    setOnlyText (presetElement->getChildByName ("Buffer"), upperHex (state.stateBytes));
    setValue (presetElement, "Type", juce::String (type));
    setValue (presetElement, "SubType", juce::String (subtype));
    setValue (presetElement, "Manufacturer", juce::String (manufacturer));
    return true;
}

/** The filled device for a state, or null with the reason it was left out. */
std::unique_ptr<juce::XmlElement> deviceFor (const tonvik::ExportPluginState& state, std::string& reason)
{
    const bool noBytes = state.stateBytes.empty();

    if (state.format == "stock")
    {
        auto device = stockDevice (state);

        if (device == nullptr)
            reason = "This instrument cannot be written to Ableton";

        return device;
    }

    if (state.format == "vst3" || state.format == "au")
    {
        const bool vst3 = state.format == "vst3";
        auto device = vst3 ? templateDevice (abletonPluginTemplatesText(), "PluginDevice", "PluginDesc/Vst3PluginInfo")
                           : templateDevice (abletonPluginTemplatesText(), "AuPluginDevice");

        // When filling fails, the copy is dropped on return, so a partly filled device never
        // reaches the track.
        if (device != nullptr && (vst3 ? fillVst3 (*device, state) : fillAu (*device, state)))
            return device;

        // Empty bytes are not rejected beforehand, because a VST3 preset may come from
        // chosenInstrumentPreset; they only decide which reason is given.
        reason = noBytes ? "Plugin settings are empty" : "Plugin settings do not match the plugin";
        return nullptr;
    }

    if (state.format == "vst2")
    {
        auto device = templateDevice (abletonPluginTemplatesText(), "PluginDevice", "PluginDesc/VstPluginInfo");

        if (device != nullptr && buildAbletonVst2Plugin (state, *device))
            return device;

        reason = noBytes ? TRANS ("Plugin settings are empty").toStdString() : TRANS ("Ableton VST2 state is invalid").toStdString();
        return nullptr;
    }

    reason = state.format == "clap" ? "CLAP plugins cannot be written to Ableton" : "This plugin format cannot be written to Ableton yet";
    return nullptr;
}
} // namespace

void writeUid (juce::XmlElement& uid, const std::array<std::uint32_t, 4>& words)
{
    // Words are written as signed numbers into "Fields.0" to "Fields.3": 0xFFFFFFFF becomes -1 and
    // 0x80000000 becomes -2147483648.
    for (std::size_t i = 0; i < words.size(); ++i)
        setValue (&uid, "Fields." + juce::String (static_cast<int> (i)), juce::String (static_cast<std::int32_t> (words[i])));
}

// Two digits per byte, high half first: the bytes 10 and 255 give "0AFF". No bytes give an empty
// text.
juce::String upperHex (const std::vector<std::uint8_t>& bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text (bytes.size() * 2, '0');

    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        text[2 * i] = digits[bytes[i] >> 4];
        text[2 * i + 1] = digits[bytes[i] & 15];
    }

    return juce::String (text);
}

void writeAbletonPlugins (juce::XmlElement& trackElement, const tonvikExport::Track& track, const tonvikExport::Plan& plan,
                          std::int64_t& nextId, AbletonSetWriteResult& result)
{
    std::vector<const tonvik::ExportPluginState*> states;

    // The test for an empty key keeps states that belong to no track away from a track whose id is
    // empty too.
    for (const auto& state : plan.pluginStates)
        if (! state.trackKey.empty() && state.trackKey == track.id)
            states.push_back (&state);

    // Instruments come first, then the rest by `trackIndex`, with plan order kept for equal ones.
    // An effect at 0, an instrument at 3 and an effect at 1 end up as instrument, effect 0, effect
    // 1. Only the pointers are sorted, not the plan.
    std::stable_sort (states.begin(), states.end(), [] (const auto* a, const auto* b)
    {
        if (isInstrument (*a) != isInstrument (*b))
            return isInstrument (*a);

        return a->trackIndex < b->trackIndex;
    });

    auto* devices = childPath (&trackElement, devicesPath);

    if (devices == nullptr)
    {
        for (const auto* state : states)
            omit (*state, track, "The Live track has no plugin device chain", result);

        return;
    }

    const bool midiTrack = trackElement.hasTagName ("MidiTrack");
    // Goes up only for devices that are really added, so their ids run from 0 without gaps.
    int deviceId = 0;
    bool instrumentPlaced = false;

    for (const auto* state : states)
    {
        if (isInstrument (*state) && ! midiTrack)
        {
            omit (*state, track, "Instrument plugins cannot be placed on an audio track", result);
            continue;
        }

        // `instrumentPlaced` is set only after a device was added, so when the first instrument
        // fails, the next one still gets its turn.
        if (isInstrument (*state) && instrumentPlaced)
        {
            omit (*state, track, "Only one instrument plugin can be placed on a track", result);
            continue;
        }

        // A state that already carries a reason is not tried at all; that reason is passed on as
        // it is.
        if (! state->reason.empty())
        {
            omit (*state, track, state->reason, result);
            continue;
        }

        std::string reason;
        auto device = deviceFor (*state, reason);

        if (device == nullptr)
        {
            omit (*state, track, std::move (reason), result);
            continue;
        }

        device->setAttribute ("Id", deviceId++);
        // A state that does not say whether it is enabled is written as switched on.
        setValue (device.get(), "On/Manual", state->enabled.has_value() && ! *state->enabled ? "false" : "true");
        renewCopiedTrackTargets (*device, nextId);
        // The chain takes ownership and `device` is null afterwards, so id, switch and targets
        // have to be set before this.
        devices->addChildElement (device.release());
        ++result.pluginsWritten;
        instrumentPlaced = instrumentPlaced || isInstrument (*state);
    }
}
