#include "Core/PluginStates/ExportStateFillers.h"

#include "Core/PlistFixtures.h"
#include "PluginStateFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace tonvik;
using namespace tonvik::test;

constexpr const char* classId = "0123456789ABCDEF0123456789ABCDEF";
constexpr std::uint32_t uniqueId = 1234;
const std::string aumuGuid = "au:61756D75636461627A79785742414C4B"; // aumu, abcd, Wxyz

ProjectDevice device (std::optional<std::string> track, std::optional<std::int32_t> slot, std::string name = "Synth")
{
    ProjectDevice d;
    d.trackDawId = std::move (track);
    d.slot = slot;
    d.format = "vst3";
    d.role = "instrument";
    d.enabled = false;
    d.name = std::move (name);
    d.vendor = "Maker";
    d.fileName = "Synth.vst3";
    return d;
}

TEST (ExportStateFillers, StatesStartFromTheDevices)
{
    TrackCounters counters;
    std::string indexes;
    for (const auto& d : { device ("t1", {}), device ("t1", {}), device ("t2", {}), device ("t1", 7), device ("t1", {}) })
        indexes += std::to_string (exportStateFor (d, counters).trackIndex) + " ";
    EXPECT_EQ (indexes, "0 1 0 7 3 ") << "the count grows with every device of the track, slot or not";

    for (const std::optional<std::string>& track : { std::optional<std::string> { "" }, std::optional<std::string> {} })
    {
        const auto state = exportStateFor (device (track, 4), counters);
        EXPECT_EQ (state.reason, notOnSingleTrackReason);
        EXPECT_EQ (state.trackKey, "");
        EXPECT_EQ (state.trackIndex, 0);
        EXPECT_EQ (state.deviceName, "Synth");
        EXPECT_EQ (state.vendor, "Maker");
        EXPECT_EQ (state.format, "vst3");
        EXPECT_EQ (state.role, "instrument");
        EXPECT_EQ (state.enabled, false);
    }
    EXPECT_EQ (counters.size(), 2u);

    auto bare = device ("t3", {});
    bare.role.reset();
    bare.enabled.reset();
    const auto state = exportStateFor (bare, counters);
    EXPECT_EQ (state.trackKey, "t3");
    EXPECT_EQ (state.role, "");
    EXPECT_FALSE (state.enabled.has_value());
    EXPECT_TRUE (state.fileName.empty() && state.pluginId.empty() && state.stateKind.empty() && state.reason.empty());
}

Bytes vst3Preset (const std::string& id)
{
    Vst3File file;
    file.classId = id;
    file.component = bytesOf ("state");
    return file.build();
}

Bytes binaryAuPreset (std::uint32_t type)
{
    PlistBuilder plist;
    const auto root = plist.dictionary ({ { plist.ascii ("data"), plist.data ({ 1, 2, 3 }) },
                                          { plist.ascii ("manufacturer"), plist.integer (fourCc ("Wxyz"), 2) },
                                          { plist.ascii ("name"), plist.ascii ("Warm") },
                                          { plist.ascii ("subtype"), plist.integer (fourCc ("abcd"), 2) },
                                          { plist.ascii ("type"), plist.integer (type, 2) } });
    return plist.build (root);
}

TEST (ExportStateFillers, FillersCheckTheBytesAgainstThePlugin)
{
    using Filler = std::function<bool (const Bytes&, ExportPluginState&, std::string&)>;
    const auto vst3 = [] (std::string id) -> Filler
    { return [id] (const Bytes& b, ExportPluginState& s, std::string& r) { return fillVst3ExportState (b, id, s, r); }; };
    const auto vst2 = [] (std::uint32_t id) -> Filler
    { return [id] (const Bytes& b, ExportPluginState& s, std::string& r) { return fillVst2ExportState (b, id, s, r); }; };
    const Filler au = [] (const Bytes& b, ExportPluginState& s, std::string& r) { return fillAuExportState (b, s, r); };

    const auto auXml = [] (std::uint32_t type) { return bytesOf (auPresetXml (type, fourCc ("abcd"), fourCc ("Wxyz"))); };
    auto cutProgram = vst2ParameterProgram (uniqueId, 2);
    cutProgram.pop_back();

    struct Case
    {
        const char* what;
        Filler fill;
        Bytes bytes;
        std::string outcome; // the reason, or format, stateKind, pluginId and role of the filled state
    };
    const std::string lowerId = "0123456789abcdef0123456789abcdef";
    const Case cases[] = {
        { "VST3 without bytes", vst3 (classId), {}, std::string (settingsMissingReason) },
        { "VST3 id of 31 characters", vst3 (std::string (classId, 31)), vst3Preset (classId), std::string (settingsMismatchReason) },
        { "VST3 bytes no preset", vst3 (classId), bytesOf ("VST3 but no more"), std::string (settingsMismatchReason) },
        { "VST3 of another class", vst3 ("FEDCBA9876543210FEDCBA9876543210"), vst3Preset (classId), std::string (settingsMismatchReason) },
        { "VST3 lower-case device id", vst3 (lowerId), vst3Preset (classId), "vst3 vstpreset vst3:0123456789ABCDEF0123456789ABCDEF keep" },
        { "VST3 lower-case preset id", vst3 (classId), vst3Preset (lowerId), "vst3 vstpreset vst3:0123456789ABCDEF0123456789ABCDEF keep" },
        { "VST2 without bytes", vst2 (uniqueId), {}, std::string (settingsMissingReason) },
        { "VST2 unique id 0", vst2 (0), vst2ParameterProgram (0, 2), std::string (settingsMismatchReason) },
        { "VST2 parameter program", vst2 (uniqueId), vst2ParameterProgram (uniqueId, 2), "vst2 fxp vst2:1234 keep" },
        { "VST2 program of another plugin", vst2 (uniqueId), vst2ParameterProgram (99, 2), std::string (settingsMismatchReason) },
        { "VST2 program cut short", vst2 (uniqueId), cutProgram, std::string (settingsMismatchReason) },
        { "VST2 program chunk", vst2 (uniqueId), vst2ProgramChunk (uniqueId, bytesOf ("c")), "vst2 fxb vst2:1234 keep" },
        { "VST2 bank chunk", vst2 (4294967295u), vst2BankChunk (4294967295u, bytesOf ("c")), "vst2 fxb vst2:4294967295 keep" },
        { "VST2 bank of another plugin", vst2 (uniqueId), vst2BankChunk (99, bytesOf ("c")), std::string (settingsMismatchReason) },
        { "AU without bytes", au, {}, std::string (settingsMissingReason) },
        { "AU behind a byte-order mark", au, [&] { auto b = bytesOf ("\xEF\xBB\xBF"); appendBytes (b, auXml (fourCc ("aumu"))); return b; }(),
          std::string (settingsMismatchReason) },
        { "AU behind a blank line", au, [&] { auto b = bytesOf ("\n"); appendBytes (b, auXml (fourCc ("aumu"))); return b; }(),
          std::string (settingsMismatchReason) },
        { "AU shorter than the declaration", au, bytesOf ("<?xm"), std::string (settingsMismatchReason) },
        { "AU broken binary list", au, bytesOf ("bplist00 and nothing that holds"), std::string (settingsMismatchReason) },
        { "AU without codes", au, bytesOf ("<?xml version=\"1.0\"?><plist><dict/></plist>"), std::string (unknownRoleReason) },
        { "AU generator", au, auXml (fourCc ("augn")), std::string (unknownRoleReason) },
        { "AU code not printable", au, bytesOf (auPresetXml (fourCc ("aumu"), 0x61626364, 0x7F797857)), std::string (unknownRoleReason) },
        { "AU instrument", au, auXml (fourCc ("aumu")), "au aupreset " + aumuGuid + " instrument" },
        { "AU effect", au, auXml (fourCc ("aufx")), "au aupreset au:61756678636461627A79785742414C4B audioFX" },
        { "AU music effect", au, auXml (fourCc ("aumf")), "au aupreset au:61756D66636461627A79785742414C4B audioFX" },
    };

    ExportPluginState before;
    before.trackKey = "t1";
    before.trackIndex = 4;
    before.format = "device format";
    before.deviceName = "Synth";
    before.role = "keep";
    before.reason = "";
    for (const auto& c : cases)
    {
        auto state = before;
        std::string reason = "untouched";
        if (c.fill (c.bytes, state, reason))
        {
            EXPECT_EQ (state.format + " " + state.stateKind + " " + state.pluginId + " " + state.role, c.outcome) << c.what;
            EXPECT_EQ (reason, "untouched") << c.what;
            EXPECT_EQ (state.stateBytes, c.bytes) << c.what;
            auto rest = state;
            rest.format = before.format;
            rest.stateKind = before.stateKind;
            rest.pluginId = before.pluginId;
            rest.role = before.role;
            rest.stateBytes = before.stateBytes;
            EXPECT_EQ (rest, before) << c.what << ": a filler sets only its own fields";
        }
        else
        {
            EXPECT_EQ (reason, c.outcome) << c.what;
            EXPECT_EQ (state, before) << c.what << ": a refused filler changes nothing";
        }
    }
}

TEST (ExportStateFillers, BinaryAudioUnitPresetsAreStoredAsXml)
{
    ExportPluginState state;
    std::string reason;
    ASSERT_TRUE (fillAuExportState (binaryAuPreset (fourCc ("aumu")), state, reason)) << reason;
    EXPECT_EQ (state.pluginId, aumuGuid);
    EXPECT_EQ (state.role, "instrument");
    const std::string xml (state.stateBytes.begin(), state.stateBytes.end());
    EXPECT_TRUE (xml.starts_with ("<?xml")) << xml;
    EXPECT_NE (xml.find ("<key>type</key>\n\t<integer>1635085685</integer>"), std::string::npos) << xml;

    ExportPluginState again;
    ASSERT_TRUE (fillAuExportState (state.stateBytes, again, reason));
    EXPECT_EQ (again.stateBytes, state.stateBytes) << "the stored XML fills to the same bytes";
    EXPECT_EQ (again.pluginId, state.pluginId);
}

TEST (ExportStateFillers, AudioUnitIdsAndMerging)
{
    struct Case
    {
        const char* codes;
        std::string guid;
        bool match;
    };
    const Case cases[] = {
        { "au:aumu:abcd:Wxyz", aumuGuid, true },
        { "au:aumu:abcd:Wxyz", "au:61756d75636461627a79785742414c4b", false },
        { "au:aumu:abcd:Wxyz", "61756D75636461627A79785742414C4B", false },
        { "au:aufx:abcd:Wxyz", aumuGuid, false },
        { "au:aumu:abcd:Wxy", aumuGuid, false },
        { "au:aumu-abcd:Wxyz", aumuGuid, false },
        { "AU:aumu:abcd:Wxyz", aumuGuid, false },
        { "au:aumu:ab\x01" "d:Wxyz", "au:61756D75016461627A79785742414C4B", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (auCodesMatch (c.codes, c.guid), c.match) << c.codes << " " << c.guid;

    ExportPluginState base;
    base.trackKey = "t1";
    base.trackIndex = 2;
    base.format = "au";
    base.pluginId = "au:aumu:abcd:Wxyz";
    base.deviceName = "Synth";
    base.reason = "kept";
    base.settingsNote = "note";
    base.chosen = true;
    ExportPluginState au;
    std::string reason;
    ASSERT_TRUE (fillAuExportState (bytesOf (auPresetXml (fourCc ("aumu"), fourCc ("abcd"), fourCc ("Wxyz"))), au, reason));
    au.deviceName = "not taken";

    const auto merged = mergeAu (base, au);
    auto expected = base;
    expected.stateKind = "aupreset";
    expected.pluginId = aumuGuid;
    expected.role = "instrument";
    expected.stateBytes = au.stateBytes;
    EXPECT_EQ (merged, expected);
}
} // namespace
