// The plugins that the user's plugin files hold, found as installed wherever a project's
// plugins are shown, from the first plugin scan of a fresh data folder on: a CLAP file of
// several plugins, and a VST3 bundle of two classes that tells them only when loaded.
#include "ControllerFixture.h"
#include "PluginLibraryProjects.h"
#include "Plugins/HostingSupport.h"

#include "App/Export/ExportFeature.h"
#include "App/Library/LibraryFeature.h"
#include "App/Plugins/PluginsFeature.h"

namespace tonvik::test
{
namespace
{
std::string vst3 (const char* classId)
{
    return std::string ("vst3:") + classId;
}

ProjectDevice plugin (const char* track, const char* format, const char* name, std::string pluginId, const char* role)
{
    ProjectDevice device;
    device.trackDawId = track;
    device.format = format;
    device.name = name;
    device.pluginId = std::move (pluginId);
    device.vendor = "Tonvik Tests";
    device.role = role;
    return device;
}

struct PluginsInsideFiles : ControllerFixture
{
    void SetUp() override
    {
        ControllerFixture::SetUp();
        if (IsSkipped())
            return;
        // Installed where a user installs them; the test's home stands in for the user's.
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        ASSERT_TRUE (home.getChildFile (".clap").createDirectory());
        ASSERT_TRUE (juce::File (TONVIK_TEST_CLAP).copyFileTo (home.getChildFile (".clap/tonvik_test.clap")));
        ASSERT_TRUE (juce::File (TONVIK_TEST_PAIR_VST3).copyDirectoryTo (home.getChildFile (".vst3/TonvikTestPair.vst3")));
        pluginChildProgram = tonvikExecutable();
        const juce::File folder (freshFolder ("projects").string());
        // As REAPER names them: the synth and the effect by id, the mono synth by name alone.
        auto song = liveSetOf (folder.getChildFile ("Clap Song.rpp"),
                               { plugin ("t1", "clap", "Tonvik Test Synth", "clap:org.tonvik.test.synth", "instrument"),
                                 plugin ("t2", "clap", "Tonvik Test Mono", "", "instrument"),
                                 plugin ("t1", "clap", "Tonvik Test Effect", "clap:org.tonvik.test.effect", "audioFX") });
        song.sourceFormat = "reaper";
        clapUid = lib.storeProject (std::move (song));
        // Names other than the bundle's: only the class ids tell them.
        pairUid = lib.storeProject (liveSetOf (folder.getChildFile ("Pair Song.als"),
                                               { plugin ("t1", "vst3", "Pair Synth", vst3 (pairSynthId), "instrument"),
                                                 plugin ("t2", "vst3", "Pair Echo", vst3 (pairEchoId), "audioFX") }));
    }

    /** The controller once its first plugin scan, and the count after it, have landed. */
    MainContent& scanned()
    {
        auto& made = make();
        made.setSize (1400, 900);
        EXPECT_TRUE (made.loadProjects());
        made.requestPluginScan (false);
        EXPECT_TRUE (pumpMessagesUntil ([&]
        {
            const auto& counts = made.pluginsForTest().pluginCountsForTest().counts;
            return ! made.pluginsForTest().pluginScanRunningForTest() && counts.size() == 2
                   && counts.begin()->second.installChecked && counts.rbegin()->second.installChecked;
        }, 60000));
        return made;
    }

    juce::StringArray pageStates (MainContent& made, const juce::String& uid)
    {
        made.openProject (uid);
        juce::StringArray states;
        for (const auto& row : made.pageModelForTest().plugins().rows)
            states.add (row.name + ": " + row.status);
        return states;
    }

    std::optional<ProjectRowView> listRow (MainContent& made, const juce::String& uid)
    {
        for (const auto& row : made.projectListForTest().orderedRows())
            if (row.uid == uid)
                return row;
        return std::nullopt;
    }

    juce::String clapUid, pairUid;
};
} // namespace

TEST_F (PluginsInsideFiles, EachPluginAProjectNamesByIdOrByANameItsFileHoldsIsInstalledEverywhere)
{
    auto& made = scanned();

    for (const auto& [uid, plugins] : { std::pair { clapUid, 3 }, std::pair { pairUid, 2 } })
    {
        const auto& count = made.pluginsForTest().pluginCountsForTest().counts.at (made.libraryForTest().projectIdForTest (uid));
        EXPECT_EQ (count.pluginCount, plugins);
        EXPECT_EQ (count.missingCount, 0) << (count.missingNames.empty() ? std::string() : count.missingNames.front());
        const auto row = listRow (made, uid);
        ASSERT_TRUE (row.has_value());
        EXPECT_EQ (row->pluginsText, juce::String (plugins));
        EXPECT_EQ (row->pluginsMissingText, "") << "the library row names nothing missing";
    }
    EXPECT_EQ (pageStates (made, clapUid).joinIntoString ("; "),
               "Tonvik Test Synth: Installed; Tonvik Test Mono: Installed; Tonvik Test Effect: Installed");
    EXPECT_EQ (pageStates (made, pairUid).joinIntoString ("; "), "Pair Synth: Installed; Pair Echo: Installed")
        << "both classes by id from the first scan, before any export window asked the bundle";

    // The export window offers the same instruments by the same ids at once.
    made.showExport (clapUid, {}, {});
    auto& window = made.exportForTest().window;
    window.formatTiles().setFormat (ExportFormat::reaper);
    std::map<juce::String, juce::String> offered;
    for (const auto& item : window.instrumentCard().getItems())
        offered[item.name] = item.pluginId;
    EXPECT_EQ (offered["Tonvik Test Synth"], "clap:org.tonvik.test.synth");
    EXPECT_EQ (offered["Tonvik Test Mono"], "clap:org.tonvik.test.mono");
    EXPECT_EQ (offered["TonvikTestPair.vst3"], juce::String (vst3 (pairSynthId)));
    EXPECT_EQ (offered.count ("Tonvik Test Effect"), 0u) << "an effect is no instrument";
}
} // namespace tonvik::test
