/*
 * Turns the payloads of event sequence blocks into notes, tempo points, signatures and markers,
 * and reduces RTF to plain text. The event readers share one walk: walkEvents steps through the
 * payload and offers the start of each event to a reader's lambda, which returns the bytes it
 * took, or 0 for an event that is not its own. Counters passed in are added to, not reset, so one
 * counter can gather totals over several sequences. Stored positions lose logicEventOrigin here,
 * so results count from the start of the project or region.
 */
#include "Core/Formats/Logic/LogicEventRead.h"

#include "Core/Formats/Logic/LogicBytes.h"
#include "Core/Formats/Logic/LogicEventLayout.h"
#include "Core/Formats/Logic/LogicMetaData.h"
#include "Core/Music/LastAtEachTime.h"
#include "Core/Bytes/HexDigit.h"
#include "Core/Bytes/Utf8Sequence.h"

#include <algorithm>

namespace tonvik::logic
{
namespace
{
// Events are whole multiples of this many bytes, so the walk stays aligned by stepping in units.
constexpr std::size_t unit = 16;

// Compares bytes 0 and 4 to 7 only, so eight remaining bytes are enough to recognise the end.
bool isEndRecord (const EventBytes& bytes, std::size_t at)
{
    return fits (bytes, at, 8) && bytes[at] == 0xF1 && bytes[at + 4] == 0xFF && bytes[at + 5] == 0xFF && bytes[at + 6] == 0xFF
        && bytes[at + 7] == 0x3F;
}

// False past the end of the data, which stops the loops that skip continuations. The end record
// has 0x3F at byte 7, bit 7 clear, so those loops cannot run over it.
bool isContinuation (const EventBytes& bytes, std::size_t at)
{
    return fits (bytes, at, unit) && (bytes[at + 7] & 0x80) != 0;
}

bool isZeroUnit (const EventBytes& bytes, std::size_t at)
{
    const auto first = bytes.begin() + static_cast<std::ptrdiff_t> (at);
    return fits (bytes, at, unit) && std::all_of (first, first + unit, [] (std::uint8_t b) { return b == 0; });
}

// Stable, so events at the same position keep their order in the sequence.
template <typename Event>
void sortByPosition (std::vector<Event>& events)
{
    std::stable_sort (events.begin(), events.end(), [] (const Event& a, const Event& b) { return a.position < b.position; });
}

bool isLetter (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The RTF groups whose content is not document text, such as font and colour tables.
bool isDestination (std::string_view word)
{
    return word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info" || word == "pict"
        || word == "expandedcolortbl" || word == "header" || word == "footer";
}
} // namespace

// Every pass moves on by at least one unit, so the walk ends even when no event is recognised. An
// event the lambda refuses counts once in notRead however many units it spans. With zeroed null, a
// unit of zeros is counted in notRead like any other unknown event.
void walkEvents (const EventBytes& bytes, std::int64_t& notRead, const std::function<std::size_t (std::size_t)>& event,
                 std::int64_t* zeroed)
{
    std::size_t at = 0;
    while (fits (bytes, at, unit) && ! isEndRecord (bytes, at))
    {
        if (const auto taken = event (at); taken > 0)
        {
            // Some events run longer than their reader takes (notes of 48 to 80 bytes); their
            // further units may begin like a lead of another kind.
            at += taken;
            while (isContinuation (bytes, at))
                at += unit;
            continue;
        }
        if (zeroed != nullptr && isZeroUnit (bytes, at))
        {
            ++*zeroed;
            at += unit;
            continue;
        }
        // A continuation can only turn up here as the very first unit or after a zeroed one, since
        // the skips below and above consume the others. It has no lead of its own and is not
        // counted as an event.
        if (! isContinuation (bytes, at))
            ++notRead;
        at += unit;
        while (isContinuation (bytes, at))
            at += unit;
    }
}

// Offset of the first unit that leads an event; empty when the end record or the end of the data
// comes first. A unit of zeros counts as a lead here.
std::optional<std::size_t> firstEvent (const EventBytes& bytes)
{
    for (std::size_t at = 0; fits (bytes, at, unit) && ! isEndRecord (bytes, at); at += unit)
        if (! isContinuation (bytes, at))
            return at;
    return std::nullopt;
}

// A note with values out of range is still taken, so it counts in unreadable and not in notRead as
// well. Widening to 64 bits before the subtraction keeps early notes negative: stored 38390 gives
// -10.
std::vector<Note> readNoteEvents (const EventBytes& payload, std::int64_t& unreadable, std::int64_t& notRead, std::int64_t* zeroed)
{
    std::vector<Note> notes;
    walkEvents (payload, notRead, [&] (std::size_t at) -> std::size_t {
        // Logic keeps the channel in the low half of the first byte.
        if ((payload[at] & 0xF0) != logicNoteEvent || ! fits (payload, at, logicNoteEventSize)
            || (payload[at + logicNoteContinuedAt] & 0x80) == 0)
            return 0;
        // A stored position below the origin is a note Logic keeps before its region's start.
        const auto position = std::int64_t { read32OrZero (payload, at + logicNotePositionAt) } - std::int64_t { logicEventOrigin };
        const auto pitch = payload[at + logicNotePitchAt], velocity = payload[at + logicNoteVelocityAt];
        const auto length = read32OrZero (payload, at + logicNoteLengthAt);
        if (pitch > 127 || velocity == 0 || velocity > 127 || length == 0)
            ++unreadable;
        else
            notes.push_back ({ position, pitch, velocity, length, static_cast<std::uint8_t> (payload[at] & 0x0F) });
        return logicNoteEventSize;
    }, zeroed);
    return notes;
}

std::vector<TempoPoint> readTempoEvents (const EventBytes& payload, std::int64_t& notRead, std::int64_t* zeroed)
{
    std::vector<TempoPoint> points;
    walkEvents (payload, notRead, [&] (std::size_t at) -> std::size_t {
        if (payload[at] != logicTempoEvent || ! fits (payload, at, logicTempoEventSize)
            || payload[at + logicTempoMarkAt] != logicTempoMark)
            return 0;
        const auto stored = read32OrZero (payload, at + logicTempoPositionAt);
        const auto tempo = read32OrZero (payload, at + logicTempoAt);
        // Tested before the subtraction, which is unsigned and would wrap to a huge position. A
        // stored tempo of 1200000 becomes 120 BPM.
        if (stored < logicEventOrigin || tempo == 0)
            ++notRead;
        else
            points.push_back ({ stored - logicEventOrigin, tempo / logicTempoScale });
        return logicTempoEventSize;
    }, zeroed);
    sortByPosition (points);
    return points;
}

std::vector<Signature> readSignatureEvents (const EventBytes& payload, std::optional<Key>& key, std::int64_t& notRead, std::int64_t* zeroed)
{
    std::vector<Signature> signatures;
    walkEvents (payload, notRead, [&] (std::size_t at) -> std::size_t {
        // The base signature's second event carries nothing a reader needs.
        if (payload[at] == logicBaseSignatureFollower && fits (payload, at, logicBaseSignatureFollowerSize))
            return logicBaseSignatureFollowerSize;
        if (payload[at] == logicKeyEvent && fits (payload, at, logicKeyEventSize))
        {
            // The first key found holds; one the caller already set is kept too.
            if (! key)
                key = keyFromCode (payload[at + logicKeyAt]);
            return logicKeyEventSize;
        }
        if (payload[at] != logicSignatureEvent || ! fits (payload, at, logicSignatureEventSize))
            return 0;
        // Logic counts the first unit's place from a bar before the start; the second unit holds
        // the stored position, in our export too.
        auto stored = read32OrZero (payload, at + logicSignaturePositionAt);
        // The base signature holds from the start; GarageBand for iOS leaves its position empty.
        if (signatures.empty() && stored < logicEventOrigin)
            stored = logicEventOrigin;
        const auto power = payload[at + logicSignaturePowerAt], numerator = payload[at + logicSignatureNumeratorAt];
        // A power of 31 would overflow the int shift below. Power 3 with numerator 6 gives 6/8.
        if (stored < logicEventOrigin || power > 30 || numerator == 0)
            ++notRead;
        else
            signatures.push_back ({ stored - logicEventOrigin, numerator, 1 << power });
        return logicSignatureEventSize;
    }, zeroed);
    // One meter per position, the sequence's later event holding: a change at the start takes
    // the base signature's place, and the model keeps no course with two meters at one time.
    return lastAtEachTime (std::move (signatures), [] (const Signature& s) { return s.position; });
}

// Ticks the region at this offset plays from its start, or empty when it is not looped or the
// field cannot be read.
std::optional<std::uint32_t> regionLoop (const EventBytes& events, std::size_t at)
{
    const auto loop = read32 (events, at + logicRegionLoopAt);
    // A loop of no length is none: the sections of a comp hold 0 there.
    if (! loop || *loop == logicRegionUnlooped || *loop == 0)
        return std::nullopt;
    return loop;
}

// Markers come back in sequence order, unsorted, each with the number of its name block rather
// than the name.
std::vector<MarkerEvent> readMarkerEvents (const EventBytes& payload, std::int64_t& notRead, std::int64_t* zeroed)
{
    std::vector<MarkerEvent> markers;
    walkEvents (payload, notRead, [&] (std::size_t at) -> std::size_t {
        if (payload[at] != logicMarkerEvent || ! fits (payload, at, logicMarkerEventSize))
            return 0;
        const auto stored = read32OrZero (payload, at + logicMarkerPositionAt);
        // The name's number fills three bytes, so the fourth byte read with it is masked off.
        if (stored < logicEventOrigin)
            ++notRead;
        else
            markers.push_back ({ stored - logicEventOrigin, read32OrZero (payload, at + logicMarkerNameAt) & 0xFFFFFFu });
        return logicMarkerEventSize;
    }, zeroed);
    return markers;
}

// Follows group depth and drops the content of skipped groups. In {\rtf1{\fonttbl Arial;}Verse}
// the inner group sets the skip at depth 2, its closing brace ends it, and "Verse" remains.
// Control words without a case below add nothing.
std::string rtfPlainText (std::string_view rtf)
{
    std::string text;
    int depth = 0;
    // Depth of the group being skipped, or -1 for none. Groups nested in it lie deeper and are
    // skipped with it.
    int skipUntilBelow = -1;
    std::uint32_t highSurrogate = 0;
    std::size_t at = 0;
    const auto skipping = [&] { return skipUntilBelow >= 0 && depth >= skipUntilBelow; };

    while (at < rtf.size())
    {
        const char c = rtf[at];
        if (c == '{')
        {
            ++depth;
            ++at;
            // The mark \* opens a group that readers may ignore when they do not know it. It is
            // only looked at here; the symbol branch below consumes it.
            if (! skipping() && rtf.substr (at, 2) == "\\*")
                skipUntilBelow = depth;
            continue;
        }
        if (c == '}')
        {
            // Tested before depth drops, while it is still the depth of the group being closed.
            if (skipUntilBelow >= 0 && depth <= skipUntilBelow)
                skipUntilBelow = -1;
            --depth;
            ++at;
            continue;
        }
        // Raw line breaks in RTF source are not part of the text.
        if (c == '\r' || c == '\n')
        {
            ++at;
            continue;
        }
        if (c != '\\')
        {
            if (! skipping())
                text += c;
            ++at;
            continue;
        }

        // A control symbol or word.
        ++at;
        if (at >= rtf.size())
            break;
        const char symbol = rtf[at];
        if (symbol == '\\' || symbol == '{' || symbol == '}')
        {
            if (! skipping())
                text += symbol;
            ++at;
            continue;
        }
        if (symbol == '\'')
        {
            const int high = at + 1 < rtf.size() ? hexDigitValue (rtf[at + 1]) : -1;
            const int low = at + 2 < rtf.size() ? hexDigitValue (rtf[at + 2]) : -1;
            // Steps over the quote and only the digits that are valid, so a malformed escape does
            // not swallow what follows. The byte is taken as a code point: \'e9 gives 14 * 16 + 9
            // = 233, é.
            at += 1 + (high >= 0 ? 1 : 0) + (high >= 0 && low >= 0 ? 1 : 0);
            if (high >= 0 && low >= 0 && ! skipping())
                appendUtf8Sequence (text, static_cast<std::uint32_t> (high * 16 + low));
            continue;
        }
        if (symbol == '~')
        {
            if (! skipping())
                appendUtf8Sequence (text, 0xA0);
            ++at;
            continue;
        }
        if (! isLetter (symbol))
        {
            ++at;
            continue;
        }
        const auto wordStart = at;
        while (at < rtf.size() && isLetter (rtf[at]))
            ++at;
        const auto word = rtf.substr (wordStart, at - wordStart);
        bool negative = false;
        if (at < rtf.size() && rtf[at] == '-')
        {
            negative = true;
            ++at;
        }
        std::int64_t number = 0;
        bool hasNumber = false;
        while (at < rtf.size() && rtf[at] >= '0' && rtf[at] <= '9')
        {
            // Stops growing below 100000000, so a long run of digits cannot overflow; the rest are
            // still consumed.
            if (number < 10000000)
                number = number * 10 + (rtf[at] - '0');
            hasNumber = true;
            ++at;
        }
        // One space ends a control word and belongs to it; a second one is text.
        if (at < rtf.size() && rtf[at] == ' ')
            ++at;
        if (isDestination (word))
        {
            // An outer skip stays in force; replacing it with a deeper one would end the skipping
            // when the inner group closes.
            if (skipUntilBelow < 0)
                skipUntilBelow = depth;
            continue;
        }
        if (word == "u" && hasNumber && ! skipping())
        {
            // RTF writes the code as a signed 16-bit number, so values above 32767 arrive
            // negative: -10179 becomes 0xD83D.
            auto code = static_cast<std::uint32_t> ((negative ? -number : number) & 0xFFFF);
            if (code >= 0xD800 && code < 0xDC00)
                highSurrogate = code;
            else if (code >= 0xDC00 && code < 0xE000 && highSurrogate != 0)
            {
                // Joins a UTF-16 pair: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
                // A low half with no high half before it becomes U+FFFD below, since surrogates
                // have no UTF-8 form.
                appendUtf8Sequence (text, 0x10000 + ((highSurrogate - 0xD800) << 10) + (code - 0xDC00));
                highSurrogate = 0;
            }
            else
                appendUtf8Sequence (text, code >= 0xD800 && code < 0xE000 ? 0xFFFD : code);
            // The character that stands in for readers without Unicode.
            if (at < rtf.size() && rtf[at] != '\\' && rtf[at] != '{' && rtf[at] != '}')
                ++at;
        }
    }
    return text;
}
} // namespace tonvik::logic
