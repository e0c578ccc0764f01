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
    ".so", ".clap", "(x64)", "_x64" and " x64" are cut in this order whenever the key is longer
    than the ending and ends with it, each cut followed by trimming trailing blanks. So
    "Serum.vst3 (x64)", "SERUM.VST3", " Serum_x64.dll " and "Serum.so" all give "serum".

    Pure; cannot fail; callable from any thread. */
std::string pluginNameKey (std::string_view name);

/** The name key without blanks, hyphens and underscores: the form in which a plugin's name and
    the file name a Linux package gives it meet ("Dragonfly Hall Reverb" and
    "DragonflyHallReverb", "Compressor Stereo" and "compressor-stereo" both give one text).

    Pure; cannot fail; callable from any thread. */
std::string pluginCompactKey (std::string_view name);

/** The name key without one trailing version number and without blanks, so that a plugin and
    its numbered successor meet: "Serum 2" and "Serum" give "serum", "Spire-1.1" "spire",
    "TB_ReelBus_v3" "tb_reelbus", "Ozone 8 Elements" "ozone8elements". A number preceded by
    "v" loses the "v" too (and a blank, "-" or "_" before it). Empty for an empty name and for
    one that is only a version ("1176", "1.2.3", "v2").

    Pure; cannot fail; callable from any thread. */
std::string pluginVersionBase (std::string_view name);
} // namespace tonvik
