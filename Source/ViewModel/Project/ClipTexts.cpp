/*
 * Turns stored clip, track and analysis values into the translated texts and cells of the project
 * page. A stored value first becomes a ShownValue through `checked` or `startTicks`, which carries
 * either the value or the reason it is missing. `shown`, `lengthText` and `substituteName` then
 * work from that state and look at `value` only after testing `known`. Nothing is kept between
 * calls: the one table, `noteCodes`, is constant, so the functions can be called in any order.
 */
#include "ViewModel/Project/ClipTexts.h"

#include "Core/Analysis/Notes/KeyNames.h"
#include "Core/Music/Bars.h"
#include "Core/Music/Ticks.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ReasonTexts.h"
#include "ViewModel/ShownNumber.h"
#include "ViewModel/StoredText.h"

#include <limits>

namespace ClipTexts
{
namespace
{
    IntegerValue unknown (juce::String reason)
    {
        IntegerValue value;
        value.reason = std::move (reason);
        return value;
    }

    // The recorded flag is tested before the stored value, so a value that is known but comes from
    // a calculation not recorded is withheld and only its reason is shown. In both unknown cases
    // `value` keeps its default and `convert` is not called.
    template <typename Stored, typename Shown>
    ShownValue<Shown> checkedValue (const tonvik::Value<Stored>& stored, bool recorded, const juce::String& label,
                                    Shown (*convert) (const Stored&))
    {
        ShownValue<Shown> result;
        if (! recorded)
            result.reason = notRecorded (label);
        else if (stored.known)
        {
            result.known = true;
            result.value = convert (stored.value);
        }
        else
            result.reason = analysisReason (label, stored.reason);
        return result;
    }

    struct NoteCode
    {
        // Compared as a whole with the stored text, so a changed letter or blank here sends that
        // reason on to the general reasonText instead.
        std::string_view code;
        // A function rather than a finished text: TRANS looks up the language in use when it runs,
        // and this table is built before any language could be chosen.
        juce::String (*shown)();
    };

    const NoteCode noteCodes[] = {
        { "Notenzahl unbekannt", [] { return TRANS ("the number of notes is unknown"); } },
        { "zu viele Noten fuer ein Bild dieser Groesse", [] { return TRANS ("too many notes for a picture this size"); } },
        { "kein Notenteil", [] { return TRANS ("no notes in this clip"); } },
        { "nicht gerechnet", [] { return TRANS ("no sounding notes stored yet, read this project again"); } },
        { "klingende Noten nicht lesbar", [] { return TRANS ("the stored sounding notes are damaged"); } },
        { "keine klingende Note", [] { return TRANS ("no note in this clip sounds"); } },
        { "keine klingenden Noten gespeichert", [] { return TRANS ("No sounding notes are stored for this clip"); } },
        { "keine lesbare Note", [] { return TRANS ("no readable note in this clip"); } },
    };
} // namespace

juce::String numberedTrackName (std::int64_t position)
{
    return withPlaceholders (TRANS ("Track NUMBER"), { { "NUMBER", juce::String (position + 1) } });
}

juce::String trackName (const TonvikQueries::TrackRow& track)
{
    // A name stored as an empty string counts as no name, so the track is numbered just as if the
    // column held nothing.
    if (track.name && ! track.name->empty())
        return storedText (*track.name);
    return numberedTrackName (track.position);
}

// The checks run from the missing time to the unusable unit, and the first that fails gives the
// reason: with neither time nor unit stored, the text speaks of the start time. Units are compared
// exactly, so "Beats" is reported as unsupported.
IntegerValue startTicks (const std::optional<std::string>& time, const std::optional<std::string>& timeUnit)
{
    if (! time)
        return unknown (TRANS ("unknown, no start time"));
    if (! timeUnit)
        return unknown (TRANS ("unknown, no time unit"));
    if (*timeUnit == "seconds")
        return unknown (TRANS ("unknown, times are in seconds"));
    if (*timeUnit != "beats")
        return unknown (withPlaceholders (TRANS ("unknown, unsupported time unit UNIT"), { { "UNIT", storedText (*timeUnit) } }));

    // Reached only for beats. A time that is present but cannot be read as a number ends as
    // unknown, not as tick 0.
    const auto ticks = tonvik::beatsToTicks (*time);
    if (! ticks.known)
        return unknown (TRANS ("unknown, start time is not a number"));
    IntegerValue start;
    start.known = true;
    start.value = ticks.value;
    return start;
}

juce::String notRecorded (const juce::String& label)
{
    return withPlaceholders (TRANS ("unknown, calculation CALC is not recorded"), { { "CALC", label } });
}

juce::String analysisReason (const juce::String& label, std::string_view storedReason)
{
    // This one reason means that the clip has no analysis at all, so the calculation's label would
    // say nothing and is left out.
    if (storedReason == "keine Analysezeile")
        return TRANS ("unknown, not analysed");
    return analysisReasonText (label.toStdString(), storedReason);
}

IntegerValue checked (const tonvik::Value<std::int64_t>& stored, bool recorded, const juce::String& label)
{
    // The template arguments are spelled out because a lambda does not let the compiler deduce
    // `Shown` from a function pointer parameter.
    return checkedValue<std::int64_t, std::int64_t> (stored, recorded, label, [] (const std::int64_t& v) { return v; });
}

ShownValue<std::int32_t> checked (const tonvik::Value<std::int32_t>& stored, bool recorded, const juce::String& label)
{
    return checkedValue<std::int32_t, std::int32_t> (stored, recorded, label, [] (const std::int32_t& v) { return v; });
}

ShownValue<juce::String> checked (const tonvik::Value<std::string>& stored, bool recorded, const juce::String& label)
{
    return checkedValue<std::string, juce::String> (stored, recorded, label,
                                                    [] (const std::string& v) { return storedText (v); });
}

juce::String shown (const IntegerValue& value)
{
    if (value.known)
        return juce::String (value.value);
    return TRANS ("unknown") + " (" + value.reason + ")";
}

juce::String beatText (std::int64_t ticks)
{
    // With 960 ticks per beat, 1440 ticks give 1 beat and a part of 480; 480 * 100 / 960 = 50, and
    // without its closing zero that reads "1.5 beats".
    const auto beats = ticks / tonvik::ticksPerBeat;
    const auto part = ticks % tonvik::ticksPerBeat;
    if (part == 0)
        return countedText (beats, "COUNT beat", "COUNT beats");

    // Cut, not rounded, so that a rest just short of a beat never reads as the whole beat; a
    // rest below a hundredth of a beat gets a third place rather than reading as 0.
    const int places = part * 100 / tonvik::ticksPerBeat == 0 ? 3 : 2;
    const std::int64_t scale = places == 3 ? 1000 : 100;
    // The padding keeps zeros after the point: a part of 48 ticks gives 5 hundredths, padded to
    // "05" and shown as 0.05, not 0.5. Trimming never empties the digits, since even a part of 1
    // tick gives 1000 / 960 = 1 thousandth, "001".
    const auto digits = juce::String (part * scale / tonvik::ticksPerBeat).paddedLeft ('0', places).trimCharactersAtEnd ("0");
    return withPlaceholders (TRANS ("COUNT beats"), { { "COUNT", ShownNumber::decimal (juce::String (beats) + "." + digits) } });
}

juce::String lengthText (const IntegerValue& length, std::optional<std::int64_t> barLength)
{
    if (! length.known)
        return shown (length);
    if (length.value < 0)
        return TRANS ("unknown, negative length");
    // A bar length of 0 or less is treated like a missing one; this also keeps the division below
    // from dividing by zero.
    if (! barLength || *barLength <= 0)
        return beatText (length.value);

    // With bars of 3840 ticks, a length of 8640 gives 2 bars and a rest of 960, so "2 bars + 1
    // beat". A length under one bar is shown in beats alone, and a length of 0 takes that path
    // too.
    const auto bars = length.value / *barLength;
    const auto rest = length.value % *barLength;
    if (bars == 0)
        return beatText (rest);
    const auto barPart = countedText (bars, "COUNT bar", "COUNT bars");
    if (rest == 0)
        return barPart;
    return barPart + " + " + beatText (rest);
}

juce::String substituteName (const juce::String& trackName, const IntegerValue& start, const IntegerValue& length,
                             std::optional<std::int64_t> barLength, std::int32_t barOffset)
{
    // The order matters: the length is known not to be negative before it is subtracted from the
    // largest integer, so neither that subtraction nor the later sum of start and length can
    // overflow.
    if (start.known && length.known && length.value >= 0 && barLength
        && start.value <= std::numeric_limits<std::int64_t>::max() - length.value)
    {
        const auto first = tonvik::barAt (start.value, *barLength);
        // The last bar is that of the clip's last tick, not of the tick after it: a clip from 0
        // with 7680 ticks and bars of 3840 ends at tick 7679, still in its second bar. An empty
        // clip uses its start tick for both ends and so names one bar.
        const auto last = tonvik::barAt (start.value + std::max<std::int64_t> (length.value - 1, 0), *barLength);
        if (first.known && first.value.number > 0 && last.known && last.value.number > 0)
        {
            // The offset is added only to the printed number; the test for positive bars and the
            // comparison of first and last use the unshifted numbers.
            const juce::String firstText (first.value.number + barOffset);
            if (first.value.number == last.value.number)
                return withPlaceholders (TRANS ("TRACK, bar FIRST"), { { "TRACK", trackName }, { "FIRST", firstText } });
            return withPlaceholders (TRANS ("TRACK, bars FIRST to LAST"),
                                     { { "TRACK", trackName }, { "FIRST", firstText },
                                       { "LAST", juce::String (last.value.number + barOffset) } });
        }
    }
    return withPlaceholders (TRANS ("TRACK, unnamed clip"), { { "TRACK", trackName } });
}

juce::String noteReason (std::string_view first, std::string_view second)
{
    // When both texts are empty, no entry matches and reasonText receives the empty text.
    const auto code = first.empty() ? second : first;
    for (const auto& known : noteCodes)
        if (code == known.code)
            return known.shown();
    return reasonText (code);
}

CellView knownCell (const juce::String& text, const juce::String& detail)
{
    CellView cell;
    cell.text = text;
    cell.tooltip = text + "\n" + detail;
    return cell;
}

// Only one of the two texts is used: `detail` is dropped for an unknown value and `reason` for a
// known one.
CellView cellFor (const juce::String& text, bool known, const juce::String& reason, const juce::String& detail)
{
    if (known)
        return knownCell (text, detail);
    CellView cell;
    cell.text = TRANS ("unknown");
    cell.tooltip = cell.text + "\n" + reason;
    cell.known = false;
    return cell;
}

juce::String noteName (std::int32_t pitch)
{
    // Floor division keeps a damaged negative pitch from indexing outside the names.
    const auto octave = (pitch >= 0 ? pitch / 12 : (pitch - 11) / 12);
    // Always 0 to 11. Pitch 60 gives octave 5 and class 0, shown as C4 after the 1 is taken off;
    // pitch -1 gives octave -1 and class 11, where plain division would give class -1.
    const auto pitchClass = pitch - octave * 12;
    return juce::String (std::string (tonvik::pitchNames[(size_t) pitchClass])) + juce::String (octave - 1);
}
} // namespace ClipTexts
