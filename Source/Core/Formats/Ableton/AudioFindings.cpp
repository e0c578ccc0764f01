/*
 * Closes the audio pass by counting the clips in take lanes and freeze sequencers and by turning
 * the collected AudioCounts into findings. countExcludedAudio only adds to the counters and
 * addAudioFindings only reads them, so counting must be complete before the findings are written.
 */
#include "Core/Formats/Ableton/AudioFindings.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Ableton/LiveSetTree.h"

namespace tonvik
{
using namespace ableton;

namespace
{
std::int32_t audioClipsIn (const XmlNode* events)
{
    return static_cast<std::int32_t> (children (events, "AudioClip").size());
}
} // namespace

void countExcludedAudio (const XmlNode* liveSet, AudioCounts& counts)
{
    const auto* tracks = firstChild (liveSet, "Tracks");

    for (const auto* track : children (tracks, "AudioTrack"))
        counts.audioTakeClips += audioClipsIn (path (track, { "TakeLanes", "TakeLanes", "TakeLane", "ClipAutomation", "Events" }));

    // Not limited to audio tracks, since a frozen MIDI track plays audio clips as well.
    for (const auto* track : children (tracks, ""))
        counts.audioFreezeClips += audioClipsIn (path (track, { "DeviceChain", "FreezeSequencer", "Sample", "ArrangerAutomation", "Events" }));
}

void addAudioFindings (const AudioCounts& counts, std::vector<ImportFinding>& findings)
{
    const auto n = [] (std::int32_t value) { return std::to_string (value); };
    const auto add = [&] (std::string code, std::string detail, std::optional<std::int64_t> count)
    {
        findings.push_back ({ std::move (code), std::move (detail), count });
    };

    addCountFinding (counts.slotsWithoutId, tonvik::finding ("session_audio_clipslot_id_fehlt"), "ClipSlot-Id fehlt: ", findings);
    // Two numbers share this text, so no single count goes with it.
    add (tonvik::finding ("audio_warp_zeit_uebernommen"), "IsWarped=true: " + n (counts.warpedClips) + "; IsWarped=false: " + n (counts.unwarpedClips),
         std::nullopt);

    // Cannot fall below zero, because probeSeconds marks only clips already counted as unwarped.
    // With 5 unwarped clips, 3 in seconds and 1 rejected, this finding says 2 and the next one 1;
    // the rejected clip is among those 2.
    const auto withoutUnit = counts.unwarpedClips - counts.secondsClips;
    add (tonvik::finding ("audio_warp_zeit_nicht_uebernommen"),
         "Unwarped clips without contentTimeUnit: " + n (withoutUnit) + "; content time unit unknown", withoutUnit);
    add (tonvik::finding ("audio_warp_zeit_nicht_uebernommen"), "Unwarped clips rejected by timing probe: " + n (counts.probeRejected),
         counts.probeRejected);

    std::string modes;
    std::int64_t modeClips = 0;

    // Joins the pairs in the order in which the modes were first counted: ("4", 2) and ("0", 1)
    // give "4: 2; 0: 1" and a total of 3. An empty list is reported as "keine" with 0.
    for (const auto& [mode, k] : counts.warpModes)
    {
        modes += (modes.empty() ? "" : "; ") + mode + ": " + n (k);
        modeClips += k;
    }

    add (tonvik::finding ("audio_warpmodus_nicht_uebernommen"), "WarpMode nicht uebernommen: " + (modes.empty() ? std::string ("keine") : modes),
         modeClips);

    const std::string unitUnknown = "; Transponierung nicht uebernommen: Einheit von PitchFine nicht belegt";
    // Coarse and fine pitch are counted apart, so a clip with both away from 0 appears in this
    // finding and the next.
    add (tonvik::finding ("audio_transponierung_nicht_uebernommen"), "PitchCoarse ungleich 0: " + n (counts.pitchCoarseClips) + unitUnknown,
         counts.pitchCoarseClips);
    add (tonvik::finding ("audio_transponierung_nicht_uebernommen"), "PitchFine ungleich 0: " + n (counts.pitchFineClips) + unitUnknown,
         counts.pitchFineClips);
    // Counts envelopes, not clips: a clip with two matching envelopes adds 2.
    add (tonvik::finding ("audio_transponierung_nicht_uebernommen"),
         "ClipEnvelope Ziel TranspositionModulationTarget: " + n (counts.transposeEnvelopes)
             + "; Transponierung nicht uebernommen: Einheit nicht belegt",
         counts.transposeEnvelopes);
    add (tonvik::finding ("audio_lautstaerke_nicht_uebernommen"), "SampleVolume ungleich 1: " + n (counts.volumeClips), counts.volumeClips);
    add (tonvik::finding ("audio_take_clips_ausgeschlossen"), "Audio-Take-Clips: " + n (counts.audioTakeClips), counts.audioTakeClips);
    add (tonvik::finding ("audio_freeze_clips_ausgeschlossen"), "Audio-Freeze-Clips: " + n (counts.audioFreezeClips), counts.audioFreezeClips);
    // The three forms add up to referencedClips, because readAudioClip raises exactly one of them
    // for each reference. "verschiedene" counts distinct signatures, so ten clips with equal
    // reference fields add 1.
    add ("sampleverweise",
         "Clips mit Sampleverweis: " + n (counts.referencedClips) + "; alt: " + n (counts.oldFormClips) + "; neu: "
             + n (counts.newFormClips) + "; unbekannt: " + n (counts.otherFormClips)
             + "; verschiedene: " + std::to_string (counts.referenceShapes.size()),
         counts.referencedClips);
    add (tonvik::finding ("audio_inhalt_nicht_uebernommen"), "Audio-Knoten: " + n (counts.audioNodes) + "; Grund: Kanalzahl steht nicht in der Quelle",
         counts.audioNodes);

    // Texts added by readAudioClip already name the problem, as in "WarpMode fehlt", so the
    // separator is a plain ": " here, unlike in the MIDI pass.
    addCountFindings (counts.clipCounts.missingNoteAttributes, tonvik::finding ("audioattribut_unbekannt"), "", ": ", findings);
    addCountFindings (counts.clipCounts.clipTimeSignatures, tonvik::finding ("clip_taktart_nicht_uebernommen"), "Clip-Taktart ", ": ", findings);
    addBoundsFinding (counts.clipCounts, findings);
}
} // namespace tonvik
