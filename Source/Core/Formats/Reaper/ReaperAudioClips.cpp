/*
 * Turns one audio item into a "Clip" element and a matching AudioReference without touching the
 * disk. The element joins the caller's clip list and the reference joins the result, tied together
 * by lane and clip index. A reference is kept even when its reason rules the audio out.
 */
#include "Core/Formats/Reaper/ReaperConversionState.h"

namespace tonvik::reaper
{
namespace
{
/** Why the clip's audio will not be looked for, or empty; fills the reference's path and candidates. */
std::string reasonFor (const ConversionState& state, const PlacedItem& placed, AudioReference& reference)
{
    const auto& source = *placed.take.source;
    // The first reason that applies wins. Value 0 exists because convertItem has already skipped
    // sources without values.
    if (source.values[0] == "SECTION")
        return "SECTION";
    if (placed.take.stretchMarkers)
        return "Dehnmarken";
    if (placed.take.pitchShifted)
        return "Tonhoehe verschoben";
    const auto* file = entry (source, "FILE");
    if (file == nullptr)
        return "Dateipfad fehlt";
    reference.path = std::string (first (file));
    reference.candidates = audioPathCandidates (reference.path, state.folder);
    return reference.candidates.empty() ? "keine Audio-Endung" : "";
}
} // namespace

bool convertAudioItem (ConversionState& state, const PlacedItem& placed, std::vector<XmlNode>& clips, std::size_t laneIndex)
{
    const auto& tempo = state.document.tempo;
    double time = placed.position, duration = placed.length;
    if (! tempo.points.empty())
    {
        // The duration is the difference of two mapped positions, not the mapped length, because
        // the tempo may change inside the item.
        time = tempo.qn (placed.position);
        duration = tempo.qn (placed.position + placed.length) - time;
    }

    XmlNode clip { "Clip",
                   { { "time", numberText (time) }, { "duration", numberText (duration) }, { "contentTimeUnit", "seconds" } },
                   {},
                   {} };
    if (! placed.take.name.empty())
        clip.attributes.emplace_back ("name", placed.take.name);
    // A failure leaves before either list has grown, so references and clips stay matched.
    if (! addItemLook (state, placed.item, clip))
        return false;

    AudioReference reference;
    reference.laneIndex = laneIndex;
    // Read before the push below, so the size is the index this clip will get.
    reference.clipIndex = clips.size();
    reference.length = placed.length;
    reference.offset = placed.take.offsetSeconds;
    reference.rate = placed.take.rate;
    reference.loop = first (entry (placed.item, "LOOP")) == "1";
    reference.reason = reasonFor (state, placed, reference);

    state.result.audio.push_back (std::move (reference));
    clips.push_back (std::move (clip));
    return true;
}
} // namespace tonvik::reaper
