#pragma once

#include <string>
#include <string_view>

namespace tonvik
{
/** The one normalised form of a plugin name, under which devices are stored, grouped,
    counted and matched against installed plugins.

    ASCII letters A to Z are lowered (every other byte passes unchanged); runs of blanks, tabs,
    line feeds and carriage returns become one blank between words, none at either end; then,
    in rounds until a round cuts nothing, the endings ".component", ".vst3", ".vst", ".dll",
    ".clap", "(x64)", "_x64" and " x64" are cut in this order whenever the key is longer than
    the ending and ends with it, each cut followed by trimming trailing blanks. So
    "Serum.vst3 (x64)", "SERUM.VST3" and " Serum_x64.dll " all give "serum".

    Pure; cannot fail; callable from any thread. */
std::string pluginNameKey (std::string_view name);
} // namespace tonvik
