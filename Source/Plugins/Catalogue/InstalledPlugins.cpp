#include "Plugins/Catalogue/InstalledPlugins.h"

#include "Core/PluginIds/PluginNameKey.h"
#include "Core/PluginStates/AudioUnitComponents.h"
#include "Core/PluginStates/ElfExports.h"
#include "Plugins/Catalogue/LinuxPluginForms.h"
#include "Plugins/Catalogue/SimilarInstalled.h"
#include "Plugins/Vst3/Vst3VendorCache.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace tonvik
{
namespace
{
namespace fs = std::filesystem;

enum class BundleKind
{
    none,
    vst2,
    vst3,
    clap,
    audioUnit
};

std::string lowerCase (std::string text)
{
    std::transform (text.begin(), text.end(), text.begin(), [] (char c) { return c >= 'A' && c <= 'Z' ? char (c - 'A' + 'a') : c; });
    return text;
}

/** The ending Linux gives a VST2 plugin: a shared object, not a bundle. */
constexpr std::string_view sharedObjectEnding = ".so";

bool isSharedObject (const fs::path& entry)
{
    std::error_code error;
    const auto name = entry.filename().string();
    return name.size() > sharedObjectEnding.size() && lowerCase (name).ends_with (sharedObjectEnding)
        && fs::is_regular_file (entry, error);
}

BundleKind bundleKindOf (const std::string& fileName)
{
    const auto lower = lowerCase (fileName);
    const std::pair<std::string_view, BundleKind> endings[] = {
        { ".vst3", BundleKind::vst3 }, { ".vst", BundleKind::vst2 }, { ".clap", BundleKind::clap }, { ".component", BundleKind::audioUnit }
    };
    for (const auto& [ending, kind] : endings)
        if (std::string_view (lower).ends_with (ending))
            return kind;
    return BundleKind::none;
}

/** The contents of a regular file of at most `limit` bytes; false for anything else. Checking
    the kind first keeps a pipe named like the file from blocking the scan. */
bool readSmallFile (const fs::path& file, std::size_t limit, std::string& contents)
{
    std::error_code error;
    if (! fs::is_regular_file (file, error))
        return false;
    const auto size = fs::file_size (file, error);
    if (error || size > limit)
        return false;
    std::ifstream stream (file, std::ios::binary);
    if (! stream)
        return false;
    contents.assign (static_cast<std::size_t> (size), '\0');
    stream.read (contents.data(), static_cast<std::streamsize> (size));
    // A file that shrank meanwhile keeps what was read.
    contents.resize (static_cast<std::size_t> (stream.gcount()));
    return true;
}

Vst3ModuleInfo moduleInfoIn (const fs::path& bundle)
{
    std::string text;
    if (! readSmallFile (bundle / "Contents" / "Resources" / "moduleinfo.json", maxVst3ModuleInfoBytes, text))
        return {};
    return readVst3ModuleInfo (std::string_view (text));
}

/** A bundle of several classes is each of them: one copy of the plugin per class, with its id
    and kind. */
void addOnePerClass (std::vector<InstalledPlugin>& into, const InstalledPlugin& plugin, const std::vector<Vst3ModuleClass>& classes)
{
    for (const auto& moduleClass : classes)
    {
        auto one = plugin;
        one.id = moduleClass.id;
        one.kind = moduleClass.kind;
        into.push_back (std::move (one));
    }
}

void addBundleFile (InstalledPluginScan& scan, const fs::path& bundle, BundleKind kind)
{
    InstalledPlugin plugin;
    plugin.format = kind == BundleKind::vst2 ? "vst2" : kind == BundleKind::vst3 ? "vst3" : "clap";
    plugin.name = bundle.filename().string();
    plugin.nameKey = pluginNameKey (plugin.name);
    plugin.path = bundle.string();
    if (kind != BundleKind::vst3)
    {
        scan.plugins.push_back (std::move (plugin));
        return;
    }

    plugin.moduleInfo = moduleInfoIn (bundle);
    plugin.vendor = plugin.moduleInfo.vendor;
    if (plugin.moduleInfo.classes.empty())
    {
        scan.plugins.push_back (std::move (plugin));
        return;
    }
    addOnePerClass (scan.plugins, plugin, plugin.moduleInfo.classes);
}

/** False for a file that is no shared library at all (empty, text, a download cut short) and
    for one that exports neither entry point a host calls, as the library that a package's
    plugins share; true also when the file cannot tell. */
bool mayBeVst2Plugin (const fs::path& file)
{
    std::error_code error;
    const auto size = fs::file_size (file, error);
    std::ifstream stream (file, std::ios::binary);
    if (error || ! stream)
        return true;
    const auto read = [&stream] (std::uint64_t offset, std::uint8_t* into, std::size_t count)
    {
        stream.clear();
        stream.seekg (static_cast<std::streamoff> (offset));
        stream.read (reinterpret_cast<char*> (into), static_cast<std::streamsize> (count));
        return stream.gcount() == static_cast<std::streamsize> (count);
    };
    const auto answer = elfExportsAny (read, size, { "VSTPluginMain", "main" });
    return answer == ElfExportAnswer::exported || answer == ElfExportAnswer::unreadable;
}

/** A ".so" file below a root of VST2 plugins, listed by its real path; the folder it was found
    in names its package unless it is the root itself. */
void addSharedObject (InstalledPluginScan& scan, const fs::path& file, const fs::path& foundIn, const fs::path& root)
{
    if (! mayBeVst2Plugin (file))
        return;
    addBundleFile (scan, file, BundleKind::vst2);
    scan.plugins.back().fileForms = linuxVst2Forms (file.filename().string(), foundIn == root ? std::string() : foundIn.filename().string());
}

void addAudioUnits (InstalledPluginScan& scan, const fs::path& bundle)
{
    std::string plist;
    if (! readSmallFile (bundle / "Contents" / "Info.plist", maxAudioUnitInfoPlistBytes, plist))
        return;
    for (auto& component : readAudioUnitComponents (reinterpret_cast<const std::uint8_t*> (plist.data()), plist.size()))
    {
        InstalledPlugin plugin;
        plugin.format = "au";
        plugin.id = "au:" + component.type + ":" + component.subtype + ":" + component.manufacturer;
        plugin.vendor = std::string (audioUnitMaker (component.name));
        plugin.nameKey = pluginNameKey (audioUnitShortName (component.name));
        plugin.name = std::move (component.name);
        plugin.path = bundle.string();
        plugin.kind = pluginKindForAudioUnitType (component.type);
        scan.plugins.push_back (std::move (plugin));
    }
}

/** The folder's entries in name order, so that a scan of unchanged folders lists the same. */
std::vector<fs::path> entriesOf (const fs::path& folder)
{
    std::vector<fs::path> entries;
    std::error_code error;
    fs::directory_iterator it (folder, fs::directory_options::skip_permission_denied, error);
    for (; ! error && it != fs::directory_iterator(); it.increment (error))
        entries.push_back (it->path());
    std::sort (entries.begin(), entries.end(), [] (const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    return entries;
}

/** Every folder walked and every plugin listed by its real path: a symbolic link back to a
    parent ends there, a plugin reached through a link is listed once, and a link to nothing
    is no plugin. A link of another name to a Linux VST2 file is a plugin of that name: plugin
    bridges install one library under the name of each plugin they bridge. */
class FolderWalk
{
public:
    explicit FolderWalk (InstalledPluginScan& s) : scan (s) {}

    void walkRoot (const PluginRoot& root)
    {
        std::error_code error;
        auto folder = fs::absolute (fs::path (root.path), error).lexically_normal();
        if (error || ! fs::is_directory (folder, error) || ! enter (folder))
            return;
        // Without its trailing "/", so that the root is the parent of what lies in it.
        if (! folder.has_filename() && folder.has_relative_path())
            folder = folder.parent_path();
        scan.folders.push_back (folder.string());

        std::vector<std::pair<fs::path, int>> stack { { folder, 0 } };
        while (! stack.empty())
        {
            const auto [current, depth] = stack.back();
            stack.pop_back();
            for (const auto& entry : entriesOf (current))
            {
                const auto kind = bundleKindOf (entry.filename().string());
                fs::path real;
                if (kind == BundleKind::audioUnit)
                {
                    if (listOnce (entry, real))
                        addAudioUnits (scan, real);
                }
                else if (kind != BundleKind::none)
                {
                    if (listOnce (entry, real))
                        addBundleFile (scan, real, kind);
                }
                else if (root.sharedObjectsAreVst2 && isSharedObject (entry))
                {
                    if (listOnce (entry, real, true))
                        addSharedObject (scan, real, current, folder);
                }
                else if (depth < maxPluginFolderDepth && fs::is_directory (entry, error) && enter (entry))
                    stack.emplace_back (entry, depth + 1);
            }
        }
    }

private:
    InstalledPluginScan& scan;
    std::set<fs::path> entered;
    /** The real file and the name it is listed by. */
    std::set<std::pair<fs::path, fs::path>> listed;

    /** The path to list the entry by: its real path, or when `byOwnName` for a link of
        another name the link in its real folder. False when it was listed already or leads
        nowhere. */
    bool listOnce (const fs::path& entry, fs::path& listedPath, bool byOwnName = false)
    {
        std::error_code error;
        const auto real = fs::canonical (entry, error);
        if (error)
            return false;
        listedPath = real;
        if (byOwnName && entry.filename() != real.filename())
        {
            const auto folder = fs::canonical (entry.parent_path(), error);
            if (error)
                return false;
            listedPath = folder / entry.filename();
        }
        return listed.emplace (real, listedPath.filename()).second;
    }

    bool enter (const fs::path& folder)
    {
        std::error_code error;
        const auto real = fs::canonical (folder, error);
        return ! error && entered.insert (real).second;
    }
};

fs::path homeFolder()
{
    return fs::path (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName().toStdString());
}
} // namespace

std::vector<std::string> clapFoldersFor (const std::string& home, std::string_view clapPath, const std::string& machineRoot)
{
    const fs::path machine (machineRoot);
    std::vector<std::string> folders { (fs::path (home) / ".clap").string(), (machine / "usr/lib/clap").string() };

    // A relative entry would depend on where the program was started.
    for (std::size_t from = 0; from <= clapPath.size();)
    {
        const auto to = std::min (clapPath.find (':', from), clapPath.size());
        const auto folder = clapPath.substr (from, to - from);
        if (! folder.empty() && folder.front() == '/')
            folders.emplace_back (folder);
        from = to + 1;
    }
    return folders;
}

std::vector<PluginRoot> pluginRootsFor (const std::string& home, std::string_view clapPath, const std::string& machineRoot)
{
    const fs::path homePath (home), machine (machineRoot);
    std::vector<PluginRoot> roots { { (machine / "Library/Audio/Plug-Ins").string() },
                                    { (homePath / "Library" / "Audio" / "Plug-Ins").string() },
                                    { (homePath / ".vst3").string() },
                                    { (machine / "usr/lib/vst3").string() },
                                    { (machine / "usr/local/lib/vst3").string() } };
    for (auto& folder : clapFoldersFor (home, clapPath, machineRoot))
        roots.push_back ({ std::move (folder) });

    // Some packages (Debian's dragonfly-reverb-vst among them) keep VST2 plugins in "lxvst".
    for (auto folder : { (homePath / ".vst").string(), (machine / "usr/lib/vst").string(), (machine / "usr/local/lib/vst").string(),
                         (homePath / ".lxvst").string(), (machine / "usr/lib/lxvst").string(), (machine / "usr/local/lib/lxvst").string() })
        roots.push_back ({ std::move (folder), true });
    return roots;
}

std::string pluginMachineRoot()
{
    const auto* root = std::getenv ("TONVIK_PLUGIN_MACHINE_ROOT");
    return root != nullptr && *root == '/' ? std::string (root) : std::string ("/");
}

std::vector<PluginRoot> defaultPluginRoots()
{
    const auto* clapPath = std::getenv ("CLAP_PATH");
    return pluginRootsFor (homeFolder().string(), clapPath != nullptr ? clapPath : "", pluginMachineRoot());
}

std::vector<std::string> defaultClapFolders()
{
    const auto* clapPath = std::getenv ("CLAP_PATH");
    return clapFoldersFor (homeFolder().string(), clapPath != nullptr ? clapPath : "", pluginMachineRoot());
}

InstalledPluginScan scanPluginFolders (const std::vector<PluginRoot>& roots)
{
    InstalledPluginScan scan;
    scan.pluginsChecked = true;
    scan.audioUnitsChecked = true;
    FolderWalk walk (scan);
    for (const auto& root : roots)
        walk.walkRoot (root);
    return scan;
}

InstalledPluginScan scanInstalledPlugins (const std::vector<PluginRoot>& roots)
{
    auto scan = scanPluginFolders (roots);
    buildVersionBases (scan);
    return scan;
}

InstalledPluginScan scanInstalledPlugins()
{
    return scanInstalledPlugins (defaultPluginRoots());
}

Vst3ModuleInfo readVst3ModuleInfo (const juce::File& bundle)
{
    return moduleInfoIn (fs::path (bundle.getFullPathName().toStdString()));
}

void addCachedVst3ClassIds (InstalledPluginScan& scan, const juce::File& cacheFile)
{
    const Vst3VendorCache cache (cacheFile);
    addCachedVst3ClassIds (scan, cache);
}

void addCachedVst3ClassIds (InstalledPluginScan& scan, const Vst3VendorCache& cache)
{
    std::vector<InstalledPlugin> plugins;
    plugins.reserve (scan.plugins.size());
    for (auto& plugin : scan.plugins)
    {
        if (plugin.format != "vst3" || ! plugin.id.empty())
        {
            plugins.push_back (std::move (plugin));
            continue;
        }
        const auto path = juce::String::fromUTF8 (plugin.path.c_str());
        juce::String known;
        // The classes the cache keeps, as the bundle's module information would list them.
        if (cache.findClasses (path, known))
            if (const auto classes = vst3ClassListOf (known); ! classes.empty())
            {
                addOnePerClass (plugins, plugin, classes);
                continue;
            }
        if (cache.findClassId (path, known) && known != "?")
            plugin.id = "vst3:" + known.toStdString();
        plugins.push_back (std::move (plugin));
    }
    scan.plugins = std::move (plugins);
}
} // namespace tonvik
