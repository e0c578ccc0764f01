/*
 * Works out where a stored audio path may be found on disk, and later hangs the files that were
 * found onto the converted clips. The first step is plain text work and touches no file. The
 * second walks the references made by clipsForTrack together with one resolution each, finds every
 * clip by its lane and clip index, and adds an audio element to it. The indexes hold only while
 * the "Lanes" of the project keep the order convertAcid gave them.
 */
#include "Core/Formats/Acid/AcidAudio.h"

#include "Core/AudioFiles/AudioMismatchTexts.h"
#include "Core/AudioFiles/ResolvedAudio.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Music/ArrangementLanes.h"
#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tonvik
{
namespace
{
constexpr std::array<std::string_view, 8> kAudioEndings { "wav", "wave", "aif", "aiff", "aifc", "flac", "ogg", "mp3" };

std::string lowerEnding (const std::string& path)
{
    // Without a dot the ending is empty and matches no known one. Only A to Z are lowered,
    // independent of the locale: "Kick.WAV" gives "wav".
    const auto dot = path.rfind ('.');
    std::string ending = dot == std::string::npos ? std::string() : path.substr (dot + 1);
    for (auto& c : ending)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char> (c - 'A' + 'a');
    return ending;
}
} // namespace

std::vector<std::string> acidAudioCandidates (std::string path, const std::string& folder, bool driveLettersAbsolute)
{
    std::replace (path.begin(), path.end(), '\\', '/');
    std::vector<std::string> candidates;
    if (path.empty())
        return candidates;
    const auto ending = lowerEnding (path);
    if (std::find (kAudioEndings.begin(), kAudioEndings.end(), ending) == kAudioEndings.end())
        return candidates;
    // With drive letters absolute and folder "/proj", "C:\Loops\Kick.wav" gives
    // "C:/Loops/Kick.wav", then "/proj/Kick.wav". With them not absolute, only the second remains.
    const bool absolute = path.front() == '/' || (driveLettersAbsolute && path.size() >= 2 && path[1] == ':');
    if (absolute)
        candidates.push_back (path);
    const auto slash = path.rfind ('/');
    const auto base = slash == std::string::npos ? path : path.substr (slash + 1);
    if (base.empty())
        return candidates;
    if (! folder.empty())
        candidates.push_back (folder + "/" + base);
    else if (! absolute)
        candidates.push_back (base);
    return candidates;
}

std::string applyAcidAudio (const std::vector<AcidAudioReference>& references, const std::vector<AcidAudioResolution>& resolutions,
                            XmlNode& project, std::vector<ImportFinding>& findings)
{
    auto* lanes = arrangementLanes (project);
    // Set by locate and used by place, so place needs a successful locate for the same index
    // before it.
    XmlNode* clip = nullptr;
    std::int64_t notFound = 0, unreadable = 0;
    ResolvedAudioPlacement placement;
    placement.listsDiffer = audioMismatch::acid;
    placement.locate = [&] (std::size_t i)
    {
        if (lanes == nullptr)
            return std::string ("ACID audio lanes are missing");
        const auto& reference = references[i];
        if (reference.lane >= lanes->children.size() || reference.clip >= lanes->children[reference.lane].children.size())
            return std::string ("ACID audio clip is missing");
        clip = &lanes->children[reference.lane].children[reference.clip];
        return std::string();
    };
    placement.place = [&] (std::size_t i, const std::string& path, const AudioHeader& header)
    {
        // Length in seconds: 88200 frames at 44100 per second give 2. A length that has no number
        // text leaves the clip silent and counts as unreadable.
        const auto duration = shortestNumberText (static_cast<double> (header.frames) / static_cast<double> (header.sampleRate), false);
        if (! duration)
            ++unreadable;
        else
            clip->children.push_back (audioElement (path, header, *duration, ! resolutions[i].inArchive));
        return std::string();
    };
    placement.silent = [&] (std::size_t, AudioSilence silence) { ++(silence == AudioSilence::notFound ? notFound : unreadable); };
    // An error returns before the finding is appended, so `findings` stays as it was.
    if (auto error = placeResolvedAudio (references.size(), resolutions, placement); ! error.empty())
        return error;
    appendSilenceFinding (findings, tonvik::finding ("acid_audio_ohne_tonquelle"),
                          { { "Datei nicht gefunden", notFound }, { "Kopf nicht lesbar", unreadable } }, true);
    return {};
}
} // namespace tonvik
