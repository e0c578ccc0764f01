/*
 * Reads the audio assets and clips of a song from JSON, lists the paths where an asset's file may
 * lie, and hangs the resolved files under their clips in the project tree. Clips refer to assets
 * by list index, so readMdAudio keeps a slot for each asset entry and reads the assets before the
 * clips. A clip that breaks a rule is dropped and counted while the rest go on. applyMdAudio runs
 * once the tree exists and the paths have been resolved.
 */
#include "Core/Formats/MorningDaw/MdAudio.h"

#include "Core/AudioFiles/ExternalAudio.h"
#include "Core/AudioFiles/AudioMismatchTexts.h"
#include "Core/AudioFiles/ResolvedAudio.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/FindingTally.h"
#include "Core/Formats/MorningDaw/MdFields.h"
#include "Core/Formats/MorningDaw/MdLimits.h"

#include <algorithm>
#include <cmath>

namespace tonvik
{
namespace
{
// A path or factory that is missing or no string is just not set. The asset is still returned, so
// the indexes of later assets stay right, and readClip refuses clips that point to one without a
// path.
MdAudioAsset assetOf (const JsonValue& entry)
{
    MdAudioAsset asset;
    if (const auto* path = jsonString (mdField (&entry, "path")))
        asset.path = *path;
    if (const auto* factory = jsonString (mdField (&entry, "factory")))
        asset.factory = *factory;
    return asset;
}

/** A clip entry, or none when it breaks a rule. */
std::optional<MdAudioClip> readClip (const JsonValue& entry, const MdSong& read, std::optional<std::int64_t> trackCount,
                                     MdCounts& counts)
{
    const auto track = mdInteger (&entry, "t");
    const auto asset = mdInteger (&entry, "a");
    const auto start = mdNumber (&entry, "start");
    const auto length = mdNumber (&entry, "len");
    const auto offset = mdNumber (&entry, "off");
    const auto rate = mdNumber (&entry, "rate");
    const auto semis = mdNumber (&entry, "semis");
    const auto gain = mdNumber (&entry, "gain");
    const auto transpose = mdNumber (&entry, "transpose");
    const auto warpScale = mdNumber (&entry, "warp_scale");
    const auto mute = jsonBool (mdField (&entry, "mute"));
    const auto reversed = jsonBool (mdField (&entry, "rev"));
    const auto inverted = jsonBool (mdField (&entry, "inv"));
    // transpose and warp_scale may be absent, but a value that is present and no number refuses
    // the clip. The other fields tested here are required.
    if (! track || ! asset || ! start || ! length || ! offset || ! rate || ! semis || ! gain || ! mute || ! reversed || ! inverted
        || (! transpose && mdField (&entry, "transpose") != nullptr) || (! warpScale && mdField (&entry, "warp_scale") != nullptr))
        return std::nullopt;
    // The negated comparisons refuse NaN as well as zero and negative values.
    if (*track < 0 || *asset < 0 || *start < 0 || ! (*length > 0) || *offset < 0 || ! (*rate > 0) || *gain < 0
        || (warpScale && ! (*warpScale > 0)))
        return std::nullopt;

    MdAudioClip clip;
    clip.name = morningdaw::readText (&entry, "name", morningdaw::maxNameBytes, false, counts);
    const auto warpSource = mdInteger (&entry, "warp_source");
    // A warp source other than the clip's own asset replaces it, and the clip must then have rate
    // 1 and no semitone shift. Without one, or when it names the same asset, transpose and
    // warp_scale are checked above but not used.
    if (warpSource && *warpSource != *asset)
    {
        if (*rate != 1 || *semis != 0 || *warpSource < 0)
            return std::nullopt;
        clip.asset = *warpSource;
        clip.warped = true;
        clip.transpose = transpose.value_or (0);
        clip.warpScale = warpScale.value_or (1);
    }
    else
    {
        clip.asset = *asset;
    }

    // Twelve semitones double the speed: rate 1 with 12 semitones gives 2, rate 0.5 with 12 gives
    // 1. Extreme semitone values can overflow to infinity or underflow to 0, which the next check
    // refuses.
    clip.speed = *rate * std::pow (2.0, *semis / 12.0);
    if (! std::isfinite (clip.speed) || ! (clip.speed > 0))
        return std::nullopt;
    // The index is known not to be negative here, since both sources of it were checked above; the
    // cast would otherwise turn it into a huge number.
    if (static_cast<std::uint64_t> (clip.asset) >= read.audioAssets.size() || read.audioAssets[static_cast<std::size_t> (clip.asset)].path.empty())
        return std::nullopt;
    // Without a track count there is no upper bound to check against.
    if (trackCount && *track >= *trackCount)
        return std::nullopt;

    clip.track = *track;
    clip.start = *start;
    clip.length = *length;
    clip.offset = *offset;
    clip.gain = *gain;
    clip.mute = *mute;
    clip.reversed = *reversed;
    clip.inverted = *inverted;
    return clip;
}

std::string forwardSlashes (std::string path)
{
    std::replace (path.begin(), path.end(), '\\', '/');
    return path;
}

std::string folderText (const std::string& folder)
{
    // Trailing slashes go because the callers add their own: "C:\Songs\" becomes "C:/Songs".
    auto text = forwardSlashes (folder);
    while (! text.empty() && text.back() == '/')
        text.pop_back();
    return text;
}

bool isAbsolute (const std::string& path)
{
    // Expects forward slashes, so forwardSlashes has to run first. "/a/b.wav" and "C:/b.wav" are
    // absolute; "C:b.wav" counts as relative.
    return (! path.empty() && path.front() == '/') || (path.size() > 2 && path[1] == ':' && path[2] == '/');
}

} // namespace

void readMdAudio (const JsonValue& song, MdSong& read, std::optional<std::int64_t> trackCount)
{
    const auto* assets = mdList (&song, "audio_assets");
    const auto* clips = mdList (&song, "audio_clips");
    // Both lists are needed. If just one of them can be used, nothing is read and a single
    // unreadable entry is counted; a song with neither field has no audio and counts nothing.
    if (assets == nullptr || clips == nullptr)
    {
        if (mdField (&song, "audio_assets") != nullptr || mdField (&song, "audio_clips") != nullptr)
            ++read.counts.unreadable;
        return;
    }
    for (const auto& entry : *assets)
        read.audioAssets.push_back (assetOf (entry));
    for (const auto& entry : *clips)
    {
        if (auto clip = readClip (entry, read, trackCount, read.counts))
            read.audioClips.push_back (std::move (*clip));
        else
            ++read.counts.unreadable;
    }
}

std::vector<std::string> mdAssetCandidates (const MdAudioAsset& asset, const std::string& projectFolder,
                                            const std::string& samplesFolder)
{
    const auto path = forwardSlashes (asset.path);
    // An asset without a path gets no candidates, even if it names a factory file.
    if (path.empty())
        return {};
    const auto project = folderText (projectFolder);
    const auto samples = folderText (samplesFolder);

    std::vector<std::string> candidates;
    // The order of the list is kept: the factory file first, then the stored path, then the folder
    // beside the project.
    if (! asset.factory.empty() && ! samples.empty())
        candidates.push_back (samples + "/" + forwardSlashes (asset.factory));
    if (isAbsolute (path))
        candidates.push_back (path);
    else if (! project.empty())
        candidates.push_back (project + "/" + path);

    // A project moved from another computer often keeps its audio in a folder beside it that
    // has the name of the folder the file stood in there.
    const auto slash = path.rfind ('/');
    // slash >= 1 keeps slash - 1 from wrapping around, and the last test requires a file name
    // after the slash.
    if (! project.empty() && slash != std::string::npos && slash >= 1 && slash + 1 < path.size())
    {
        // For "D:/Work/Audio/kick.wav" the folder is "Audio", giving "Audio/kick.wav" under the
        // project folder. A relative "Audio/kick.wav" yields the candidate already added above a
        // second time.
        const auto before = path.rfind ('/', slash - 1);
        const auto folderStart = before == std::string::npos ? 0 : before + 1;
        const auto folder = path.substr (folderStart, slash - folderStart);
        // A file directly under a drive, such as "C:/kick.wav", has "C:" before its slash, which
        // is no folder name to look for.
        if (! folder.empty() && folder.back() != ':')
            candidates.push_back (project + "/" + folder + "/" + path.substr (slash + 1));
    }
    return candidates;
}

std::string applyMdAudio (const std::vector<MdAudioReference>& references, const std::vector<MdAudioResolution>& resolutions,
                          XmlNode& project, std::vector<ImportFinding>& findings)
{
    auto* lanes = firstInTree (project, "Lanes");
    std::int64_t missing = 0;
    // The callbacks capture this function's locals by reference, so the placement must not outlive
    // the call.
    ResolvedAudioPlacement placement;
    placement.listsDiffer = audioMismatch::morningDaw;
    placement.place = [&] (std::size_t i, const std::string& path, const AudioHeader& header)
    {
        if (lanes == nullptr)
            return std::string();
        // One file may serve several clips, and each gets its own element. A location that does
        // not exist in the tree is skipped so that the others are still served.
        for (const auto& location : references[i].locations)
        {
            if (location.lane >= lanes->children.size())
                continue;
            auto& lane = lanes->children[location.lane];
            if (location.clip < lane.children.size())
                lane.children[location.clip].children.push_back (externalAudioElement (path, header));
        }
        return std::string();
    };
    // Counts clips and not files: one silent reference used in three places adds 3.
    placement.silent = [&] (std::size_t i, AudioSilence) { missing += static_cast<std::int64_t> (references[i].locations.size()); };
    // The missing count is filled by the callback during this call, so the finding can only be
    // added afterwards; on an error it is not added.
    if (auto error = placeResolvedAudio (references.size(), resolutions, placement); ! error.empty())
        return error;
    appendCountFinding (findings, tonvik::finding ("md_audio_ohne_datei"), missing);
    return {};
}
} // namespace tonvik
