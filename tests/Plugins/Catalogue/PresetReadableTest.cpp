/*
 * Checks presetReadable, which tells from a device's DAW and plugin format whether its preset is
 * readable, not readable or not known. For cubase and nuendo, a device of unknown format is judged
 * by the prefix of its plugin id.
 */
#include "Plugins/PluginRows.h"

#include "Plugins/Catalogue/PresetReadable.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
using namespace tonvik::test;
using P = PresetReadability;

TEST (PresetReadable, ByDawAndPluginFormat)
{
    struct Case
    {
        const char* source;
        ProjectDevice device;
        P answer;
    };
    // The vst3: prefix makes an unknown nuendo device readable but leaves the same ableton device
    // not known, so the fallback does not hold for every DAW. In protools an unknown format is
    // notReadable, while aax and builtin are notKnown.
    const Case cases[] = {
        { "studioone", device ("vst2", "x"), P::notReadable },
        { "logic", device ("vst3", "x"), P::notKnown },
        { "bitwig", device ("clap", "x"), P::readable },
        { "ableton", device ("au", "x"), P::readable },
        { "nuendo", device ("unknown", "x", "vst3:ABCDEF"), P::readable },
        { "cubase", device ("unknown", "x", "vst2:12"), P::readable },
        { "cubase", device ("unknown", "x", "au:x"), P::notKnown },
        { "cubase", device ("unknown", "x"), P::notKnown },
        { "ableton", device ("unknown", "x", "vst3:ABCDEF"), P::notKnown },
        { "protools", device ("unknown", "x"), P::notReadable },
        { "protools", device ("aax", "x"), P::notKnown },       // a plugin format the table lacks
        { "protools", device ("vst3", "x"), P::notReadable },
        { "protools", device ("builtin", "x", "builtin:protools:eq"), P::notKnown },
        { "mod", device ("vst3", "x"), P::notKnown },
        { "Ableton", device ("vst3", "x"), P::notKnown },        // exact comparison
    };
    for (const auto& c : cases)
        EXPECT_EQ (presetReadable (c.source, c.device), c.answer) << c.source << " / " << c.device.format;
}
} // namespace
} // namespace tonvik
