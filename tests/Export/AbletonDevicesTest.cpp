/*
 * Checks how plugin states become devices in a written Live set: their order, their fields for
 * each plugin format, and the reason given for a state that is left out. The helpers build VST3
 * presets and VST2 program files in memory, put the states on a track and look the devices up in
 * the written XML. The tests go through the full writer, except where the VST2 builders are called
 * directly with damaged files. One test reads the written file back with the program's own reader
 * and expects the same bytes.
 */
#include "ExportWriterFixtures.h"

#include "Core/Formats/Ableton/States/LivePluginStates.h"
#include "Core/PluginStates/StockInstruments.h"
#include "Core/PluginStates/VstPreset.h"
#include "Core/PluginStates/VstProgramFiles.h"
#include "Export/Ableton/AbletonSetWriter.h"
#include "Export/Ableton/AbletonTemplates.h"
#include "Export/Ableton/AbletonVst2PluginXml.h"

#include <gtest/gtest.h>

using namespace writerTest;

namespace
{
// Thirty-two hex digits, which the writer turns into the four 32-bit words of Live's Uid fields.
constexpr const char* classId = "0123456789ABCDEF0123456789ABCDEF";
constexpr std::uint32_t uniqueId = 1234;

std::vector<std::uint8_t> vst3Preset (std::vector<std::uint8_t> component = { 0xAB, 0x01 })
{
    tonvik::VstPreset preset;
    preset.classId = classId;
    preset.component = std::move (component);
    preset.controller = { 0x7F };
    std::vector<std::uint8_t> bytes;
    tonvik::writeVstPreset (preset, bytes);
    return bytes;
}

// The plugin id names the same class as the preset bytes, which the writer requires. Tests that
// need a mismatch change one of the two afterwards.
tonvik::ExportPluginState vst3 (std::string track, int index, std::string name, std::string role = "audioFX")
{
    auto state = pluginState (std::move (track), index, "vst3", std::move (name), vst3Preset(), std::move (role));
    state.pluginId = std::string ("vst3:") + classId;
    return state;
}

void appendBe32 (std::vector<std::uint8_t>& out, std::uint32_t value)
{
    // The highest byte goes first, as these files store their numbers: 1234 is appended as 00 00
    // 04 D2.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back ((std::uint8_t) (value >> shift));
}

/** A program file head: "CcnK", size, form, version, unique id, plugin version, count, then a 28-byte name. */
std::vector<std::uint8_t> programHead (const char* form, std::uint32_t version, std::uint32_t count, std::size_t totalBytes)
{
    std::vector<std::uint8_t> out { 'C', 'c', 'n', 'K' };
    // The size field leaves out the first eight bytes, which are the magic and the field itself,
    // so a 68-byte file says 60. totalBytes must be the length of the finished file, not of this
    // head.
    appendBe32 (out, (std::uint32_t) totalBytes - 8);
    out.insert (out.end(), form, form + 4);
    appendBe32 (out, version);
    appendBe32 (out, uniqueId);
    appendBe32 (out, 7);
    appendBe32 (out, count);
    // The rest of the array is zero, so all 28 bytes can be copied. Seven four-byte fields and
    // this name make the head 56 bytes long, which the totals passed by the callers count on.
    const char name[28] = "Warm";
    out.insert (out.end(), name, name + 28);
    return out;
}

// After the 56-byte head come four bytes of chunk length, hence the 60, and then the chunk. Two
// bytes of chunk give a 62-byte file.
std::vector<std::uint8_t> chunkProgram (const std::vector<std::uint8_t>& chunk)
{
    auto out = programHead ("FPCh", 1, 1, 60 + chunk.size());
    appendBe32 (out, (std::uint32_t) chunk.size());
    out.insert (out.end(), chunk.begin(), chunk.end());
    return out;
}

// Each word is the raw bit pattern of one value, so three values make 56 + 12 = 68 bytes. The
// count field holds the number of values in this form.
std::vector<std::uint8_t> parameterProgram (const std::vector<std::uint32_t>& words)
{
    auto out = programHead ("FxCk", 1, (std::uint32_t) words.size(), 56 + 4 * words.size());

    for (const auto word : words)
        appendBe32 (out, word);

    return out;
}

/** A parameter bank of the given programs (all with the same number of values). */
std::vector<std::uint8_t> parameterBank (const std::vector<std::vector<std::uint32_t>>& programs)
{
    std::vector<std::uint8_t> body;

    for (const auto& words : programs)
    {
        const auto program = parameterProgram (words);
        body.insert (body.end(), program.begin(), program.end());
    }

    // Here the count field holds the number of programs, and the first program starts at byte 156,
    // so the 56-byte head is padded with 100 zero bytes. One program with one value gives 156 + 60
    // = 216 bytes.
    auto out = programHead ("FxBk", 2, (std::uint32_t) programs.size(), 156 + body.size());
    out.resize (156, 0);
    out.insert (out.end(), body.begin(), body.end());
    return out;
}

/** A plan with one MIDI track "Keys" (key "k") that has a note, and these plugin states. */
tonvikExport::Plan keysPlan (std::vector<tonvik::ExportPluginState> states)
{
    auto p = plan();
    auto keys = track ("Keys", "k");
    keys.notes = { note (0, 1, 60) };
    p.tracks = { keys };
    p.pluginStates = std::move (states);
    return p;
}

// Returns the devices of the first track whose effective name matches, or an empty list when there
// is none. The pointers belong to the set, which must outlive them. Each track visited must have
// its Name and EffectiveName, and the one matched its Devices.
std::vector<juce::XmlElement*> devicesOf (juce::XmlElement& set, const juce::String& trackName)
{
    for (auto* track : set.getChildByName ("LiveSet")->getChildByName ("Tracks")->getChildIterator())
        if (track->getChildByName ("Name")->getChildByName ("EffectiveName")->getStringAttribute ("Value") == trackName)
        {
            std::vector<juce::XmlElement*> devices;

            for (auto* device : track->getChildByName ("DeviceChain")->getChildByName ("DeviceChain")->getChildByName ("Devices")->getChildIterator())
                devices.push_back (device);

            return devices;
        }

    return {};
}

// Once a step is missing, the element stays null through the rest of the path, and the fallback
// text makes that differ from an empty Value.
juce::String valueAt (juce::XmlElement* element, const juce::StringArray& path)
{
    for (const auto& name : path)
        element = element != nullptr ? element->getChildByName (name) : nullptr;

    return element != nullptr ? element->getStringAttribute ("Value") : juce::String ("(missing)");
}

juce::String vst2Preset (juce::XmlElement* device, const char* field)
{
    return valueAt (device, { "PluginDesc", "VstPluginInfo", "Preset", "VstPreset", field });
}

juce::String vst2Buffer (juce::XmlElement* device)
{
    return device->getChildByName ("PluginDesc")->getChildByName ("VstPluginInfo")->getChildByName ("Preset")
        ->getChildByName ("VstPreset")->getChildByName ("Buffer")->getAllSubText();
}
} // namespace

// Devices follow their slot index, with the instrument moved to the front. Broken at slot 1 is
// refused for its empty state and does not use up the instrument's place, so Strings at slot 5
// gets it and Organ at slot 6 is one too many. Ids count the written devices of each track: Piano
// takes none on Vox, so EQ is 0.
TEST (AbletonDevices, InstrumentFirstThenSlotOrderAndOneInstrumentPerMidiTrack)
{
    auto p = plan();
    auto audio = track ("Vox", "v", "audio");
    auto keys = track ("Keys", "k");
    keys.notes = { note (0, 1, 60) };
    auto disabled = vst3 ("k", 0, "Chorus");
    disabled.enabled = false;
    auto broken = vst3 ("k", 1, "Broken", "instrument");
    broken.stateBytes.clear();
    p.tracks = { audio, keys };
    p.pluginStates = { vst3 ("v", 0, "Piano", "instrument"), vst3 ("v", 2, "Delay"), vst3 ("v", 1, "EQ"),
                       vst3 ("k", 2, "Reverb"), disabled, vst3 ("k", 3, "Flanger"), vst3 ("k", 6, "Organ", "instrument"),
                       broken, vst3 ("k", 5, "Strings", "instrument") };

    const auto w = writtenLiveSet (p);
    ASSERT_EQ (w.result.error, "");
    const auto names = [] (const std::vector<juce::XmlElement*>& devices)
    {
        std::vector<std::string> out;

        for (auto* device : devices)
            out.push_back ((device->getStringAttribute ("Id") + " " + valueAt (device, { "PluginDesc", "Vst3PluginInfo", "Name" })
                            + " " + valueAt (device, { "On", "Manual" }))
                               .toStdString());

        return out;
    };
    EXPECT_EQ (names (devicesOf (*w.set, "Vox")), (std::vector<std::string> { "0 EQ true", "1 Delay true" }));
    EXPECT_EQ (names (devicesOf (*w.set, "Keys")),
               (std::vector<std::string> { "0 Strings true", "1 Chorus false", "2 Reverb true", "3 Flanger true" }));
    EXPECT_EQ (texts (w.result.omitted), (std::vector<std::string> {
                                             "Piano | Instrument plugins cannot be placed on an audio track | track Vox",
                                             "Broken | Plugin settings are empty | track Keys",
                                             "Organ | Only one instrument plugin can be placed on a track | track Keys",
                                         }));
    EXPECT_EQ (w.result.pluginsWritten, 6);
    EXPECT_EQ (w.result.pluginsOmitted, 3);
}

TEST (AbletonDevices, EachFormatAndWhyAStateIsLeftOut)
{
    auto lowerCase = vst3 ("k", 0, "Lower");
    lowerCase.pluginId = "vst3:0123456789abcdef0123456789abcdef";
    auto otherClass = vst3 ("k", 0, "Other");
    // Just the first eight digits differ from the class in the preset, which is enough for a
    // refusal.
    otherClass.pluginId = "vst3:FFFFFFFF89ABCDEF0123456789ABCDEF";
    auto au = pluginState ("k", 0, "au", "Filter", {}, "audioFX");
    const std::string plist = "<?xml version=\"1.0\"?><plist><dict><key>manufacturer</key><integer>1094927213</integer>"
                              "<key>subtype</key><integer>1718185076</integer><key>type</key><integer>1635083896</integer></dict></plist>";
    au.stateBytes.assign (plist.begin(), plist.end());
    auto auBroken = au;
    auBroken.stateBytes = { 'x' };
    auto op = pluginState ("k", 0, "stock", "Operator", {}, "instrument");
    op.pluginId = tonvik::stockInstrumentId ("ableton", "operator");
    auto foreignStock = op;
    foreignStock.pluginId = tonvik::stockInstrumentId ("reaper", "reasynth");
    auto clap = pluginState ("k", 0, "clap", "Clap Synth");
    auto lv2 = pluginState ("k", 0, "lv2", "Lv2 Thing");
    auto reasoned = vst3 ("k", 0, "Big");
    // The preset bytes are valid, but a reason already set on the state wins over them and is
    // passed on as the text.
    reasoned.reason = "Plugin settings exceed the size limit";
    auto unnamed = vst3 ("k", 0, "");
    unnamed.stateBytes = { 1 };
    struct Case
    {
        const char* what;
        tonvik::ExportPluginState state;
        juce::String device;
        std::string omitted;
    };
    const Case cases[] = {
        { "a lower-case VST3 id matches the preset's class", lowerCase, "PluginDevice", "" },
        { "a VST3 id of another class", otherClass, "", "Other | Plugin settings do not match the plugin | track Keys" },
        { "an Audio Unit preset", au, "AuPluginDevice", "" },
        { "an Audio Unit preset without codes", auBroken, "", "Filter | Plugin settings do not match the plugin | track Keys" },
        { "a stock instrument of Live", op, "Operator", "" },
        { "another DAW's stock instrument", foreignStock, "", "Operator | This instrument cannot be written to Ableton | track Keys" },
        { "CLAP", clap, "", "Clap Synth | CLAP plugins cannot be written to Ableton | track Keys" },
        { "an unknown format", lv2, "", "Lv2 Thing | This plugin format cannot be written to Ableton yet | track Keys" },
        { "the state's own reason", reasoned, "", "Big | Plugin settings exceed the size limit | track Keys" },
        { "no device name", unnamed, "", "Plugin | Plugin settings do not match the plugin | track Keys" },
    };

    for (const auto& c : cases)
    {
        // Each state gets a plan of its own, so the instruments cannot push each other off the
        // track.
        const auto p = keysPlan ({ c.state });
        const auto w = writtenLiveSet (p);
        const auto devices = devicesOf (*w.set, "Keys");

        if (c.device.isNotEmpty())
        {
            ASSERT_EQ (devices.size(), 1u) << c.what;
            EXPECT_EQ (devices[0]->getTagName(), c.device) << c.what;
            EXPECT_TRUE (w.result.omitted.empty()) << c.what;
        }
        else
        {
            EXPECT_TRUE (devices.empty()) << c.what;
            EXPECT_EQ (texts (w.result.omitted), std::vector<std::string> { c.omitted }) << c.what;
        }
    }

    auto p = plan();
    p.tracks = { track ("", "k", "audio") };
    p.pluginStates = { clap };
    EXPECT_EQ (texts (writtenLiveSet (p).result.omitted), std::vector<std::string> { "Clap Synth | CLAP plugins cannot be written to Ableton" })
        << "a track without a name gives no place";
}

TEST (AbletonDevices, Vst3AndAudioUnitFieldsAreFilledAsLiveKeepsThem)
{
    auto p = keysPlan ({ vst3 ("k", 0, "Synth", "instrument") });
    auto w = writtenLiveSet (p);
    auto* device = devicesOf (*w.set, "Keys").front();
    auto* info = device->getChildByName ("PluginDesc")->getChildByName ("Vst3PluginInfo");
    auto* preset = info->getChildByName ("Preset")->getChildByName ("Vst3Preset");
    EXPECT_EQ (valueAt (info, { "DeviceType" }), "1");
    EXPECT_EQ (valueAt (preset, { "DeviceType" }), "1");
    // The class id is split into four words stored as signed 32-bit numbers: 01234567 is 19088743,
    // and 89ABCDEF is 2309737967, which becomes -1985229329 after taking off 2^32.
    EXPECT_EQ (valueAt (info, { "Uid", "Fields.0" }), "19088743");
    EXPECT_EQ (valueAt (info, { "Uid", "Fields.1" }), "-1985229329") << "words above 2^31 are negative";
    EXPECT_EQ (valueAt (preset, { "Uid", "Fields.3" }), "-1985229329");
    EXPECT_EQ (preset->getChildByName ("ProcessorState")->getAllSubText(), "AB01");
    EXPECT_EQ (preset->getChildByName ("ControllerState")->getAllSubText(), "7F");

    // Without bytes a state is normally refused as empty, but the chosen flag lets this one
    // through as a device.
    auto chosen = vst3 ("k", 0, "Chosen", "instrument");
    chosen.stateBytes.clear();
    chosen.chosen = true;
    p.pluginStates = { chosen };
    w = writtenLiveSet (p);
    // preset is looked up again because w now holds another set. device and info were found in the
    // earlier one and must not be used from here on.
    preset = devicesOf (*w.set, "Keys").front()->getChildByName ("PluginDesc")->getChildByName ("Vst3PluginInfo")
                 ->getChildByName ("Preset")->getChildByName ("Vst3Preset");
    EXPECT_EQ (preset->getChildByName ("ProcessorState")->getAllSubText(), "") << "the chosen instrument starts from its defaults";
}

TEST (AbletonDevices, Vst2FormsBecomeLivesBuffers)
{
    const std::vector<std::uint8_t> chunk { 0xDE, 0xAD, 0xBE, 0xEF };
    std::vector<std::uint8_t> chunkBank;
    // The third argument is the current program, 2 here, and comes back as ProgramNumber. The
    // expected bank below uses 0, the number a single program is given when it is wrapped into a
    // bank.
    ASSERT_TRUE (tonvik::writeVstBankChunk (uniqueId, 7, 2, chunk, chunkBank));
    std::vector<std::uint8_t> expectedBank;
    ASSERT_TRUE (tonvik::writeVstBankChunk (uniqueId, 7, 0, chunk, expectedBank));
    // These are the bit patterns of the floats 1.0 and 0.5. The program file has them high byte
    // first and Live's buffer low byte first, so 3F800000 shows up as 0000803F.
    const auto one = 0x3F800000u;
    const auto half = 0x3F000000u;
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string pluginId;
        juce::String buffer;
        juce::String type;
        juce::String programs;
        juce::String parameters;
        juce::String programNumber;
    };
    const auto hex = [] (const std::vector<std::uint8_t>& bytes) { return juce::String::toHexString (bytes.data(), (int) bytes.size(), 0).toUpperCase(); };
    const auto warm = hex ({ 'W', 'a', 'r', 'm', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    // A chunk bank is reduced to its bare chunk, while a chunk program is wrapped into a bank and
    // that whole file becomes the buffer. Parameter files lose their heads: for each program the
    // buffer holds the 28-byte name and then the values. The ids show that a leading zero and a
    // missing vst2 prefix are accepted.
    const Case cases[] = {
        { "a chunk bank keeps its chunk", chunkBank, "vst2:1234", "DEADBEEF", "1178747752", "1", "0", "2" },
        { "a chunk program becomes a whole bank", chunkProgram (chunk), "vst2:01234", hex (expectedBank), "1178747752", "1", "0", "0" },
        { "a parameter program", parameterProgram ({ one, half, 0 }), "vst2:1234", warm + "0000803F0000003F00000000", "1182286443", "1", "3", "0" },
        { "a parameter bank", parameterBank ({ { one }, { half } }), "1234", warm + "0000803F" + warm + "0000003F", "1182286443", "2", "1", "0" },
    };

    for (const auto& c : cases)
    {
        auto state = pluginState ("k", 0, "vst2", "Vintage", c.bytes);
        state.pluginId = c.pluginId;
        const auto p = keysPlan ({ state });
        const auto w = writtenLiveSet (p);
        const auto devices = devicesOf (*w.set, "Keys");
        ASSERT_EQ (devices.size(), 1u) << c.what << ": " << (w.result.omitted.empty() ? "" : w.result.omitted[0].reason);
        EXPECT_EQ (vst2Buffer (devices[0]), c.buffer) << c.what;
        EXPECT_EQ (vst2Preset (devices[0], "Type"), c.type) << c.what;
        EXPECT_EQ (vst2Preset (devices[0], "ProgramCount"), c.programs) << c.what;
        EXPECT_EQ (vst2Preset (devices[0], "ParameterCount"), c.parameters) << c.what;
        EXPECT_EQ (vst2Preset (devices[0], "ProgramNumber"), c.programNumber) << c.what;
        EXPECT_EQ (vst2Preset (devices[0], "UniqueId"), "1234") << c.what;
        EXPECT_EQ (vst2Preset (devices[0], "PluginVersion"), "7") << c.what;
        EXPECT_EQ (vst2Preset (devices[0], "ByteOrder"), "2") << c.what;
        EXPECT_EQ (valueAt (devices[0], { "PluginDesc", "VstPluginInfo", "NumberOfParameters" }), c.parameters) << c.what;
        EXPECT_EQ (valueAt (devices[0], { "PluginDesc", "VstPluginInfo", "FileName" }), "Vintage.vst") << c.what;
    }
}

TEST (AbletonDevices, Vst2StatesThatDoNotBelongToTheirPluginAreInvalid)
{
    // A bank needs the same number of values in each program; here the first has one and the
    // second two.
    auto shortBank = parameterBank ({ { 1 }, { 2, 3 } });
    auto trailing = parameterBank ({ { 1 } });
    trailing.push_back (0);
    // Byte 7 is the lowest byte of the size field. The bank had 216 bytes and said 208, so 209
    // fits the file with its added byte, and the refusal has to come from the byte left over after
    // the last program.
    trailing[7] += 1;
    struct Case
    {
        const char* what;
        std::string pluginId;
        std::vector<std::uint8_t> bytes;
        std::string reason;
    };
    // 4294967296 is 2^32, one more than a 32-bit id can hold, and must be refused instead of
    // wrapping to 0. Empty bytes get the general reason, not the VST2 one.
    const Case cases[] = {
        { "a letter in the unique id", "vst2:12a4", parameterProgram ({ 1 }), "Ableton VST2 state is invalid" },
        { "a unique id past 32 bits", "vst2:4294967296", parameterProgram ({ 1 }), "Ableton VST2 state is invalid" },
        { "another plugin's program", "vst2:999", parameterProgram ({ 1 }), "Ableton VST2 state is invalid" },
        { "programs of different sizes", "vst2:1234", shortBank, "Ableton VST2 state is invalid" },
        { "bytes after the last program", "vst2:1234", trailing, "Ableton VST2 state is invalid" },
        { "no bytes", "vst2:1234", {}, "Plugin settings are empty" },
    };

    for (const auto& c : cases)
    {
        auto state = pluginState ("k", 0, "vst2", "Vintage", c.bytes);
        state.pluginId = c.pluginId;
        const auto p = keysPlan ({ state });
        EXPECT_EQ (texts (writtenLiveSet (p).result.omitted), std::vector<std::string> { "Vintage | " + c.reason + " | track Keys" }) << c.what;
    }

    // The starting values are ones this bank could not produce, so an output written before the
    // failure would show.
    std::uint32_t programs = 9, parameters = 9, number = 9;
    std::vector<std::uint8_t> buffer { 1 };
    EXPECT_FALSE (buildFxBkFromParameters (shortBank, uniqueId, programs, parameters, number, buffer));
    EXPECT_EQ (programs, 9u) << "outputs stay untouched on failure";
    EXPECT_EQ (buffer.size(), 1u);
}

// The round trip goes through the file on disk, packing included. The VST2 bytes must match
// exactly, so version 7 and program 2 have to survive although Live's buffer holds just the chunk
// 05 06 07; the reader rebuilds the bank around it.
TEST (AbletonDevices, OurLiveReaderReadsTheWrittenStatesBack)
{
    std::vector<std::uint8_t> bank;
    ASSERT_TRUE (tonvik::writeVstBankChunk (uniqueId, 7, 2, std::vector<std::uint8_t> { 5, 6, 7 }, bank));
    auto vintage = pluginState ("k", 1, "vst2", "Vintage", bank);
    vintage.pluginId = "vst2:1234";
    const auto p = keysPlan ({ vst3 ("k", 0, "Synth", "instrument"), vintage });
    const auto w = writtenLiveSet (p);
    ASSERT_EQ (w.result.pluginsWritten, 2);

    juce::MemoryBlock packed;
    w.file.loadFileAsData (packed);
    const auto states = tonvik::readAbletonPluginStates (static_cast<const std::uint8_t*> (packed.getData()), packed.getSize());
    ASSERT_EQ (states.size(), 2u);
    EXPECT_EQ (states[0].pluginId, std::string ("vst3:") + classId);
    EXPECT_EQ (states[0].role, "instrument");
    EXPECT_EQ (states[0].deviceName, "Synth");
    EXPECT_EQ (states[0].stateBytes, vst3Preset());
    EXPECT_EQ (states[0].reason, "");
    EXPECT_EQ (states[1].pluginId, "vst2:1234");
    EXPECT_EQ (states[1].stateBytes, bank);
    EXPECT_EQ (states[1].reason, "");
}

TEST (AbletonDevices, DamagedVst2FilesAreRefusedWithoutReadingPastTheirEnd)
{
    const auto templates = juce::parseXML (abletonPluginTemplatesText());
    ASSERT_NE (templates, nullptr);
    const auto* vst2Template = templates->getChildElement (2);
    ASSERT_TRUE (vst2Template->getChildByName ("PluginDesc")->getChildByName ("VstPluginInfo") != nullptr);
    std::vector<std::uint8_t> chunkBank;
    ASSERT_TRUE (tonvik::writeVstBankChunk (uniqueId, 7, 0, std::vector<std::uint8_t> { 1, 2, 3 }, chunkBank));

    // There is one file of each form, and each must build whole first, so that the later refusals
    // come from the cut and not from the form.
    for (const auto& whole : { parameterBank ({ { 1, 2 }, { 3, 4 } }), parameterProgram ({ 1, 2, 3 }), chunkProgram ({ 9, 9 }), chunkBank })
    {
        auto state = pluginState ("k", 0, "vst2", "Vintage", whole);
        state.pluginId = "vst2:1234";
        juce::XmlElement device (*vst2Template);
        ASSERT_TRUE (buildAbletonVst2Plugin (state, device));

        // Every shorter file, with its size field kept or made to fit, reads no byte past its end.
        for (std::size_t size = 0; size < whole.size(); ++size)
        {
            // With the old size field, the stated length no longer fits the file. With the field
            // made to fit, the counts and lengths inside must give the cut away: a three-value
            // program of 68 bytes cut to 64 says 56 but still counts three values.
            for (const bool fitSize : { false, true })
            {
                state.stateBytes.assign (whole.begin(), whole.begin() + (std::ptrdiff_t) size);

                // Below eight bytes there is no complete size field to patch. The shifts 24, 16, 8
                // and 0 store size - 8 with the high byte first.
                if (fitSize && size >= 8)
                    for (int i = 0; i < 4; ++i)
                        state.stateBytes[4 + (size_t) i] = (std::uint8_t) ((size - 8) >> (24 - 8 * i));

                // A fresh copy of the template for each attempt keeps whatever one attempt wrote
                // out of the next.
                juce::XmlElement copy (*vst2Template);
                EXPECT_FALSE (buildAbletonVst2Plugin (state, copy)) << size << " of " << whole.size() << " bytes";
            }
        }
    }
}
