#pragma once

#include "Plugins/Catalogue/InstalledPlugins.h"

#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** An installed plugin's name as shown beside other names: without the maker prefix of an
    Audio Unit name (everything up to the first ": ") and without one bundle ending (".vst3",
    ".vst", ".dll", ".clap" or ".component", in any case). Pure. */
std::string shownPluginName (std::string_view name);

/** Rebuilds the scan's version index: every installed plugin whose version base has at least
    three bytes, filed under that base with its display name shortened (the maker prefix of an
    Audio Unit name and one bundle ending cut off). A Linux VST2 file is filed under the bases
    of its bare name (linuxVst2BareKey) and of its fileForms as well. Pure apart from writing
    the scan. */
void buildVersionBases (InstalledPluginScan& scan);

/** The display names of installed plugins that share the version base of `name` (any form of
    a plugin name; normalised here) without being that plugin itself, in ascending byte order,
    each once. When both `vendor` and an entry's maker are not empty they must be equal.
    Empty when the base is shorter than three bytes or nothing is filed under it. */
std::vector<std::string> similarInstalledNames (const InstalledPluginScan& scan, std::string_view name,
                                                std::string_view vendor);
} // namespace tonvik
