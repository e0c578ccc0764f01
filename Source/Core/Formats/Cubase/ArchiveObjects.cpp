// The archive objects whose layout is particular: audio events with their clips, the rest of
// the project root, and marker events.
#include "Core/Bytes/BigEndian.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Cubase/CubaseArchive.h"
#include "Core/Formats/Cubase/CubaseBytes.h"

#include <cmath>

namespace tonvik::cubase
{
namespace
{
constexpr auto warpScaleName = sequence ("\0\0\0\x0A" "Warpscale\0");
constexpr std::uint16_t warpScaleType = 0x0022;

/** The folder text is kept only when it agrees with the file name: the name ends in "." and
    the stored extension, and the folder ends in a separator. */
bool folderAgrees (const std::string& fileName, const std::string& s1, const std::string& s2, const std::string& folder)
{
    return ! s1.empty() && s2 == s1 && fileName.size() > s1.size() + 1 && fileName.ends_with ("." + s1) && ! folder.empty()
        && (folder.back() == '/' || folder.back() == '\\');
}
} // namespace

CubaseAudioClip Archive::audio (const Object& event)
{
    const auto w = static_cast<std::uint64_t> (width);
    CubaseAudioClip clip;

    if (event.end <= event.begin || event.end - event.begin <= 25)
        throw failureAt (event.begin, "audio header is cut off");

    auto p = event.begin;
    eventHead (p, clip.flags, clip.start, clip.length, clip.offset);

    if (event.end < p || event.end - p < w)
    {
        ++document.counts[tonvik::finding ("cubase_audio_inneres_ungueltig")];
        return clip;
    }

    const auto reference = integer (p);
    if (! marked (reference))
    {
        if (const auto name = fileNames.find (reference); name != fileNames.end())
            clip.fileName = name->second;
        else
            ++document.counts[tonvik::finding ("cubase_audio_verweis_vor_erklaerung")];
        if (const auto f = folders.find (reference); f != folders.end())
            clip.folder = f->second;
        if (const auto n = clipNames.find (reference); n != clipNames.end())
            clip.name = n->second;
        if (const auto t = timebases.find (reference); t != timebases.end())
            clip.timebase = t->second;
        if (const auto points = warps.find (reference); points != warps.end())
            clip.warps = points->second;
        return clip;
    }

    std::string className;
    {
        LimitScope eventOnly (*this, event.end);
        className = marker (p);
    }

    const auto key = p;
    const auto size = integer (p);
    p += w;
    const auto contentBegin = p;
    if (event.end < contentBegin || size > event.end - contentBegin || size > limit - contentBegin)
        throw failureAt (contentBegin, "MAudioEvent exceeds its parent object");

    fileNames[key] = std::nullopt;

    if (className != "PAudioClip")
    {
        ++document.counts[tonvik::finding ("cubase_audio_inneres_ungueltig")];
        return clip;
    }

    const auto clipEnd = contentBegin + size;
    LimitScope clipOnly (*this, clipEnd);

    clip.name = string (p);
    clipNames[key] = clip.name;

    require (p, 4);
    const auto timeWord = readBe32 (bytes + p);
    clip.timebase = timeWord == 10 ? CubaseAudioClip::Timebase::linear
                  : timeWord == 0  ? CubaseAudioClip::Timebase::musical
                                   : CubaseAudioClip::Timebase::unknown;
    timebases[key] = clip.timebase;
    const auto skip = timeWord == 10 ? 12 : 2 * w + 4;
    require (p, skip);
    p += skip;

    require (p, 4);
    const auto hitpoints = readBe32 (bytes + p);
    p += 4;
    if (hitpoints > (clipEnd - p) / (w + 1))
        throw Failure ("hitpoint count exceeds PAudioClip");
    for (std::uint32_t i = 0; i < hitpoints; ++i)
        inside (object (p), clipEnd);

    // The file path object, or in older files a reference to one read before.
    std::uint64_t pathBegin = 0;
    std::uint64_t pathEnd = 0;
    if (const auto head = integer (p); ! marked (head))
    {
        const auto known = objectsRead.find (head);
        if (known == objectsRead.end() || known->second != "FNPath")
        {
            ++document.counts[tonvik::finding ("cubase_audio_inneres_ungueltig")];
            return clip;
        }
        LimitScope whole (*this, length);
        const auto pathSize = integer (head);
        pathBegin = head + w;
        if (pathSize > length - pathBegin)
            throw failureAt (head, "object is cut off");
        pathEnd = pathBegin + pathSize;
        p += w;
    }
    else
    {
        const auto path = object (p);
        inside (path, clipEnd);
        if (path.className != "FNPath")
            throw Failure ("FNPath is missing");
        pathBegin = path.begin;
        pathEnd = path.end;
    }
    const auto afterPath = p;

    {
        LimitScope pathRead (*this, std::max (limit, pathEnd));
        auto q = pathBegin;
        clip.fileName = string (q);
        if (q > pathEnd)
            throw Failure ("FNPath boundary exceeded");
        fileNames[key] = clip.fileName;

        LimitScope pathOnly (*this, pathEnd);
        require (q, 4);
        q += 4;
        const auto s1 = string (q);
        const auto s2 = string (q);
        string (q);
        require (q, 6);
        q += 6;
        const auto folder = string (q);
        if (folderAgrees (*clip.fileName, s1, s2, folder))
            clip.folder = folder;
        folders[key] = clip.folder;
    }

    // Only the first warp scale counts; its type word must fit before the clip's end too.
    if (const auto x = findBytes (bytes, afterPath, clipEnd, warpScaleName); x && *x + 16 <= clipEnd)
    {
        auto q = *x + warpScaleName.size();
        if (readBe16 (bytes + q) != warpScaleType)
            throw Failure ("warp scale type");
        q += 2;
        const auto scale = object (q);
        inside (scale, clipEnd);
        if (scale.className != "PAudioWarpScale")
            throw Failure ("warp scale class");

        const auto content = scale.end - scale.begin;
        const auto count = content >= 4 ? readBe32 (bytes + scale.begin) : 0;
        if (content < 4 || count < 1 || content != 24 * std::uint64_t { count } + 36)
            throw Failure ("warp scale size");

        std::vector<CubaseAudioClip::Warp> points;
        points.reserve (count);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            const auto* point = bytes + scale.begin + 4 + 16 * std::uint64_t { i };
            const CubaseAudioClip::Warp warp { readBeDouble (point), readBeDouble (point + 8) };
            if (! std::isfinite (warp.sample) || ! std::isfinite (warp.time)
                || (! points.empty() && (warp.sample <= points.back().sample || warp.time <= points.back().time)))
                throw Failure ("warp scale points");
            points.push_back (warp);
        }

        clip.warps = points;
        warps[key] = std::move (points);
    }

    return clip;
}

void Archive::root (const Object& rootObject, std::uint64_t p)
{
    const auto w = static_cast<std::uint64_t> (width);
    const auto end = rootObject.end;
    const auto left = [&] { return p < end ? end - p : 0; };

    require (p, 4);
    const auto fields = readBe32 (bytes + p);
    p += 4;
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
        if (const auto target = objectsRead.find (head); target == objectsRead.end() || target->second != expected)
            throw failureAt (p, "reference to " + std::string (slot.first) + " has no target");
        p += w;
    }
}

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
