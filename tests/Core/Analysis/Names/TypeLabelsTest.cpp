/*
 * Pins down a label table in which position is identity: a label's index is also its bit number in
 * the mask of its axis. The tests fix some positions outright, then look up each word of the table
 * together with near misses, and compare the axes' lists and masks with the same order. Inserting
 * or moving a label therefore breaks the fixed numbers here even when the lookup itself still
 * works.
 */
#include "Core/Analysis/Names/TypeLabels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace tonvik;

TEST (TypeLabels, IndexByExactWord)
{
    EXPECT_EQ (typeLabelIndex ("drums"), 0);
    EXPECT_EQ (typeLabelIndex ("kick"), 15);
    EXPECT_EQ (typeLabelIndex ("loop"), 22);
    EXPECT_EQ (typeLabels[static_cast<std::size_t> (typeLabelIndex ("perc"))].axis, TypeAxis::contains);
    EXPECT_EQ (typeLabelIndex ("Kick"), -1) << "case matters";
    EXPECT_EQ (typeLabelIndex (""), -1);
    // The escape ends before r, which is no hex digit. Where char is signed this byte is negative,
    // so it cannot serve as an array index without a conversion to unsigned.
    EXPECT_EQ (typeLabelIndex ("\xE4rums"), -1) << "a first byte past ASCII";

    // Every word finds its own place; a word of the same length and first byte, a shorter or a
    // longer one finds none.
    for (std::size_t i = 0; i < typeLabels.size(); ++i)
    {
        const std::string word (typeLabels[i].label);
        EXPECT_EQ (typeLabelIndex (word), static_cast<std::int32_t> (i)) << word;
        auto lastChanged = word;
        // Swapping in z, or y when the word already ends in z, makes sure the changed word differs
        // from the original.
        lastChanged.back() = lastChanged.back() == 'z' ? 'y' : 'z';
        for (const auto& other : { lastChanged, word.substr (0, word.size() - 1), word + "s" })
        {
            // A changed or shortened word could itself be a label, so the expectation comes from a
            // plain scan of the table and not from an assumed miss.
            const bool aLabel = std::any_of (typeLabels.begin(), typeLabels.end(), [&] (const TypeLabel& l) { return l.label == other; });
            EXPECT_EQ (typeLabelIndex (other) >= 0, aLabel) << other;
        }
    }
}

TEST (TypeLabels, AxesHoldTheirLabelsInTableOrder)
{
    using Words = std::vector<std::string_view>;
    EXPECT_EQ (axisLabels (TypeAxis::role), (Words { "chords", "pad", "melody", "pluck", "arp" }));
    EXPECT_EQ (axisLabels (TypeAxis::contains), (Words { "kick", "snare", "hihat", "tom", "cymbal", "perc" }));
    EXPECT_EQ (axisLabels (TypeAxis::form), (Words { "oneshot", "loop" }));
    EXPECT_EQ (axisLabels (TypeAxis::instrument).size(), 10u);

    // Ten instruments take bits 0 to 9, five roles 10 to 14, six contents 15 to 20 and two forms
    // 21 and 22, which agrees with kick at index 15 and loop at 22.
    EXPECT_EQ (typeAxisBits (TypeAxis::instrument), 0x3FFu);
    EXPECT_EQ (typeAxisBits (TypeAxis::role), 0x7C00u);
    EXPECT_EQ (typeAxisBits (TypeAxis::contains), 0x1F8000u);
    EXPECT_EQ (typeAxisBits (TypeAxis::form), 0x600000u);
    EXPECT_EQ (instrumentOrRoleBits, 0x7FFFu);
}

TEST (TypeLabels, TextsOfLabelsAndSources)
{
    struct Case
    {
        std::string_view code;
        std::string_view text;
    };
    // A code that is no label comes back unchanged, as Kick with its capital and cowbell do.
    const Case labels[] {
        { "drums", "Drums" },    { "fx", "FX" },     { "arp", "Arpeggio" }, { "snare", "Snare / Clap" },
        { "cymbal", "Cymbals" }, { "oneshot", "One-shot" }, { "loop", "Loop" }, { "Kick", "Kick" }, { "cowbell", "cowbell" },
    };
    for (const auto& c : labels)
        EXPECT_EQ (labelText (c.code), c.text) << c.code;

    const Case sources[] {
        { "clip_name", "from the clip name" },
        { "folder_name", "from a folder track name" },
        { "key_layout", "from the General MIDI drum layout" },
        { "folder_path", "from the folder name" },
        { "tempo_length", "from the tempo in the name and a length of whole bars" },
        { "file_length", "the file is shorter than 1 s" },
        { "xyz", "xyz" },
        { "", "" },
    };
    for (const auto& c : sources)
        EXPECT_EQ (sourceText (c.code), c.text) << c.code;
}
