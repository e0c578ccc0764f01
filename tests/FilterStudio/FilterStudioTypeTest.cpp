/*
 * Checks how type labels, held as bits of one mask, decide which items pass the chips and what
 * number each chip shows. The small helpers turn label words into masks, for an item as one mask
 * and for the chosen chips as one mask per axis. The first tests call the static rules with those
 * masks; the last one runs whole rows through the model, where the rules meet the other filters
 * and the calculations that may not have been done yet.
 */
#include "FilterStudio/StudioRows.h"

#include "Core/Analysis/Names/TypeLabels.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
using Filters = FilterStudioModel::Filters;
using Labels = std::vector<std::string_view>;
using Tally = std::map<std::string, std::int32_t>;

// An empty list gives 0, which stands for an item without labels. A word that is not a known label
// adds no bit, so a misspelt one in the tables below would vanish without an error.
std::uint32_t bitsOf (const Labels& labels)
{
    std::uint32_t bits = 0;
    for (const auto label : labels)
        bits |= FilterStudioModel::typeBit (label);
    return bits;
}

/** The chips of the labels chosen, each on its own axis. */
Filters chosen (const Labels& labels, bool noType = false)
{
    Filters filters;
    for (const auto label : labels)
    {
        const auto bit = FilterStudioModel::typeBit (label);
        // The word must be one that typeLabels holds, as its index is used directly to find the
        // axis.
        switch (typeLabels[static_cast<std::size_t> (typeLabelIndex (label))].axis)
        {
            case TypeAxis::instrument: filters.instrumentTypes |= bit; break;
            case TypeAxis::role: filters.roleTypes |= bit; break;
            case TypeAxis::contains: filters.containsTypes |= bit; break;
            case TypeAxis::form: filters.formTypes |= bit; break;
        }
    }
    filters.noType = noType;
    return filters;
}

// Pins three labels to bits 0, 15 and 22, so a shift in the numbering shows up here. Unknown words
// and words in another case give 0, which can be ORed into a mask without effect.
TEST (FilterStudioTypes, LabelBitsComeFromTheExactWord)
{
    EXPECT_EQ (FilterStudioModel::typeBit ("drums"), 0x1u);
    EXPECT_EQ (FilterStudioModel::typeBit ("kick"), 0x8000u);
    EXPECT_EQ (FilterStudioModel::typeBit ("loop"), 0x400000u);
    EXPECT_EQ (FilterStudioModel::typeBit ("Kick"), 0u);
    EXPECT_EQ (FilterStudioModel::typeBit ("cowbell"), 0u);
}

TEST (FilterStudioTypes, ChipsLetItemsThroughByAxis)
{
    struct Case
    {
        const char* what;
        Filters filters;
        Labels item;
        // False means the item's type has not been read. Its bits then don't count: the same bass
        // item passes "no type" but fails the bass chip.
        bool known;
        bool passes;
    };
    // Instruments combine by OR, while the instrument and role axes must both match. Chosen drum
    // sounds bind only drum items, and only when a drum instrument is chosen: with drums, kick and
    // snare chosen, an item with drums and kick fails for want of the snare, yet a bass passes if
    // bass is chosen too. "No type" adds items with neither instrument nor role, so kick and loop
    // alone still count as untyped.
    const std::vector<Case> cases {
        { "nothing chosen", {}, { "bass" }, true, true },
        { "nothing chosen, untyped", {}, {}, true, true },
        { "one instrument", chosen ({ "bass" }), { "bass", "pad" }, true, true },
        { "another instrument", chosen ({ "bass" }), { "keys" }, true, false },
        { "instruments combine by OR", chosen ({ "bass", "keys" }), { "keys" }, true, true },
        { "drums need every chosen sound", chosen ({ "drums", "kick", "snare" }), { "drums", "kick" }, true, false },
        { "drums with every chosen sound", chosen ({ "drums", "kick", "snare" }), { "drums", "kick", "snare", "hihat" }, true, true },
        { "a bass beside chosen drums", chosen ({ "drums", "kick", "snare" }), { "bass" }, true, false },
        { "a bass chosen beside drums", chosen ({ "drums", "kick", "snare", "bass" }), { "bass" }, true, true },
        { "percussion is a drum instrument", chosen ({ "percussion", "perc" }), { "percussion" }, true, false },
        { "a drum sound alone filters nothing", chosen ({ "kick" }), { "bass" }, true, true },
        { "a drum sound alone, untyped", chosen ({ "kick" }), {}, true, true },
        { "a role", chosen ({ "pad" }), { "keys", "pad" }, true, true },
        { "another role", chosen ({ "pad" }), { "keys", "chords" }, true, false },
        { "instrument and role both", chosen ({ "keys", "pad" }), { "keys" }, true, false },
        { "no type alone, untyped", chosen ({}, true), {}, true, true },
        { "no type alone, drum sounds only", chosen ({}, true), { "kick", "loop" }, true, true },
        { "no type alone, typed", chosen ({}, true), { "bass" }, true, false },
        { "no type alone, type not read", chosen ({}, true), { "bass" }, false, true },
        { "no type beside a chip, matching", chosen ({ "bass" }, true), { "bass" }, true, true },
        { "no type beside a chip, untyped", chosen ({ "bass" }, true), {}, true, true },
        { "no type beside a chip, other type", chosen ({ "bass" }, true), { "keys" }, true, false },
        { "a chip and a type not read", chosen ({ "bass" }), { "bass" }, false, false },
        { "forms are not type chips", chosen ({ "loop" }), { "oneshot" }, true, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (FilterStudioModel::typeOk (c.filters, bitsOf (c.item), c.known), c.passes) << c.what;
}

TEST (FilterStudioTypes, ChipCountsIgnoreTheirOwnAxisChoice)
{
    struct Item
    {
        Labels labels;
        bool known = true;
    };
    struct Case
    {
        const char* what;
        Filters filters;
        std::vector<Item> items;
        // The whole map is compared, so a label that counts nothing must be absent rather than
        // present with 0.
        Tally types;
        // An item not read is counted in both untyped and notRead.
        std::int32_t typed, untyped, notRead;
    };
    // With drums and kick chosen, the first item gives drums, kick and snare one each. The second
    // lacks the kick and adds to no label, though it is still typed. Bass counts because its own
    // axis is ignored, but the pad item has no drum instrument and so drops out of the role
    // counts. With pad chosen, chords still counts 1, while bass counts 1 rather than 2, since
    // only one bass item is a pad.
    const std::vector<Case> cases {
        { "nothing chosen", {}, { { { "drums", "kick" } }, { { "bass", "pad" } }, { {} } },
          { { "bass", 1 }, { "drums", 1 }, { "pad", 1 } }, 2, 1, 0 },
        // A drum sound counts what would remain with it required too; drums count only items
        // that hold every chosen sound.
        { "drums and kick chosen", chosen ({ "drums", "kick" }),
          { { { "drums", "kick", "snare" } }, { { "drums", "snare" } }, { { "bass" } }, { { "pad" } }, { { "bass" }, false } },
          { { "bass", 1 }, { "drums", 1 }, { "kick", 1 }, { "snare", 1 } }, 4, 1, 1 },
        { "a role chosen", chosen ({ "pad" }), { { { "bass", "pad" } }, { { "bass", "chords" } }, { { "keys", "pad" } } },
          { { "bass", 1 }, { "chords", 1 }, { "keys", 1 }, { "pad", 2 } }, 3, 0, 0 },
        { "an instrument chosen", chosen ({ "keys" }), { { { "bass", "pad" } }, { { "keys", "chords" } } },
          { { "bass", 1 }, { "chords", 1 }, { "keys", 1 } }, 2, 0, 0 },
        { "drum sounds without a drum instrument", chosen ({ "kick" }), { { { "drums", "kick" } } }, { { "drums", 1 } }, 1, 0, 0 },
        { "forms are counted apart", {}, { { { "oneshot", "kick" } } }, {}, 0, 1, 0 },
    };
    for (const auto& c : cases)
    {
        // countType adds to what is already there, so each case needs counts that start at zero.
        FilterStudioModel::Counts counts;
        for (const auto& item : c.items)
            FilterStudioModel::countType (c.filters, bitsOf (item.labels), item.known, counts);
        EXPECT_EQ (counts.types, c.types) << c.what;
        EXPECT_EQ (counts.typed, c.typed) << c.what;
        EXPECT_EQ (counts.untyped, c.untyped) << c.what;
        EXPECT_EQ (counts.typeNotRead, c.notRead) << c.what;
        // Items not read must not be added again, being part of untyped already: the drums and
        // kick case has 4 + 1 = 5 for its five items.
        EXPECT_EQ (counts.typeTotal, c.typed + c.untyped) << c.what;
    }
}

// With no form chosen everything passes; with one chosen, an item without a form is hidden.
// Counting takes no filters at all: of three items two have a form, and kick and bass stay out of
// the tally.
TEST (FilterStudioTypes, FormsPassAndCountOnTheirOwn)
{
    const auto loops = chosen ({ "loop" });
    EXPECT_TRUE (FilterStudioModel::formOk ({}, bitsOf ({ "oneshot" })));
    EXPECT_TRUE (FilterStudioModel::formOk (loops, bitsOf ({ "loop", "kick" })));
    EXPECT_FALSE (FilterStudioModel::formOk (loops, bitsOf ({ "oneshot" })));
    EXPECT_FALSE (FilterStudioModel::formOk (loops, 0));

    FilterStudioModel::Counts counts;
    for (const auto& item : std::vector<Labels> { { "loop", "kick" }, { "oneshot" }, { "bass" } })
        FilterStudioModel::countForm (bitsOf (item), counts);
    EXPECT_EQ (counts.types, (Tally { { "loop", 1 }, { "oneshot", 1 } }));
    EXPECT_EQ (counts.withForm, 2);
    EXPECT_EQ (counts.formTotal, 3);
}

TEST (FilterStudioTypes, GroupsWhoseTypeWasNotComputedCountAsNotRead)
{
    auto row = studioRow (1, 1);
    row.labels = { { "bass", "track_name" } };
    auto typed = studioRow (2, 2);
    // The capitalised word adds nothing: the group counts once under bass, and no separate entry
    // for "Bass" appears.
    typed.labels = { { "bass", "track_name" }, { "Bass", "clip_name" } };
    FilterStudioModel model;
    // Both groups carry a bass label, but the first has its "clip-typ" calculation outstanding, so
    // its label is not trusted and it counts as not read.
    model.setRows ({ row, typed }, { currentCalcsOf (1, { "clip-typ" }), currentCalcsOf (2) }, true);

    // The same counts go through three calls and the totals don't pile up, so select has to start
    // them afresh each time.
    FilterStudioModel::Counts counts;
    Filters filters;
    model.select (filters, FilterStudioModel::Sort::mostUsed, counts);
    EXPECT_EQ (counts.types, (Tally { { "bass", 1 } }));
    EXPECT_EQ (counts.typed, 1);
    EXPECT_EQ (counts.untyped, 1);
    EXPECT_EQ (counts.typeNotRead, 1);
    EXPECT_EQ (counts.typeTotal, 2);

    // The type counts leave out what the type chips themselves hide; the rest counts too.
    filters = chosen ({ "keys" }, true);
    // The bass group is neither keys nor untyped and is hidden, while the other passes through "no
    // type". The counts still cover both groups.
    EXPECT_EQ (model.select (filters, FilterStudioModel::Sort::mostUsed, counts).size(), 1u) << "only the group not read";
    EXPECT_EQ (counts.types, (Tally { { "bass", 1 } }));
    EXPECT_EQ (counts.typeTotal, 2);
    // Neither group has this length. Filters other than the type chips do narrow the type counts,
    // so the total falls from 2 to 0.
    filters.length = 6;
    model.select (filters, FilterStudioModel::Sort::mostUsed, counts);
    EXPECT_EQ (counts.typeTotal, 0);
}
} // namespace
} // namespace tonvik::test
