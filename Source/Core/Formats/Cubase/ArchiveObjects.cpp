// The archive objects whose layout is particular: the rest of the project root, and marker
// events.
#include "Core/Bytes/BigEndian.h"
#include "Core/Formats/Cubase/CubaseArchive.h"

#include <cmath>

namespace tonvik::cubase
{
// Reads on from `p` in stored order, each step leaving `p` where the next one starts, so no step
// can be skipped or moved. Whatever does not fit throws out of this method, whereas cueMarker
// catches its own failures.
void Archive::root (const Object& rootObject, std::uint64_t p)
{
    const auto w = static_cast<std::uint64_t> (width);
    const auto end = rootObject.end;
    // Gives 0 once `p` has reached or passed the end, where the unsigned subtraction would wrap to
    // a huge number.
    const auto left = [&] { return p < end ? end - p : 0; };

    require (p, 4);
    const auto fields = readBe32 (bytes + p);
    p += 4;
    // A field takes at least 6 bytes, so with 60 bytes left a count of 11 is refused before the
    // loop starts.
    if (fields > left() / 6)
        throw failureAt (p, "invalid root fields");

    for (std::uint32_t i = 0; i < fields; ++i)
    {
        require (p, 6);
        const auto typePosition = p + 4;
        const auto type = readBe16 (bytes + typePosition);
        p += 6;

        if (type == 0x0004 || type == 0x0001)
        {
            require (p, 8);
            p += 8;
        }
        else if (const auto low = type & 0x0F; low == 8 || low == 2)
        {
            // Only the low four bits chose this branch, so 0x0012 and 0x0028 both come here.
            // integer() does not move `p`: an object stored in place is read over by object(), a
            // reference is stepped over by its width.
            if (marked (integer (p)))
                inside (object (p), end);
            else
                p += w;
        }
        else
        {
            throw failureAt (typePosition, "unknown root field type");
        }
    }

    require (p, 2);
    p += 2;
    // An object marker here means that there is no group list and the FNPath object comes next.
    // The answer also decides below which of a slot's two class names is expected.
    const bool groups = ! marked (integer (p));
    if (groups)
    {
        require (p, 4);
        const auto count = readBe32 (bytes + p);
        p += 4;
        if (count > left() / w)
            throw failureAt (p, "invalid group count");
        for (std::uint32_t i = 0; i < count; ++i)
            inside (object (p), end);
    }

    for (const char* expected : { "FNPath", "PPool" })
    {
        const auto pool = object (p);
        inside (pool, end);
        if (pool.className != expected)
            throw failureAt (pool.begin, std::string (expected) + " is missing");
    }

    struct Slot
    {
        const char* first;
        const char* second;
        // Null for a slot that may not be refused as a duplicate.
        int* tracksRead;
    };
    const Slot slots[] { { "MMarkerTrackEvent", "MMarkerTrackEvent", nullptr },
                         { "MTempoTrackEvent", "TTempoTrack", &tempoTracks },
                         { "MSignatureTrackEvent", "TSignatureTrack", &signatureTracks } };

    for (const auto& slot : slots)
    {
        const std::string expected = groups ? slot.first : slot.second;
        const auto head = integer (p);

        if (marked (head))
        {
            const auto track = object (p);
            inside (track, end);
            if (track.className != expected)
                throw failureAt (track.begin, std::string (slot.first) + " is missing");
            if (slot.tracksRead != nullptr && *slot.tracksRead > 0)
                throw failureAt (track.begin, std::string (slot.first) + " is duplicated");
            inner (track, nullptr);
            continue;
        }

        if (! objectsRead.contains (head))
            readReferenced (head, expected);
        // Looked up again after readReferenced, so that one test catches both a target that is
        // still absent and one of another class.
        if (const auto target = objectsRead.find (head); target == objectsRead.end() || target->second != expected)
            throw failureAt (p, "reference to " + std::string (slot.first) + " has no target");
        p += w;
    }
}

// The marker is built locally and appended only after its last check, so a failure adds to the
// unreadable count and never leaves a half-read marker in the document.
void Archive::cueMarker (const Object& event)
{
    LimitScope markerOnly (*this, event.end);

    try
    {
        CubaseMarker marker;
        marker.range = event.className == "MRangeMarkerEvent";
        auto p = event.begin;
        marker.name = string (p);
        require (p, 6);
        p += 6;
        require (p, 16);
        marker.position = readBeDouble (bytes + p);
        marker.secondPosition = readBeDouble (bytes + p + 8);

        // Written as a negated acceptance so that NaN, which fails every comparison, is refused
        // along with negative and infinite times.
        for (const auto time : { marker.position, marker.secondPosition })
            if (! (time == 0.0 || (time > 0.0 && std::isfinite (time))))
                throw Failure ("invalid marker time");

        document.markers.push_back (std::move (marker));
    }
    catch (const Failure&)
    {
        ++document.unreadableMarkers;
    }
}
} // namespace tonvik::cubase
