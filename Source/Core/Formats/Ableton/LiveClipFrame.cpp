/*
 * Turns one clip's frame in the source tree into a flat "Clip" element, copying number texts as
 * written where it can and computing just the length and a looped clip's play start.
 * readAbletonClip refuses a clip by returning an error without an element; milder problems raise a
 * counter in the ClipCounts that the caller passes in, and the clip survives without the affected
 * attributes. One ClipCounts is meant to collect over a whole pass, after which the add...Finding
 * functions turn its totals into findings. Calling those earlier would report partial counts.
 */
#include "Core/Formats/Ableton/LiveClipFrame.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Ableton/LiveColours.h"
#include "Core/Formats/Ableton/LiveSetTree.h"
#include "Core/Bytes/NumberText.h"

#include <cmath>

namespace tonvik
{
using namespace ableton;

namespace
{
// Callers test this before isTrueText, which would otherwise turn a damaged text into a plain
// "off". The comparison is case-sensitive, so "True" is not accepted.
bool isBooleanText (std::string_view text)
{
    return text == "true" || text == "false" || text == "1" || text == "0";
}

bool isTrueText (std::string_view text)
{
    return text == "true" || text == "1";
}

/** The text as written when it reads as a finite number; trailing zeros and signs stay. */
std::optional<std::string> finiteText (const std::string* text)
{
    if (text == nullptr || ! readFiniteDouble (*text))
        return std::nullopt;

    return *text;
}

// Two finite numbers can still overflow when added, as 1e308 and 1e308 do, so the result is tested
// as well as the operands.
std::optional<std::string> sum (const std::string* a, const std::string* b)
{
    const auto x = numberOf (a);
    const auto y = numberOf (b);

    if (! x || ! y || ! std::isfinite (*x + *y))
        return std::nullopt;

    return shortestNumberText (*x + *y, true);
}

std::string orQuestionMark (const std::string* text)
{
    return text != nullptr ? *text : "?";
}

ClipResult refused (std::string error)
{
    return { std::nullopt, std::move (error) };
}

void addLoop (XmlNode& out, const XmlNode& clip, ClipCounts& counts)
{
    const auto* loop = firstChild (&clip, "Loop");
    const auto* loopOn = valueOf (loop, "LoopOn");

    // A clip without a readable "LoopOn" gets no loop attributes and is not counted in
    // `unreadableLoops`; that counter is for loops whose numbers fail.
    if (loopOn == nullptr || ! isBooleanText (*loopOn))
        return;

    const auto* loopStartText = valueOf (loop, "LoopStart");
    const auto looped = isTrueText (*loopOn);
    const auto loopStart = finiteText (loopStartText);
    const auto loopEnd = finiteText (valueOf (loop, "LoopEnd"));
    // In a looped clip "StartRelative" is an offset from the loop start: LoopStart 4 and
    // StartRelative 1.5 make a play start of 5.5. An unlooped clip ignores the offset, so a bad
    // one does not spoil it.
    const auto playStart = looped ? sum (loopStartText, valueOf (loop, "StartRelative")) : loopStart;

    // All three texts are checked before the first attribute is added, so the element carries a
    // complete loop or none at all.
    if (! loopStart || ! loopEnd || ! playStart)
    {
        ++counts.unreadableLoops;
        return;
    }

    if (looped)
    {
        out.attributes.emplace_back ("loopStart", *loopStart);
        out.attributes.emplace_back ("loopEnd", *loopEnd);
        out.attributes.emplace_back ("playStart", *playStart);
    }
    else
    {
        // Without a loop the same two source fields bound the played range, hence "playStop" here
        // instead of "loopEnd".
        out.attributes.emplace_back ("playStart", *loopStart);
        out.attributes.emplace_back ("playStop", *loopEnd);
    }
}
} // namespace

ClipResult readAbletonClip (const XmlNode& clip, std::uint64_t first, std::uint64_t second, ClipCounts& counts)
{
    const auto label = "Ableton clip " + std::to_string (first) + "/" + std::to_string (second);
    const auto* time = clip.findAttribute ("Time");
    const auto* start = valueOf (&clip, "CurrentStart");
    const auto* end = valueOf (&clip, "CurrentEnd");

    if (time == nullptr || start == nullptr || end == nullptr)
        return refused (label + ": Time, CurrentStart, or CurrentEnd is missing");

    // Live writes both from one number; differing texts mean a damaged or hand-made set.
    if (*time != *start)
        return refused (label + ": Time and CurrentStart differ (" + *time + " != " + *start + ")");

    const auto startValue = readFiniteDouble (*start);
    const auto endValue = readFiniteDouble (*end);
    std::optional<std::string> length;

    if (startValue && endValue)
        length = shortestNumberText (*endValue - *startValue, true);

    // The length is judged by the text that will be written, not by the raw difference, so the
    // sign tests below and the "duration" attribute cannot disagree. CurrentStart 4 and CurrentEnd
    // 10 give a length of 6.
    const auto lengthValue = length ? readFiniteDouble (*length) : std::nullopt;

    if (! lengthValue)
        return refused (label + ": CurrentEnd minus CurrentStart is not a finite number");

    // A negative length does not refuse the clip: it is counted here, and "duration" is left out
    // further down. A length of zero is kept and written.
    if (*lengthValue < 0)
        ++counts.negativeLengths;

    const auto* disabled = valueOf (&clip, "Disabled");

    if (disabled == nullptr || ! isBooleanText (*disabled))
        return refused (label + ": Disabled is missing or invalid");

    auto out = element ("Clip", { { "time", *time } });

    if (*lengthValue >= 0)
        out.attributes.emplace_back ("duration", *length);

    // The source stores the opposite sense, so "Disabled" of "true" or "1" becomes "enable" of
    // "false".
    out.attributes.emplace_back ("enable", isTrueText (*disabled) ? "false" : "true");
    addAttribute (out, "name", valueOf (&clip, "Name"));

    if (auto colour = abletonColourOf (&clip); ! colour.empty())
        out.attributes.emplace_back ("color", std::move (colour));

    addLoop (out, clip, counts);

    const auto* signature = path (&clip, { "TimeSignature", "TimeSignatures", "RemoteableTimeSignature" });
    // One part is enough for the signature to be counted: numerator 7 without a denominator is
    // recorded as "7/?".
    const auto* numerator = valueOf (signature, "Numerator");
    const auto* denominator = valueOf (signature, "Denominator");

    // Live's per-clip time signature has no place in the tree; it is only reported.
    if (numerator != nullptr || denominator != nullptr)
        countUpFinding (counts.clipTimeSignatures, orQuestionMark (numerator) + "/" + orQuestionMark (denominator));

    return { std::move (out), {} };
}

// The count goes into the finding twice, at the end of its text and as a number of its own. An
// empty `counts` appends nothing.
void addCountFindings (const FindingCounts& counts, std::string_view code, std::string_view prefix,
                       std::string_view infix, std::vector<ImportFinding>& findings)
{
    for (const auto& [text, count] : counts)
        findings.push_back ({ std::string (code), std::string (prefix) + text + std::string (infix) + std::to_string (count), count });
}

void addCountFinding (std::int32_t n, std::string_view code, std::string_view prefix, std::vector<ImportFinding>& findings)
{
    if (n > 0)
        findings.push_back ({ std::string (code), std::string (prefix) + std::to_string (n), n });
}

void addCurveFindings (const ClipCounts& counts, std::vector<ImportFinding>& findings)
{
    addCountFinding (counts.unsupportedTargets, tonvik::finding ("ableton_kanalkurven_nicht_uebernommen"),
                     "Clip-Huellkurven mit nicht unterstuetztem Ziel: ", findings);
    addCountFinding (counts.invalidPoints, tonvik::finding ("ableton_kanalkurven_ungueltige_punkte"),
                     "Clip-Huellkurvenpunkte ausserhalb des belegten Wertebereichs oder unlesbar: ", findings);
    addCountFinding (counts.bentEnvelopes, tonvik::finding ("ableton_kanalkurven_gebogen"), "Clip-Huellkurven mit gebogenen Abschnitten: ", findings);
}

void addBoundsFinding (const ClipCounts& counts, std::vector<ImportFinding>& findings)
{
    // The two counters are added, so one clip with both a negative length and an unreadable loop
    // contributes 2 to this number.
    addCountFinding (counts.negativeLengths + counts.unreadableLoops, tonvik::finding ("ableton_clip_grenzen_unlesbar"),
                     "Clips with an unreadable start point, loop or negative length (kept without them): ", findings);
    addCountFinding (counts.excludedClips, tonvik::finding ("ableton_midi_clips_ausgeschlossen"),
                     "MIDI clips with missing or inconsistent time fields or Disabled: ", findings);
}
} // namespace tonvik
