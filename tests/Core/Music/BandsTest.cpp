/*
 * Checks the sorting of pitch ranges, lengths in ticks and tempos into coarse bands, mostly with
 * values on both sides of a boundary. Each table row holds an input and the band or reason
 * expected for it. Missing or unusable input yields a reason for pitch and length, whereas tempo
 * text is sorted into a state of its own.
 */
#include "Core/Music/Bands.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tonvik;

TEST (Bands, PitchBand)
{
    // The rows sit at the edges: a midpoint of 53.5 is low and 54 is middle, 65.5 is middle and 66
    // is high. Equal ends are one pitch whatever their height, even at 127.
    const std::tuple<int, int, PitchBand> cases[] = {
        { 60, 60, PitchBand::onePitch }, { 40, 67, PitchBand::low },    { 40, 68, PitchBand::middle },
        { 60, 71, PitchBand::middle },   { 60, 72, PitchBand::high },   { 127, 127, PitchBand::onePitch },
    };
    for (const auto& [low, high, band] : cases)
        EXPECT_EQ (pitchBand (low, high), Value<PitchBand>::of (band, Origin::computed)) << low << "-" << high;

    EXPECT_EQ (pitchBand (62, 60), Value<PitchBand>::none ("ungueltiger Tonumfang"));
    EXPECT_EQ (pitchBand (std::nullopt, 60), Value<PitchBand>::none ("tonumfang@1 fehlt"));
    EXPECT_EQ (pitchBand (60, std::nullopt), Value<PitchBand>::none ("tonumfang@1 fehlt"));
}

TEST (Bands, LengthBandIn44)
{
    // A 4/4 bar has 3840 ticks. Upper limits belong to their band, so 7680 is still up to two bars
    // and 7681 is not. Only exactly 3840 is one bar, and a negative length falls into the lowest
    // band.
    const std::pair<std::int64_t, LengthBand> cases[] = {
        { 0, LengthBand::underOneBar },        { 3839, LengthBand::underOneBar },
        { 3840, LengthBand::oneBar },          { 3841, LengthBand::upToTwoBars },
        { 7680, LengthBand::upToTwoBars },     { 7681, LengthBand::upToFourBars },
        { 15359, LengthBand::upToFourBars },   { 15360, LengthBand::upToFourBars },
        { 15361, LengthBand::upToEightBars },  { 30720, LengthBand::upToEightBars },
        { 30721, LengthBand::upToSixteenBars }, { 61440, LengthBand::upToSixteenBars },
        { 61441, LengthBand::overSixteenBars }, { -5, LengthBand::underOneBar },
    };
    for (const auto& [ticks, band] : cases)
        EXPECT_EQ (lengthBand (ticks, "4", "4", false), Value<LengthBand>::of (band, Origin::computed)) << ticks;

    EXPECT_EQ (lengthBand (2880, "6", "8", false).value, LengthBand::oneBar);
}

TEST (Bands, LengthBandReasonsInOrder)
{
    // The first row has every fault at once and must report the missing length. A changing time
    // signature comes next, then a missing one, then one that cannot be used; 5/7 would need 5 *
    // 3840 / 7 ticks, which is not whole.
    const std::tuple<std::optional<std::int64_t>, const char*, const char*, bool, const char*> cases[] = {
        { std::nullopt, "", "", true, "wie-benutzt@1 fehlt" },
        { 3840, "", "4", true, "Taktart wechselt" },
        { 3840, "", "4", false, "Taktart fehlt" },
        { 3840, "4", "", false, "Taktart fehlt" },
        { 3840, "3", "0", false, "keine_taktart" },
        { 3840, "5", "7", false, "nicht_ganzzahlig" },
    };
    for (const auto& [ticks, numerator, denominator, varies, reason] : cases)
        EXPECT_EQ (lengthBand (ticks, numerator, denominator, varies), Value<LengthBand>::none (reason)) << reason;
}

TEST (Bands, TempoStateAndBand)
{
    // Automation wins over the text, even when that is empty. Without it, empty text means not
    // given, while zero, a negative number or a word is unreadable.
    const std::tuple<const char*, bool, TempoState> states[] = {
        { "120", false, TempoState::oneTempo }, { "120", true, TempoState::varies },
        { "", true, TempoState::varies },       { "", false, TempoState::notGiven },
        { "0", false, TempoState::unreadable }, { "fast", false, TempoState::unreadable },
        { "-90", false, TempoState::unreadable },
    };
    for (const auto& [tempo, automated, state] : states)
        EXPECT_EQ (tempoState (tempo, automated), Value<TempoState>::of (state)) << tempo << " " << automated;

    // Lower limits belong to their band, so 90 is already band 1. NaN compares false with
    // everything and ends in the last band.
    const std::pair<double, int> bands[] = {
        { 89.99, 0 }, { 90.0, 1 }, { 109.9, 1 }, { 110.0, 2 }, { 130.0, 3 }, { 149.99, 3 }, { 150.0, 4 },
        { 300.0, 4 }, { -1.0, 0 }, { std::numeric_limits<double>::quiet_NaN(), 4 },
    };
    for (const auto& [bpm, band] : bands)
        EXPECT_EQ (tempoBand (bpm), band) << bpm;
}
