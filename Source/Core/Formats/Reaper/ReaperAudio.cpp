/*
 * Offers paths at which a project's audio may be found, and later hangs the resolved files into
 * the clips of the project's XML tree. Each reference names its clip by lane and clip index, so
 * the tree must still have the lanes and clips in the order the references were counted in.
 * applyAudio hands callbacks to placeResolvedAudio; they share the current clip and a tally of
 * reasons. Clips left without audio end up as counts per reason in one call for a finding, while a
 * non-empty error text ends the import step early.
 */
#include "Core/Formats/Reaper/ReaperAudio.h"

#include "Core/AudioFiles/AudioMismatchTexts.h"
#include "Core/AudioFiles/ResolvedAudio.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Findings/FindingCodes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string_view>

namespace tonvik::reaper
{
namespace
{
constexpr std::array audioEndings { "wav", "wave", "bwf", "aif", "aiff", "aifc", "flac", "ogg", "mp3" };

// Compares the text after the last dot, lowered for ASCII letters only, so "Take.WAV" passes and a
// path without a dot does not.
bool hasAudioEnding (const std::string& path)
{
    const auto dot = path.rfind ('.');
    std::string ending = dot == std::string::npos ? std::string() : path.substr (dot + 1);
    for (auto& c : ending)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char> (c - 'A' + 'a');
    return std::find (audioEndings.begin(), audioEndings.end(), ending) != audioEndings.end();
}

/** The lanes element the references count in: the last "Lanes" of any "Arrangement". */
XmlNode* lanesOf (XmlNode& project)
{
    // Points into the project's own tree, so adding or removing siblings of this element while the
    // pointer is in use could leave it dangling.
    XmlNode* lanes = nullptr;
    for (auto& arrangement : project.children)
        if (arrangement.name == "Arrangement")
            for (auto& child : arrangement.children)
                if (child.name == "Lanes")
                    lanes = &child;
    return lanes;
}

/** Attaches a file that can play to one clip, or gives the reason it cannot be attached. */
std::string attach (const AudioReference& reference, const std::string& path, const AudioHeader& header, XmlNode& clip)
{
    const auto sampleRate = static_cast<double> (header.sampleRate);
    const auto duration = shortestNumberText (static_cast<double> (header.frames) / sampleRate, false);
    if (! duration)
        return "Kopf nicht lesbar";
    // Half a sample of slack keeps rounding in the saved length from asking for a loop.
    const bool needsLoop = reference.loop
                        && reference.length * reference.rate + reference.offset
                               > (static_cast<double> (header.frames) + 0.5) / sampleRate;
    // The warped form below writes no loop points, so a clip that needs both a loop and a rate is
    // refused here, before anything in it changes.
    if (needsLoop && reference.rate != 1.0)
        return "Schleife mit Rate";

    auto audio = audioElement (path, header, *duration);

    if (reference.rate == 1.0)
    {
        if (reference.offset != 0.0)
        {
            // Converted before the clip is touched: a failure leaves it without a half-written set
            // of attributes.
            const auto playStart = shortestNumberText (reference.offset, true);
            if (! playStart)
                return "Kopf nicht lesbar";
            clip.attributes.emplace_back ("playStart", *playStart);
        }
        if (needsLoop)
        {
            clip.attributes.emplace_back ("loopStart", "0");
            clip.attributes.emplace_back ("loopEnd", *duration);
        }
        clip.children.push_back (std::move (audio));
        return {};
    }

    const auto offset = shortestNumberText (reference.offset, true);
    const auto length = shortestNumberText (reference.length, true);
    // Clip time runs from 0 to the length while file time advances by the rate: offset 1, length 4
    // and rate 1.5 give the warps 0 to 1 and 4 to 7.
    const auto end = shortestNumberText (reference.offset + reference.length * reference.rate, true);
    if (! offset || ! length || ! end)
        return "Kopf nicht lesbar";
    XmlNode warps { "Warps", { { "timeUnit", "seconds" }, { "contentTimeUnit", "seconds" } }, {}, {} };
    warps.children.push_back ({ "Warp", { { "time", "0" }, { "contentTime", *offset } }, {}, {} });
    warps.children.push_back ({ "Warp", { { "time", *length }, { "contentTime", *end } }, {}, {} });
    warps.children.push_back (std::move (audio));
    clip.children.push_back (std::move (warps));
    return {};
}
} // namespace

// Candidates come in order of preference, the path as written first if it is absolute. With the
// folder "/p", "C:\Audio\a.wav" gives "C:/Audio/a.wav" and then "/p/Audio/a.wav"; "Audio/a.wav"
// gives only "/p/Audio/a.wav". Without a folder, a relative path is returned as it is.
std::vector<std::string> audioPathCandidates (std::string path, const std::string& projectFolder)
{
    std::replace (path.begin(), path.end(), '\\', '/');
    if (path.empty() || ! hasAudioEnding (path))
        return {};

    std::vector<std::string> candidates;
    if (path.size() >= 2 && path[1] == ':')
    {
        candidates.push_back (path);
        path.erase (0, 2);
    }
    else if (path.front() == '/')
    {
        candidates.push_back (path);
    }
    const bool asWritten = ! candidates.empty();

    path.erase (0, path.find_first_not_of ('/'));
    if (! projectFolder.empty() && ! path.empty())
        candidates.push_back (projectFolder + "/" + path);
    else if (! asWritten)
        candidates.push_back (path);
    return candidates;
}

std::string applyAudio (const std::vector<AudioReference>& references, const std::vector<AudioResolution>& resolutions,
                        XmlNode& project, std::vector<ImportFinding>& findings)
{
    auto* lanes = lanesOf (project);
    // Set by locate and dereferenced by place, so locate must have succeeded for the same index
    // before place runs.
    XmlNode* clip = nullptr;
    std::map<std::string, std::int64_t> reasons;
    ResolvedAudioPlacement placement;
    placement.listsDiffer = audioMismatch::reaper;
    placement.locate = [&] (std::size_t i)
    {
        if (lanes == nullptr)
            return std::string ("REAPER-Audiolanes fehlen");
        const auto& reference = references[i];
        if (reference.laneIndex >= lanes->children.size() || reference.clipIndex >= lanes->children[reference.laneIndex].children.size())
            return std::string ("REAPER-Audioclip fehlt");
        clip = &lanes->children[reference.laneIndex].children[reference.clipIndex];
        return std::string();
    };
    placement.settled = [&] (std::size_t i)
    {
        // A reference that already carries a reason is tallied under it and reported as settled.
        if (references[i].reason.empty())
            return false;
        ++reasons[references[i].reason];
        return true;
    };
    placement.place = [&] (std::size_t i, const std::string& path, const AudioHeader& header)
    {
        // A file that cannot be attached only adds to the tally; the empty text returned below
        // keeps it from counting as an error.
        if (auto reason = attach (references[i], path, header, *clip); ! reason.empty())
            ++reasons[std::move (reason)];
        return std::string();
    };
    placement.silent = [&] (std::size_t, AudioSilence silence)
    { ++reasons[silence == AudioSilence::notFound ? "Datei nicht gefunden" : "Kopf nicht lesbar"]; };
    // On an error the tally is dropped and findings gets no entry from here.
    if (auto error = placeResolvedAudio (references.size(), resolutions, placement); ! error.empty())
        return error;
    appendSilenceFinding (findings, tonvik::finding ("reaper_audio_ohne_tonquelle"), { reasons.begin(), reasons.end() });
    return {};
}
} // namespace tonvik::reaper
