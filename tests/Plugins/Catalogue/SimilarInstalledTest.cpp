/*
 * Checks that installed plugins are filed under their name without its version number, and that
 * this index can tell which neighbouring versions of a given name are installed. Each test makes a
 * scan, lets buildVersionBases fill scan.versionNames and then reads the map or asks
 * similarInstalledNames. The order matters: the question is answered from the index, so a scan
 * whose index has not been built gives an empty list.
 */
#include "Plugins/PluginRows.h"

#include "Plugins/Catalogue/LinuxPluginForms.h"
#include "Plugins/Catalogue/SimilarInstalled.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
using namespace tonvik::test;

TEST (SimilarInstalled, VersionIndexFilesShownNamesUnderTheirBase)
{
    // One plugin in three formats has to meet under the base "serum", while the last two entries
    // give no usable base. That is why the map ends with a single key.
    auto scan = scanOf ({ installed ("vst3", "Serum 2.vst3", "Xfer Records"),
                          installed ("au", "Xfer Records: Serum 2", "Xfer Records"),
                          installed ("vst2", "SERUM 2.VST", "Xfer Records"),
                          installed ("clap", "X2.clap"),     // base "x" is too short
                          installed ("vst3", "1176.vst3") }); // base is empty
    // The key is set by hand to that of the bare product name, because this entry's file name
    // starts with its maker.
    scan.plugins[1].nameKey = pluginNameKey ("Serum 2");
    buildVersionBases (scan);

    ASSERT_EQ (scan.versionNames.size(), 1u);
    const auto& names = scan.versionNames.at ("serum");
    ASSERT_EQ (names.size(), 3u);
    EXPECT_EQ (names[0], (InstalledPluginScan::VersionName { "serum 2", "Serum 2", "Xfer Records" }));
    EXPECT_EQ (names[1].name, "Serum 2") << "the maker prefix of an Audio Unit goes";
    EXPECT_EQ (names[2].name, "SERUM 2") << "an ending in capitals goes too";

    // Rebuilding replaces, never adds.
    buildVersionBases (scan);
    EXPECT_EQ (scan.versionNames.at ("serum").size(), 3u);
}

TEST (SimilarInstalled, NamesOfNeighbouringVersions)
{
    auto scan = scanOf ({ installed ("vst3", "Serum 2.vst3", "Xfer Records"), installed ("au", "Serum 2"),
                          installed ("vst3", "Serum 3.vst3", "Other Maker"), installed ("vst3", "Serum.vst3", "Xfer Records") });
    buildVersionBases (scan);

    struct Case
    {
        const char* name;
        const char* vendor;
        std::vector<std::string> similar;
    };
    // For "Serum 3" by Xfer Records the base is "serum". The other maker's "Serum 3" drops out and
    // the two entries of "Serum 2" become one, which leaves "Serum" and "Serum 2", in name order
    // although the scan has them the other way round.
    const Case cases[] = {
        { "Serum", "Xfer Records", { "Serum 2" } },               // itself left out, the other maker too
        { "SERUM.vst3", "", { "Serum 2", "Serum 3" } },            // any maker; "Serum 2" once
        { "Serum 2", "Xfer Records", { "Serum" } },
        { "Serum 3", "Xfer Records", { "Serum", "Serum 2" } },
        { "Zebra 2", "", {} },
        { "X2", "", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (similarInstalledNames (scan, c.name, c.vendor), c.similar) << c.name << " / " << c.vendor;

    EXPECT_TRUE (similarInstalledNames (InstalledPluginScan {}, "Serum", "").empty()) << "no index before it is built";
}

TEST (SimilarInstalled, LinuxFilesAreFiledUnderTheNamesOfTheirPlugins)
{
    std::vector<InstalledPlugin> plugins;
    for (const auto& [file, folder] : std::vector<std::pair<const char*, const char*>> {
             { "Nekobi-vst.so", "" }, { "libFdnReverb.so", "iem.at" }, { "compressor-stereo.so", "lsp-plugins" }, { "Pro-Q-vst.so", "" } })
    {
        plugins.push_back (installed ("vst2", file));
        plugins.back().fileForms = linuxVst2Forms (file, folder);
    }
    // Bundles keep to their own names.
    plugins.push_back (installed ("vst3", "libArp-vst.vst3"));
    auto scan = scanOf (plugins);
    buildVersionBases (scan);

    // The answer is the file's own name without its ending, not the form that matched: two
    // different questions lead to "compressor-stereo", one with the "LSP" of its folder and one
    // without.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        { "Nekobi 2", { "Nekobi-vst" } },
        { "FdnReverb 2", { "libFdnReverb" } },
        { "LSP Compressor Stereo 2", { "compressor-stereo" } },
        { "Compressor Stereo 2", { "compressor-stereo" } },
        { "Pro-Q 3", { "Pro-Q-vst" } },
        { "Arp 2", {} },
    };
    for (const auto& [name, similar] : cases)
        EXPECT_EQ (similarInstalledNames (scan, name, ""), similar) << name;
    EXPECT_EQ (scan.versionNames.at ("nekobi").size(), 1u) << "a file is filed once under a base";
}
} // namespace
} // namespace tonvik
