#pragma once

#include "Core/PluginStates/Vst3ModuleInfo.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace juce
{
class File;
}

namespace tonvik
{
class Vst3VendorCache;

/** One plugin installed on this computer. */
struct InstalledPlugin
{
    /** "vst2" (a ".vst" bundle, or a ".so" file in a Linux VST2 folder), "vst3", "clap" or "au". */
    std::string format;
    /** In the form stored for project devices ("vst3:…", "au:type:subtype:maker", "clap:…");
        empty when not known, always for VST2 and for a CLAP file whose plugins are not known. */
    std::string id;
    /** pluginNameKey of the name (of an Audio Unit, of the part after its maker). */
    std::string nameKey;
    /** The bundle's file name with its ending; an Audio Unit's full component name; the own name
        of a plugin inside a CLAP file. */
    std::string name;
    std::string vendor;
    /** VST3 only. */
    Vst3ModuleInfo moduleInfo;
    /** Full path of the bundle, symbolic links resolved; for a Linux VST2 file reached through
        a link of another name, that link in its real folder. */
    std::string path;
    std::int32_t kind = PluginKind::notKnown;
    /** A ".so" file of a Linux VST2 folder: the compact keys its plugin is also found by
        (linuxVst2Forms); empty for every other plugin. */
    std::vector<std::string> fileForms;
    /** A plugin inside a CLAP file: the name key of the file's name, under which it is found as
        well (devices that name the file); empty for every other plugin. */
    std::string fileKey;

    /** Whether the file's name key finds the plugin where its own name key does not. */
    bool hasOwnFileKey() const noexcept { return ! fileKey.empty() && fileKey != nameKey; }

    bool operator== (const InstalledPlugin&) const = default;
};

/** The plugins installed on this computer. A plain value: made on a background job, then only
    read. A default-constructed scan is empty with both flags false, which the install check
    reads as "not looked yet"; an empty scan is valid. */
struct InstalledPluginScan
{
    /** One installed plugin filed under the version base of its name. */
    struct VersionName
    {
        std::string nameKey;
        /** The display name without a maker prefix and without its bundle ending. */
        std::string name;
        std::string vendor;

        bool operator== (const VersionName&) const = default;
    };

    /** In the order of the walk. */
    std::vector<InstalledPlugin> plugins;
    /** Version base to the installed plugins that have it; filled by buildVersionBases. */
    std::map<std::string, std::vector<VersionName>> versionNames;
    /** The plugin folders walked, each once, in walking order. */
    std::vector<std::string> folders;
    /** Audio Units were listed; Audio Unit devices count as not checked while false. */
    bool audioUnitsChecked = false;
    /** The plugin folders were listed; every device counts as not checked while false. */
    bool pluginsChecked = false;
};

/** Folder levels walked below a root; a folder deeper than this is not entered. */
inline constexpr int maxPluginFolderDepth = 32;

/** A folder the scan walks. */
struct PluginRoot
{
    std::string path;
    /** A folder of VST2 plugins as Linux keeps them: a ".so" file anywhere in it is one. */
    bool sharedObjectsAreVst2 = false;

    bool operator== (const PluginRoot&) const = default;
};

/** The plugin folders walked by default, in this order: "/Library/Audio/Plug-Ins" and
    "Library/Audio/Plug-Ins" in `home`, then the Linux folders ~/.vst3, /usr/lib/vst3,
    /usr/local/lib/vst3, the CLAP folders of clapFoldersFor, and the VST2 folders ~/.vst,
    /usr/lib/vst, /usr/local/lib/vst, ~/.lxvst, /usr/lib/lxvst and /usr/local/lib/lxvst. The
    folders outside `home` lie below `machineRoot`, "/" on a real system. */
std::vector<PluginRoot> pluginRootsFor (const std::string& home, std::string_view clapPath,
                                        const std::string& machineRoot = "/");

/** The CLAP folders: ~/.clap, /usr/lib/clap below `machineRoot`, then the absolute folders
    of `clapPath` (CLAP's search path, separated by ":"). */
std::vector<std::string> clapFoldersFor (const std::string& home, std::string_view clapPath,
                                         const std::string& machineRoot = "/");

/** Where the plugin folders that every user of the computer shares are looked for: "/", or
    the folder $TONVIK_PLUGIN_MACHINE_ROOT names, which the tests point into their own home so
    that none of them sees the plugins this computer has. */
std::string pluginMachineRoot();

/** pluginRootsFor the user's home folder, $CLAP_PATH and pluginMachineRoot. */
std::vector<PluginRoot> defaultPluginRoots();

/** clapFoldersFor the user's home folder, $CLAP_PATH and pluginMachineRoot. */
std::vector<std::string> defaultClapFolders();

/** Lists the plugins in the given folders without loading any: a ".vst", ".vst3", ".clap" or
    ".component" entry (the ending in any case decides, files included) is read as a bundle and
    never entered, and so is a ".so" file below a root of VST2 plugins when it is a whole ELF
    file and its dynamic symbols do not rule out both "VSTPluginMain" and "main" (as those of
    a library the plugins share do); other folders are walked depth-first, symbolic links followed,
    up to maxPluginFolderDepth levels, each real folder entered once. Each bundle is listed
    once, by its real path, and a link to nothing not at all; a link of another name to a
    ".so" file is listed by its own name, once per name. A root that is no folder, or was entered
    already, is skipped; the others go into `folders`. VST3 bundles give one plugin per class
    of their module information (one without id when it lists none), Audio Unit bundles one
    per component of their property list (none when it cannot be read), VST2 and CLAP one
    each. Both flags are set; `versionNames` stays empty. Reads the file system only; any
    thread; never fails. */
InstalledPluginScan scanPluginFolders (const std::vector<PluginRoot>& roots);

/** scanPluginFolders with the version index built (buildVersionBases). */
InstalledPluginScan scanInstalledPlugins (const std::vector<PluginRoot>& roots);

/** scanInstalledPlugins of defaultPluginRoots(). */
InstalledPluginScan scanInstalledPlugins();

/** The module information in the bundle's "Contents/Resources/moduleinfo.json"; empty when
    that is no file or larger than maxVst3ModuleInfoBytes. */
Vst3ModuleInfo readVst3ModuleInfo (const juce::File& bundle);

/** Gives every VST3 plugin of the scan without id what the VST3 vendor cache in `cacheFile`
    ("vst3_vendors.tsv" of the data folder) holds for its path: one plugin per audio class of
    its factory, each with the class's id and kind, in the plugin's place; else the class id,
    unless that is "?". Nothing else changes. Takes the cache's lock per look-up. */
void addCachedVst3ClassIds (InstalledPluginScan& scan, const juce::File& cacheFile);

/** The same from a cache that is open. */
void addCachedVst3ClassIds (InstalledPluginScan& scan, const Vst3VendorCache& cache);
} // namespace tonvik
