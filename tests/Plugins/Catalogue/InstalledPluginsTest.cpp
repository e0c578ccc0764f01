// The scan of the plugin folders over trees built in the test.
#include "Core/PlistFixtures.h"
#include "Plugins/Catalogue/DeviceInstallCheck.h"
#include "Plugins/Catalogue/InstalledPlugins.h"
#include "Plugins/Vst3/Vst3VendorCache.h"
#include "Support/ScopedVariable.h"
#include "Support/TestSupport.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace tonvik
{
namespace
{
namespace fs = std::filesystem;
using namespace tonvik::test;

// Makes the parent folders first, so a test can name a file deep inside a bundle and get the whole
// tree with it.
void writeFile (const fs::path& file, const std::string& text)
{
    fs::create_directories (file.parent_path());
    writeText (file, text);
}

// Also creates the bundle folder itself, so this one call is enough for a VST3 that the scan
// lists.
void writeModuleInfo (const fs::path& bundle, const std::string& text)
{
    writeFile (bundle / "Contents" / "Resources" / "moduleinfo.json", text);
}

// The entry ends with a comma, so several can be joined by plain concatenation. This also leaves
// trailing commas before closing brackets, which strict JSON forbids and the reader has to accept.
std::string classJson (const std::string& cid, const std::string& subCategory)
{
    return "{ \"CID\": \"" + cid + "\", \"Category\": \"Audio Module Class\", \"Sub Categories\": [ \"" + subCategory + "\", ], },";
}

// An empty `classes` gives a valid empty list: a bundle with a vendor and no class.
std::string moduleInfoJson (const std::string& vendor, const std::string& classes)
{
    return "{\n  \"Factory Info\": { \"Vendor\": \"" + vendor + "\", },\n  \"Classes\": [\n    " + classes + "\n  ],\n}\n";
}

// `type` is inserted as a complete XML element, not as bare text. Subtype and manufacturer are
// fixed, so two components of one type get the same id, such as au:aumu:Prod:Makr.
std::string componentXml (const std::string& type, const std::string& name)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>AudioComponents</key><array><dict>"
           "<key>type</key>"
         + type + "<key>subtype</key><string>Prod</string><key>manufacturer</key><string>Makr</string><key>name</key><string>" + name
         + "</string></dict></array></dict></plist>\n";
}

// The same single component as a binary property list, with the type stored as a number instead of
// text.
std::vector<std::uint8_t> componentBinary (std::uint64_t type, const std::string& name)
{
    PlistBuilder b;
    const auto component = b.dictionary ({ { b.ascii ("type"), b.integer (type, 2) },
                                           { b.ascii ("subtype"), b.ascii ("Prod") },
                                           { b.ascii ("manufacturer"), b.ascii ("Makr") },
                                           { b.ascii ("name"), b.ascii (name) } });
    return b.build (b.dictionary ({ { b.ascii ("AudioComponents"), b.array ({ component }) } }));
}

/** One plugin per line: format, id, name key, name, vendor, path below `root` and kind. */
std::string described (const InstalledPluginScan& scan, const fs::path& root)
{
    std::string text;
    // Rows keep the order of the scan, so a comparison of this text checks the order too.
    for (const auto& p : scan.plugins)
        text += p.format + "|" + p.id + "|" + p.nameKey + "|" + p.name + "|" + p.vendor + "|"
              + fs::path (p.path).lexically_relative (root).string() + "|" + std::to_string (p.kind) + "\n";
    return text;
}

TEST (InstalledPlugins, ListsEveryBundleByItsEndingWithoutEnteringIt)
{
    const auto root = freshFolder ("plugins");
    writeModuleInfo (root / "Syn.vst3", moduleInfoJson ("Maker", classJson ("0123456789abcdef0123456789abcdef", "Instrument")));
    // The ending is in capitals and must still count. The two classes give two rows with one path:
    // "Fx" becomes kind 2 and "Instrument" kind 1.
    writeModuleInfo (root / "Sub" / "Duo.VST3",
                     moduleInfoJson ("Two", classJson ("11111111111111111111111111111111", "Fx")
                                                + classJson ("22222222222222222222222222222222", "Instrument")));
    // A bundle is read, never walked into.
    writeModuleInfo (root / "Sub" / "Duo.VST3" / "Contents" / "Inner.vst3", moduleInfoJson ("Hidden", ""));
    // Without module information the row keeps an empty id, an empty vendor and kind 0.
    writeFile (root / "Plain.vst3" / "Contents" / "x86_64-linux" / "Plain.so", "code");
    // For VST3, CLAP and VST the ending alone is enough, whether the entry is a file or a folder.
    writeFile (root / "file.vst3", "a plain file");
    writeFile (root / "Tool.clap", "a plain file");
    writeFile (root / "Old.vst" / "Contents" / "Info.plist", "");
    // An Audio Unit is listed from its property list, so this plain file gives no row despite its
    // ending.
    writeFile (root / "x.component", "no property list inside");
    writeFile (root / "notes.txt", "");
    writeFile (root / "Xml.component" / "Contents" / "Info.plist", componentXml ("<string>aumu</string>", "Maker: Prod"));
    fs::create_directories (root / "Bin.component" / "Contents");
    // The number holds the letters of aumu, one byte each: 61 a, 75 u, 6D m, 75 u. The name has no
    // space after its colon, so it is not split: the vendor stays empty and the key is
    // "maker:prod".
    writeBytes (root / "Bin.component" / "Contents" / "Info.plist", componentBinary (0x61756D75, "Maker:Prod"));
    writeFile (root / "Fx.component" / "Contents" / "Info.plist", componentXml ("<string>aufx</string>", "Maker: Delay"));

    // The rows of a folder come before those of its subfolders, and within a folder capitals sort
    // before small letters: Xml.component, then file.vst3, then Sub/Duo.VST3.
    const auto scan = scanPluginFolders ({ { root.string() } });
    EXPECT_TRUE (scan.pluginsChecked);
    EXPECT_TRUE (scan.audioUnitsChecked);
    // Walking the folders does not fill the version index; scanInstalledPlugins does that.
    EXPECT_TRUE (scan.versionNames.empty());
    EXPECT_EQ (scan.folders, std::vector<std::string> { root.string() });
    EXPECT_EQ (described (scan, root),
               "au|au:aumu:Prod:Makr|maker:prod|Maker:Prod||Bin.component|1\n"
               "au|au:aufx:Prod:Makr|delay|Maker: Delay|Maker|Fx.component|2\n"
               "vst2||old|Old.vst||Old.vst|0\n"
               "vst3||plain|Plain.vst3||Plain.vst3|0\n"
               "vst3|vst3:0123456789ABCDEF0123456789ABCDEF|syn|Syn.vst3|Maker|Syn.vst3|1\n"
               "clap||tool|Tool.clap||Tool.clap|0\n"
               "au|au:aumu:Prod:Makr|prod|Maker: Prod|Maker|Xml.component|1\n"
               "vst3||file|file.vst3||file.vst3|0\n"
               "vst3|vst3:11111111111111111111111111111111|duo|Duo.VST3|Two|Sub/Duo.VST3|2\n"
               "vst3|vst3:22222222222222222222222222222222|duo|Duo.VST3|Two|Sub/Duo.VST3|1\n");

    // Every class of a bundle carries the whole module information.
    ASSERT_EQ (scan.plugins.size(), 10u);
    // Rows 8 and 9 are the two classes of Duo.VST3, and row 3 is Plain.vst3, which has no module
    // information.
    EXPECT_EQ (scan.plugins[8].moduleInfo, scan.plugins[9].moduleInfo);
    EXPECT_EQ (scan.plugins[8].moduleInfo.classIds.size(), 2u);
    EXPECT_TRUE (scan.plugins[3].moduleInfo.classes.empty());
}

TEST (InstalledPlugins, Vst3IdsComeFromTheVendorCacheWhenTheBundleTellsNone)
{
    const auto root = freshFolder ("cached");
    // None of these three bundles has module information, so an id can come from the cache alone.
    for (const char* name : { "Known", "Unreadable", "Unasked" })
        writeFile (root / (std::string (name) + ".vst3") / "Contents" / "x86_64-linux" / (std::string (name) + ".so"), name);
    writeModuleInfo (root / "Own.vst3", moduleInfoJson ("M", classJson ("33333333333333333333333333333333", "Instrument")));
    writeFile (root / "Own.vst3" / "Contents" / "x86_64-linux" / "Own.so", "code");

    // One cache row: path, fingerprint, vendor, kind and class id, parted by tabs and ended by CR
    // LF. The fingerprint is taken from the bundle on disk, so the bundles must be complete before
    // this is called.
    const auto line = [&] (const char* name, const char* classId) {
        const auto bundle = (root / (std::string (name) + ".vst3")).string();
        return bundle + "\t" + Vst3VendorCache::fingerprintOf (bundle).toStdString() + "\tMaker\tinstrument\t" + classId + "\r\n";
    };
    // Lies inside the scanned folder on purpose or not, its ending is no plugin's, so the scan
    // still counts four plugins.
    const auto cacheFile = root / "vst3_vendors.tsv";
    // Unreadable has "?" in place of an id and Unasked has no row, so both stay without one. Own
    // gets a different id here than in its bundle, and the bundle's must win.
    writeText (cacheFile, line ("Known", "44444444444444444444444444444444") + line ("Unreadable", "?")
                              + line ("Own", "55555555555555555555555555555555"));

    auto scan = scanPluginFolders ({ { root.string() } });
    // addCachedVst3ClassIds changes the scan in place, so the state before it has to be copied
    // first.
    const auto before = scan;
    addCachedVst3ClassIds (scan, juce::File (cacheFile.string()));
    ASSERT_EQ (scan.plugins.size(), 4u);
    std::vector<std::string> ids;
    for (const auto& plugin : scan.plugins)
        ids.push_back (plugin.nameKey + " " + plugin.id);
    EXPECT_EQ (ids, (std::vector<std::string> { "known vst3:44444444444444444444444444444444",
                                                "own vst3:33333333333333333333333333333333", "unasked ", "unreadable " }));
    // Only the id changes: vendor and kind stay as the bundle told them.
    for (std::size_t i = 0; i < scan.plugins.size(); ++i)
    {
        auto plugin = scan.plugins[i];
        // With the old id put back, comparing the whole row reveals a change in any other field.
        // The cache names "Maker" for Known, for instance, while the row must keep its empty
        // vendor.
        plugin.id = before.plugins[i].id;
        EXPECT_EQ (plugin, before.plugins[i]);
    }
}

TEST (InstalledPlugins, AVst3BundleIsEveryAudioClassTheCacheKnowsOfItsFactory)
{
    const auto root = freshFolder ("classes");
    for (const char* name : { "Pair", "Damaged", "None" })
        writeFile (root / (std::string (name) + ".vst3") / "Contents" / "x86_64-linux" / (std::string (name) + ".so"), name);
    // These rows have a sixth column with the audio classes, written as id:kind and joined by
    // commas. The kind column is left empty, so the kinds can come from the list alone.
    const auto line = [&] (const char* name, const char* classId, const char* classes) {
        const auto bundle = (root / (std::string (name) + ".vst3")).string();
        return bundle + "\t" + Vst3VendorCache::fingerprintOf (bundle).toStdString() + "\tMaker\t\t" + classId + "\t" + classes + "\r\n";
    };
    const auto cacheFile = root / "vst3_vendors.tsv";
    // Pair turns from one row into two, of kinds 1 and 2. The id "3333" in Damaged's list is too
    // short, so the list is dropped and the fifth column gives the id, with kind 0. None has "?"
    // in both columns and keeps an empty id.
    writeText (cacheFile, line ("Pair", "11111111111111111111111111111111",
                                "11111111111111111111111111111111:1,22222222222222222222222222222222:2")
                              + line ("Damaged", "33333333333333333333333333333333", "3333:1") + line ("None", "?", "?"));

    auto scan = scanPluginFolders ({ { root.string() } });
    addCachedVst3ClassIds (scan, juce::File (cacheFile.string()));
    EXPECT_EQ (described (scan, root), "vst3|vst3:33333333333333333333333333333333|damaged|Damaged.vst3||Damaged.vst3|0\n"
                                       "vst3||none|None.vst3||None.vst3|0\n"
                                       "vst3|vst3:11111111111111111111111111111111|pair|Pair.vst3||Pair.vst3|1\n"
                                       "vst3|vst3:22222222222222222222222222222222|pair|Pair.vst3||Pair.vst3|2\n")
        << "in the bundle's place, each with its kind; a list that does not read leaves the class id";
}

TEST (InstalledPlugins, EachRealFolderIsWalkedOnce)
{
    const auto root = freshFolder ("once");
    writeFile (root / "A" / "Syn.clap", "");
    // Back leads from A to the folder above it, so a walk that follows links without remembering
    // real folders would go round in circles. Again is a second way into A.
    fs::create_directory_symlink (root, root / "A" / "Back");
    fs::create_directory_symlink (root / "A", root / "Again");
    const auto alias = freshFolder ("alias") / "link";
    fs::create_directory_symlink (root, alias);

    // The root comes as itself, with a trailing slash and through a link. A was already walked as
    // part of it, and the last folder does not exist, so one folder remains in the list.
    const auto scan = scanPluginFolders ({ { root.string() }, { root.string() + "/" }, { alias.string() }, { (root / "A").string() },
                                           { (root / "missing").string() } });
    EXPECT_EQ (scan.folders, std::vector<std::string> { root.string() });
    ASSERT_EQ (scan.plugins.size(), 1u);
    EXPECT_EQ (scan.plugins[0].name, "Syn.clap");

    // With nothing to walk, the scan still says that it looked.
    const auto empty = scanPluginFolders ({ { (root / "missing").string() } });
    EXPECT_TRUE (empty.folders.empty());
    EXPECT_TRUE (empty.pluginsChecked && empty.audioUnitsChecked);
}

TEST (InstalledPlugins, FoldersDeeperThanTheLimitAreNotEntered)
{
    const auto root = freshFolder ("deep");
    auto folder = root;
    // Puts one plugin into each level and goes one level past the limit. The first "d" below the
    // root is depth 1.
    for (int depth = 1; depth <= maxPluginFolderDepth + 1; ++depth)
    {
        folder /= "d";
        writeFile (folder / ("At" + std::to_string (depth) + ".clap"), "");
    }
    const auto scan = scanPluginFolders ({ { root.string() } });
    // One plugin fewer than was written: the one at depth maxPluginFolderDepth + 1 must be
    // missing.
    ASSERT_EQ (scan.plugins.size(), (std::size_t) maxPluginFolderDepth);
    // Upper levels are listed first, so the last row is the deepest one reached.
    EXPECT_EQ (scan.plugins.back().name, "At" + std::to_string (maxPluginFolderDepth) + ".clap");
}

TEST (InstalledPlugins, ModuleInformationPastItsLimitIsNotRead)
{
    const auto root = freshFolder ("large");
    const auto text = moduleInfoJson ("M", classJson ("66666666666666666666666666666666", "Instrument"));
    for (const std::size_t size : { maxVst3ModuleInfoBytes, maxVst3ModuleInfoBytes + 1 })
    {
        const auto bundle = root / ("Size" + std::to_string (size) + ".vst3");
        // Spaces after the closing brace bring the file to the exact size without changing its
        // content, so the size is the one difference between the two bundles. The subtraction is
        // unsigned and needs a limit larger than the text.
        writeModuleInfo (bundle, text + std::string (size - text.size(), ' '));
        const auto info = readVst3ModuleInfo (juce::File (bundle.string()));
        // The limit itself is still allowed: that file gives its one class, and one byte more
        // gives none.
        EXPECT_EQ (info.classes.size(), size == maxVst3ModuleInfoBytes ? 1u : 0u) << size;
    }
    // The folder has no module information of its own, and the result is an empty value, not an
    // error.
    EXPECT_EQ (readVst3ModuleInfo (juce::File (root.string())), Vst3ModuleInfo {});
}

TEST (InstalledPlugins, DefaultRootsAddLinuxFoldersAndTheClapSearchPath)
{
    // Writes one line per root and marks the VST2 flag, so order and flag are checked together.
    const auto roots = [] (std::string_view clapPath) {
        std::string text;
        for (const auto& root : pluginRootsFor ("/home/m", clapPath))
            text += root.path + (root.sharedObjectsAreVst2 ? " (vst2)" : "") + "\n";
        return text;
    };
    // The expected text is in two parts because the folders of the search path belong between
    // them, after the fixed CLAP folders and before the VST2 ones.
    const std::string before = "/Library/Audio/Plug-Ins\n/home/m/Library/Audio/Plug-Ins\n/home/m/.vst3\n/usr/lib/vst3\n"
                               "/usr/local/lib/vst3\n/home/m/.clap\n/usr/lib/clap\n";
    // Just these folders carry the flag that lets a bare shared object count as a plugin.
    const std::string vst2 = "/home/m/.vst (vst2)\n/usr/lib/vst (vst2)\n/usr/local/lib/vst (vst2)\n"
                             "/home/m/.lxvst (vst2)\n/usr/lib/lxvst (vst2)\n/usr/local/lib/lxvst (vst2)\n";
    EXPECT_EQ (roots (""), before + vst2);
    // Empty and relative entries of the search path are passed over.
    EXPECT_EQ (roots ("/opt/clap:::relative/clap:/srv/plugins/:"), before + "/opt/clap\n/srv/plugins/\n" + vst2);

    // The shared folders move below a machine root, the home's and the search path's do not.
    std::string moved;
    // The third argument is the machine root. It goes in front of /usr and /Library paths, while
    // /opt/clap stays as it was given.
    for (const auto& root : pluginRootsFor ("/home/m", "/opt/clap", "/tmp/root"))
        moved += root.path + "\n";
    EXPECT_EQ (moved, "/tmp/root/Library/Audio/Plug-Ins\n/home/m/Library/Audio/Plug-Ins\n/home/m/.vst3\n/tmp/root/usr/lib/vst3\n"
                      "/tmp/root/usr/local/lib/vst3\n/home/m/.clap\n/tmp/root/usr/lib/clap\n/opt/clap\n/home/m/.vst\n"
                      "/tmp/root/usr/lib/vst\n/tmp/root/usr/local/lib/vst\n/home/m/.lxvst\n/tmp/root/usr/lib/lxvst\n"
                      "/tmp/root/usr/local/lib/lxvst\n");
    // The CLAP folders alone, in the same order as among the roots; the relative entry "x" is
    // dropped here too.
    EXPECT_EQ (clapFoldersFor ("/home/m", "/opt/clap:x", "/tmp/root"),
               (std::vector<std::string> { "/home/m/.clap", "/tmp/root/usr/lib/clap", "/opt/clap" }));

    // The variable belongs to the whole process, so it is removed again right after the check.
    ASSERT_EQ (::setenv ("CLAP_PATH", "/from/env", 1), 0);
    EXPECT_EQ (defaultPluginRoots(), pluginRootsFor (homeFolder().string(), "/from/env", machinePluginRoot().string()));
    ::unsetenv ("CLAP_PATH");
    // An unset variable has to act like an empty search path. This also shows that the environment
    // is read on each call and not remembered.
    EXPECT_EQ (defaultPluginRoots(), pluginRootsFor (homeFolder().string(), "", machinePluginRoot().string()));
    {
        // Only an absolute machine root counts.
        const ScopedVariable relative ("TONVIK_PLUGIN_MACHINE_ROOT", "relative/root");
        // A relative value is ignored and the root of the file system is used. The enclosing block
        // keeps the setting to this one check.
        EXPECT_EQ (pluginMachineRoot(), "/");
    }

    // A test process walks no folder of the machine's: every default root lies in its home.
    for (const auto& root : defaultPluginRoots())
        EXPECT_EQ (root.path.rfind (homeFolder().string() + "/", 0), 0u) << root.path;
}

TEST (InstalledPlugins, SharedObjectsAreVst2PluginsInVst2FoldersOnly)
{
    const auto vst2 = freshFolder ("linux-vst");
    // As Linux keeps them: copies of a built library that exports the entry point.
    copyBuilt (TONVIK_TEST_VST2_ENTRY, vst2 / "Dexed.so");
    // Checks the ending in capitals and a plugin inside a maker's folder. Such a plugin gets a
    // second file form with the folder's name in front: "surgext" and "makersurgext". Dexed.so
    // lies in the root itself and has one form.
    copyBuilt (TONVIK_TEST_VST2_ENTRY, vst2 / "Maker" / "Surge XT.SO");
    writeFile (vst2 / "Maker" / "readme.txt", "");
    // A folder is no shared object whatever its ending, and the file below has nothing before its
    // ending to serve as a name.
    fs::create_directories (vst2 / "Folder.so");
    writeFile (vst2 / ".so", "no name");
    const auto clap = freshFolder ("clap-path");
    writeFile (clap / "Vital.clap", "code");
    // Stays out because its root does not carry the VST2 flag.
    writeFile (clap / "helper.so", "a library beside a CLAP plugin");

    // A root given with its trailing "/" still tells the files in it from those in a package folder.
    const auto scan = scanPluginFolders ({ { clap.string() }, { vst2.string() + "/", true } });
    // The trailing slash of the second root is gone from the reported folder.
    EXPECT_EQ (scan.folders, (std::vector<std::string> { clap.string(), vst2.string() }));
    std::string text;
    for (const auto& p : scan.plugins)
    {
        text += p.format + "|" + p.nameKey + "|" + p.name + "|" + fs::path (p.path).lexically_relative (p.format == "clap" ? clap : vst2).string();
        for (const auto& form : p.fileForms)
            text += "|" + form;
        text += "\n";
    }
    EXPECT_EQ (text, "clap|vital|Vital.clap|Vital.clap\n"
                     "vst2|dexed|Dexed.so|Dexed.so|dexed\n"
                     "vst2|surge xt|Surge XT.SO|Maker/Surge XT.SO|surgext|makersurgext\n");

    // Shown names leave the ending out, as for bundles.
    const auto withIndex = scanInstalledPlugins ({ { vst2.string(), true } });
    // Stops the test here if the key is missing, since at() below would throw.
    ASSERT_EQ (withIndex.versionNames.count ("dexed"), 1u);
    EXPECT_EQ (withIndex.versionNames.at ("dexed").front().name, "Dexed");
}

TEST (InstalledPlugins, ALibraryThatExportsNoVst2EntryPointIsNoPlugin)
{
    // As Debian's lsp-plugins-vst, zam-plugins and iem-plugin-suite-vst lay out their files.
    const auto vst2 = freshFolder ("elf-vst");
    copyBuilt (TONVIK_TEST_VST2_ENTRY, vst2 / "lsp-plugins" / "art-delay-mono.so");
    // Lies beside a real plugin and has the same ending, but does not export the entry point, so
    // location and name must not be enough.
    copyBuilt (TONVIK_TEST_VST2_LIBRARY, vst2 / "lsp-plugins" / "lsp-plugins-vst2-1.2.5.so");
    // A library with the older entry point counts as a plugin as well.
    copyBuilt (TONVIK_TEST_VST2_OLD_ENTRY, vst2 / "ZamComp-vst.so");
    copyBuilt (TONVIK_TEST_VST2_ENTRY, vst2 / "iem.at" / "libFdnReverb.so");
    // Files that are no library at all are no plugins: an empty one, a text, a download cut
    // short.
    writeFile (vst2 / "Empty.so", "");
    writeFile (vst2 / "Odd.so", "not a library");
    const auto whole = readBytes (TONVIK_TEST_VST2_ENTRY);
    ASSERT_GT (whole.size(), 64u);
    // Half of a real library: it begins like a valid one, but what its beginning refers to may be
    // cut away. The scan must pass over it without failing.
    writeBytes (vst2 / "Cut.so", { whole.begin(), whole.begin() + static_cast<std::ptrdiff_t> (whole.size() / 2) });

    std::string names;
    for (const auto& p : scanPluginFolders ({ { vst2.string(), true } }).plugins)
        names += fs::path (p.path).lexically_relative (vst2).string() + "\n";
    // Three of the seven files are left out for their content (Empty, Odd and Cut), and the
    // lsp-plugins-vst2 library for its missing entry point.
    EXPECT_EQ (names, "ZamComp-vst.so\nlsp-plugins/art-delay-mono.so\niem.at/libFdnReverb.so\n");
}

TEST (InstalledPlugins, ALinkOfAnotherNameIsAPluginOfThatName)
{
    // A plugin bridge installs its one library under the name of each plugin it bridges.
    const auto home = freshFolder ("bridged"), machine = freshFolder ("bridged-machine");
    // Lies outside both scanned roots, so the scan reaches it through links alone.
    const auto library = home / ".local" / "share" / "bridge" / "libbridge-vst2.so";
    copyBuilt (TONVIK_TEST_VST2_ENTRY, library);
    fs::create_directories (home / ".vst");
    // Serum and Diva differ from the library's name, so each is a plugin with the link's own path.
    // The third link has the library's name and is listed by the real path.
    for (const char* name : { "Serum.so", "Diva.so", "libbridge-vst2.so" })
        fs::create_symlink (library, home / ".vst" / name);
    // The same name in another folder is the same plugin.
    fs::create_directories (machine / "vst");
    // Same target and same link name as in the home folder, so no second Serum row may appear.
    fs::create_symlink (library, machine / "vst" / "Serum.so");

    const auto scan = scanPluginFolders ({ { (home / ".vst").string(), true }, { (machine / "vst").string(), true } });
    std::string text;
    for (const auto& p : scan.plugins)
        text += p.name + "|" + fs::path (p.path).lexically_relative (home).string() + "|" + p.nameKey + "\n";
    EXPECT_EQ (text, "Diva.so|.vst/Diva.so|diva\n"
                     "Serum.so|.vst/Serum.so|serum\n"
                     "libbridge-vst2.so|.local/share/bridge/libbridge-vst2.so|libbridge-vst2\n");

    ProjectDevice serum, diva;
    serum.format = diva.format = "vst2";
    serum.name = "Serum";
    diva.name = "Diva";
    // Both devices must be found by name, although their links lead to one and the same file.
    EXPECT_EQ (checkDeviceInstallations ({ serum, diva }, scan, nullptr, nullptr),
               (std::vector<DeviceInstallState> { DeviceInstallState::installed, DeviceInstallState::installed }));
}

TEST (InstalledPlugins, EachPluginFileOnceByItsRealPathAndNoLinkToNothing)
{
    const auto machine = freshFolder ("machine"), home = freshFolder ("home");
    // This folder is no root itself. It is reached through the iem.at links in vst and lxvst, and
    // its plugin must still be listed once.
    const auto shared = machine / "x86_64-linux-gnu" / "suite" / "vst";
    copyBuilt (TONVIK_TEST_VST2_ENTRY, shared / "libRoomEncoder.so");
    copyBuilt (TONVIK_TEST_VST2_ENTRY, machine / "vst" / "ZamComp-vst.so");
    fs::create_directory_symlink (shared, machine / "vst" / "iem.at");
    fs::create_directories (machine / "lxvst");
    fs::create_directory_symlink (shared, machine / "lxvst" / "iem.at");
    writeFile (machine / "vst3" / "ZamComp.vst3" / "Contents" / "x86_64-linux" / "ZamComp.so", "code");
    writeFile (machine / "clap" / "ZamComp.clap", "code");

    // The user's folders link to the shared files, and to some that are gone.
    fs::create_directories (home / ".vst3");
    fs::create_directory_symlink (machine / "vst3" / "ZamComp.vst3", home / ".vst3" / "ZamComp.vst3");
    // The target is never created. A link to nothing gives no row, though its ending would fit.
    fs::create_directory_symlink (machine / "vst3" / "Gone.vst3", home / ".vst3" / "Gone.vst3");
    fs::create_directories (home / ".clap");
    // Unlike a VST2 link, a CLAP link with another name makes no plugin of its own: the row shows
    // ZamComp.clap, the name of the real file.
    fs::create_symlink (machine / "clap" / "ZamComp.clap", home / ".clap" / "Mine.clap");
    fs::create_symlink (machine / "clap" / "Gone.clap", home / ".clap" / "Gone.clap");
    fs::create_directories (home / ".lxvst");
    fs::create_symlink (machine / "vst" / "ZamComp-vst.so", home / ".lxvst" / "ZamComp-vst.so");
    fs::create_symlink (machine / "vst" / "Gone-vst.so", home / ".lxvst" / "Gone-vst.so");

    // The home folders come before the machine's, so the links are met before their targets. The
    // rows must show the real paths all the same.
    const auto scan = scanPluginFolders ({ { (home / ".vst3").string() }, { (machine / "vst3").string() },
                                           { (home / ".clap").string() }, { (machine / "clap").string() },
                                           { (home / ".lxvst").string(), true }, { (machine / "vst").string(), true },
                                           { (machine / "lxvst").string(), true } });
    std::string text;
    for (const auto& p : scan.plugins)
    {
        text += p.format + "|" + p.name + "|" + fs::path (p.path).lexically_relative (machine).string();
        for (const auto& form : p.fileForms)
            text += "|" + form;
        text += "\n";
    }
    // File forms drop punctuation and also appear without the "-vst" ending or the "lib" start:
    // "zamcompvst" and "zamcomp". The folder form uses iem.at, the name of the link the walk came
    // through, not the real parent folder vst.
    EXPECT_EQ (text, "vst3|ZamComp.vst3|vst3/ZamComp.vst3\n"
                     "clap|ZamComp.clap|clap/ZamComp.clap\n"
                     "vst2|ZamComp-vst.so|vst/ZamComp-vst.so|zamcompvst|zamcomp\n"
                     "vst2|libRoomEncoder.so|x86_64-linux-gnu/suite/vst/libRoomEncoder.so|libroomencoder|roomencoder|iem.atroomencoder\n");
}

TEST (InstalledPlugins, TheVersionIndexIsBuilt)
{
    const auto root = freshFolder ("versions");
    // The index key leaves out the version number, so "Zebra 2" is found under "zebra", while the
    // shown name keeps the 2 and loses the ending.
    writeFile (root / "Zebra 2.clap", "");
    const auto scan = scanInstalledPlugins ({ { root.string() } });
    ASSERT_EQ (scan.versionNames.count ("zebra"), 1u);
    EXPECT_EQ (scan.versionNames.at ("zebra").front().name, "Zebra 2");
}
} // namespace
} // namespace tonvik
