/*
 * Builds the sampler and synth channels for the plan's note tracks. buildFlInstrumentChannels cuts
 * one block of each kind from the templates, makes a sampler channel for each usable single-key
 * sample, and adds one synth channel per track when some note has no sample on its key.
 * synthEvents puts the first plugin instrument it can encode into that channel, or leaves the
 * template's synth. The StateUse list, parallel to plan.pluginStates, records what became of the
 * plugin states; accountStates reads it at the end to count them and give reasons.
 */
#include "Core/Encoders/FlStudio/FlStudioInstrumentChannels.h"

#include "Core/Encoders/FlStudio/FlStudioWrapperStates.h"
#include "Core/Formats/FlStudio/FlEventKinds.h"

#include <algorithm>
#include <array>

namespace tonvikExport
{
namespace
{
using enum tonvik::flstudio::FlEventKind;

using enum tonvik::flstudio::FlChannelType;
constexpr std::int32_t samplerRootKey = 60;
constexpr const char* notOnNoteTrack = "Instrument sample is not on a track with notes";

/** The template's first channel of the type, with its plugin marked as not yet set up (bit 0 of
    byte 16 of its event 212). */
std::vector<FlEvent> channelBlock (const std::vector<std::uint8_t>& templateFile, int channelType)
{
    const auto split = splitFlEvents (templateFile);
    if (! split.error.empty())
        return {};
    for (const auto& span : flChannelSpans (split.events))
    {
        // Only the block's first event 21 decides its type; a block without one, or with an empty
        // one, is passed over.
        auto type = span.begin + 1;
        while (type < span.end && split.events[type].id != channelTypeEvent)
            ++type;
        if (type == span.end || split.events[type].payload.empty() || split.events[type].payload[0] != channelType)
            continue;
        std::vector<FlEvent> block (split.events.begin() + static_cast<std::ptrdiff_t> (span.begin),
                                    split.events.begin() + static_cast<std::ptrdiff_t> (span.end));
        for (auto& event : block)
            if (event.id == pluginPlacement && event.payload.size() > 16)
                event.payload[16] &= 0xFE;
        return block;
    }
    return {};
}

bool isWrappable (const std::string& format)
{
    return format == "au" || format == "vst3" || format == "clap";
}

/** What the pass keeps per plugin state of the plan. */
struct StateUse
{
    // Set by a failed attempt to encode the state; it takes precedence over the plan's own reason.
    std::string error;
    bool used = false;
};

void setSamplePath (std::vector<FlEvent>& events, const std::string& path, std::int32_t key)
{
    for (std::size_t i = 0; i < events.size(); ++i)
    {
        if (events[i].id != samplePathEvent)
            continue;
        events[i].payload.clear();
        appendFlUtf16 (events[i].payload, path);
        events[i].sizeBytes.clear();
        // The root key event is added only for keys other than 60, directly after the sample path.
        // The insert shifts the list and ends the use of index i, which is why the function
        // returns right away.
        if (key != samplerRootKey)
            events.insert (events.begin() + static_cast<std::ptrdiff_t> (i + 1),
                           makeFlShortEvent (rootKey, static_cast<std::uint32_t> (key)));
        return;
    }
}

std::vector<FlEvent> synthEvents (const Plan& plan, const Track& track, const std::vector<FlEvent>& synthBlock, int channelIndex,
                                  std::vector<StateUse>& uses)
{
    const auto& states = plan.pluginStates;
    for (std::size_t s = 0; s < states.size(); ++s)
    {
        const auto& state = states[s];
        // An empty trackKey is refused first, or it would match a track whose id is empty as well.
        if (state.trackKey.empty() || state.trackKey != track.id || ! state.reason.empty() || state.role != "instrument"
            || ! isWrappable (state.format))
            continue;
        const auto wrapper = buildFlWrapperState (state, uses[s].error);
        // A state that cannot be encoded does not end the search; a later one for the same track
        // may still fill the channel. Its error stays in uses for accountStates.
        if (wrapper.empty())
            continue;
        uses[s].used = true;
        // Returns at the first success, so further instruments of the track are not tried and
        // remain unused.
        return makeFlWrapperChannelBlock (synthBlock, channelIndex, track.name, wrapper);
    }
    // With no plugin to carry, the track still gets a channel that plays the template's own synth.
    return makeFlChannelBlock (synthBlock, channelIndex, track.name);
}

void accountStates (const Plan& plan, const std::vector<StateUse>& uses, FlWriteResult& result)
{
    const auto& states = plan.pluginStates;
    bool audioUnit = false;
    for (std::size_t s = 0; s < states.size(); ++s)
    {
        const auto& state = states[s];
        if (uses[s].used)
        {
            ++result.pluginsCarried;
            audioUnit = audioUnit || state.format == "au";
            continue;
        }
        // Audio effects are neither counted nor listed in this pass.
        if (state.role == "audioFX")
            continue;
        // A chosen state with no reason and no error is passed over without being counted as left
        // out.
        if (state.chosen && state.reason.empty() && uses[s].error.empty())
            continue;

        // The first reason found wins, from specific to general: encoding error, the plan's
        // reason, wrong role, unused instrument, unsupported format.
        std::string reason = uses[s].error;
        if (reason.empty())
            reason = state.reason;
        if (reason.empty() && state.role != "instrument")
            reason = "FL Studio export: only instruments and audio effects are supported";
        if (reason.empty() && isWrappable (state.format))
        {
            bool trackCarries = false;
            // Looks through all states, because the one that took the track's channel may stand
            // before or after this one.
            for (std::size_t o = 0; o < states.size(); ++o)
                trackCarries = trackCarries || (uses[o].used && states[o].trackKey == state.trackKey);
            reason = trackCarries ? "FL Studio export: a track can carry one plugin instrument"
                                  : "FL Studio export: no notes play the plugin instrument";
        }
        if (reason.empty())
            reason = "FL Studio export: only Audio Unit, VST3 and CLAP instruments are supported";
        ++result.pluginsLeftOut;
        omit (result.omitted, state.deviceName, std::move (reason));
    }
    auto& notices = result.notices;
    // The notice list is searched first, so the Audio Unit notice appears once even if it was
    // there already.
    if (audioUnit && std::find (notices.begin(), notices.end(), flAudioUnitNotice) == notices.end())
        notices.push_back (flAudioUnitNotice);
}
} // namespace

std::string flFileTitle (const std::string& path)
{
    const auto slash = path.find_last_of ("/\\");
    auto name = slash == std::string::npos ? path : path.substr (slash + 1);
    // Only the last extension goes, and a leading dot is part of the name: "Kits/kick.wav" gives
    // "kick", "a.tar.gz" gives "a.tar", ".hidden" stays.
    if (const auto dot = name.rfind ('.'); dot != std::string::npos && dot != 0)
        name.resize (dot);
    return name;
}

void applyFlTrackColor (std::vector<FlEvent>& events, const std::string& colorText)
{
    std::uint32_t color = 0;
    // Text that is no colour leaves the template's colour in place.
    if (! flColorFromText (colorText, color))
        return;
    for (auto& event : events)
        if (event.id == colorEvent)
            setFlEventValue (event, color);
}

std::vector<FlInstrumentChannel> buildFlInstrumentChannels (const Plan& plan, const std::vector<std::uint8_t>& samplerTemplate,
                                                            const std::vector<std::uint8_t>& synthTemplate,
                                                            FlWriteResult& result)
{
    const auto samplerBlock = channelBlock (samplerTemplate, samplerChannelType);
    const auto synthBlock = channelBlock (synthTemplate, pluginChannelType);
    for (const auto& sample : plan.unplacedSamples)
        omit (result.omitted, sample, notOnNoteTrack);

    std::vector<FlInstrumentChannel> channels;
    std::vector<StateUse> uses (plan.pluginStates.size());
    // Declared outside the track loop, so the notice about samples spanning several keys is given
    // once per export, not per track.
    bool spanNoticed = false;

    for (std::size_t i = 0; i < plan.tracks.size(); ++i)
    {
        const auto& track = plan.tracks[i];
        // A track without notes gets no channel, and each of its samples is listed as omitted.
        if (track.notes.empty())
        {
            for (const auto& sample : track.instrumentSamples)
                omit (result.omitted, sample.part.empty() ? sample.path : sample.part, notOnNoteTrack);
            continue;
        }

        std::array<bool, 128> sampledKey {};
        for (const auto& sample : track.instrumentSamples)
        {
            const auto& label = sample.part.empty() ? sample.path : sample.part;
            // Passing this test puts both keys within 0 to 127, which the sampledKey index below
            // depends on.
            const bool valid = ! sample.path.empty() && sample.keyLow && sample.keyHigh && *sample.keyLow >= 0
                               && *sample.keyHigh < 128 && *sample.keyHigh >= *sample.keyLow;
            if (! valid)
            {
                omit (result.omitted, label.empty() ? track.name : label, "Instrument sample has an invalid path or key range");
                continue;
            }
            // Such a sample gets no channel and does not mark its keys, so notes on them fall to
            // the synth channel below.
            if (*sample.keyLow != *sample.keyHigh)
            {
                if (! spanNoticed)
                    result.notices.push_back (
                        "FL Studio export: samples that span several keys play on 3x Osc because their root key is unknown");
                spanNoticed = true;
                continue;
            }
            const auto key = *sample.keyLow;
            // The first sample that got a channel on a key keeps it; later ones on that key are
            // listed.
            if (sampledKey[static_cast<std::size_t> (key)])
            {
                omit (result.omitted, label, "Second sample on the same key");
                continue;
            }
            if (samplerBlock.empty())
            {
                omit (result.omitted, label, "FL Studio export: no sampler channel template");
                continue;
            }

            FlInstrumentChannel channel;
            channel.trackIndex = static_cast<std::int32_t> (i);
            // Taken before the push_back, so the index equals the channel's position in the
            // returned list.
            channel.channelIndex = static_cast<std::int32_t> (channels.size());
            channel.key = key;
            channel.isSampler = true;
            channel.samplePath = sample.path;
            channel.name = sample.part.empty() ? flFileTitle (sample.path) : sample.part;
            channel.events = makeFlChannelBlock (samplerBlock, channel.channelIndex, channel.name);
            applyFlTrackColor (channel.events, track.color);
            setSamplePath (channel.events, channel.samplePath, key);
            channels.push_back (std::move (channel));
            // Marked only once the channel exists; a sample refused earlier leaves its key to the
            // synth.
            sampledKey[static_cast<std::size_t> (key)] = true;
        }

        // The range tests come before the array access, so a pitch outside 0 to 127 counts as
        // uncovered instead of indexing past the array. With samples on 36 and 38, notes on 36 and
        // 40 need a synth channel because of 40.
        const bool uncovered = std::any_of (track.notes.begin(), track.notes.end(), [&] (const Note& note)
                                            { return note.pitch < 0 || note.pitch > 127 || ! sampledKey[static_cast<std::size_t> (note.pitch)]; });
        if (! uncovered)
            continue;
        if (synthBlock.empty())
        {
            omit (result.omitted, track.name, "FL Studio export: no synth channel template");
            continue;
        }
        FlInstrumentChannel channel;
        channel.trackIndex = static_cast<std::int32_t> (i);
        channel.channelIndex = static_cast<std::int32_t> (channels.size());
        channel.name = track.name;
        channel.events = synthEvents (plan, track, synthBlock, channel.channelIndex, uses);
        applyFlTrackColor (channel.events, track.color);
        channels.push_back (std::move (channel));
    }

    // Must follow the track loop, since whether a state was used is final only after the last
    // track.
    accountStates (plan, uses, result);
    return channels;
}
} // namespace tonvikExport
