/*
 * Checks how an export goes back to a project's source file to fetch its plugin settings as states
 * for the export plan. A stored project carries a format key and a checksum:
 * loadExportPluginSources replaces the plan's states if the source still matches, and otherwise
 * returns false and leaves them alone. prepareExportPluginSources does the same work, but answers
 * a failure with a notice and the number of omitted plugins. Plans start with a marker state where
 * a test has to tell replaced states from untouched ones.
 */
#include "Plugins/SourceProjects.h"

#include "Core/Formats/Cubase/CubaseDevices.h"
#include "Core/Formats/Maschine/MaschineBytes.h"
#include "Core/Formats/Maschine/MaschineExportStates.h"

#include "Core/DawTree/DawProjectPluginStates.h"
#include "Core/Formats/Logic/LogicBlockFile.h"
#include "Core/Encoders/Logic/LogicPlugins.h"
#include "Core/Encoders/Logic/LogicTemplates.h"
#include "Core/PluginStates/Base64Text.h"
#include "Core/Formats/Luna/LunaDevices.h"
#include "Core/PluginStates/ExportStateFillers.h"
#include "Plugins/ExportSounds/ExportPluginSources.h"
#include "Scan/Luna/LunaChecksum.h"
#include "Scan/Luna/LunaDatabase.h"
#include "Scan/LunaPackages.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
using namespace tonvik::test;
namespace fs = std::filesystem;

// Compared as a whole, so a change to the wording of the notice has to be made here as well.
const std::string omittedNotice = "Source project changed or is unavailable; plugins were omitted";

/** A plan that already holds a state, so that a load that changes nothing can be seen. */
tonvikExport::Plan planWithMarker()
{
    tonvikExport::Plan plan;
    plan.pluginStates.push_back ({});
    plan.pluginStates.back().deviceName = "from before";
    return plan;
}

TEST (ExportPluginSources, NineteenFormatsGiveSettings)
{
    // Keys are compared exactly: a capital letter or a space at the end makes a key unknown.
    for (const auto* key : { "ableton", "bitwig", "dawproject", "reaper", "renoise", "maschine", "tracktion", "sonar", "reason",
                             "audition", "cubase", "nuendo", "flstudio", "studioone", "morningdaw", "digitalperformer", "logic",
                             "garageband", "luna" })
        EXPECT_TRUE (isPluginExportSource (key)) << key;
    for (const auto* key : { "Ableton", "mixcraft", "", "acid", "c64", "dawproject " })
        EXPECT_FALSE (isPluginExportSource (key)) << key;
}

TEST (ExportPluginSources, AWholeFileGivesItsStatesOnlyWhileItIsUnchanged)
{
    const auto bytes = dawProjectWithSynth();
    const auto file = sourceFile ("Song.dawproject", bytes);

    auto plan = planWithMarker();
    prepareExportPluginSources (storedProject (file, "dawproject", bytes), plan);
    // The states equal what the format's own reader gives for the same bytes, so the marker is
    // gone: a load replaces the states and does not add to them.
    EXPECT_EQ (plan.pluginStates, readDawProjectPluginStates (bytes.data(), bytes.size()).states);
    ASSERT_EQ (plan.pluginStates.size(), 1u);
    EXPECT_EQ (plan.pluginStates[0].pluginId, std::string ("vst3:") + synthClassId);
    EXPECT_TRUE (plan.notices.empty());
    EXPECT_EQ (plan.omittedPluginDevices, 0);

    // Saved again after it was read into the library.
    const auto read = storedProject (file, "ableton", bytes, std::nullopt, 5);
    // The record above was made from the earlier bytes, so its checksum no longer fits once the
    // file is written again. The 5 in it is the number of plugins that has to come back as
    // omitted.
    writeBytes (file, dawProjectWithSynth ("changed"));
    plan = planWithMarker();
    EXPECT_FALSE (loadExportPluginSources (read, plan));
    ASSERT_EQ (plan.pluginStates.size(), 1u);
    EXPECT_EQ (plan.pluginStates[0].deviceName, "from before") << "the states stay as they were";
    // The plan was left alone by the failed load, so the notice and the count checked next come
    // from this call.
    prepareExportPluginSources (read, plan);
    EXPECT_EQ (plan.notices, std::vector<std::string> { omittedNotice });
    EXPECT_EQ (plan.omittedPluginDevices, 5);
}

TEST (ExportPluginSources, AReaperProjectGivesItsStates)
{
    // Five chunks are opened here, from the project down to the state, and the five lines with ">"
    // at the end close them again.
    const std::string text = "<REAPER_PROJECT 0.1 \"7.0/linux-x86_64\" 1700000000\n<TRACK\n<FXCHAIN\n"
                             "<CLAP \"CLAPi: Keys (Maker)\" com.maker.keys \"\"\n<STATE\nAAEC\n>\n>\n>\n>\n>\n";
    const auto bytes = bytesOf (text);
    auto plan = planWithMarker();
    prepareExportPluginSources (storedProject (sourceFile ("Song.rpp", bytes), "reaper", bytes), plan);
    ASSERT_EQ (plan.pluginStates.size(), 1u);
    EXPECT_EQ (plan.pluginStates[0].pluginId, "clap:com.maker.keys");
    // The reason tells why a plugin's settings cannot be carried over, so an empty one means that
    // they were read.
    EXPECT_EQ (plan.pluginStates[0].reason, "");
}

TEST (ExportPluginSources, SourcesThatCannotBeUsed)
{
    const auto bytes = dawProjectWithSynth();
    const auto file = sourceFile ("Song.dawproject", bytes);
    const auto bundle = freshFolder ("logic") / "Song.logicx";
    // What the bundle holds is no Logic data, which does not matter here: its cases are refused
    // for their checksum, before the content would count.
    writeBytes (bundle / "Alternatives" / "000" / "ProjectData", bytes);
    const auto luna = freshFolder ("luna") / "Song.luna";
    fs::create_directories (luna);

    // A source without a stored checksum is refused although its file is there and unchanged,
    // since nothing can show that it is the same one. In the "not a package" case the checksum
    // does fit, but a LUNA project has to be a folder.
    const struct
    {
        Project project;
        const char* why;
    } cases[] = {
        { storedProject (file, "dawproject", bytes, ""), "no stored checksum" },
        { storedProject (file, "renoise", bytes, ""), "no stored checksum" },
        { storedProject (bundle, "logic", bytes, ""), "no stored checksum" },
        { storedProject (luna, "luna", bytes, ""), "no stored checksum" },
        { storedProject (file.string() + ".gone", "dawproject", bytes), "no file" },
        { storedProject (file.parent_path(), "bitwig", bytes), "a folder" },
        { storedProject (freshFolder ("empty") / "None.logicx", "garageband", bytes), "no bundle" },
        { storedProject (bundle, "logic", dawProjectWithSynth ("other")), "another checksum" },
        { storedProject (file, "luna", bytes), "not a package" },
        { storedProject (luna, "luna", bytes), "no database" },
    };
    for (const auto& c : cases)
    {
        auto plan = planWithMarker();
        EXPECT_FALSE (loadExportPluginSources (c.project, plan)) << c.why << ": " << c.project.sourceFormat;
        EXPECT_EQ (plan.pluginStates.size(), 1u) << c.why;
    }

    // A format that gives no plugin settings is no failure, and nothing changes.
    auto plan = planWithMarker();
    // The format is looked at before the checksum: the empty checksum that failed the cases above
    // does no harm here, and true means only that there was nothing to do.
    EXPECT_TRUE (loadExportPluginSources (storedProject (file, "mixcraft", bytes, ""), plan));
    prepareExportPluginSources (storedProject (file, "mixcraft", bytes, ""), plan);
    EXPECT_EQ (plan.pluginStates.size(), 1u);
    EXPECT_TRUE (plan.notices.empty());
    EXPECT_EQ (plan.omittedPluginDevices, 0);
}

TEST (ExportPluginSources, AMaschineProjectGivesItsStates)
{
    auto project = maschinebytes::songProject();
    maschinebytes::Plugin instrument;
    // The class id at the end of this identifier has to come out as the plugin id with "vst3:" in
    // front. The preset below is given no class id, so the identifier is its only source.
    instrument.identifier = std::string ("Acme:VST3:INSTR:") + synthClassId;
    instrument.slot = 1666;
    Vst3File preset;
    preset.component = bytesOf ("component");
    instrument.state = preset.build();
    project.sounds[0].plugins = { instrument };
    const auto bytes = maschinebytes::file (project);

    auto plan = planWithMarker();
    prepareExportPluginSources (storedProject (sourceFile ("Beat.mxprj", bytes), "maschine", bytes), plan);
    ASSERT_EQ (plan.pluginStates.size(), 1u);
    EXPECT_EQ (plan.pluginStates[0].pluginId, std::string ("vst3:") + synthClassId);
    EXPECT_EQ (plan.pluginStates[0].reason, "");
    EXPECT_TRUE (plan.notices.empty());
}

TEST (ExportPluginSources, CubaseAndNuendoProjectsGiveTheirStates)
{
    TONVIK_REQUIRE_FIXTURES (folder, "cubase-cpr");
    const auto bytes = readBytes (folder / "fgimian-Example Project (Cubase 9.5).cpr");
    const auto expected = readCubasePluginStates (bytes.data(), bytes.size());
    // Without this check two empty lists would be equal, and the comparison below would pass
    // without showing anything.
    ASSERT_FALSE (expected.empty());
    // Both keys lead to the same reader, so the same bytes have to give the same states.
    for (const auto* key : { "cubase", "nuendo" })
    {
        auto plan = planWithMarker();
        ASSERT_TRUE (loadExportPluginSources (storedProject (sourceFile ("Song.cpr", bytes), key, bytes), plan)) << key;
        EXPECT_EQ (plan.pluginStates, expected) << key;
    }
}

TEST (ExportPluginSources, ADigitalPerformerDocumentGivesNoStates)
{
    const auto bytes = bytesOf ("a document");
    auto plan = planWithMarker();
    // This is a success with an empty result: the marker is removed. A format that gives no plugin
    // settings also returns true but leaves the marker in place.
    EXPECT_TRUE (loadExportPluginSources (storedProject (sourceFile ("Song.perf", bytes), "digitalperformer", bytes), plan));
    EXPECT_TRUE (plan.pluginStates.empty());
}

TEST (ExportPluginSources, ALogicBundleGivesTheAudioUnitsOfItsProjectData)
{
    // A copy of the template, since the next step adds the instrument to it.
    auto file = tonvik::logicTemplates().base;
    std::vector<std::string> errors;
    const std::string preset = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>type</key><integer>1635085685</integer>"
                               "<key>subtype</key><integer>1400467060</integer><key>manufacturer</key><integer>1097034085</integer></dict></plist>";
    tonvik::addLogicInstrumentPlugins (file, tonvik::logicTemplates().pluginDonors, { { 1, "Synth", preset, "", true } }, errors);
    ASSERT_TRUE (errors.empty());
    const auto text = tonvik::writeLogicFile (file);
    const auto data = bytesOf (text);

    const auto bundle = freshFolder ("logic") / "Song.logicx";
    // The project's path is the bundle, but its checksum is that of the ProjectData file inside
    // it.
    writeBytes (bundle / "Alternatives" / "000" / "ProjectData", data);
    auto plan = planWithMarker();
    EXPECT_TRUE (loadExportPluginSources (storedProject (bundle, "logic", data), plan));
    ASSERT_EQ (plan.pluginStates.size(), 1u);
    EXPECT_EQ (plan.pluginStates[0].deviceName, "Synth");
    EXPECT_EQ (plan.pluginStates[0].stateKind, "aupreset");
    EXPECT_EQ (plan.pluginStates[0].reason, "");

    // An older bundle's archived song is unpacked first; one that is no archive fails the source.
    std::string encoded;
    // The archive holds the same song as the bundle above, packed as Base64 inside a property
    // list, so both ways have to give equal states.
    tonvik::appendBase64 (encoded, reinterpret_cast<const std::uint8_t*> (text.data()), text.size());
    const auto archive = bytesOf ("<?xml version=\"1.0\"?><plist><dict><key>$archiver</key><string>NSKeyedArchiver</string>"
                                  "<key>$objects</key><array><data>" + encoded + "</data></array></dict></plist>");
    const auto old = freshFolder ("logic-archived") / "Old.logicx";
    writeBytes (old / "projectData", archive);
    auto archived = planWithMarker();
    // The checksum belongs to the archive as it lies on disk, not to the song unpacked from it.
    EXPECT_TRUE (loadExportPluginSources (storedProject (old, "logic", archive), archived));
    EXPECT_EQ (archived.pluginStates, plan.pluginStates);

    // The record below is made from these new bytes, so its checksum fits and the refusal can only
    // come from the unpacking.
    const auto notArchive = bytesOf ("<plist/>");
    writeBytes (old / "projectData", notArchive);
    auto refused = planWithMarker();
    EXPECT_FALSE (loadExportPluginSources (storedProject (old, "logic", notArchive), refused));
}

TEST (ExportPluginSources, TracklessPluginsAreCountedInOneNotice)
{
    tonvikExport::Plan plan;
    // Of the six, entries 0, 1 and 3 count, which gives the 3 in the notice. Entry 2 has a track,
    // entry 4 has another reason, and entry 5 gets a changed reason below.
    for (const auto& [track, reason] : { std::pair { "", notOnSingleTrackReason }, std::pair { "", notOnSingleTrackReason },
                                         std::pair { "t1", notOnSingleTrackReason }, std::pair { "", notOnSingleTrackReason },
                                         std::pair { "", settingsMissingReason }, std::pair { "", notOnSingleTrackReason } })
    {
        plan.pluginStates.push_back ({});
        plan.pluginStates.back().trackKey = track;
        plan.pluginStates.back().reason = reason;
    }
    // One character more makes it another reason: the text has to match completely, not just at
    // its start.
    plan.pluginStates[5].reason += ".";
    noteTracklessPlugins (plan);
    EXPECT_EQ (plan.notices, std::vector<std::string> { "Plugins not on a single track were omitted: 3" });

    tonvikExport::Plan none;
    // With nothing to count there is no notice at all, rather than one that says 0.
    none.pluginStates = { plan.pluginStates[2], plan.pluginStates[4] };
    noteTracklessPlugins (none);
    EXPECT_TRUE (none.notices.empty());
}

TEST (ExportPluginSources, ALunaPackageIsCheckedWithItsLogBeforeAndAfterTheRead)
{
    TONVIK_REQUIRE_PYTHON_SQLITE();
    using namespace tonvik::test::lunapackage;
    const auto folder = package (freshFolder ("luna") / "Song.luna",
                                 std::string (schema) + typicalRows ("")
                                     + "INSERT INTO effects VALUES ('2', 'com.appl.au.aumu_samp', 'Sampler', 65, 1, 1, X'0102', ''),"
                                       "('9', 'x', 'Lost', 72, 1, 1, X'01', '');");
    const auto database = juce::File ((folder / "Session.db").string());
    const auto checksum = ProjectScan::lunaSourceChecksum (database);
    ASSERT_FALSE (checksum.empty());
    // The checksum is handed over ready made, because a package is judged by its database and not
    // by the bytes of a single file.
    const auto project = storedProject (folder, "luna", {}, checksum);

    auto plan = planWithMarker();
    ASSERT_TRUE (loadExportPluginSources (project, plan));
    // The database is read directly as well, to compare the plan with what the LUNA reader itself
    // makes of it.
    const auto read = ProjectScan::readLunaDatabase (database, juce::File (folder.string()));
    ASSERT_TRUE (read.session);
    EXPECT_EQ (plan.pluginStates, readLunaPluginStates (*read.session));
    EXPECT_FALSE (plan.pluginStates.empty());

    // A "-wal" that turns up while the checksum is read gives no checksum at all.
    const auto log = folder / "Session.db-wal";
    // The function passed in runs in the middle of the reading and leaves its log file on disk,
    // where the next load finds it.
    EXPECT_EQ (ProjectScan::lunaSourceChecksum (database, [&] { writeBytes (log, bytesOf ("later")); }), "");
    plan = planWithMarker();
    EXPECT_FALSE (loadExportPluginSources (project, plan)) << "the log now counts and changes the checksum";
    EXPECT_EQ (plan.pluginStates.size(), 1u);
    fs::remove (log);
    // With the log gone the package is as it was when the record was made, so the same record is
    // accepted again.
    EXPECT_TRUE (loadExportPluginSources (project, plan));

    auto renamed = project;
    // Only the folder's name changes. The database and the checksum stay the same, so the refusal
    // comes from the ending alone.
    const auto other = folder.parent_path() / "Song.session";
    fs::rename (folder, other);
    renamed.path = other.string();
    EXPECT_FALSE (loadExportPluginSources (renamed, plan)) << "not a .luna folder";
}
} // namespace
} // namespace tonvik
