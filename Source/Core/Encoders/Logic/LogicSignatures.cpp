/*
 * Rebuilds the time signature sequence from a base signature and a list of changes. Usable changes
 * are converted to stored positions and sorted, those at the project start are folded into the
 * base, and the rest become events between the base bytes and the end record. The new payload is
 * assembled in a separate buffer and replaces the old one at the end.
 */
#include "Core/Encoders/Logic/LogicSignatures.h"

#include "Core/Formats/Logic/LogicBytes.h"
#include "Core/Formats/Logic/LogicEventLayout.h"
#include "Core/Encoders/Logic/LogicEvents.h"
#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace tonvik
{
namespace
{
    // The last beat whose position fits in 32 bits: at 960 ticks a beat it gives 4294928895, and
    // the origin of 38400 brings that to 4294967295.
    constexpr double lastStorableBeat = 4473884.265625;
    constexpr std::size_t baseSize = 80;

    // Holds values ready for writing: the position already includes the event origin, and the
    // denominator is its base 2 logarithm.
    struct SignatureEvent
    {
        std::uint32_t position = 0;
        std::uint32_t numerator = 0;
        std::uint32_t denominatorPower = 0;
    };

    // The numerator is written to a single byte, and zero beats make no bar.
    bool validNumerator (std::int32_t numerator)
    {
        return numerator >= 1 && numerator <= 255;
    }

    bool validDenominator (std::int32_t denominator)
    {
        return denominator >= 1 && denominator <= 1073741824 && std::has_single_bit (static_cast<std::uint32_t> (denominator));
    }

    // Needs a denominator that validDenominator accepts. Its trailing zero bits are the logarithm:
    // 8 gives 3, 1 gives 0.
    std::uint32_t power (std::int32_t denominator)
    {
        return static_cast<std::uint32_t> (std::countr_zero (static_cast<std::uint32_t> (denominator)));
    }
} // namespace

bool setLogicSignatures (LogicFile& file, std::int32_t numerator, std::int32_t denominator, const std::vector<TempoChange>& changes,
                         int& written, int& refused, std::vector<TempoChange>* refusedChanges)
{
    written = 0;
    refused = 0;
    std::vector<SignatureEvent> events;
    for (const auto& change : changes)
    {
        if (change.kind != "signature")
            continue;
        const auto time = readFiniteDouble (change.time.value_or (""));
        if (! change.time || ! time || *time < 0 || *time > lastStorableBeat || ! validNumerator (change.numerator)
            || ! validDenominator (change.denominator))
        {
            ++refused;
            if (refusedChanges != nullptr)
                refusedChanges->push_back (change);
            continue;
        }
        // A change at beat 4 becomes 4 * 960 + 38400 = 42240. Rounding can also bring a time just
        // above 0 onto the origin, where it is treated as a change at the start.
        events.push_back ({ static_cast<std::uint32_t> (std::round (*time * logicTicksPerBeat)) + logicEventOrigin,
                            static_cast<std::uint32_t> (change.numerator), power (change.denominator) });
    }
    // Stability matters for changes at the same position: they keep their input order, so the last
    // one at the start becomes the base.
    std::stable_sort (events.begin(), events.end(), [] (const SignatureEvent& a, const SignatureEvent& b) { return a.position < b.position; });

    // Checked after the changes have been sorted out, so the caller learns of refused changes even
    // when the base is rejected.
    if (! validNumerator (numerator) || ! validDenominator (denominator))
    {
        written = static_cast<int> (events.size());
        return false;
    }

    // The base signature is the meter of the first bar: a change at the start becomes it rather
    // than a second event at that position, which a reader would take as two meters in one bar.
    auto base = SignatureEvent { logicEventOrigin, static_cast<std::uint32_t> (numerator), power (denominator) };
    while (! events.empty() && events.front().position == logicEventOrigin)
    {
        base = events.front();
        events.erase (events.begin());
    }
    written = static_cast<int> (events.size());

    LogicBlock* sequence = nullptr;
    // The size test guarantees that the base bytes and the end record do not overlap when both are
    // copied from the old payload.
    for (auto& block : file.blocks)
        if (block.tag == logic::eventsTag && logic::read32 (block.head, 6) == logicSignatureGroup && logic::read32 (block.head, 10) == 0u
            && block.payload.size() >= baseSize + logicEndRecord.size())
        {
            sequence = &block;
            break;
        }
    if (sequence == nullptr)
        return false;

    auto& old = sequence->payload;
    // Copying the old base keeps the bytes that are not set here.
    logic::Bytes payload (old.begin(), old.begin() + baseSize);
    payload[logicSignaturePowerAt] = static_cast<std::uint8_t> (base.denominatorPower);
    payload[logicSignatureNumeratorAt] = static_cast<std::uint8_t> (base.numerator);
    payload[15] = events.empty() ? 0x80 : 0x00;
    for (std::size_t k = 0; k < events.size(); ++k)
    {
        logic::Bytes event (logicSignatureEventSize, 0);
        event[0] = logicSignatureEvent;
        logic::write32 (event, 4, events[k].position);
        event[logicSignaturePowerAt] = static_cast<std::uint8_t> (events[k].denominatorPower);
        event[logicSignatureNumeratorAt] = static_cast<std::uint8_t> (events[k].numerator);
        event[15] = k + 1 == events.size() ? 0x80 : 0x00;
        event[16] = 0x30;
        event[23] = 0x88;
        // k runs from 0, so the events carry 1, 3, 5 and so on.
        logic::write32 (event, 24, static_cast<std::uint32_t> (2 * k + 1));
        logic::write32 (event, logicSignaturePositionAt, events[k].position);
        event[39] = 0x88;
        payload.insert (payload.end(), event.begin(), event.end());
    }
    // The end record is taken from the old payload, so this must come before `old` is replaced.
    // Whatever lay between the base and the end record is dropped, so a second call replaces the
    // earlier changes instead of adding to them.
    payload.insert (payload.end(), old.end() - static_cast<std::ptrdiff_t> (logicEndRecord.size()), old.end());
    old = std::move (payload);
    logic::refreshLength (*sequence);
    return true;
}
} // namespace tonvik
