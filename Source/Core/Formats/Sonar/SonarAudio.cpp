/*
 * Puts resolved audio files into the converted project tree. placeResolvedAudio drives the work
 * through four callbacks, which share the counters, the list of removals and the pointer to the
 * current clip. References name their clip by lane and index, so no clip is erased while the
 * callbacks run; removals are collected and carried out at the end. Findings and removals are
 * skipped when the placement returns an error.
 */
#include "Core/Formats/Sonar/SonarAudio.h"

#include "Core/AudioFiles/AudioMismatchTexts.h"
#include "Core/AudioFiles/ResolvedAudio.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Findings/FindingCodes.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>

namespace tonvik
{
namespace
{
// An empty text means that the number could not be written; placePiece and offsetText hand this on
// as a failure.
std::string text (double value)
{
    return shortestNumberText (value, false).value_or ("");
}

// The last "Lanes" element wins; null when there is none. The pointer leads into the tree itself,
// so the lists above it must not change while it is in use.
XmlNode* lanesOf (XmlNode& project)
{
    XmlNode* lanes = nullptr;
    for (auto& child : project.children)
        if (child.name == "Arrangement")
            for (auto& part : child.children)
                if (part.name == "Lanes")
                    lanes = &part;
    return lanes;
}

struct Counts
{
    std::int64_t withoutOffset = 0;
    std::int64_t unsure = 0;
    std::int64_t missing = 0;
    std::int64_t ambiguous = 0;
    std::int64_t withoutSource = 0;
};

/** Places one piece in its clip's window; false when it has to be removed. */
bool placePiece (const SonarAudioReference& reference, double rate, XmlNode& clip, bool& unsure)
{
    // Works in source frames at the file's rate and keeps the overlap of piece and window. With
    // rate 48000, offset 1 s, window 2 s, 120 bpm and clip start 4, the window is frames 48000 to
    // 144000. A piece of 96000 frames at clip frame 96000 and file frame 24000 keeps 96000 to
    // 144000: time 6, duration 2 beats, playStart 0.5 s.
    const auto& piece = reference.piece;
    const auto o = reference.offset * rate;
    const auto windowEnd = o + reference.windowSeconds * rate;
    const auto m = roundHalfAway (std::max<double> (piece.clipFrame, o));
    const auto l = roundHalfAway (std::min<double> (static_cast<double> (piece.clipFrame) + piece.frameCount, windowEnd));
    if (! m || ! l)
    {
        unsure = true;
        return false;
    }
    // A piece wholly outside the window is no doubtful case: it is removed without being counted.
    if (*m >= *l)
        return false;
    const auto time = text ((*m - o) * reference.bpm / (rate * 60) + reference.clipStart);
    const auto duration = text ((*l - *m) * reference.bpm / (rate * 60));
    const auto playStart = text ((*m + piece.fileFrame - piece.clipFrame) / rate);
    // All three texts are tested before the first attribute changes, so a failure leaves the clip
    // as it was.
    if (time.empty() || duration.empty() || playStart.empty())
    {
        unsure = true;
        return false;
    }
    eraseAttributes (clip, "time");
    eraseAttributes (clip, "duration");
    clip.attributes.emplace_back ("time", time);
    clip.attributes.emplace_back ("duration", duration);
    clip.attributes.emplace_back ("contentTimeUnit", "seconds");
    clip.attributes.emplace_back ("playStart", playStart);
    return true;
}
} // namespace

namespace sonar
{
std::string offsetText (const SonarAudioReference& reference, double fileSeconds)
{
    // The negated comparisons also turn away NaN. For a clip of 4 s and a file of 10 s, -3.5
    // passes, while -4 and 10 do not; a negative offset means that the source starts after the
    // clip does.
    if (! reference.hasOffset || ! (reference.offset < fileSeconds) || ! (-reference.offset < reference.seconds))
        return {};
    return text (reference.offset);
}
} // namespace sonar

std::string applySonarAudio (const std::vector<SonarAudioReference>& references, const std::vector<SonarAudioResolution>& resolutions,
                             XmlNode& project, std::vector<ImportFinding>& findings)
{
    auto* lanes = lanesOf (project);
    XmlNode* clip = nullptr;
    Counts counts;
    std::map<std::uint64_t, std::vector<std::uint64_t>> removals;
    const auto remove = [&] (std::size_t i) { removals[references[i].lane].push_back (references[i].clip); };

    ResolvedAudioPlacement placement;
    placement.listsDiffer = audioMismatch::sonar;
    placement.locate = [&] (std::size_t i)
    {
        // Leaves the clip in the shared pointer, through which place writes, so it has to run for
        // the same reference before place does.
        const auto& reference = references[i];
        if (lanes == nullptr || reference.lane >= lanes->children.size() || reference.clip >= lanes->children[reference.lane].children.size())
            return std::string ("Sonar audio clip missing");
        clip = &lanes->children[reference.lane].children[reference.clip];
        return std::string();
    };
    placement.settled = [&] (std::size_t i)
    {
        const auto& reference = references[i];
        if (! reference.pieceMode)
            return false;
        // Such a piece names no usable stretch of a file, whatever the scan found.
        if (reference.piece.frameCount == 0 || reference.piece.fileIndex == 0 || reference.path.empty())
        {
            remove (i);
            ++counts.unsure;
            return true;
        }
        if (reference.hasOffset)
            return false;
        // Without an offset no window can be computed for the pieces. The first copy stays to
        // stand for the whole clip and is counted once; the others go.
        if (reference.clip == reference.firstClip)
            ++counts.withoutOffset;
        else
            remove (i);
        return true;
    };
    placement.silent = [&] (std::size_t i, AudioSilence silence)
    {
        // Without a path, a header says that several files fitted.
        if (silence == AudioSilence::notFound)
            ++(resolutions[i].header ? counts.ambiguous : counts.missing);
        else
            ++counts.withoutSource;
    };
    placement.place = [&] (std::size_t i, const std::string& path, const AudioHeader& header)
    {
        const auto& reference = references[i];
        const auto rate = static_cast<double> (header.sampleRate);
        const auto frames = static_cast<double> (header.frames);
        if (reference.pieceMode)
        {
            // The piece must end inside the file: file frame 90000 plus 20000 frames does not fit
            // into 100000. The sum is taken in 64 bits.
            if (static_cast<std::uint64_t> (reference.piece.fileFrame) + reference.piece.frameCount > header.frames)
            {
                remove (i);
                ++counts.unsure;
                return std::string();
            }
            bool unsure = false;
            if (! placePiece (reference, rate, *clip, unsure))
            {
                remove (i);
                counts.unsure += unsure ? 1 : 0;
                return std::string();
            }
        }
        else if (const auto offset = sonar::offsetText (reference, frames / rate); ! offset.empty())
        {
            clip->attributes.emplace_back ("contentTimeUnit", "seconds");
            clip->attributes.emplace_back ("playStart", offset);
        }
        else
        {
            // The clip still gets its file, just without a playStart.
            ++counts.withoutOffset;
        }
        clip->children.push_back (audioElement (path, header, text (frames / rate)));
        return std::string();
    };
    if (auto error = placeResolvedAudio (references.size(), resolutions, placement); ! error.empty())
        return error;

    // One code stands here twice, so missing files and unreadable sources become separate
    // findings.
    const std::pair<const char*, std::int64_t> counted[] = {
        { tonvik::finding ("sonar_audio_versatz_unbekannt"), counts.withoutOffset }, { tonvik::finding ("sonar_audio_stueck_unsicher"), counts.unsure },
        { tonvik::finding ("sonar_audio_ohne_tonquelle"), counts.missing },          { tonvik::finding ("sonar_audio_mehrdeutig"), counts.ambiguous },
        { tonvik::finding ("sonar_audio_ohne_tonquelle"), counts.withoutSource },
    };
    for (const auto& [code, count] : counted)
        if (count > 0)
            findings.push_back ({ code, code == std::string (tonvik::finding ("sonar_audio_stueck_unsicher")) ? std::string() : std::to_string (count), count });

    for (auto& [lane, indexes] : removals)
    {
        // Erasing from the highest index down keeps the lower ones valid: with 2 and 5 to remove,
        // erasing 2 first would make 5 name the clip after the intended one.
        std::sort (indexes.begin(), indexes.end(), std::greater<>());
        // One clip is removed once, or the clip after it would go too.
        indexes.erase (std::unique (indexes.begin(), indexes.end()), indexes.end());
        auto& clips = lanes->children[lane].children;
        for (const auto index : indexes)
            if (index < clips.size())
                clips.erase (clips.begin() + static_cast<std::ptrdiff_t> (index));
    }
    return {};
}
} // namespace tonvik
