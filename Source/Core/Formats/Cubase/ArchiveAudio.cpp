// Audio events with the clip they carry or refer to, and the files the clip plays from.
//
// Layouts (numbers big-endian, w the archive's integer width); the audio cluster and the rate
// of a linear clip were learnt from a Cubase SX 2 song:
//   MAudioEvent    event head (26), then a PAudioClip object or a w-byte reference to one
//                  read before (the same clip played again)
//   PAudioClip     text name, u32 time base (10 linear, 0 musical), for a linear clip a double
//                  of seconds per sample, else 2w bytes; u32 hitpoint count, the hitpoints, the
//                  clip's file path, then further members, among them a "Warpscale" with the
//                  warp scale and the clip's audio cluster
//   file path      an FNPath object, or (SX 2) a w-byte reference to one read before
//   FNPath         text file name, 4 bytes, texts extension, extension and file kind, 6 bytes,
//                  text folder, then members such as the path the file was imported from
//   AudioCluster   the clip's file path, u16, u32 count, count AudioFile objects or references
//                  to ones read before, then the segments that say which file plays when
//   AudioFile      u64 frames, u16 bits, u16, u16 channels, f32 rate, its file path
#include "Core/Bytes/BigEndian.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Cubase/CubaseArchive.h"
#include "Core/Formats/Cubase/CubaseBytes.h"

#include <algorithm>
#include <cmath>

namespace tonvik::cubase
{
namespace
{
constexpr auto warpScaleName = sequence ("\0\0\0\x0A" "Warpscale\0");
constexpr std::uint16_t warpScaleType = 0x0022;
constexpr std::uint32_t linearTimeWord = 10;
constexpr std::uint32_t musicalTimeWord = 0;

/** The time word and the seconds per sample of a linear clip. */
constexpr std::uint64_t linearTimeLength = 12;

/** Frames, bits, a u16, channels and rate, before an audio file's path. */
constexpr std::uint64_t audioFileHeadLength = 18;

/** The rates a linear clip may keep; a stored sample length outside them is no rate. */
constexpr double lowestSampleRate = 1000.0;
constexpr double highestSampleRate = 1536000.0;

/** The folder text is kept only when it agrees with the file name: the name ends in "." and
    the stored extension, and the folder ends in a separator. */
bool folderAgrees (const std::string& fileName, const std::string& s1, const std::string& s2, const std::string& folder)
{
    return ! s1.empty() && s2 == s1 && fileName.size() > s1.size() + 1 && fileName.ends_with ("." + s1) && ! folder.empty()
        && (folder.back() == '/' || folder.back() == '\\');
}

std::optional<double> rateOf (double secondsPerSample)
{
    if (! std::isfinite (secondsPerSample) || secondsPerSample <= 0.0)
        return std::nullopt;
    const auto rate = 1.0 / secondsPerSample;
    if (! (rate >= lowestSampleRate && rate <= highestSampleRate))
        return std::nullopt;
    return rate;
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
        const auto read = clipsRead.find (reference);
        if (read == clipsRead.end())
        {
            ++document.counts[tonvik::finding ("cubase_audio_verweis_vor_erklaerung")];
            return clip;
        }
        auto copy = read->second;
        copy.flags = clip.flags;
        copy.start = clip.start;
        copy.length = clip.length;
        copy.offset = clip.offset;
        return copy;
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

    // Written as the clip is read, so a later reference gets what was read before a failure.
    auto& cached = clipsRead[key];
    cached = {};

    if (className != "PAudioClip")
    {
        ++document.counts[tonvik::finding ("cubase_audio_inneres_ungueltig")];
        return clip;
    }

    const auto clipEnd = contentBegin + size;
    LimitScope clipOnly (*this, clipEnd);

    clip.name = string (p);
    cached.name = clip.name;

    require (p, 4);
    const auto timeWord = readBe32 (bytes + p);
    clip.timebase = timeWord == linearTimeWord  ? CubaseAudioClip::Timebase::linear
                  : timeWord == musicalTimeWord ? CubaseAudioClip::Timebase::musical
                                                : CubaseAudioClip::Timebase::unknown;
    cached.timebase = clip.timebase;
    const auto skip = timeWord == linearTimeWord ? linearTimeLength : 2 * w + 4;
    require (p, skip);
    if (timeWord == linearTimeWord)
        cached.sampleRate = clip.sampleRate = rateOf (readBeDouble (bytes + p + 4));
    p += skip;

    require (p, 4);
    const auto hitpoints = readBe32 (bytes + p);
    p += 4;
    if (hitpoints > (clipEnd - p) / (w + 1))
        throw Failure ("hitpoint count exceeds PAudioClip");
    for (std::uint32_t i = 0; i < hitpoints; ++i)
        inside (object (p), clipEnd);

    const auto path = pathObject (p, clipEnd);
    if (! path)
    {
        ++document.counts[tonvik::finding ("cubase_audio_inneres_ungueltig")];
        return clip;
    }
    const auto afterPath = p;

    auto file = storedPath (*path);
    clip.fileName = file.name;
    clip.folder = file.folder;
    cached.fileName = clip.fileName;
    cached.folder = clip.folder;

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
        cached.warps = std::move (points);
    }

    for (auto& other : clusterFiles (afterPath, clipEnd))
    {
        const auto known = [&] (const CubaseAudioClip::File& f) { return f.name == other.name; };
        if (other.name != file.name && std::none_of (clip.otherFiles.begin(), clip.otherFiles.end(), known))
            clip.otherFiles.push_back (std::move (other));
    }
    cached.otherFiles = clip.otherFiles;

    return clip;
}

std::optional<Object> Archive::pathObject (std::uint64_t& p, std::uint64_t parentEnd)
{
    const auto w = static_cast<std::uint64_t> (width);
    if (const auto head = integer (p); ! marked (head))
    {
        const auto known = objectsRead.find (head);
        if (known == objectsRead.end() || known->second != "FNPath")
            return std::nullopt;
        LimitScope whole (*this, length);
        const auto pathSize = integer (head);
        const auto pathBegin = head + w;
        if (pathSize > length - pathBegin)
            throw failureAt (head, "object is cut off");
        p += w;
        return Object { "FNPath", pathBegin, pathBegin + pathSize };
    }

    auto path = object (p);
    inside (path, parentEnd);
    if (path.className != "FNPath")
        throw Failure ("FNPath is missing");
    return path;
}

CubaseAudioClip::File Archive::storedPath (const Object& path)
{
    CubaseAudioClip::File file;
    LimitScope pathRead (*this, std::max (limit, path.end));
    auto q = path.begin;
    file.name = string (q);
    if (q > path.end)
        throw Failure ("FNPath boundary exceeded");

    LimitScope pathOnly (*this, path.end);
    require (q, 4);
    q += 4;
    const auto s1 = string (q);
    const auto s2 = string (q);
    string (q);
    require (q, 6);
    q += 6;
    const auto folder = string (q);
    if (folderAgrees (file.name, s1, s2, folder))
        file.folder = folder;
    return file;
}

std::optional<std::string> Archive::classAt (std::uint64_t position, std::uint64_t before)
{
    const auto value = readBeWidth (bytes + position, width);
    if (value == allOnes || value == allOnes - 1)
        return declarationAt (position, before);
    const auto target = value & ~topBit;
    if (const auto declared = declarations.find (target); declared != declarations.end())
        return declared->second;
    return declarationAt (target, position);
}

std::vector<CubaseAudioClip::File> Archive::clusterFiles (std::uint64_t from, std::uint64_t clipEnd)
{
    const auto w = static_cast<std::uint64_t> (width);
    std::vector<CubaseAudioClip::File> files;

    // The members before the cluster are not known well enough to be read over, so the cluster
    // is found by its class marker.
    auto x = from;
    for (; x < clipEnd && clipEnd - x >= w; ++x)
        if (marked (readBeWidth (bytes + x, width)) && classAt (x, clipEnd) == "AudioCluster")
            break;
    if (x >= clipEnd || clipEnd - x < w)
        return files;

    // A cluster that does not read leaves the clip with the files read up to there.
    try
    {
        LimitScope clipOnly (*this, clipEnd);
        auto p = x;
        const auto cluster = object (p);
        LimitScope clusterOnly (*this, cluster.end);
        auto q = cluster.begin;
        if (marked (integer (q)))
            inside (object (q), cluster.end);
        else
            q += w;
        require (q, 2);
        q += 2;
        const auto count = entryCount (q, cluster.end, w, "audio file");

        for (std::uint32_t i = 0; i < count; ++i)
        {
            const auto head = integer (q);
            if (! marked (head))
            {
                if (const auto known = audioFilesRead.find (head); known != audioFilesRead.end())
                    files.push_back (known->second);
                q += w;
                continue;
            }

            const auto audioFile = object (q);
            inside (audioFile, cluster.end);
            if (audioFile.className != "AudioFile")
                break;
            LimitScope fileOnly (*this, audioFile.end);
            auto r = audioFile.begin + audioFileHeadLength;
            if (const auto path = pathObject (r, audioFile.end))
            {
                auto file = storedPath (*path);
                audioFilesRead[audioFile.begin - w] = file;
                files.push_back (std::move (file));
            }
        }
    }
    catch (const Failure&)
    {
    }
    return files;
}
} // namespace tonvik::cubase
