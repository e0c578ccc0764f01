/*
 * Checks the plugin catalogue from two sides: through findCatalogEntry, as callers see it, and
 * through the raw rows of its three parts. The lookup tests compare makers and categories of known
 * names and show which keys find nothing. The row test checks the rules the rows must keep, name
 * keys in ascending order and categories from a fixed list, and then feeds the names back into the
 * lookup.
 */
#include "Core/PluginIds/PluginNameKey.h"
#include "Plugins/Catalogue/PluginCatalogue.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
TEST (PluginCatalogue, LooksUpExactNameKeys)
{
    const auto serum = findCatalogEntry ("serum");
    ASSERT_TRUE (serum.has_value());
    EXPECT_EQ (serum->get().vendor, "Xfer Records");
    EXPECT_EQ (serum->get().category, "synthesizer");

    const auto atmosphere = findCatalogEntry ("atmosphere");
    ASSERT_TRUE (atmosphere.has_value());
    EXPECT_EQ (atmosphere->get().vendor, "Spectrasonics");
    // An empty category belongs to a valid entry whose kind is not told, which differs from a name
    // that is not found.
    EXPECT_EQ (atmosphere->get().category, "");

    EXPECT_FALSE (findCatalogEntry ("deesser").has_value()) << "two makers use this name";
    EXPECT_FALSE (findCatalogEntry ("Serum").has_value()) << "the lookup does not fold";
    EXPECT_FALSE (findCatalogEntry ("serum.vst3").has_value());
    EXPECT_FALSE (findCatalogEntry ("").has_value());

    // The entry is one object for the life of the program.
    EXPECT_EQ (&findCatalogEntry ("serum")->get(), &serum->get());
}

TEST (PluginCatalogue, KnowsTheWellKnownPluginsWithTheirMakersAndKinds)
{
    struct Known
    {
        const char* name;
        const char* vendor;
        const char* category;
    };
    const Known known[] = {
        { "serum", "Xfer Records", "synthesizer" },
        { "serum 2", "Xfer Records", "synthesizer" },
        { "serumfx", "Xfer Records", "multi-effect" },
        { "ott", "Xfer Records", "compressor" },
        { "kontakt 7", "Native Instruments", "sampler" },
        { "battery 4", "Native Instruments", "drum-sampler" },
        { "pro-q 4", "FabFilter", "equalizer" },
        { "fruity limiter", "Image-Line", "limiter" },
        { "superior drummer 3", "Toontrack", "drums" },
        { "tr-808", "Roland", "drum-machine" },
        { "scaler", "Plugin Boutique", "chord-tool" },
        { "loopcloud", "Loopmasters", "sample-browser" },
        { "atmosphere", "Spectrasonics", "" },
        { "arrangerking", "Barking Audio", "other" },
    };
    for (const auto& k : known)
    {
        const auto entry = findCatalogEntry (k.name);
        ASSERT_TRUE (entry.has_value()) << k.name;
        EXPECT_EQ (entry->get().vendor, k.vendor) << k.name;
        EXPECT_EQ (entry->get().category, k.category) << k.name;
    }
}

TEST (PluginCatalogue, RowsAreNameKeysInOneAscendingOrder)
{
    std::vector<CatalogRow> rows;
    // The parts are joined in their order, so the check below also covers the seams, such as the
    // last row of the first part against the first row of the second.
    for (const auto& part : { catalogRows1(), catalogRows2(), catalogRows3() })
        rows.insert (rows.end(), part.begin(), part.end());

    const std::set<std::string> categories {
        "synthesizer", "sampler", "drum-machine", "drum-sampler", "drums", "piano", "orchestral", "bass", "guitar", "vocal",
        "chord-tool", "midi-generator", "arpeggiator", "sample-browser", "sound-library", "equalizer", "dynamic-equalizer",
        "compressor", "limiter", "gate", "de-esser", "reverb", "delay", "distortion", "filter", "modulation", "pitch",
        "mastering", "channel-strip", "multi-effect", "tape", "rhythm-effect", "sidechain", "meter", "analyzer", "utility",
        "other", ""
    };
    std::set<std::string> keys;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const std::string name = rows[i].name;
        // Folding a name key must change nothing. As the lookup does not fold, a row with a
        // capital letter would never match a folded key.
        EXPECT_EQ (pluginNameKey (name), name) << "not a name key: " << name;
        EXPECT_EQ (categories.count (rows[i].category), 1u) << name << ": " << rows[i].category;
        EXPECT_FALSE (std::string (rows[i].vendor).empty()) << name;
        if (i > 0)
        {
            // Equal neighbours are allowed, because two makers may share a name; the set below
            // keeps such a name once.
            EXPECT_LE (std::string (rows[i - 1].name), name) << "out of order";
        }
        keys.insert (name);
    }

    // Every name but the shared one has its entry.
    for (const auto& key : keys)
        EXPECT_EQ (findCatalogEntry (key).has_value(), key != "deesser") << key;
}
} // namespace
} // namespace tonvik
