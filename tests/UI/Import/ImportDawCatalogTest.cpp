/*
 * Checks the fixed table of programs the import dialog lists: its order, its version rows, the
 * words for names and levels, and that its texts have translation keys. The tests read the one
 * shared table through entries() and compare it with lists and totals written out here, so a new
 * program or version row means changing these numbers too.
 */
#include "UI/Import/ImportDawCatalog.h"
#include "UI/Import/ImportDialog.h"

#include "TonvikBinaryData.h"

#include <gtest/gtest.h>

#include <thread>

TEST (ImportDawCatalog, HoldsTheTwentySixDawsInTheirFixedOrder)
{
    // First asked from two threads at once: both get the one table.
    const std::array<ImportDawCatalog::Entry, ImportDawCatalog::size>* seen[2] = {};
    // Each thread writes only its own slot, and the joins come before the slots are read, so the
    // test adds no race of its own.
    std::thread first ([&] { seen[0] = &ImportDawCatalog::entries(); });
    std::thread second ([&] { seen[1] = &ImportDawCatalog::entries(); });
    first.join();
    second.join();
    ASSERT_EQ (seen[0], seen[1]);
    ASSERT_EQ (seen[0], &ImportDawCatalog::entries());

    const char* keys[] = { "acid", "ableton", "audition", "bitwig", "sonar", "cubase", "digitalperformer",
                           "kcs", "flstudio", "garageband", "logic", "luna", "maschine", "mixcraft",
                           "morningdaw", "mpc", "nuendo", "protools", "reaper", "reason", "renoise",
                           "studioone", "tracker", "tracktion", "dawproject", "c64" };
    const auto& entries = ImportDawCatalog::entries();
    size_t versions = 0;
    // The loop runs to the size of the table, so keys must hold as many names as there are
    // entries, in the same order.
    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_STREQ (entries[i].key, keys[i]) << i;
        EXPECT_FALSE (entries[i].versions.empty()) << keys[i];
        versions += entries[i].versions.size();
        for (const auto& version : entries[i].versions)
            EXPECT_LE (version.level, 3u) << keys[i];
    }
    // The sum over all entries, so one added or removed version row shows up here.
    EXPECT_EQ (versions, 82u);

    juce::StringArray withoutLimits;
    for (const auto& entry : entries)
        if (entry.limits == nullptr)
            withoutLimits.add (entry.key);
    // The names come out in table order, which is why flstudio stands before maschine.
    EXPECT_EQ (withoutLimits, juce::StringArray ({ "flstudio", "maschine" }));

    // Digital Performer documents are stored without their content, and the rows say so.
    const auto& dp = entries[6].versions;
    ASSERT_EQ (dp.size(), 1u);
    EXPECT_EQ (dp[0].level, 3u);
}

TEST (ImportDawCatalog, DisplayNamesAndLevelWords)
{
    EXPECT_EQ (ImportDawCatalog::displayName ("ableton"), "Ableton Live");
    EXPECT_EQ (ImportDawCatalog::displayName ("audition"), "Adobe Audition, Cool Edit");
    EXPECT_EQ (ImportDawCatalog::displayName ("c64"), "Commodore 64");
    // A key has to match in full: other case, a trailing space or line break, or a mere part of a
    // key gives an empty name.
    for (const char* unknown : { "", "Ableton", "ableton ", "fl", "ableton\n" })
        EXPECT_EQ (ImportDawCatalog::displayName (unknown), "") << unknown;

    EXPECT_EQ (ImportDawCatalog::levelWord (0), "Read");
    EXPECT_EQ (ImportDawCatalog::levelWord (1), "Partly");
    EXPECT_EQ (ImportDawCatalog::levelWord (2), "Not tested");
    EXPECT_EQ (ImportDawCatalog::levelWord (3), "Not read");
    EXPECT_EQ (ImportDawCatalog::levelWord (4), "");
    // The largest 64-bit value would turn into -1 if it were narrowed to an int, and would then
    // pass a plain test for less than 4.
    EXPECT_EQ (ImportDawCatalog::levelWord (~0ull), "");
}

// The tooltips translate these texts from a variable, and one dialog text is not ASCII: the
// check of the code's literal texts sees neither.
TEST (ImportDawCatalog, EveryShownTextHasItsTranslationKey)
{
    // The false keeps the case of keys significant, so a text that differs from its key only in
    // capitals counts as missing.
    const juce::LocalisedStrings english (juce::String::fromUTF8 (TonvikBinary::en_txt, TonvikBinary::en_txtSize), false);
    const auto keys = english.getMappings();
    juce::StringArray missing;
    // Collects the missing texts instead of stopping at the first, so one run lists them all.
    const auto need = [&] (const char* text)
    {
        if (! keys.containsKey (juce::String::fromUTF8 (text)))
            missing.add (text);
    };
    for (const auto& entry : ImportDawCatalog::entries())
    {
        // Only the name of this entry is left out; its extensions, versions and limits are still
        // looked up. The key is wrapped in a String because comparing two char pointers would
        // compare addresses.
        if (juce::String (entry.key) != "reason")
            need (entry.name);
        need (entry.extensions);
        for (const auto& version : entry.versions)
            need (version.text);
        // The entries without limits, flstudio and maschine, have no text to look up.
        if (entry.limits != nullptr)
            need (entry.limits);
    }
    need (ImportDialog::folderSummaryKey);
    EXPECT_TRUE (missing.isEmpty()) << missing.joinIntoString ("\n");
}
