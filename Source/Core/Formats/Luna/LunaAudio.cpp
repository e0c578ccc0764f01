/*
 * Places audio clips in the project tree in two passes. audioClips writes "Clip" elements that
 * hold no file yet and notes the track and index of each in its file's reference; applyLunaAudio
 * later finds the clips again by these locations and gives them their "Audio" elements. The
 * locations are plain positions, so the children of a "Clips" element must not be reordered or
 * removed between the passes. auSamplerFiles stands apart from both and reads sample paths out of
 * an instrument's saved state.
 */
#include "Core/Formats/Luna/LunaAudio.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Luna/LunaTempo.h"
#include "Core/AudioFiles/ExternalAudio.h"
#include "Core/AudioFiles/AudioMismatchTexts.h"
#include "Core/AudioFiles/ResolvedAudio.h"
#include "Core/Bytes/NumberText.h"
#include "Core/PluginStates/BinaryPlistXml.h"
#include "Core/Data/XmlReader.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tonvik
{
namespace
{
constexpr double nanosecondsPerSecond = 1000000000.0;
// A play range may end this far past the file and still count as fitting it.
constexpr double rangeTolerance = 0.000001;
constexpr double lengthTolerance = 0.001;

std::string secondsText (std::int64_t nanoseconds)
{
    return numberAttributeText (static_cast<double> (nanoseconds) / nanosecondsPerSecond);
}

/** The "Clips" of each track in the first "Lanes" of the tree, found once for every location. */
class ClipIndex
{
public:
    // The map keeps pointers into the tree, so the project must outlive the index and its "Clips"
    // elements must not move in memory. Changes inside a single clip do not move them. A tree
    // without "Lanes" gives an empty index, and every lookup then returns null.
    explicit ClipIndex (XmlNode& project)
    {
        if (auto* lanes = firstInTree (project, "Lanes"))
            for (auto& clips : lanes->children)
                if (const auto* track = clips.findAttribute ("track"); clips.name == "Clips" && track != nullptr)
                    containers.emplace (*track, &clips); // the first container of a track wins
    }

    // Null for a track without "Clips" or an index past its last child; applyLunaAudio skips such
    // locations.
    XmlNode* clipAt (const LunaAudioLocation& location) const
    {
        const auto container = containers.find (location.track);
        if (container == containers.end() || location.clipIndex >= container->second->children.size())
            return nullptr;
        return &container->second->children[location.clipIndex];
    }

private:
    std::map<std::string, XmlNode*> containers;
};

// A clip without a readable playStop has no range to exceed and counts as fitting. Otherwise
// frames divided by rate give the file's length: 96000 frames at 48000 are 2 seconds, so a
// playStop of 2 fits and 2.1 does not.
bool rangeFits (const XmlNode& clip, const AudioHeader& header)
{
    const auto* playStop = clip.findAttribute ("playStop");
    const auto stop = playStop != nullptr ? readFiniteDouble (*playStop) : std::nullopt;
    return ! stop || *stop <= static_cast<double> (header.frames) / static_cast<double> (header.sampleRate) + rangeTolerance;
}

// Removes the first "Warps" child, or each of them when `all` is set.
void eraseWarps (XmlNode& clip, bool all)
{
    for (auto child = clip.children.begin(); child != clip.children.end();)
    {
        if (child->name != "Warps")
        {
            ++child;
            continue;
        }
        // erase returns the child after the removed one, so the iterator is advanced by hand only
        // past children that stay.
        child = clip.children.erase (child);
        if (! all)
            return;
    }
}


/** Among a dictionary's children, the one after the "key" element whose text is `key`. */
const XmlNode* valueOfKey (const XmlNode& dict, std::string_view key)
{
    // Keys and values alternate, hence the step of two. A last key without a value is never
    // reached.
    for (std::size_t i = 0; i + 1 < dict.children.size(); i += 2)
        if (dict.children[i].name == "key" && dict.children[i].text == key)
            return &dict.children[i + 1];
    return nullptr;
}
} // namespace

// The uid becomes part of a file path in audioClips and convertLuna, and this check keeps slashes
// and dots out of it. Upper-case digits are refused as well.
bool isLunaSourceUid (const std::string& uid)
{
    if (uid.size() != 32)
        return false;
    for (const char c : uid)
        if (! ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

std::string applyLunaAudio (const std::vector<LunaAudioReference>& references, const std::vector<LunaAudioResolution>& resolutions,
                            XmlNode& project, std::vector<ImportFinding>& findings)
{
    const ClipIndex index (project);
    std::int64_t missing = 0;
    std::int64_t rateMismatches = 0;
    std::int64_t unfitRanges = 0;
    // Both callbacks capture the index and the counters by reference, so the placement is usable
    // only within this call, and the counters are final only after placeResolvedAudio returns.
    ResolvedAudioPlacement placement;
    placement.listsDiffer = audioMismatch::luna;
    placement.place = [&] (std::size_t i, const std::string& path, const AudioHeader& header)
    {
        const auto& reference = references[i];
        // A rate below 1 means that none is known, so nothing can disagree. Testing that first
        // also keeps a negative rate from turning into a huge unsigned number.
        const bool rateAgrees = reference.sampleRate < 1 || static_cast<std::uint64_t> (reference.sampleRate) == header.sampleRate;
        for (const auto& location : reference.locations)
        {
            auto* clip = index.clipAt (location);
            if (clip == nullptr)
                continue;
            // Has to be asked before the attributes are erased, because without playStop any clip
            // would count as fitting.
            const bool fits = rangeFits (*clip, header);
            if (! rateAgrees || ! fits)
            {
                for (const auto* name : { "playStart", "playStop", "contentTimeUnit" })
                    eraseAttributes (*clip, name);
                // These two count clips, not files: a file with the wrong rate that three clips
                // play adds 3. One clip can add to both.
                rateMismatches += rateAgrees ? 0 : 1;
                unfitRanges += fits ? 0 : 1;
            }
            auto audio = externalAudioElement (path, header);
            auto warps = std::find_if (clip->children.begin(), clip->children.end(), [] (const XmlNode& child) { return child.name == "Warps"; });
            // Only a clip that passed both checks keeps its warps, with the audio inside them. In
            // the other cases the audio becomes a direct child of the clip, and eraseWarps does
            // nothing if there were no warps.
            if (warps != clip->children.end() && fits && rateAgrees)
            {
                warps->children.push_back (std::move (audio));
                continue;
            }
            eraseWarps (*clip, false);
            clip->children.push_back (std::move (audio));
        }
        return std::string();
    };
    placement.silent = [&] (std::size_t i, AudioSilence)
    {
        // Counts files, whether or not a clip plays them. The clips stay in the tree with their
        // play range and lose just their warps.
        ++missing;
        for (const auto& location : references[i].locations)
            if (auto* clip = index.clipAt (location))
                eraseWarps (*clip, true);
    };
    // An error leaves before any finding is appended.
    if (auto error = placeResolvedAudio (references.size(), resolutions, placement); ! error.empty())
        return error;
    appendCountFinding (findings, tonvik::finding ("luna_audio_missing"), missing);
    appendCountFinding (findings, tonvik::finding ("luna_audio_rate_mismatch"), rateMismatches);
    appendCountFinding (findings, tonvik::finding ("luna_audio_source_range_unknown"), unfitRanges);
    return {};
}
} // namespace tonvik

namespace tonvik::luna
{
void audioClips (const LunaSession& session, const LunaTrack& track, const std::string& trackId, bool tempoUsable,
                 XmlNode& clips, std::vector<LunaAudioReference>& references, FindingTally& tally)
{
    for (const auto& clip : session.clips)
    {
        // Without the first test, a track with no playlist would collect the clips that have none
        // either. Type 0 is handled here and type 1 in addMidiClips.
        if (track.playlist.empty() || clip.playlist != track.playlist || clip.clipType != 0)
            continue;
        if (clip.start < 0 || clip.stop <= clip.start)
        {
            ++tally[tonvik::finding ("luna_clip_invalid_length")];
            continue;
        }
        if (clip.sourceUid.empty())
        {
            ++tally[tonvik::finding ("luna_audio_source_missing")];
            continue;
        }
        // A uid already listed was checked when it was added, so only a new one is tested. A new
        // entry gets rate 0, which makes applyLunaAudio skip the rate comparison.
        auto reference = std::find_if (references.begin(), references.end(), [&] (const auto& r) { return r.uid == clip.sourceUid; });
        if (reference == references.end())
        {
            if (! isLunaSourceUid (clip.sourceUid))
            {
                ++tally[tonvik::finding ("luna_source_uid_invalid")];
                continue;
            }
            references.push_back ({ clip.sourceUid, "audio/" + clip.sourceUid + ".wav", clip.sourceUid + ".wav", 0, {} });
            // push_back may move the elements, so the iterator has to be taken afresh.
            reference = references.end() - 1;
        }
        const LunaAudioDescriptor* descriptor = nullptr;
        for (const auto& candidate : session.audioDescriptors)
            if (candidate.uid == clip.sourceUid)
            {
                descriptor = &candidate;
                break;
            }
        // Without a usable tempo map a tick has no place in time to compare with the audio.
        if (! tempoUsable)
        {
            // The file has already joined the references by now, so it stays listed although this
            // clip is not placed.
            ++tally[tonvik::finding ("luna_audio_place_unknown")];
            continue;
        }

        auto element = xmlElement ("Clip", { { "time", beatsText (clip.start) }, { "duration", beatsText (clip.stop - clip.start) } });
        if (! clip.name.empty())
            element.attributes.emplace_back ("name", clip.name);
        if (clip.mute != 0)
            element.attributes.emplace_back ("enable", "false");
        // A range must have a positive length and end within the descriptor's length, if that is
        // known. A clip that fails is still placed, but without a play range; applyLunaAudio then
        // finds no playStop and does not count it a second time.
        if (clip.sourceStart < 0 || clip.sourceStop <= clip.sourceStart
            || (descriptor != nullptr && descriptor->length > 0 && descriptor->length < clip.sourceStop))
        {
            ++tally[tonvik::finding ("luna_audio_source_range_unknown")];
        }
        else
        {
            element.attributes.emplace_back ("contentTimeUnit", "seconds");
            element.attributes.emplace_back ("playStart", secondsText (clip.sourceStart));
            element.attributes.emplace_back ("playStop", secondsText (clip.sourceStop));
            const auto startSeconds = secondsAtTick (session, clip.start);
            const auto stopSeconds = secondsAtTick (session, clip.stop);
            const auto sourceSeconds = static_cast<double> (clip.sourceStop - clip.sourceStart) / nanosecondsPerSecond;
            // A clip that lasts 2 seconds at the session's tempo but plays 1.5 seconds of source
            // is off by 0.5 and gets warps. If either tick has no time, the lengths are not
            // compared.
            if (startSeconds && stopSeconds && std::abs ((*stopSeconds - *startSeconds) - sourceSeconds) > lengthTolerance)
            {
                ++tally[tonvik::finding ("luna_clip_length_mismatch")];
                // Two points suffice: the clip's start is tied to sourceStart and its end to
                // sourceStop. Warp times are beats counted from the clip's start, not from the
                // session's.
                element.children.push_back (
                    xmlElement ("Warps", { { "timeUnit", "beats" }, { "contentTimeUnit", "seconds" } },
                                { xmlElement ("Warp", { { "time", "0" }, { "contentTime", secondsText (clip.sourceStart) } }),
                                  xmlElement ("Warp", { { "time", beatsText (clip.stop - clip.start) }, { "contentTime", secondsText (clip.sourceStop) } }) }));
            }
        }
        // Must come before the push_back, while the size still equals the index the new clip will
        // get. Skipped clips take no index.
        reference->locations.push_back ({ trackId, clips.children.size() });
        clips.children.push_back (std::move (element));
    }
}

// Converts the state from a binary property list to XML, then goes from the top dictionary to
// "file-references" and its "Sample:" keys. A step that fails ends in an empty list.
std::vector<InstrumentSample> auSamplerFiles (const LunaEffect& effect, const std::string& trackId)
{
    std::vector<InstrumentSample> samples;
    constexpr std::size_t smallestState = 8;
    if (effect.pluginId != "com.appl.au.aumu_samp" || effect.chunk.size() < smallestState)
        return samples;
    std::string text;
    if (! binaryPlistToXml (effect.chunk.data(), effect.chunk.size(), text))
        return samples;
    // The XML reader takes no document type declaration.
    if (const auto open = text.find ("<!DOCTYPE"); open != std::string::npos)
        if (const auto close = text.find ('>', open); close != std::string::npos)
            text.erase (open, close + 1 - open);
    const auto read = readXml (text);
    if (! read.root || read.root->children.empty() || read.root->children.front().name != "dict")
        return samples;
    // Points into the tree that `read` owns, which has to live until the loop is done.
    const auto* references = valueOfKey (read.root->children.front(), "file-references");
    if (references == nullptr || references->name != "dict")
        return samples;
    for (std::size_t i = 0; i + 1 < references->children.size(); i += 2)
    {
        const auto& key = references->children[i];
        const auto& value = references->children[i + 1];
        // Entries with another key, a value that is no string or an empty path are passed over.
        if (key.name == "key" && key.text.starts_with ("Sample:") && value.name == "string" && ! value.text.empty())
        {
            InstrumentSample sample;
            sample.path = value.text;
            sample.external = "true";
            sample.trackDawId = trackId;
            sample.device = "luna_sampler";
            samples.push_back (std::move (sample));
        }
    }
    return samples;
}
} // namespace tonvik::luna
