/*
 * Builds projects purely in memory, with every value derived from the arguments, so equal
 * arguments and an equal samplePath give equal projects. largeProject fills each track by pairing
 * a clip from notesClip or audioClip with the analysis that analysisFor makes for it. The note
 * count and pitches of the two are kept in agreement by hand, not computed from one another.
 */
#pragma once

// Projects the library benchmarks write: clips with notes and their analysis rows, audio clips,
// and the large project of 200 tracks with 5,000 arrangement clips.

#include "Core/Model/Project.h"

#include <functional>
#include <string>
#include <vector>

namespace tonvik::bench
{
// Writes the analysis directly instead of running one over a clip. The fingerprint is whatever the
// caller passes, so clips with different notes can be made to count as alike.
inline tonvik::ClipAnalysis analysisFor (int notes, const std::string& fingerprint)
{
    tonvik::ClipAnalysis analysis;
    using tonvik::Origin;
    analysis.noteCount = tonvik::Value<std::int64_t>::of (notes, Origin::computed);
    analysis.pitchLow = tonvik::Value<std::int32_t>::of (48, Origin::computed);
    analysis.pitchHigh = tonvik::Value<std::int32_t>::of (72, Origin::computed);
    analysis.key = tonvik::Value<std::string>::of ("C major", Origin::computed);
    analysis.keyFits = tonvik::Value<std::int64_t>::of (1, Origin::computed);
    analysis.fingerprint = tonvik::Value<std::string>::of (fingerprint, Origin::computed);
    analysis.usedTicks = tonvik::Value<std::int64_t>::of (15360, Origin::computed);
    std::vector<tonvik::UsedNote> used;
    // The pitch formula is the one in notesClip and must change together with it. It steps by 5
    // within 24 values from 48, so pitches run 48, 53, 58, 63, 68, then 49, and none repeats
    // within 24 notes.
    for (int n = 0; n < notes; ++n)
        used.push_back ({ n * 240, 48 + (n * 5) % 24, 240, std::nullopt, "0.8", std::nullopt, {} });
    analysis.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::of (used, Origin::computed);
    tonvik::UsedExpressions expressions;
    expressions.notes = used;
    analysis.usedExpressions = tonvik::Value<tonvik::UsedExpressions>::of (expressions, Origin::computed);
    analysis.similarity = tonvik::Value<tonvik::SimilarityFeatures>::none ("keine_noten");
    analysis.labels = tonvik::Value<std::vector<tonvik::LabelFound>>::of ({}, Origin::computed);
    return analysis;
}

inline tonvik::Clip notesClip (const std::string& track, const std::string& id, const std::string& name, int start, int notes)
{
    tonvik::Clip clip;
    clip.trackDawId = track;
    clip.name = name;
    clip.time = std::to_string (start);
    clip.duration = "16";
    clip.timeUnit = "beats";
    auto& content = clip.contents.emplace_back();
    content.dawId = id;
    // Notes follow each other without gaps, a quarter of a beat each. The 16 beats of the clip
    // hold up to 64 of them; largeProject asks for at most 39.
    for (int n = 0; n < notes; ++n)
        content.notes.push_back ({ std::to_string (n * 0.25), "0.25", std::to_string (48 + (n * 5) % 24), "0.8", {}, {}, {} });
    return clip;
}

inline tonvik::Clip audioClip (const std::string& track, const std::string& id, const std::string& path, int start)
{
    tonvik::Clip clip;
    clip.trackDawId = track;
    clip.name = "Audio " + id;
    // Starts are 2 seconds apart per step of start while a clip lasts 4, so neighbouring values
    // would overlap. largeProject uses every fifth value, which puts its audio clips 10 seconds
    // apart.
    clip.time = std::to_string (start * 2);
    clip.duration = "4";
    clip.playStart = "1";
    clip.timeUnit = "seconds";
    auto& content = clip.contents.emplace_back();
    content.kind = tonvik::ContentKind::audio;
    content.dawId = id;
    content.audioPath = path;
    content.audioExternal = "true";
    // A stated length only: the file at path is not opened here. Playing 4 seconds from second 1
    // stays within these 8.
    content.audioDuration = "8";
    return clip;
}

/** 200 tracks of 25 arrangement clips each: every fifth an audio clip of the file that
    samplePath names for its track and clip, the rest with 16 or more notes, in runs of four
    that share a fingerprint. */
inline tonvik::Project largeProject (const std::function<std::string (int track, int clip)>& samplePath)
{
    constexpr int largeTracks = 200, clipsPerLargeTrack = 25;
    tonvik::Project project;
    project.path = "/bench/large.dawproject";
    project.sourceFormat = "dawproject";
    project.sourceChecksum = "large";
    project.title = "Large";
    project.tempo = "120";
    for (int t = 0; t < largeTracks; ++t)
    {
        auto& track = project.tracks.emplace_back();
        track.dawId = "t" + std::to_string (t);
        track.name = "Track " + std::to_string (t);
        for (int c = 0; c < clipsPerLargeTrack; ++c)
        {
            const auto id = std::to_string (t) + "-" + std::to_string (c);
            // Picks c = 4, 9, 14, 19 and 24, so each track has 5 audio clips and 20 note clips,
            // 1,000 and 4,000 in the whole project. Both branches push one clip and one analysis,
            // which keeps the two lists in step index by index.
            if (c % 5 == 4)
            {
                project.clips.push_back (audioClip (track.dawId, id, samplePath (t, c), c));
                project.clipAnalyses.push_back (analysisFor (0, "none"));
            }
            else
            {
                project.clips.push_back (notesClip (track.dawId, id, "Clip " + id, c * 16, 16 + c));
                // Clips in runs of four share a fingerprint, so the note clip list merges rows.
                project.clipAnalyses.push_back (analysisFor (16 + c, "fp" + std::to_string ((t * clipsPerLargeTrack + c) / 4 * 4)));
            }
        }
    }
    project.calcs = { { "notenzahl", 1 }, { "fingerabdruck", 1 } };
    return project;
}
} // namespace tonvik::bench
