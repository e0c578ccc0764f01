/*
 * Builds instrument and effect slots from donor blocks and checks them byte by byte, first as one
 * slot payload and then as blocks placed in a project. The placement tests work on a copy of the
 * template project, so they don't affect each other. An instrument or effect goes behind the
 * channel strip of its track, and the strip grows to 205 bytes to take it. Inserting slots shifts
 * the block indexes behind them, so the tests look strips up again after a placement call. A
 * refused plugin adds a text to an error list while the rest of the call goes on.
 */
#include "Core/Encoders/Logic/LogicInstrumentTracks.h"
#include "Core/Encoders/Logic/LogicPlugins.h"
#include "Core/Encoders/Logic/LogicStrips.h"

#include "Core/Encoders/LogicFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace logicTest;
using tonvik::LogicEffectPlugin;
using tonvik::LogicInstrumentPlugin;

/** An Audio Unit preset of exactly `size` bytes: type aumu, subtype "Synt", maker "Acme". */
std::string plist (std::size_t size = 200, bool withSubtype = true)
{
    // The codes are four characters read as one big-endian number: 1635085685 is 0x61756D75,
    // "aumu".
    std::string text = "<plist><dict><key>type</key><integer>1635085685</integer><key>manufacturer</key><integer>1097034085</integer>";
    // Without the subtype the text still parses as a list of keys, but one of the three codes is
    // missing, which is what the error cases need.
    if (withSubtype)
        text += "<key>subtype</key><integer>1400467060</integer>";
    text += "</dict></plist>";
    // The spaces go in front of the closing "</plist>", which is 8 characters long, so the markup
    // stays well formed. The text has 171 bytes with a subtype and 124 without, and a smaller
    // `size` leaves it at that length.
    if (text.size() < size)
        text.insert (text.size() - 8, std::string (size - text.size(), ' '));
    return text;
}

// Finds the donor's block index and returns its payload by reference, so the bytes belong to the
// shared templates and must be copied before a change. The donors have to contain an instrument
// slot, as the lookup result is dereferenced unchecked.
const Bytes& instrumentDonor()
{
    return templates().donors.blocks.at (*tonvik::logic::instrumentDonor (templates().donors)).payload;
}

TEST (LogicPlugins, AnAudioUnitSlotHoldsTheCodesTheNameAndThePreset)
{
    Bytes slot;
    std::string error;
    // The preset area is the length rounded down to a multiple of 4, plus 4, so at least one zero
    // byte follows the text. 1003 gives 1000 + 4 = 1004, while 1004 already needs 1008.
    for (const auto& [length, area] : { std::pair { 1000u, 1004u }, { 1001u, 1004u }, { 1003u, 1004u }, { 1004u, 1008u } })
    {
        ASSERT_TRUE (tonvik::buildLogicAuSlot (instrumentDonor(), "Seventeen bytes!!", plist (length), slot, error)) << error;
        EXPECT_EQ (u32 (slot, 152), area);
        EXPECT_EQ (slot.size(), 172 + area + 16);
    }
    // From here on `slot` is the one of the last round: 172 + 1008 + 16 = 1196 bytes.
    EXPECT_EQ (slot.size(), 1196u);
    // The name field has 12 bytes, the last of them a terminator, so a name of 17 characters is
    // cut to 11.
    EXPECT_EQ (std::string (slot.begin() + 120, slot.begin() + 132), std::string ("Seventeen b") + '\0');
    EXPECT_EQ (Bytes (slot.begin() + 136, slot.begin() + 140), (Bytes { 0x75, 0x6D, 0x75, 0x61 })) << "aumu reversed";
    EXPECT_EQ (u32 (slot, 132), 1097034085u);
    EXPECT_EQ (u32 (slot, 140), 1400467060u);
    EXPECT_EQ (std::string (slot.begin() + 172, slot.begin() + 172 + 1004), plist (1004));
    EXPECT_EQ (Bytes (slot.begin() + 172 + 1004, slot.begin() + 172 + 1008), Bytes (4, 0));
    // The preset area replaces whatever lies between the donor's fixed front and its last 16
    // bytes. Those 16 move to the new end, where placement later writes the slot's id.
    EXPECT_EQ (Bytes (slot.end() - 16, slot.end()), Bytes (instrumentDonor().end() - 16, instrumentDonor().end()));
    EXPECT_EQ (Bytes (slot.begin(), slot.begin() + 120), Bytes (instrumentDonor().begin(), instrumentDonor().begin() + 120));

    struct Case
    {
        Bytes donor;
        std::string name;
        std::string preset;
        std::string error;
    };
    // 187 bytes is one less than the 172 in front of the preset area and the 16 behind it.
    const Case cases[] = {
        { Bytes (187, 0), "Synth", plist(), "Donor payload is too short" },
        { instrumentDonor(), "", plist(), "Plugin name is empty" },
        { instrumentDonor(), "Synth", plist (200, false), "Audio Unit plist is missing plugin codes" },
    };
    for (const auto& c : cases)
    {
        // Old content in the output shows that a failed call empties it instead of leaving a stale
        // slot.
        slot = { 1, 2, 3 };
        EXPECT_FALSE (tonvik::buildLogicAuSlot (c.donor, c.name, c.preset, slot, error));
        EXPECT_EQ (error, c.error);
        EXPECT_TRUE (slot.empty());
    }
}

TEST (LogicPlugins, InstrumentsGoBehindTheirStripsWithIdsInInputOrder)
{
    auto file = templates().base;
    std::string error;
    ASSERT_TRUE (tonvik::addLogicInstrumentTracks (file, templates().plus1, templates().plus2, 3, error)) << error;
    const auto strips = tonvik::logicTrackStrips (file, true);
    ASSERT_EQ (strips.size(), 3u);

    // Track 2 is refused twice before "Second" succeeds, so a failed plugin must not mark its
    // track as taken. "Again" differs: "First" already sits on track 1.
    const std::vector<LogicInstrumentPlugin> plugins = {
        { 3, "Third", plist(), "", false }, { 1, "First", plist(), "", true },   { 1, "Again", plist(), "", true },
        { 4, "Nowhere", plist(), "", true }, { 2, "No codes", plist (200, false), "", true }, { 2, "Stock", "", "es2", true },
        { 2, "Second", plist(), "nosuchkey", true },
    };
    std::vector<std::string> errors;
    tonvik::addLogicInstrumentPlugins (file, templates().donors, plugins, errors);
    EXPECT_EQ (errors, (std::vector<std::string> { "instrument track already has an instrument", "instrument track is missing",
                                                   "Audio Unit plist is missing plugin codes", "Audio Unit plist is missing plugin codes" }))
        << "a stock instrument whose stored slot is not known to be the real one falls back to an Audio Unit";

    // Each placed slot moved the strips behind it by one block, so the indexes in `strips` no
    // longer fit.
    const auto after = tonvik::logicTrackStrips (file, true);
    const std::string names[] = { "First", "Second", "Third" };
    // Ids count successful placements in input order, not by track: "Third" came first and has 1,
    // "First" has 2, and "Second" has 3 because the four refused plugins used no number.
    const std::uint8_t counts[] = { 2, 3, 1 };
    for (std::size_t t = 0; t < 3; ++t)
    {
        const auto& strip = file.blocks[after[t]];
        ASSERT_EQ (strip.payload.size(), 205u) << t;
        EXPECT_EQ (strip.payload[86], 1);
        const auto& slot = file.blocks[after[t] + 1];
        ASSERT_EQ (slot.tag, "UCuA");
        EXPECT_EQ (std::string (slot.payload.begin() + 120, slot.payload.begin() + 120 + names[t].size()), names[t]);
        // Slot and strip share these four head bytes, which ties the slot to the strip in front of
        // it.
        EXPECT_EQ (Bytes (slot.head.begin() + 12, slot.head.begin() + 16), Bytes (strip.head.begin() + 12, strip.head.begin() + 16));
        EXPECT_EQ (slot.head[18], 2);
        EXPECT_EQ (slot.payload[112], t == 2 ? 1 : 0) << "switched off";
        Bytes id (16, 0);
        id[0] = 0xDA;
        id[1] = 0xB0;
        id[15] = counts[t];
        EXPECT_EQ (Bytes (slot.payload.end() - 16, slot.payload.end()), id);
    }
}

TEST (LogicPlugins, InstrumentPlacementFailsWithoutDonorOrOnAStripOfAnotherLayout)
{
    auto file = templates().base;
    std::vector<std::string> errors;
    tonvik::addLogicInstrumentPlugins (file, LogicFile {}, { { 1, "Synth", plist(), "", true } }, errors);
    EXPECT_EQ (errors, (std::vector<std::string> { "instrument slot donor is missing" }));

    // An ungrown strip holds 0xFF at 152, directly in front of its 16-byte link. Changing that
    // byte breaks the expected layout but not the link, so the strip is still found and then
    // refused.
    file.blocks[tonvik::logicTrackStrips (file, true).at (0)].payload[152] = 0;
    errors.clear();
    // Taken after the byte was changed, so the comparison covers the placement call alone.
    const auto before = bytesOf (file);
    tonvik::addLogicInstrumentPlugins (file, templates().donors, { { 1, "Synth", plist(), "", true } }, errors);
    EXPECT_EQ (errors, (std::vector<std::string> { "instrument channel strip has an unknown layout" }));
    EXPECT_TRUE (bytesOf (file) == before);
}

TEST (LogicPlugins, EffectsTakeTheNextSlotsOfTheirStripInInputOrder)
{
    auto file = templates().base;
    std::vector<std::string> errors;
    tonvik::addLogicInstrumentPlugins (file, templates().donors, { { 1, "Synth", plist(), "", true } }, errors);
    ASSERT_TRUE (errors.empty());

    // Audio and instrument tracks are numbered separately, so both kinds use track 1 here. The
    // inputs alternate between the two, which shows that slots count per strip.
    std::vector<LogicEffectPlugin> effects;
    for (int i = 0; i < 7; ++i)
    {
        effects.push_back ({ false, 1, "Audio " + std::to_string (i), plist(), i != 1 });
        if (i < 6)
            effects.push_back ({ true, 1, "Inst " + std::to_string (i), plist(), true });
    }
    effects.push_back ({ false, 2, "Nowhere", plist(), true });
    tonvik::addLogicEffectPlugins (file, templates().donors, effects, errors);
    // The first text belongs to "Inst 5", as the instrument and five effects fill that strip. The
    // second belongs to "Audio 6", the seventh effect on its strip.
    EXPECT_EQ (errors, (std::vector<std::string> { "channel strip has no free effect slot", "channel strip has no free effect slot",
                                                   "effect track is missing" }));

    const auto audio = tonvik::logicTrackStrips (file, false).at (0);
    ASSERT_EQ (file.blocks[audio].payload.size(), 205u);
    for (std::uint8_t k = 0; k < 6; ++k)
    {
        const auto& slot = file.blocks[audio + 1 + k];
        ASSERT_EQ (slot.tag, "UCuA");
        // The number in the head starts at 2, while the payload counts the slots from 0. Six
        // effects therefore use 2 to 7.
        EXPECT_EQ (slot.head[18], 2 + k);
        EXPECT_EQ (slot.payload[6], k);
        EXPECT_EQ (std::string (slot.payload.begin() + 120, slot.payload.begin() + 127), "Audio " + std::to_string (k));
        EXPECT_EQ (slot.payload[112], k == 1 ? 1 : 0) << "switched off";
        // Effect ids begin with DA B1 and instrument ids with DA B0, so equal counts can't give
        // equal ids.
        EXPECT_EQ (Bytes (slot.payload.end() - 16, slot.payload.end() - 14), (Bytes { 0xDA, 0xB1 }));
    }
    EXPECT_EQ (file.blocks[audio + 7].tag, "OCuA") << "the seventh found no slot";

    // Looked up only now, since the effect slots have moved blocks again.
    const auto inst = tonvik::logicTrackStrips (file, true).at (0);
    EXPECT_EQ (file.blocks[inst + 1].head[18], 2) << "the instrument keeps its slot";
    for (std::uint8_t k = 0; k < 5; ++k)
    {
        const auto& slot = file.blocks[inst + 2 + k];
        ASSERT_EQ (slot.tag, "UCuA");
        // The instrument holds 2, so effects run from 3 to 7 and there is room for five, not six.
        EXPECT_EQ (slot.head[18], 3 + k);
        EXPECT_EQ (slot.payload[6], 1 + k);
        EXPECT_EQ (std::string (slot.payload.begin() + 120, slot.payload.begin() + 126), "Inst " + std::to_string (k));
    }
    EXPECT_NE (file.blocks[inst + 7].tag, "UCuA");

    // Effect ids count per call: the audio track's first is the first of all.
    EXPECT_EQ (file.blocks[audio + 1].payload.end()[-1], 1);
    // "Inst 0" is the second input, so its id ends in 2 although it is the first effect on its
    // strip.
    EXPECT_EQ (file.blocks[inst + 2].payload.end()[-1], 2);
}

TEST (LogicPlugins, EffectsOnAnInstrumentTrackWithoutInstrumentStartAtThree)
{
    auto file = templates().base;
    std::vector<std::string> errors;
    tonvik::addLogicEffectPlugins (file, templates().donors, { { true, 1, "Delay", plist(), true } }, errors);
    ASSERT_TRUE (errors.empty());
    const auto inst = tonvik::logicTrackStrips (file, true).at (0);
    EXPECT_EQ (file.blocks[inst].payload.size(), 205u);
    EXPECT_EQ (file.blocks[inst].payload[86], 0) << "grown without an instrument slot";
    EXPECT_EQ (file.blocks[inst].payload[123], 2);
    // Number 2 stays free for an instrument, so an effect starts at 3 even when the track has
    // none.
    EXPECT_EQ (file.blocks[inst + 1].head[18], 3);

    // A strip of another size keeps its link in its last 16 bytes and is found, but takes no slot.
    auto other = templates().base;
    auto& odd = other.blocks[tonvik::logicTrackStrips (other, false).at (0)].payload;
    // Inserted in front of the tail, the 11 bytes change the size from 169 to 180 and leave the
    // link whole.
    odd.insert (odd.begin() + 150, 11, 0);
    errors.clear();
    tonvik::addLogicEffectPlugins (other, templates().donors, { { false, 1, "Delay", plist(), true } }, errors);
    EXPECT_EQ (errors, (std::vector<std::string> { "effect channel strip has an unknown layout" }));
    errors.clear();
    // The same strip would also fail for its layout, so this single text shows that the donor is
    // checked first.
    tonvik::addLogicEffectPlugins (other, LogicFile {}, { { false, 1, "Delay", plist(), true } }, errors);
    EXPECT_EQ (errors, (std::vector<std::string> { "effect slot donor is missing" }));
}
} // namespace
