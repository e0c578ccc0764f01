/*
 * Checks the conversions between MIDI integers and decimal texts at their ends, at rounding points
 * and on input they refuse.
 */
#include "Core/Music/MidiValues.h"

#include <gtest/gtest.h>

using namespace tonvik;

TEST (MidiValues, VelocityToMidi)
{
    // Scaling by 127 turns 0.25 into 31.75, so 32, and 0.5 into 63.5, so 64. "0.001" would round
    // to 0 but is lifted to 1, as "0" is.
    const std::pair<const char*, std::int32_t> known[] = {
        { "0", 1 }, { "1", 127 }, { "0.5", 64 }, { "0.001", 1 }, { "0.25", 32 },
    };
    for (const auto& [velocity, midi] : known)
        EXPECT_EQ (velocityToMidi (velocity), Value<std::int32_t>::of (midi)) << velocity;

    // A velocity that is absent and one that can't be used give different reasons, so a caller can
    // tell them apart.
    EXPECT_EQ (velocityToMidi (std::nullopt).reason, "fehlt");
    for (const char* velocity : { "1.01", "-0.1", "", "loud", "NaN" })
        EXPECT_EQ (velocityToMidi (velocity).reason, "fehler") << velocity;

    const std::optional<std::string> fromModel = "1";
    EXPECT_EQ (velocityToMidi (fromModel).value, 127);
}

TEST (MidiValues, NormalisedTexts)
{
    EXPECT_EQ (midi7ToNormalized (0), "0");
    EXPECT_EQ (midi7ToNormalized (127), "1");
    EXPECT_EQ (midi7ToNormalized (64), "0.5039370078740157");
    EXPECT_EQ (midi7ToNormalized (-1), std::nullopt);
    EXPECT_EQ (midi7ToNormalized (128), std::nullopt);

    // 8192 / 16383 is about 0.50003, yet the centre has to come out as exactly "0.5", so a plain
    // division would fail here.
    EXPECT_EQ (midi14ToNormalized (8192), "0.5");
    EXPECT_EQ (midi14ToNormalized (16383), "1");
    EXPECT_EQ (midi14ToNormalized (0), "0");
    EXPECT_EQ (midi14ToNormalized (16384), std::nullopt);
    EXPECT_EQ (midi14ToNormalized (-1), std::nullopt);

    EXPECT_EQ (normalizedToMidi7 ("0.5"), 64);
    EXPECT_EQ (normalizedToMidi7 ("1"), 127);
    EXPECT_EQ (normalizedToMidi14 ("0.5"), 8192); // 8191.5 rounds up
    EXPECT_EQ (normalizedToMidi14 ("0"), 0);
    for (const char* text : { "1.0001", "-0.5", "", "half" })
    {
        EXPECT_EQ (normalizedToMidi7 (text), std::nullopt) << text;
        EXPECT_EQ (normalizedToMidi14 (text), std::nullopt) << text;
    }

    // Every 7-bit value survives the round trip through its text.
    for (std::int32_t m = 0; m <= 127; ++m)
        EXPECT_EQ (normalizedToMidi7 (*midi7ToNormalized (m)), m);
    // Steps of 7 sample the 14-bit range up to 16380.
    for (std::int32_t m = 0; m <= 16383; m += 7)
        EXPECT_EQ (normalizedToMidi14 (*midi14ToNormalized (m)), m);
}
