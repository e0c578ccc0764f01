#pragma once

#include "Plugins/Catalogue/InstalledPlugins.h"

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tonvik
{
/** The installed plugins of one scan as the install check and the project tallies look them up.
    Made once per scan, then only read, from any thread. It points into the scan, which must
    outlive it unchanged. Every list is in the scan's order. */
struct InstalledPluginIndex
{
    using Plugins = std::vector<const InstalledPlugin*>;
    /** A format and a name key. */
    using FormatAndKey = std::pair<std::string_view, std::string_view>;

    struct FormatAndKeyHash
    {
        std::size_t operator() (const FormatAndKey& name) const noexcept;
    };

    const InstalledPluginScan* scan = nullptr;
    /** VST3 plugins by their "vst3:" id; Audio Units by their id. */
    std::unordered_map<std::string_view, Plugins> byVst3Id, byAudioUnitId;
    /** VST2 plugins whose "vst2:" id is known. */
    std::unordered_map<std::string_view, Plugins> byVst2Id;
    /** The plugins inside CLAP files by their "clap:" id. */
    std::unordered_map<std::string_view, Plugins> byClapId;
    /** The formats of the Waves shells, which are indexed by nothing else. */
    std::set<std::string> wavesShellFormats;
    /** Under the name key, and a plugin inside a CLAP file also under its file's (fileKey). */
    std::unordered_map<FormatAndKey, Plugins, FormatAndKeyHash> byFormatAndKey;
    /** Under the same keys alone, all formats together. */
    std::unordered_map<std::string_view, Plugins> byKey;
    /** The makers named under each non-empty name key; an entry for every such key. */
    std::unordered_map<std::string_view, std::set<std::string_view>> vendorsByKey;
    /** Linux VST2 files under each of their fileForms. */
    std::unordered_map<std::string_view, Plugins> vst2ByForm;
    /** Positions in the scan of every plugin, shells included, by name key and by usable id:
        what device grouping can join them by. */
    std::unordered_map<std::string_view, std::vector<std::size_t>> positionsByKey, positionsById;
};

/** Indexes the scan's plugins. */
InstalledPluginIndex indexInstalledPlugins (const InstalledPluginScan& scan);

/** The listed plugins under `key`, or null. */
const InstalledPluginIndex::Plugins* listedUnder (const std::unordered_map<std::string_view, InstalledPluginIndex::Plugins>& index,
                                                  std::string_view key);
} // namespace tonvik
