#include "Plugins/PluginNameKey.h"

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
} // namespace
} // namespace tonvik
