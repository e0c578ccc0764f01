#pragma once

#include "Core/Music/Value.h"
#include "Library/Queries/Project/ProjectViewRows.h"
#include "ViewModel/CellView.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/** A clip value as the project page shows it: known, or the shown (English) reason why not. */
template <typename T>
struct ShownValue
{
    bool known = false;
    /** Meaningful only when `known`; else the type's default. */
    T value {};
    /** Empty when `known`. */
    juce::String reason;
};

/** Ticks, counts and pitches. */
using IntegerValue = ShownValue<std::int64_t>;

/** The text builders that the clip rows, clip details and clip bars of the project page share.
    Pure functions; ticks run at 960 per beat. */
namespace ClipTexts
{
/** The stored track name when it is present and not empty, else "Track NUMBER" from the
    track's position (counted from 1). */
juce::String trackName (const TonvikQueries::TrackRow& track);

/** "Track NUMBER" with NUMBER = position + 1. */
juce::String numberedTrackName (std::int64_t position);

/** A clip's start in ticks from its stored time and time unit; only beats can be placed. */
IntegerValue startTicks (const std::optional<std::string>& time, const std::optional<std::string>& timeUnit);

/** "unknown, calculation CALC is not recorded" for a calculation label such as "wie-benutzt@1". */
juce::String notRecorded (const juce::String& label);

/** A stored analysis value as it may be shown: unknown with notRecorded when its calculation
    is not recorded at the current version, else the stored value or its shown reason. */
IntegerValue checked (const tonvik::Value<std::int64_t>& stored, bool recorded, const juce::String& label);
ShownValue<std::int32_t> checked (const tonvik::Value<std::int32_t>& stored, bool recorded, const juce::String& label);
ShownValue<juce::String> checked (const tonvik::Value<std::string>& stored, bool recorded, const juce::String& label);

/** The shown reason of a stored value whose calculation is recorded: "unknown, not analysed"
    for a clip without analysis row, else analysisReasonText of the label. */
juce::String analysisReason (const juce::String& label, std::string_view storedReason);

/** The number, or "unknown (REASON)". */
juce::String shown (const IntegerValue& value);

/** "1 beat", "2 beats", "1.5 beats", "0.001 beats" (0 gives "0 beats"): parts of a beat cut to
    hundredths, thousandths below a hundredth; ticks not negative. */
juce::String beatText (std::int64_t ticks);

/** A length in bars and beats ("2 bars + 1 beat"), or in beats without a bar length. */
juce::String lengthText (const IntegerValue& length, std::optional<std::int64_t> barLength);

/** The name of a clip that has none: "TRACK, bars FIRST to LAST" from the bars it covers
    (bar numbers shifted by the project's bar offset), else "TRACK, unnamed clip". */
juce::String substituteName (const juce::String& trackName, const IntegerValue& start, const IntegerValue& length,
                             std::optional<std::int64_t> barLength, std::int32_t barOffset);

/** The English text of a stored note reason: the first text unless it is empty, else the
    second; the note codes have texts of their own, anything else goes through reasonText. */
juce::String noteReason (std::string_view first, std::string_view second);

/** A known cell: the text, and as tooltip the text with the detail on a second line. */
CellView knownCell (const juce::String& text, const juce::String& detail);

/** knownCell when known, else "unknown" with the reason on the tooltip's second line. */
CellView cellFor (const juce::String& text, bool known, const juce::String& reason, const juce::String& detail);

/** "C4" for 60, "C-1" for 0: the pitch class name and the octave. */
juce::String noteName (std::int32_t pitch);
} // namespace ClipTexts
