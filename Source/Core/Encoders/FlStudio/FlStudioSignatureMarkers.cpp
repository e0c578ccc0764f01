/*
 * Turns the plan's time signature changes into one flat list of marker events. Changes of other
 * kinds are passed over, and a signature change that fails a check becomes an entry in `omitted`
 * while the rest go on. The eight events of a marker come from appendFlMarkerEvents, which takes
 * its values as they are, so range checks belong to its caller.
 */
#include "Core/Encoders/FlStudio/FlStudioSignatureMarkers.h"

#include "Core/Encoders/FlStudio/FlStudioLimits.h"
#include "Core/Encoders/FlStudio/FlStudioWriteResult.h"
#include "Core/Encoders/Plan/ModelReading.h"
#include "Core/Encoders/Plan/PlaceText.h"
#include "Core/Formats/FlStudio/FlEventKinds.h"

namespace tonvikExport
{
namespace
{
using enum tonvik::flstudio::FlEventKind;

constexpr std::uint32_t signatureMarkerKind = 0x08000000;

bool isSignatureDenominator (std::int32_t denominator)
{
    return denominator == 2 || denominator == 4 || denominator == 8 || denominator == 16;
}
} // namespace

std::vector<FlEvent> buildFlSignatureMarkers (const Plan& plan, int ticksPerQuarter, std::vector<Omitted>& omitted)
{
    std::vector<FlEvent> events;
    for (const auto& change : plan.tempoChanges)
    {
        if (! change.kind.has_value() || *change.kind != "signature")
            continue;
        const auto time = numberOf (change.time);
        std::uint32_t ticks = 0;
        // The time is tested before it is read, and `ticks` counts only once flBeatsToTicks has
        // succeeded, so the order of these tests matters. A numerator of 255 is the largest that
        // one byte holds.
        const bool writable = time && *time >= 0 && isSignatureDenominator (change.denominator) && change.numerator >= 1
                              && change.numerator <= 255 && flBeatsToTicks (*time, ticksPerQuarter, ticks)
                              && ticks < flMarkerTickLimit;
        if (! writable)
        {
            omitted.push_back ({ signatureChangeItem (change), "Time signature change cannot be written to FL Studio",
                                 signatureChangeWhere (change) });
            continue;
        }
        // This comes after the check, so a bad signature at beat 0 is still reported, while a good
        // one is skipped silently.
        if (*time == 0)
            continue;

        // A 6/8 change at tick 768 (0x300) gets position 0x08000300 and the name "6/8".
        appendFlMarkerEvents (events, ticks + signatureMarkerKind, static_cast<std::uint32_t> (change.numerator),
                              static_cast<std::uint32_t> (change.denominator),
                              std::to_string (change.numerator) + "/" + std::to_string (change.denominator));
    }
    return events;
}

void appendFlMarkerEvents (std::vector<FlEvent>& events, std::uint32_t position, std::uint32_t numerator, std::uint32_t denominator,
                           const std::string& name)
{
    std::vector<std::uint8_t> nameBytes;
    appendFlUtf16 (nameBytes, name);
    events.push_back (makeFlShortEvent (markerEvent, position));
    events.push_back (makeFlShortEvent (markerNumerator, numerator));
    events.push_back (makeFlShortEvent (markerDenominator, denominator));
    events.push_back (makeFlShortEvent (markerExtra46, 0));
    events.push_back (makeFlShortEvent (markerExtra45, 0));
    events.push_back (makeFlShortEvent (markerExtra168, 0));
    events.push_back (makeFlShortEvent (markerExtra101, 0));
    events.push_back (makeFlBlobEvent (markerName, std::move (nameBytes)));
}
} // namespace tonvikExport
