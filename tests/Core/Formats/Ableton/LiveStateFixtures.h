/*
 * Builds plugin devices as XML text from structs whose defaults describe a complete device, so a
 * test changes only the part it is about. The device text can be parsed and handed straight to the
 * VST2 or Audio Unit reader through pluginState, or be placed in a track, packed into a set and
 * read through readAbletonPluginStates. Racks, tracks and sets take the text of their contents, so
 * the builders nest inside one another.
 */
#pragma once

// Plugin devices of Live sets as XML text, each part of a descriptor given or left out (an
// absent optional leaves its element out), and gzip-packed sets as the export reads them.

#include "Core/ArchiveFixtures.h"
#include "Core/Formats/Ableton/States/LiveAuState.h"
#include "Core/Formats/Ableton/States/LivePluginStates.h"
#include "Core/Formats/Ableton/LiveSetTree.h"
#include "Core/Formats/Ableton/States/LiveVst2State.h"
#include "LiveSetFixtures.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik::test
{
// An absent value gives no element at all, while an empty string gives an element with an empty
// Value. The value is escaped but the name is not.
inline std::string valued (const std::string& name, const std::optional<std::string>& value)
{
    return value ? "<" + name + " Value=\"" + escaped (*value) + "\"/>" : std::string();
}

// Meant for a fixture's `switchText`, which goes in as the first child of the device; left empty,
// the device has no On element.
inline std::string switchedTo (const std::string& manual)
{
    return "<On><Manual Value=\"" + manual + "\"/></On>";
}

/** The digits of the bytes of a text, upper case. */
inline std::string hexOf (std::string_view text)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const auto c : text)
    {
        // Without the cast, a char of 0x80 or above could be negative and give an index outside
        // the digits. The byte 0x4A becomes "4A".
        out += digits[static_cast<unsigned char> (c) >> 4];
        out += digits[static_cast<unsigned char> (c) & 15];
    }
    return out;
}

/** A four-character code as Live stores it, the characters read big-endian. */
inline std::string codeNumber (std::string_view code)
{
    std::uint32_t value = 0;
    for (const auto c : code)
        value = (value << 8) | static_cast<unsigned char> (c);
    return std::to_string (value);
}

// The entries of `fields` become Fields.0, Fields.1 and so on, so a shorter list leaves the last
// ones out. Clearing `withUid` drops the whole Uid element, which differs from an empty list.
struct Vst3Fixture
{
    std::vector<std::string> fields { "1", "2", "3", "4" };
    bool withUid = true;
    std::optional<std::string> name = "Comp";
    std::optional<std::string> presetName {};
    std::optional<std::string> deviceType = "2";
    std::optional<std::string> processor = "0A0B0C";
    std::optional<std::string> controller {};
    std::string switchText {};
};

inline std::string vst3Device (const Vst3Fixture& f)
{
    std::string uid;
    if (f.withUid)
    {
        uid = "<Uid>";
        for (std::size_t i = 0; i < f.fields.size(); ++i)
            uid += valued ("Fields." + std::to_string (i), f.fields[i]);
        uid += "</Uid>";
    }
    // The preset has a Name of its own, apart from the plugin's. The state texts are inserted as
    // they stand, so a test can also pass text that isn't hexadecimal, and an empty string still
    // gives an empty element.
    std::string preset = "<Preset><Vst3Preset>" + valued ("Name", f.presetName);
    if (f.processor)
        preset += "<ProcessorState>" + *f.processor + "</ProcessorState>";
    if (f.controller)
        preset += "<ControllerState>" + *f.controller + "</ControllerState>";
    preset += "</Vst3Preset></Preset>";
    return "<PluginDevice>" + f.switchText + "<PluginDesc><Vst3PluginInfo>" + valued ("Name", f.name) + valued ("DeviceType", f.deviceType)
           + uid + preset + "</Vst3PluginInfo></PluginDesc></PluginDevice>";
}

// `uniqueId` belongs to the plugin and `presetId` to its preset. Both are written as "UniqueId",
// at different depths, and agree by default; a test sets one of them to make the two differ.
struct Vst2Fixture
{
    std::optional<std::string> uniqueId = "42";
    std::optional<std::string> presetId = "42";
    std::optional<std::string> type = "1178747752"; // "FBCh"
    std::optional<std::string> version = "7";
    std::optional<std::string> programNumber = "3";
    std::optional<std::string> programCount = "1";
    std::optional<std::string> parameterCount = "0";
    std::optional<std::string> byteOrder {};
    std::optional<std::string> buffer = "01020304";
    std::optional<std::string> bufferValue {};
    std::optional<std::string> category = "2";
    std::optional<std::string> fileName = "Synth.dll";
    std::optional<std::string> path {};
    std::string switchText {};
};

inline std::string vst2Device (const Vst2Fixture& f)
{
    std::string buffer;
    // Either member brings the Buffer element into being: `buffer` as its text, `bufferValue` as
    // its Value attribute. With both absent the element is missing, and with only `bufferValue`
    // its text is empty.
    if (f.buffer || f.bufferValue)
        buffer = "<Buffer" + (f.bufferValue ? " Value=\"" + *f.bufferValue + "\"" : std::string()) + ">" + f.buffer.value_or ("") + "</Buffer>";
    return "<PluginDevice>" + f.switchText + "<PluginDesc><VstPluginInfo>" + valued ("PlugName", "Synth") + valued ("UniqueId", f.uniqueId)
           + valued ("Category", f.category) + valued ("FileName", f.fileName) + valued ("Path", f.path) + "<Preset><VstPreset>"
           + valued ("UniqueId", f.presetId) + valued ("Type", f.type) + valued ("PluginVersion", f.version)
           + valued ("ProgramNumber", f.programNumber) + valued ("ProgramCount", f.programCount)
           + valued ("ParameterCount", f.parameterCount) + valued ("ByteOrder", f.byteOrder) + buffer
           + "</VstPreset></Preset></VstPluginInfo></PluginDesc></PluginDevice>";
}

inline const std::string plistDoctype
    = R"(<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">)";

/** An Audio Unit preset property list: the XML declaration, `afterDeclaration` (a document
    type and line breaks), then a "plist" root whose dictionary holds `entries`. */
inline std::string auPlist (const std::string& entries, const std::string& afterDeclaration = "\n" + plistDoctype + "\n")
{
    // The name entry comes after the given entries, so the dictionary isn't empty even when
    // `entries` is.
    return R"(<?xml version="1.0" encoding="UTF-8"?>)" + afterDeclaration + "<plist version=\"1.0\"><dict>" + entries
           + "<key>name</key><string>Init</string></dict></plist>\n";
}

// Codes are written as decimal integers, for example "aumu" as 1635085685, the same form the
// device's Component elements use.
inline std::string auEntries (std::string_view type, std::string_view subtype, std::string_view manufacturer)
{
    return "<key>type</key><integer>" + codeNumber (type) + "</integer><key>subtype</key><integer>" + codeNumber (subtype)
           + "</integer><key>manufacturer</key><integer>" + codeNumber (manufacturer) + "</integer>";
}

// The three codes appear twice: as elements of the device and inside the property list in
// `buffer`. Changing a member here alters only the element, so a test that wants both to agree
// must build a matching `buffer` too.
struct AuFixture
{
    std::optional<std::string> type = codeNumber ("aumu");
    std::optional<std::string> subtype = codeNumber ("Syn1");
    std::optional<std::string> manufacturer = codeNumber ("Tonv");
    /** The preset's hexadecimal text; none leaves the "Buffer" out. */
    std::optional<std::string> buffer = hexOf (auPlist (auEntries ("aumu", "Syn1", "Tonv")));
    std::string switchText {};
};

inline std::string auDevice (const AuFixture& f)
{
    // The Manufacturer text is a fixed readable name and independent of the manufacturer code,
    // which goes into ComponentManufacturer.
    return "<AuPluginDevice>" + f.switchText + "<PluginDesc><AuPluginInfo>" + valued ("Name", "Bells") + valued ("Manufacturer", "Tonv Audio")
           + valued ("ComponentType", f.type) + valued ("ComponentSubType", f.subtype) + valued ("ComponentManufacturer", f.manufacturer)
           + "<Preset><AuPreset>" + (f.buffer ? "<Buffer>" + *f.buffer + "</Buffer>" : std::string())
           + "</AuPreset></Preset></AuPluginInfo></PluginDesc></AuPluginDevice>";
}

/** A track of the given kind whose chain holds the devices. */
inline std::string deviceTrack (const std::string& kind, const std::string& id, const std::string& devices)
{
    return track (kind, id, "<DeviceChain><DeviceChain><Devices>" + devices + "</Devices></DeviceChain></DeviceChain>");
}

// Each branch is a pair of its name and the text of its devices. That text may itself come from
// rackOf, which gives nested racks. Names are inserted unescaped, so they must not contain
// characters special to XML.
inline std::string rackOf (const std::string& kind, const std::string& switchText,
                           const std::vector<std::pair<std::string, std::string>>& branches)
{
    std::string out = "<" + kind + ">" + switchText + "<Branches>";
    for (const auto& [name, devices] : branches)
        out += "<Branch><Name><EffectiveName Value=\"" + name + "\"/></Name><DeviceChain><Devices>" + devices
               + "</Devices></DeviceChain></Branch>";
    return out + "</Branches></" + kind + ">";
}

/** The set file: the Live set text gzip-packed. */
inline Bytes packedSet (const std::string& body)
{
    // liveSetText adds a master track when the body names none, so a body of just tracks is
    // enough.
    return buildGzip ({ .content = bytesOf (liveSetText (body)) });
}

// Takes the full way through unpacking, parsing and the walk over the tracks, unlike pluginState,
// which calls one format's reader directly.
inline std::vector<ExportPluginState> statesOfSet (const std::string& body)
{
    const auto packed = packedSet (body);
    return readAbletonPluginStates (packed.data(), packed.size());
}

/** The one state the VST2 or Audio Unit reader appends for a parsed device, at index 5. */
inline ExportPluginState pluginState (const XmlNode& device, std::uint64_t& total)
{
    // The kind of device is told by the element under PluginDesc. A VST3 device matches neither
    // branch, leaves the list empty and fails the expectation below.
    std::vector<ExportPluginState> out;
    if (const auto* vst2 = ableton::path (&device, { "PluginDesc", "VstPluginInfo" }))
        addAbletonVst2Plugin (device, *vst2, "als_track_2", 5, total, out);
    else if (const auto* au = ableton::path (&device, { "PluginDesc", "AuPluginInfo" }))
        addAbletonAuPlugin (device, *au, "als_track_2", 5, total, out);
    EXPECT_EQ (out.size(), 1u);
    // The expectation above doesn't stop the test, so an empty list has to be caught here before
    // front() is called.
    return out.empty() ? ExportPluginState {} : out.front();
}

inline ExportPluginState pluginState (const std::string& device)
{
    // The running total starts at zero for each call. Tests that need it to carry over several
    // devices, or to begin higher, use the overload that takes it by reference.
    std::uint64_t total = 0;
    return pluginState (parsed (device), total);
}

/** The states of one device alone on an audio track. */
inline std::vector<ExportPluginState> statesOfDevice (const std::string& device)
{
    return statesOfSet ("<Tracks>" + deviceTrack ("AudioTrack", "1", device) + "</Tracks>");
}
} // namespace tonvik::test
