/*
 * Turns one audio clip into XML from the outside in: audioClipNode builds the frame, play start
 * and loop, eventNode the inner clip of an event, and soundOf the sound inside that. A failing
 * step adds to the count of its reason in context.soundless, and the enclosing element is kept as
 * long as it has a time. The file lookup is done by findSample, so its reason texts become keys
 * beside the ones set here. When it names an expected path, that path also goes to
 * context.missingSamples.
 */
#include "Core/Formats/Bitwig/AudioClips.h"

#include "Core/Formats/Bitwig/BitwigIds.h"
#include "Core/Formats/Bitwig/NoteClips.h"
#include "Core/Formats/Bitwig/ObjectNavigation.h"
#include "Core/Formats/Bitwig/ValueTexts.h"

namespace tonvik::bitwig
{
namespace
{
struct EventPlace
{
    // The two references are valid only during the audioClipNode call. The arrangement passes a
    // temporary empty slot id, which lives just as long as that call.
    const std::string& trackId;
    const std::string& slotId;
    std::string clipTime;
};

/** The event's sound, or the reason it has none. */
std::optional<XmlNode> soundOf (const BwDocument& document, const BwObject& stretch, bool stretched, const EventPlace& place,
                                AudioContext& context, std::string& reason)
{
    // A missing flag counts as forward. A reversed event leaves before the file lookup, so it adds
    // no missing sample.
    if (const auto reversed = integerOf (document, stretch, key::reversed); reversed && *reversed != 0)
    {
        reason = "rueckwaerts";
        return std::nullopt;
    }

    const auto* sample = childWithClass (document, childWithClass (document, &stretch, cls::sampleHolder), cls::sample);

    if (sample == nullptr)
    {
        reason = "kein Sample";
        return std::nullopt;
    }

    const auto rate = integerOf (document, *sample, key::sampleRate);
    const auto channels = integerOf (document, *sample, key::channels);
    const auto duration = numberOf (document, *sample, key::duration);
    auto durationText = duration ? numberText (*duration) : std::string {};

    // A zero or negative rate or channel count fails like an absent one, and so does a duration
    // for which numberText gives no text.
    if (! rate || *rate <= 0 || ! channels || *channels <= 0 || durationText.empty())
    {
        reason = "Abtastrate, Kanaele oder Dauer fehlen";
        return std::nullopt;
    }

    auto found = findSample (document, *sample, context);

    if (found.path.empty())
    {
        // An expected path is set only for a file sought in vain at its stored places. A package
        // file or a container member is counted under its reason but not listed here.
        if (! found.expected.empty())
            context.missingSamples.push_back ({ found.expected, place.trackId, place.clipTime, place.slotId, found.stored });

        reason = std::move (found.reason);
        return std::nullopt;
    }

    auto audio = xmlElement ("Audio", { { "duration", std::move (durationText) },
                                     { "sampleRate", std::to_string (*rate) },
                                     { "channels", std::to_string (*channels) } });
    audio.children.push_back (xmlElement ("File", { { "path", std::move (found.path) }, { "external", "true" } }));

    if (! stretched)
        return audio;

    const auto* markerHolder = childWithClass (document, &stretch, cls::warpMarkers);
    const auto markers = markerHolder != nullptr ? listOfClass (document, *markerHolder, key::items, cls::warpMarker)
                                                 : std::vector<const BwObject*> {};

    // The file has been found by now, so a stretched event that fails from here on is counted but
    // not listed as missing.
    if (markers.empty())
    {
        reason = "gedehnt ohne Warp-Punkte";
        return std::nullopt;
    }

    auto warps = xmlElement ("Warps", { { "timeUnit", "beats" }, { "contentTimeUnit", "seconds" } });

    for (const auto* marker : markers)
    {
        auto warp = xmlElement ("Warp");
        addNumber (warp, "time", numberOf (document, *marker, key::position));
        addNumber (warp, "contentTime", numberOf (document, *marker, key::contentTime));

        // Fewer than two attributes mean that addNumber had no value to write. One such marker
        // drops the sound of the whole event: with three markers and the second lacking its
        // content time, no Warps is returned.
        if (warp.attributes.size() != 2)
        {
            reason = "Warp-Punkt unvollstaendig";
            return std::nullopt;
        }

        warps.children.push_back (std::move (warp));
    }

    // The audio sits inside Warps after the markers, and Warps takes the place of Audio as the
    // event's content.
    warps.children.push_back (std::move (audio));
    return warps;
}

std::optional<XmlNode> eventNode (const BwDocument& document, const BwObject& event, const EventPlace& place, AudioContext& context)
{
    auto inner = xmlElement ("Clip");
    addNumber (inner, "time", numberOf (document, event, key::position));

    // This is the one failure that removes the event; the later ones keep its inner clip without
    // sound.
    if (inner.attributes.empty())
    {
        ++context.soundless["Ereignis ohne Zeit"];
        return std::nullopt;
    }

    addNumber (inner, "duration", numberOf (document, event, key::length));

    const auto* stretch = childWithClass (document, &event, cls::stretch);
    const auto mode = stretch != nullptr ? integerOf (document, *stretch, key::stretchMode) : std::nullopt;
    const auto offset = numberOf (document, event, key::audioOffset);

    // A mode can exist only if stretch is not null, so passing this test also covers the
    // dereference of stretch below.
    if (! mode || ! offset)
    {
        ++context.soundless["Dehnart oder Versatz fehlt"];
        return inner;
    }

    // Mode 0 is measured in seconds: an offset of 1.5 and a stop of 4 become playStart and
    // playStop. Any other mode is measured in beats and gets no playStop.
    const bool stretched = *mode != 0;
    inner.attributes.emplace_back ("contentTimeUnit", stretched ? "beats" : "seconds");
    addNumber (inner, "playStart", offset);

    if (! stretched)
        addNumber (inner, "playStop", numberOf (document, event, key::audioPlayStop));

    std::string reason;

    if (auto sound = soundOf (document, *stretch, stretched, place, context, reason))
        inner.children.push_back (std::move (*sound));
    else
        ++context.soundless[reason];

    return inner;
}
} // namespace

std::optional<XmlNode> audioClipNode (const BwDocument& document, const BwObject& clip, const std::string& trackId,
                                      const std::string& slotId, AudioContext& context)
{
    auto node = clipFrame (document, clip);

    if (! node)
    {
        ++context.soundless["Clip ohne Zeit"];
        return std::nullopt;
    }

    const auto* content = throughWrapper (document, &clip, cls::audioContent, { cls::audioContentWrapper });
    const auto* timing = childWithClass (document, &clip, cls::timing);

    // Timing on the clip itself wins over timing on its content.
    if (timing == nullptr)
        timing = childWithClass (document, content, cls::timing);

    if (hasFields (document, timing))
    {
        if (const auto* playStart = childWithClass (document, timing, cls::playStart))
            addNumber (*node, "playStart", numberOf (document, *playStart, key::position));

        // Unlike a note clip's, an audio clip's loop is written even when it reaches past the clip.
        LoopRegion loop;
        const auto state = readLoop (document, timing, loop);

        // An invalid loop costs only the loop; the clip and its playStart stay.
        if (state == LoopState::invalid)
            ++context.invalidLoops;

        if (state == LoopState::usable)
        {
            addNumber (*node, "loopStart", loop.start);
            addNumber (*node, "loopEnd", loop.end);
        }
    }

    const auto* lanes = childWithClass (document, content, cls::audioLanes);

    if (lanes == nullptr)
        return node;

    // Needs the time that clipFrame wrote. A missing sample is thus listed under the start of the
    // clip, not the position of its event.
    const EventPlace place { trackId, slotId, *node->findAttribute ("time") };
    auto clips = xmlElement ("Clips");

    for (const auto* lane : listOfClass (document, *lanes, key::lanes, cls::audioLane))
        for (const auto* event : listOfClass (document, *lane, key::items, cls::audioEvent))
            if (auto inner = eventNode (document, *event, place, context))
                clips.children.push_back (std::move (*inner));

    if (! clips.children.empty())
        node->children.push_back (std::move (clips));

    return node;
}
} // namespace tonvik::bitwig
