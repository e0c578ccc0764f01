/*
 * Sorts measured values of clips and projects into a few coarse bands. Pitch and length bands can
 * fail with a reason, while the tempo state and tempo band always give an answer. The length band
 * relies on barLength for the size of a bar and passes its reason on unchanged.
 */
#include "Core/Music/Bands.h"

#include "Core/Music/Bars.h"
#include "Core/Music/Ticks.h"

namespace tonvik
{
Value<PitchBand> pitchBand (std::optional<std::int32_t> lowest, std::optional<std::int32_t> highest)
{
    if (! lowest || ! highest)
        return Value<PitchBand>::none ("tonumfang@1 fehlt");
    if (*highest < *lowest)
        return Value<PitchBand>::none ("ungueltiger Tonumfang");

    auto band = PitchBand::high;
    // Widened before adding, so two large note numbers cannot overflow. Notes 48 and 60 sum to 108
    // and land in the middle band.
    const auto sum = static_cast<std::int64_t> (*lowest) + *highest;
    if (*lowest == *highest)
        band = PitchBand::onePitch;
    else if (sum <= 107)
        band = PitchBand::low;
    else if (sum <= 131)
        band = PitchBand::middle;

    return Value<PitchBand>::of (band, Origin::computed);
}

Value<LengthBand> lengthBand (std::optional<std::int64_t> usedTicks, std::string_view numerator,
                              std::string_view denominator, bool signatureVaries)
{
    if (! usedTicks)
        return Value<LengthBand>::none ("wie-benutzt@1 fehlt");
    if (signatureVaries)
        return Value<LengthBand>::none ("Taktart wechselt");
    if (numerator.empty() || denominator.empty())
        return Value<LengthBand>::none ("Taktart fehlt");

    const auto bar = barLength (numerator, denominator);
    if (! bar.known)
        return Value<LengthBand>::none (bar.reason);

    const auto ticks = *usedTicks;
    // A known bar length is at least 1, so neither division meets zero.
    const auto wholeBars = ticks / bar.value;
    const bool exact = ticks % bar.value == 0;
    const auto exactly = [&] (std::int64_t bars) { return exact && wholeBars == bars; };

    // An upper limit belongs to its band only when hit to the tick. With bars of 3840 ticks, 7680
    // is up to two bars, while 7681 already falls under up to four. Zero or negative ticks end in
    // underOneBar.
    auto band = LengthBand::overSixteenBars;
    if (ticks < bar.value)
        band = LengthBand::underOneBar;
    else if (exactly (1))
        band = LengthBand::oneBar;
    else if (wholeBars < 2 || exactly (2))
        band = LengthBand::upToTwoBars;
    else if (wholeBars <= 3 || exactly (4))
        band = LengthBand::upToFourBars;
    else if (wholeBars < 8 || exactly (8))
        band = LengthBand::upToEightBars;
    else if (wholeBars < 16 || exactly (16))
        band = LengthBand::upToSixteenBars;

    return Value<LengthBand>::of (band, Origin::computed);
}

Value<TempoState> tempoState (std::string_view tempo, bool tempoAutomated)
{
    // Stays in force for text that is present but that tempoBpm does not accept.
    auto state = TempoState::unreadable;
    if (tempoAutomated)
        state = TempoState::varies;
    else if (tempo.empty())
        state = TempoState::notGiven;
    else if (tempoBpm (tempo).known)
        state = TempoState::oneTempo;

    return Value<TempoState>::of (state);
}

std::int32_t tempoBand (double bpm) noexcept
{
    if (bpm < 90.0)
        return 0;
    if (bpm < 110.0)
        return 1;
    if (bpm < 130.0)
        return 2;
    if (bpm < 150.0)
        return 3;
    return 4;
}
} // namespace tonvik
