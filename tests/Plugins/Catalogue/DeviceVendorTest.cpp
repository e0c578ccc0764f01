/*
 * Checks where the maker of a project device comes from when several places could name it: the
 * device's own text, its DAW, the installed plugin, an Audio Unit of the same name, and the
 * catalogue. One scan serves the whole table, so each row must find its answer among the plugins
 * of the others. Every row checks the text together with the source that gave it.
 */
#include "Plugins/PluginRows.h"

#include "Plugins/Catalogue/DeviceVendor.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
using namespace tonvik::test;
using Source = DeviceVendorSource;

TEST (DeviceVendor, TheFirstPlaceThatNamesTheMakerWins)
{
    const std::string classId = "vst3:00000000000000000000000000000001";
    auto vst3 = installed ("vst3", "Serum.vst3", "", classId);
    vst3.moduleInfo.vendor = "Bundle Maker";
    vst3.moduleInfo.classIds = { classId };
    // The bundle lists its class but no vendor. A device with this id stays without a maker, even
    // under the name Serum, for which the catalogue row below gets one.
    auto silentVst3 = installed ("vst3", "Quiet.vst3", "", "vst3:00000000000000000000000000000002");
    silentVst3.moduleInfo.classIds = { silentVst3.id };
    auto unit = installed ("au", "Alchemy", "Camel Audio", "au:aumu:Alch:CamA");
    // Both units share the name Retro. The id of the first finds an empty maker, and the name then
    // meets one unit with a maker and one without, so the row expects none.
    auto unnamedUnit = installed ("au", "Retro", "", "au:aumu:Retr:Mkr1");
    auto namedUnit = installed ("au", "Retro", "Retro Maker", "au:aumu:Retr:Mkr2");
    auto twoMakersA = installed ("au", "Dual", "A", "au:aufx:Dual:AAAA");
    auto twoMakersB = installed ("au", "Dual", "B", "au:aufx:Dual:BBBB");
    // Kept out of the shared scan, whose catalogue row looks up Serum and expects an answer.
    auto noVendorUnit = installed ("au", "Serum", "");
    const auto scan = scanOf ({ vst3, silentVst3, unit, unnamedUnit, namedUnit, twoMakersA, twoMakersB,
                                installed ("vst3", "Diva.vst3", "u-he") });

    struct Case
    {
        const char* what;
        ProjectDevice device;
        const char* text;
        Source source;
    };
    // The VST2 row called Unlisted carries the id of an installed VST3, so the answer "Bundle
    // Maker" would show that identifiers are compared across formats.
    const Case cases[] = {
        { "its own text", device ("vst3", "Serum", classId, "Project Maker"), "Project Maker", Source::project },
        { "a built-in Ableton device", device ("builtin", "EQ Eight", "builtin:ableton:eq8"), "Ableton", Source::daw },
        { "a Max for Live device", device ("builtin", "LFO", "builtin:ableton:max:lfo"), "", Source::none },
        { "a DAW the table lacks", device ("builtin", "serum", "builtin:reason:x"), "", Source::none },
        { "a Nuendo device of the Cubase kind", device ("builtin", "EQ", "builtin:cubase:eq"), "Steinberg", Source::daw },
        { "the installed VST3 class", device ("vst3", "Anything", classId), "Bundle Maker", Source::installedPlugin },
        { "a VST3 class whose bundle names nobody", device ("vst3", "Serum", silentVst3.id), "", Source::none },
        { "the installed Audio Unit", device ("au", "Alchemy", unit.id), "Camel Audio", Source::installedPlugin },
        { "an Audio Unit id without maker falls to its name", device ("au", "Retro", unnamedUnit.id), "", Source::none },
        { "Audio Units of the name, two makers", device ("vst2", "Dual"), "", Source::none },
        { "one Audio Unit of the name", device ("vst2", "alchemy"), "Camel Audio", Source::installedAudioUnit },
        { "a VST2 never by identifier", device ("vst2", "Unlisted", classId), "", Source::none },
        { "installed only as VST3, the catalogue speaks", device ("vst2", "Diva"), "u-he", Source::catalogue },
        { "the catalogue", device ("clap", "SERUM.vst3"), "Xfer Records", Source::catalogue },
        { "an empty name key", device ("vst2", "  "), "", Source::none },
    };
    for (const auto& c : cases)
    {
        const auto vendor = deviceVendor (c.device, scan);
        EXPECT_EQ (vendor.text, c.text) << c.what;
        EXPECT_EQ (vendor.source, c.source) << c.what;
    }

    // An Audio Unit of the name without a maker silences the catalogue too.
    const auto withUnnamed = scanOf ({ noVendorUnit });
    EXPECT_EQ (deviceVendor (device ("vst3", "Serum"), withUnnamed).source, Source::none);
}
} // namespace
} // namespace tonvik
