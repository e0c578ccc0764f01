#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tonvik
{
/** What an installed plugin or a VST3 class is, as far as its files tell without loading it. */
namespace PluginKind
{
inline constexpr std::int32_t notKnown = 0;
inline constexpr std::int32_t instrument = 1;
/** Effects, music effects and MIDI processors alike. */
inline constexpr std::int32_t effect = 2;
} // namespace PluginKind

/** One audio module class of a VST3 bundle's module information. */
struct Vst3ModuleClass
{
    /** "vst3:" and the class id's 32 hexadecimal digits in upper case. */
    std::string id;
    std::int32_t kind = PluginKind::notKnown;

    bool operator== (const Vst3ModuleClass&) const = default;
};

/** The module information of a VST3 bundle; empty for a bundle without a readable one. */
struct Vst3ModuleInfo
{
    std::string vendor;
    /** The id of every class, in the order of `classes`. */
    std::vector<std::string> classIds;
    std::vector<Vst3ModuleClass> classes;

    bool operator== (const Vst3ModuleInfo&) const = default;
};

/** One plugin installed on this computer. */
struct InstalledPlugin
{
    /** "vst2", "vst3", "clap" or "au". */
    std::string format;
    /** In the form stored for project devices ("vst3:…", "au:type:subtype:maker"); empty when
        not known, always for VST2 and CLAP. */
    std::string id;
    /** pluginNameKey of the name (of an Audio Unit, of the part after its maker). */
    std::string nameKey;
    /** The bundle's file name with its ending; an Audio Unit's full component name. */
    std::string name;
    std::string vendor;
    /** VST3 only. */
    Vst3ModuleInfo moduleInfo;
    /** Full path of the bundle. */
    std::string path;
    std::int32_t kind = PluginKind::notKnown;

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
} // namespace tonvik
