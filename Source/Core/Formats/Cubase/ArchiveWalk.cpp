// The walk of the arrangement archive: the track list with its tracks, folders and device
// channels, and the tempo, signature and marker tracks.
//
// Layouts, as every version from SX 3 to 14 writes them (numbers big-endian, w the archive's
// integer width):
//   PArrangement           MRoot, then further objects that are not read
//   MRoot                  event head (26), MTrackList, then the rest of the root
//   MTrackList             text name (empty for the root's list), u32, double, u16,
//                          u32 count, count track events
//   track event            event head (26), its node, fields, its channel object, then
//                          objects that are not read; a folder ("MFolderTrack") has an
//                          MTrackList as its node, every other track an MListNode
//   MListNode              text name, u32, tempo track, signature track (each an object, or a
//                          reference to the one read first), u32 count, count events
//   fields                 u32 count, each a four-letter tag (4), a u16 type and a value: 8
//                          bytes when the type's low nibble is 1 or 4, an object or a w-byte
//                          reference when it is 2 or 8
//   tempo track            u32 count, points of 22 bytes (f32 seconds per quarter note,
//                          double ticks, double seconds, u16 kind), f32 fixed tempo,
//                          u16 tempo mode, fields
//   signature track        u32 count, entries of 16 bytes (u32 bar, u16 numerator,
//                          u16 denominator, 8 bytes), fields
#include "Core/Bytes/BigEndian.h"
#include "Core/Formats/Cubase/CubaseArchive.h"
#include "Core/Formats/Cubase/CubaseBytes.h"

#include <bit>
#include <cmath>
#include <string_view>

namespace tonvik::cubase
{
namespace
{
constexpr std::uint64_t eventHeadLength = 26;
constexpr std::uint64_t trackListHeadLength = 14;
constexpr std::uint64_t fieldHeadLength = 6;
constexpr std::uint64_t tempoPointLength = 22;
constexpr std::uint64_t signatureLength = 16;

bool isTrack (std::string_view kind)
{
    return kind == "MMidiTrackEvent" || kind == "MInstrumentTrackEvent" || kind == "MAudioTrackEvent"
        || kind == "MDrumTrackEvent" || kind == "MSamplerTrackEvent";
}

/** Tracks whose channel pans audio; the others hold a MIDI channel. */
bool keepsPan (std::string_view kind)
{
    return kind == "MInstrumentTrackEvent" || kind == "MAudioTrackEvent" || kind == "MSamplerTrackEvent";
}

float readBeFloat (const std::uint8_t* p) noexcept
{
    return std::bit_cast<float> (readBe32 (p));
}

/** Counts the track lists open on the way down and gives the count back on the way up. */
class Depth
{
public:
    explicit Depth (int& d) noexcept : depth (++d) {}
    ~Depth() { --depth; }
    Depth (const Depth&) = delete;
    Depth& operator= (const Depth&) = delete;

private:
    int& depth;
};
} // namespace

std::uint32_t Archive::entryCount (std::uint64_t& p, std::uint64_t end, std::uint64_t entryLength, const char* what)
{
    require (p, 4);
    const auto count = readBe32 (bytes + p);
    p += 4;
    // Every entry takes at least entryLength bytes, so a larger count cannot be real.
    if (count > (end - p) / entryLength)
        throw failureAt (p - 4, "invalid " + std::string (what) + " count");
    return count;
}

Object Archive::child (std::uint64_t& p, std::uint64_t parentEnd)
{
    Object read;
    {
        LimitScope whole (*this, length);
        read = object (p);
    }
    inside (read, parentEnd);
    return read;
}

void Archive::run()
{
    std::uint64_t p = 0;
    const auto top = object (p);
    LimitScope inTop (*this, top.end);

    auto q = top.begin;
    const auto rootObject = child (q, top.end);
    if (rootObject.className != "MRoot")
        throw failureAt (rootObject.begin, "MRoot is missing");

    LimitScope inRoot (*this, rootObject.end);
    auto r = rootObject.begin;
    require (r, eventHeadLength);
    r += eventHeadLength;
    const auto list = child (r, rootObject.end);
    if (list.className != "MTrackList")
        throw failureAt (list.begin, "MTrackList is missing");
    trackList (list);

    // A root that does not read after a complete track list still leaves a usable project.
    const bool keepTracks = tempoTracks == 1 && signatureTracks == 1;
    const auto markersBefore = document.markers.size();
    const auto unreadableBefore = document.unreadableMarkers;
    try
    {
        root (rootObject, list.end);
    }
    catch (const Failure&)
    {
        if (! keepTracks)
            throw;
        document.markers.resize (markersBefore);
        document.unreadableMarkers = unreadableBefore;
        document.rootUnreadable = true;
    }
}

void Archive::trackList (const Object& list)
{
    const Depth depth (listDepth);
    if (listDepth > maxTrackListNesting)
        throw failureAt (list.begin, "track lists nested deeper than " + std::to_string (maxTrackListNesting));

    LimitScope inList (*this, list.end);
    auto p = list.begin;
    string (p);
    require (p, trackListHeadLength);
    p += trackListHeadLength;
    const auto count = entryCount (p, list.end, static_cast<std::uint64_t> (width), "track");

    for (std::uint32_t i = 0; i < count; ++i)
    {
        const auto event = child (p, list.end);
        trackEvent (event);
    }
}

void Archive::trackEvent (const Object& event)
{
    const auto& kind = event.className;
    if (kind == "MMarkerTrackEvent")
    {
        markerTrackEvent (event);
        return;
    }

    const bool folder = kind == "MFolderTrack";
    const bool device = kind == "MDeviceTrackEvent";
    if (! folder && ! device && ! isTrack (kind))
    {
        ++document.counts[kind];
        return;
    }

    LimitScope inEvent (*this, event.end);
    auto p = event.begin;
    require (p, eventHeadLength);
    p += eventHeadLength;
    const auto node = child (p, event.end);

    if (folder)
    {
        if (node.className != "MTrackList")
            throw failureAt (node.begin, "MTrackList is missing");
        CubaseFolder entry;
        {
            LimitScope inNode (*this, node.end);
            auto q = node.begin;
            entry.name = string (q);
        }
        entry.parent = currentFolder;
        const auto outer = currentFolder;
        currentFolder = static_cast<std::int32_t> (document.folders.size());
        document.folders.push_back (std::move (entry));
        trackList (node);
        currentFolder = outer;
        fields (p, event.end);
        return;
    }

    if (node.className != "MListNode")
        throw failureAt (node.begin, "MListNode is missing");

    if (device)
    {
        listNode (node, nullptr);
        fields (p, event.end);
        if (const auto mixer = channelObject (p, event.end))
            channel.readMixer (mixer->begin, mixer->end, event.end, document);
        return;
    }

    CubaseTrack track;
    track.kind = kind;
    track.folder = currentFolder;
    patternEvents.clear();
    listNode (node, &track);
    fields (p, event.end);
    if (const auto own = channelObject (p, event.end))
        channel.read (own->begin, own->end, event.end, document, keepsPan (kind), track);
    if (! patternEvents.empty() && kind != "MAudioTrackEvent")
        drumTrack (event, node.end, track);
    patternEvents.clear();
    document.tracks.push_back (std::move (track));
}

void Archive::listNode (const Object& node, CubaseTrack* track)
{
    LimitScope inNode (*this, node.end);
    auto p = node.begin;
    auto name = string (p);
    if (track != nullptr)
        track->name = std::move (name);
    require (p, 4);
    p += 4;
    listSlot (p, node.end, "MTempoTrackEvent");
    listSlot (p, node.end, "MSignatureTrackEvent");

    const auto w = static_cast<std::uint64_t> (width);
    const auto count = entryCount (p, node.end, w, "event");

    for (std::uint32_t i = 0; i < count; ++i)
    {
        if (! marked (integer (p)))
        {
            p += w;
            continue;
        }
        const auto inner = child (p, node.end);
        this->inner (inner, track);
    }
}

void Archive::listSlot (std::uint64_t& p, std::uint64_t end, const char* className)
{
    const auto head = integer (p);
    if (marked (head))
    {
        const auto slot = child (p, end);
        inner (slot, nullptr);
        return;
    }
    if (! objectsRead.contains (head))
        readReferenced (head, className);
    p += static_cast<std::uint64_t> (width);
}

void Archive::fields (std::uint64_t& p, std::uint64_t end)
{
    const auto count = entryCount (p, end, fieldHeadLength, "field");

    for (std::uint32_t i = 0; i < count; ++i)
    {
        require (p, fieldHeadLength);
        const auto typePosition = p + 4;
        const auto type = bytes[typePosition + 1] & 0x0F;
        p += fieldHeadLength;
        if (type == 1 || type == 4)
        {
            require (p, 8);
            p += 8;
        }
        else if (type == 2 || type == 8)
        {
            if (marked (integer (p)))
                child (p, end);
            else
                p += static_cast<std::uint64_t> (width);
        }
        else
        {
            throw failureAt (typePosition, "unknown field type");
        }
    }
}

std::optional<Object> Archive::channelObject (std::uint64_t& p, std::uint64_t end)
{
    if (p >= end || end - p < static_cast<std::uint64_t> (width) || ! marked (integer (p)))
        return std::nullopt;
    return child (p, end);
}

void Archive::tempoTrack (const Object& track)
{
    // Only the first tempo track governs; a later one is counted for the root's check alone.
    if (++tempoTracks > 1)
        return;

    LimitScope inTrack (*this, track.end);
    auto p = track.begin;
    const auto count = entryCount (p, track.end, tempoPointLength, "tempo point");

    std::vector<CubaseTempoPoint> points;
    points.reserve (count);
    for (std::uint32_t i = 0; i < count; ++i, p += tempoPointLength)
    {
        const auto* point = bytes + p;
        const auto beatLength = static_cast<double> (readBeFloat (point));
        if (! std::isfinite (beatLength) || beatLength <= 0.0)
            continue;
        points.push_back ({ beatLength, readBeDouble (point + 4), readBeDouble (point + 12), readBe16 (point + 20) });
    }

    require (p, 6);
    document.fixedTempo = readBeFloat (bytes + p);
    document.tempoMode = readBe16 (bytes + p + 4);
    document.tempoPoints = std::move (points);
}

void Archive::signatureTrack (const Object& track)
{
    if (++signatureTracks > 1)
        return;

    LimitScope inTrack (*this, track.end);
    auto p = track.begin;
    const auto count = entryCount (p, track.end, signatureLength, "time signature");

    std::vector<CubaseSignature> signatures;
    signatures.reserve (count);
    for (std::uint32_t i = 0; i < count; ++i, p += signatureLength)
    {
        const auto* entry = bytes + p;
        CubaseSignature signature;
        signature.position = static_cast<double> (readBe32 (entry));
        signature.numerator = readBe16 (entry + 4);
        signature.denominator = readBe16 (entry + 6);
        if (signature.denominator == 0)
            throw failureAt (p + 6, "time signature denominator is zero");
        signatures.push_back (signature);
    }
    document.signatures = std::move (signatures);
}

void Archive::markerTrackEvent (const Object& event)
{
    LimitScope inEvent (*this, event.end);
    auto p = event.begin;
    require (p, eventHeadLength);
    p += eventHeadLength;
    const auto node = child (p, event.end);
    if (node.className != "MListNode")
        throw failureAt (node.begin, "MListNode is missing");

    markerTrack = true;
    try
    {
        listNode (node, nullptr);
    }
    catch (const Failure&)
    {
        markerTrack = false;
        throw;
    }
    markerTrack = false;
}
} // namespace tonvik::cubase
