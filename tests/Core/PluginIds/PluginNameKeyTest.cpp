#include "Core/PluginIds/PluginNameKey.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
TEST (PluginNameKey, FoldsCaseBlanksAndEndings)
{
    const std::pair<std::string, std::string> cases[] = {
        { "  Serum.vst3  ", "serum" },
        { "Serum_x64.dll", "serum" },                // ".dll", then "_x64" in the same round
        { "Serum (x64)", "serum" },                  // "(x64)", then the blank left before it
        { "Serum.vst3 (x64)", "serum" },             // "(x64)" first, ".vst3" in the next round
        { "Serum.vst3.component", "serum" },
        { "Valhalla Room x64.vst3", "valhalla room" },
        { "SERUM.VST3", "serum" },
        { "ZamComp-vst.so", "zamcomp-vst" },         // a Linux VST2 file, as REAPER names it
        { "Serum_x64.SO", "serum" },
        { ".so", ".so" },
        { "Pro-Q 3", "pro-q 3" },
        { ".vst3", ".vst3" },                        // the key must be longer than the ending
        { "\xC3\x84RGER", "\xC3\x84rger" },          // bytes outside ASCII keep their case
        { "  Massive   X\t\r\nx64 ", "massive x" },  // blanks of every kind become one
        { "Pad\vSynth\fOne", "pad\vsynth\fone" },    // vertical tab and form feed are no blanks
        { "", "" },
        { " \t\r\n ", "" },
    };
    for (const auto& [name, key] : cases)
        EXPECT_EQ (pluginNameKey (name), key) << name;
}

TEST (PluginNameKey, CompactKeyDropsBlanksHyphensAndUnderscores)
{
    const std::pair<std::string, std::string> cases[] = {
        { "Dragonfly Hall Reverb", "dragonflyhallreverb" },
        { "DragonflyHallReverb-vst.so", "dragonflyhallreverbvst" },
        { "compressor_stereo", "compressorstereo" },
        { "Pro-Q 3.vst3", "proq3" },
        { " - _ ", "" },
    };
    for (const auto& [name, key] : cases)
        EXPECT_EQ (pluginCompactKey (name), key) << name;
}

TEST (PluginNameKey, VersionBaseDropsOneTrailingNumber)
{
    const std::pair<std::string, std::string> cases[] = {
        { "Serum 2", "serum" },
        { "Serum", "serum" },
        { "Pro-Q 3", "pro-q" },
        { "Spire-1.1", "spire" },
        { "Zebra2", "zebra" },
        { "TB_ReelBus_v3", "tb_reelbus" },
        { "Synth V2.1", "synth" },
        { "Massive X", "massivex" },
        { "Ozone 8 Elements", "ozone8elements" },
        { "A2 B3", "a2b" },          // one number only: "3" goes, "b" before it stays
        { "abc.5", "abc.5" },        // a dot after a letter starts no version
        { ".5", ".5" },
        { "a-v2", "a" },
        { "av2", "a" },
        { "Kontakt 7.vst3", "kontakt" },
        { "1176", "" },
        { "1.2.3", "" },
        { "v2", "" },
        { "", "" },
    };
    for (const auto& [name, base] : cases)
        EXPECT_EQ (pluginVersionBase (name), base) << name;
}
} // namespace
} // namespace tonvik
