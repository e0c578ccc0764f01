/*
 * Reads one Live audio clip into a project clip and a SampleReference, counting what is not
 * carried over. readAudioClip starts from the common clip reader, settles the time unit, counts
 * pitch, warp and volume settings, and records the reference as a JSON finding. For unwarped clips
 * probeSeconds decides whether the content can be counted in seconds. The clips of a pass share
 * one AudioCounts, which holds the totals, the reference signatures already seen and the
 * transposition target ids, collected on first need.
 */
#include "Core/Formats/Ableton/LiveAudioClip.h"

#include "Core/Formats/Ableton/JsonText.h"
#include "Core/Formats/Ableton/LiveSetTree.h"
#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <cmath>

namespace tonvik
{
using namespace ableton;

namespace
{
bool contains (const std::vector<std::string>& list, const std::string& text)
{
    return std::find (list.begin(), list.end(), text) != list.end();
}

// Compares text, not numbers, so expected has to be spelled the way the set stores it. A missing
// value leaves the counter alone and is noted as a missing attribute instead.
void countUnequal (const XmlNode& clip, std::string_view name, std::string_view expected, std::int32_t& counter,
                   ClipCounts& clipCounts)
{
    if (const auto* value = valueOf (&clip, name))
    {
        if (*value != expected)
            ++counter;
    }
    else
    {
        countUpFinding (clipCounts.missingNoteAttributes, std::string (name) + " fehlt");
    }
}

std::int32_t transposeEnvelopes (const XmlNode& clip, AudioCounts& counts)
{
    std::int32_t n = 0;

    for (const auto* envelope : children (path (&clip, { "Envelopes", "Envelopes" }), "ClipEnvelope"))
    {
        const auto* pointee = valueOf (firstChild (envelope, "EnvelopeTarget"), "PointeeId");

        if (pointee == nullptr)
            continue;

        // The first envelope with a PointeeId triggers the walk through the tree. Clearing the
        // source marks it as done even when no id was found; until then the tree behind the
        // pointer must stay alive.
        if (counts.transpositionSource != nullptr)
        {
            counts.transpositionIds = transpositionTargetIds (*counts.transpositionSource);
            counts.transpositionSource = nullptr;
        }

        if (contains (counts.transpositionIds, *pointee))
            ++n;
    }

    return n;
}

/** Checks that an unwarped clip can count in seconds of its file and, when it can, marks it so.
    Live does not store the clip's time unit; the loop span in seconds must match the
    arrangement span in beats at the set's tempo and the clip's pitch for seconds to be right. */
void probeSeconds (const XmlNode& clip, XmlNode& out, const std::string& tempoText, bool tempoVaries,
                   AudioCounts& counts, SampleReference& reference)
{
    const auto coarse = numberOf (valueOf (&clip, "PitchCoarse"));
    const auto fine = numberOf (valueOf (&clip, "PitchFine"));
    const auto tempo = readFiniteDouble (tempoText);

    // The early returns count nothing; only a failed span comparison raises probeRejected. Such
    // clips still show up in the findings as unwarped clips without a time unit.
    if (! coarse || ! fine || ! tempo || *tempo <= 0)
        return;

    const auto* loop = firstChild (&clip, "Loop");
    const auto* startText = valueOf (&clip, "CurrentStart");
    const auto* endText = valueOf (&clip, "CurrentEnd");
    const auto* loopStartText = valueOf (loop, "LoopStart");
    const auto* loopEndText = valueOf (loop, "LoopEnd");
    const auto* loopOn = valueOf (loop, "LoopOn");

    if (startText == nullptr || endText == nullptr || loopStartText == nullptr || loopEndText == nullptr || loopOn == nullptr)
        return;

    // A looping clip repeats a span whose length says nothing about its time unit.
    if (*loopOn != "false" && *loopOn != "0")
        return;

    // Fine pitch counts in hundredths of a semitone, and twelve semitones double the speed: coarse
    // 12 with fine 0 gives 2.0, coarse 0 with fine 50 about 1.029.
    const auto rate = std::pow (2.0, (*fine / 100.0 + *coarse) / 12.0);
    const auto start = numberOf (startText);
    const auto end = numberOf (endText);
    const auto loopStart = numberOf (loopStartText);
    const auto loopEnd = numberOf (loopEndText);

    // Both spans must be longer than zero, or the ratio below could divide by zero or turn
    // negative.
    if (! start || ! end || ! loopStart || ! loopEnd || *end <= *start || *loopStart < 0 || *loopEnd <= *loopStart)
        return;

    if (! std::isfinite (rate) || rate <= 0)
        return;

    // One tempo number cannot convert beats to seconds when the tempo changes, so such a clip is
    // accepted without the comparison.
    if (! tempoVaries)
    {
        // Seconds of file divided by seconds of arrangement. At tempo 120 a clip of 8 beats lasts
        // 4 seconds; a loop of 8 file seconds gives 2.0, which fits coarse pitch 12. More than
        // 0.01 percent away from the rate is a rejection.
        const auto ratio = (*loopEnd - *loopStart) / ((*end - *start) * 60.0 / *tempo);

        if (! std::isfinite (ratio) || std::abs (ratio / rate - 1.0) > 0.0001)
        {
            ++counts.probeRejected;
            return;
        }
    }

    ++counts.secondsClips;
    out.attributes.emplace_back ("contentTimeUnit", "seconds");
    reference.repitch = *coarse != 0 || *fine != 0;
    reference.rate = shortestNumberText (rate, true).value_or ("1");

    if (! reference.repitch)
        return;

    // Positions in the file are divided by the rate to fit the changed playing speed: at rate 2 a
    // loopEnd of 8 becomes 4. The clip's place and length in the arrangement stay as they are.
    for (const auto* name : { "playStart", "playStop", "loopStart", "loopEnd" })
        for (auto& [attribute, value] : out.attributes)
            if (attribute == name)
            {
                // A value that cannot be read or written as a number keeps its old text.
                if (const auto number = readFiniteDouble (value))
                    if (auto scaled = shortestNumberText (*number / rate, true))
                        value = std::move (*scaled);

                break;
            }
}

// These fields decide whether two references count as the same shape. Location, search hint and
// project root are left out, so one sample used in two places gives one signature.
std::vector<JsonPair> signaturePairs (const SampleReference& reference)
{
    return { { "variante", reference.variant },
             { "relativerPfad", reference.relativePath },
             { "originalPfad", reference.originalPath },
             { "relativerPfadtyp", reference.relativePathType },
             { "typ", reference.type },
             { "packName", reference.livePackName },
             { "packId", reference.livePackId },
             { "originalGroesse", reference.originalFileSize },
             { "originalPruefsumme", reference.originalCrc },
             { "letzteAenderung", reference.lastModDate },
             { "standardDauer", reference.defaultDuration },
             { "standardSampleRate", reference.defaultSampleRate },
             { "data", reference.dataNote } };
}

/** The signature with the place, the search hint and the project root: everything the finding records. */
std::vector<JsonPair> recordPairs (const SampleReference& reference)
{
    auto pairs = signaturePairs (reference);
    // Index 9 is "letzteAenderung", so the search hint goes in right after "originalPruefsumme";
    // the offset must follow any change to the pairs before it. The insert invalidates this
    // iterator, hence the fresh begin() for the location.
    const auto searchHint = pairs.begin() + 9;
    pairs.insert (searchHint, { { "suchGroesse", reference.searchFileSize },
                                { "suchPruefsumme", reference.searchCrc },
                                { "suchPruefsummenlaenge", reference.searchMaxCrcSize } });
    pairs.insert (pairs.begin(), { "ort", reference.location });
    pairs.push_back ({ "projektwurzel", reference.projectRoot });
    return pairs;
}
} // namespace

ClipResult readAudioClip (const XmlNode& clip, std::uint64_t first, std::uint64_t second, const std::string& location,
                          const std::string& setPath, const std::string& tempoText, bool tempoVaries, AudioCounts& counts,
                          std::vector<ImportFinding>& findings, SampleReference& reference)
{
    auto& clipCounts = counts.clipCounts;
    auto result = readAbletonClip (clip, first, second, clipCounts);

    if (! result.error.empty())
        return result;

    auto& out = *result.clip;

    // Tested before the audio counters are raised, so a clip refused here is in neither audioNodes
    // nor referencedClips.
    if (const auto duration = numberOf (out.findAttribute ("duration")); ! duration || *duration <= 0)
        return { std::nullopt, "Audio clip length is not finite and greater than zero" };

    ++counts.audioNodes;

    const auto* warpedText = valueOf (&clip, "IsWarped");
    const bool warped = warpedText != nullptr && (*warpedText == "true" || *warpedText == "1");

    if (warped)
    {
        ++counts.warpedClips;
        out.attributes.emplace_back ("contentTimeUnit", "beats");
    }
    else if (warpedText != nullptr && (*warpedText == "false" || *warpedText == "0"))
    {
        ++counts.unwarpedClips;
        // Writes repitch and rate into the reference before readSampleReference receives the same
        // object, so that function has to leave both fields alone.
        probeSeconds (clip, out, tempoText, tempoVaries, counts, reference);
    }
    else
    {
        // Any text other than "true", "1", "false" or "0" ends up here too, and the clip then gets
        // no contentTimeUnit.
        countUpFinding (clipCounts.missingNoteAttributes, "IsWarped fehlt oder ist ungueltig");
    }

    if (const auto* mode = valueOf (&clip, "WarpMode"))
        countUpFinding (counts.warpModes, *mode);
    else
        countUpFinding (clipCounts.missingNoteAttributes, "WarpMode fehlt");

    countUnequal (clip, "PitchCoarse", "0", counts.pitchCoarseClips, clipCounts);
    countUnequal (clip, "PitchFine", "0", counts.pitchFineClips, clipCounts);
    countUnequal (clip, "SampleVolume", "1", counts.volumeClips, clipCounts);
    counts.transposeEnvelopes += transposeEnvelopes (clip, counts);

    readSampleReference (clip, location, setPath, reference);
    ++counts.referencedClips;

    if (reference.variant == "alt")
        ++counts.oldFormClips;
    else if (reference.variant == "neu")
        ++counts.newFormClips;
    else
        ++counts.otherFormClips;

    // The set answers whether a signature is new, while the vector keeps the order of first sight.
    // insert copies the text, so it can still be moved afterwards.
    if (auto signature = jsonObject (signaturePairs (reference)); counts.knownShapes.insert (signature).second)
        counts.referenceShapes.push_back (std::move (signature));

    findings.push_back ({ "sampleverweis", jsonObject (recordPairs (reference)), std::nullopt });

    reference.warped = warped;
    // Keeps markers from an earlier use of the same reference object out of this clip's list.
    reference.warpMarkers.clear();

    for (const auto* marker : children (firstChild (&clip, "WarpMarkers"), "WarpMarker"))
    {
        // A marker lacking one or both attributes is still stored, so the list has one entry for
        // each WarpMarker element.
        WarpMarker read;

        if (const auto* beat = marker->findAttribute ("BeatTime"))
            read.beatTime = *beat;

        if (const auto* seconds = marker->findAttribute ("SecTime"))
            read.secTime = *seconds;

        reference.warpMarkers.push_back (std::move (read));
    }

    return result;
}

// Visits the whole tree, which is why transposeEnvelopes does it once and keeps the result. Each
// id is returned once, in document order; targets without an Id are passed over.
std::vector<std::string> transpositionTargetIds (const XmlNode& root)
{
    std::vector<std::string> ids;
    std::vector<const XmlNode*> pending { &root };

    // Depth first without recursion, children pushed in reverse so the first is taken next.
    while (! pending.empty())
    {
        const auto* node = pending.back();
        pending.pop_back();

        if (std::string_view (node->name) == "TranspositionModulationTarget")
            if (const auto* id = node->findAttribute ("Id"); id != nullptr && ! contains (ids, *id))
                ids.push_back (*id);

        for (auto child = node->children.rbegin(); child != node->children.rend(); ++child)
            pending.push_back (&*child);
    }

    return ids;
}
} // namespace tonvik
