// What a scan learns by loading the test plugins in child processes of the program, and keeps.
#include "Plugins/HostingSupport.h"

#include "Core/PluginIds/PluginNameKey.h"
#include "Plugins/Catalogue/LoadedPluginFacts.h"
#include "Plugins/Vst3/Vst3FactoryClassId.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
using namespace tonvik::test;

/** One plugin per line: format, id, name key, name, vendor, file name, kind and file key. */
std::string described (const InstalledPluginScan& scan)
{
    // The path is cut down to its file name, so the text can be compared whole although the
    // plugins lie in a test folder. The order of scan.plugins stays visible, so a comparison also
    // fails when the order changes.
    std::string text;
    for (const auto& p : scan.plugins)
        text += p.format + "|" + p.id + "|" + p.nameKey + "|" + p.name + "|" + p.vendor + "|"
              + juce::File (p.path).getFileName().toStdString() + "|" + std::to_string (p.kind) + "|" + p.fileKey + "\n";
    return text;
}

/** A plugin folder of the test plugins: the bundle of two classes, the synth, the CLAP file of
    several plugins and a bundle without code. */
juce::File pluginFolder()
{
    const auto root = freshJuceFolder ("plugins");
    // EXPECT and not ASSERT, since ASSERT works only in functions that return void. A failed copy
    // is reported and the folder is returned all the same.
    EXPECT_TRUE (testPair().copyDirectoryTo (root.getChildFile ("TonvikTestPair.vst3")));
    EXPECT_TRUE (testSynth().copyDirectoryTo (root.getChildFile ("TonvikTestSynth.vst3")));
    EXPECT_TRUE (testClap().copyFileTo (root.getChildFile ("tonvik_test.clap")));
    EXPECT_TRUE (root.getChildFile ("Broken.vst3").createDirectory());
    return root;
}

LoadedPluginFactFiles factFiles (const juce::File& data, const juce::File& program)
{
    // Names the files but creates none. Both caches lie in the data folder, so calls with
    // different data folders share no cached answer.
    return { data.getChildFile ("vst3_vendors.tsv"), data.getChildFile ("clap_descriptors.tsv"), program };
}

TEST (LoadedPluginFacts, AScanLearnsWhatOnlyLoadingTellsOnceAndThenFromItsCaches)
{
    const auto root = pluginFolder();
    const auto work = freshJuceFolder ("work");
    const auto log = work.getChildFile ("asked");
    const auto files = factFiles (work.getChildFile ("data"), loggingProgram (work, log));
    const auto folders = std::vector<PluginRoot> { { root.getFullPathName().toStdString() } };

    auto scan = scanInstalledPlugins (folders);
    addLoadedPluginFacts (scan, files, {});
    const auto synthId = "vst3:" + readVst3FactoryClassId (testSynth()).toStdString();
    const auto clapKey = pluginNameKey ("tonvik_test.clap");
    // The bundle without code keeps its empty id and kind 0. The bundle of two classes gives two
    // lines with the same name key and file, told apart by id and kind, and the one CLAP file
    // gives four lines that share its file key.
    EXPECT_EQ (described (scan),
               "vst3||broken|Broken.vst3||Broken.vst3|0|\n"
               "vst3|vst3:" + std::string (pairSynthId) + "|tonviktestpair|TonvikTestPair.vst3||TonvikTestPair.vst3|1|\n"
               "vst3|vst3:" + std::string (pairEchoId) + "|tonviktestpair|TonvikTestPair.vst3||TonvikTestPair.vst3|2|\n"
               "vst3|" + synthId + "|tonviktestsynth|TonvikTestSynth.vst3||TonvikTestSynth.vst3|1|\n"
               "clap|clap:org.tonvik.test.synth|tonvik test synth|Tonvik Test Synth|Tonvik Tests|tonvik_test.clap|1|" + clapKey + "\n"
               "clap|clap:org.tonvik.test.mono|tonvik test mono|Tonvik Test Mono|Tonvik Tests|tonvik_test.clap|1|" + clapKey + "\n"
               "clap|clap:org.tonvik.test.effect|tonvik test effect|Tonvik Test Effect|Tonvik Tests|tonvik_test.clap|2|" + clapKey + "\n"
               "clap|clap:org.tonvik.test.tab|tonvik tab|Tonvik Tab||tonvik_test.clap|2|" + clapKey + "\n");
    EXPECT_EQ (logLines (log), juce::StringArray ({ "--vst3-vendor", "--vst3-vendor", "--clap-describe" }))
        << "one child per plugin file the folders tell too little of; none for a bundle without code";
    bool similarNames = false;
    for (const auto& [base, names] : scan.versionNames)
        for (const auto& name : names)
            similarNames |= name.name == "Tonvik Test Mono";
    EXPECT_TRUE (similarNames) << "the version index knows the plugins inside the CLAP file";

    auto again = scanInstalledPlugins (folders);
    addLoadedPluginFacts (again, files, {});
    // This scan comes fresh from the folders, so equal text together with an unchanged log shows
    // that the caches supplied the loaded facts.
    EXPECT_EQ (described (again), described (scan));
    EXPECT_EQ (logLines (log).size(), 3) << "a second scan asks no child";

    auto cancelled = scanInstalledPlugins (folders);
    const auto plain = described (cancelled);
    // A new data folder has no caches yet; with the first one the facts could come from there
    // without a child. The callback reports a cancel from its first call, so the text must stay as
    // it was before.
    addLoadedPluginFacts (cancelled, factFiles (work.getChildFile ("other data"), files.program), [] { return true; });
    EXPECT_EQ (described (cancelled), plain) << "a cancelled scan keeps what its folders told";
    EXPECT_EQ (logLines (log).size(), 3);
}

TEST (LoadedPluginFacts, APluginWhoseChildFailsIsNotAskedAgain)
{
    const auto root = pluginFolder();
    const auto work = freshJuceFolder ("work");
    const auto log = work.getChildFile ("asked");
    // The last argument makes the children fail; their starts are still logged, so the test can
    // count them.
    const auto files = factFiles (work.getChildFile ("data"), loggingProgram (work, log, true));
    const auto folders = std::vector<PluginRoot> { { root.getFullPathName().toStdString() } };

    auto scan = scanInstalledPlugins (folders);
    const auto plain = described (scan);
    addLoadedPluginFacts (scan, files, {});
    EXPECT_EQ (described (scan), plain);
    auto again = scanInstalledPlugins (folders);
    addLoadedPluginFacts (again, files, {});
    // Three lines after two scans: the failures of the first scan were kept, and the second
    // started no child.
    EXPECT_EQ (logLines (log), juce::StringArray ({ "--vst3-vendor", "--vst3-vendor", "--clap-describe" }));

    // A CLAP file that changes is asked again.
    const auto clap = root.getChildFile ("tonvik_test.clap");
    // ASSERT, because without the new time the count below would mean nothing.
    ASSERT_TRUE (clap.setLastModificationTime (juce::Time (2020, 1, 1, 0, 0)));
    addLoadedPluginFacts (again, files, {});
    // Three from before plus one for the CLAP file; the two VST3 bundles have not changed and are
    // not asked.
    EXPECT_EQ (logLines (log).size(), 4);
}
} // namespace
} // namespace tonvik
