/*
 * Checks how a plan's volumes, pans, groups, sends and effects end up in FL Studio channel and
 * mixer events. Plans are built in memory, given sampler channels by channelsFor and run through
 * mix, which edits a template's event list; reader helpers then pick single values back out.
 * Routing has to run before the channel levels, because the set of tracks it returns tells the
 * levels step which channels to keep neutral. Both steps add to one result, so omissions can be
 * compared as a whole. Mixer track 0 is the master throughout.
 */
#include "Core/Encoders/FlStudio/FlStudioChannelLevels.h"
#include "Core/Encoders/FlStudio/FlStudioMixerEffects.h"
#include "Core/Encoders/FlStudio/FlStudioMixerRouting.h"
#include "Core/PluginStates/VstPreset.h"
#include "Core/Encoders/FlStudioFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
namespace ex = tonvikExport;
using namespace tonvik::test;
using tonvik::ExportPluginState;

// effectOn puts this class ID in both the plugin id and the preset. collectFlEffects refuses a
// VST3 effect whose two IDs differ, as the mismatch case below shows by changing the last digit.
constexpr const char* classId = "0123456789ABCDEF0011223344556677";

// Other formats get the same VST3 preset bytes and id, so a test that wants readable Audio Unit
// settings has to replace stateBytes itself.
ExportPluginState effectOn (std::string track, std::int32_t sourceTrack, std::string name, std::string format = "vst3")
{
    ExportPluginState state;
    state.trackKey = std::move (track);
    state.trackIndex = sourceTrack;
    state.format = std::move (format);
    state.role = "audioFX";
    state.pluginId = std::string ("vst3:") + classId;
    state.deviceName = std::move (name);
    tonvik::VstPreset preset;
    preset.classId = classId;
    preset.component = { 1 };
    EXPECT_TRUE (tonvik::writeVstPreset (preset, state.stateBytes));
    return state;
}

/** A channel of the sampler template for each track, numbered like the tracks. */
std::vector<ex::FlInstrumentChannel> channelsFor (const ex::Plan& plan)
{
    const auto split = ex::splitFlEvents (flTemplates().sampler);
    const auto span = ex::flChannelSpans (split.events).at (0);
    const std::vector<ex::FlEvent> block (split.events.begin() + (std::ptrdiff_t) span.begin,
                                          split.events.begin() + (std::ptrdiff_t) span.end);
    std::vector<ex::FlInstrumentChannel> channels;
    for (std::size_t i = 0; i < plan.tracks.size(); ++i)
        if (! plan.tracks[i].notes.empty())
        {
            // A track without notes gets no channel, so channelIndex counts channels, not tracks.
            // If the first of two tracks has no notes, the second has trackIndex 1 and
            // channelIndex 0.
            ex::FlInstrumentChannel channel;
            channel.trackIndex = (std::int32_t) i;
            channel.channelIndex = (std::int32_t) channels.size();
            channel.events = ex::makeFlChannelBlock (block, channel.channelIndex, plan.tracks[i].name);
            channels.push_back (std::move (channel));
        }
    return channels;
}

ex::Track noteTrack (std::string name, std::string parent = {}, std::string destination = {})
{
    auto track = flTrack (std::move (name), { flNote (0, 1, 60) });
    track.parent = std::move (parent);
    track.destination = std::move (destination);
    return track;
}

// The pair is pan first, volume second, from bytes 0 and 4 of event 219. A neutral channel reads {
// 6400, 12800 }: pan 0.5 and volume 1.0. All ones mean that the event is missing.
std::pair<std::uint32_t, std::uint32_t> levelsOf (const std::vector<ex::FlEvent>& events)
{
    for (const auto& event : events)
        if (event.id == 219)
            return { u32At (event.payload, 0), u32At (event.payload, 4) };
    return { 0xFFFFFFFF, 0xFFFFFFFF };
}

// Event 22 holds the mixer track that the channel feeds. The fallback is all ones, so a missing
// event cannot pass for the master, which is 0.
std::uint32_t mixerTrackOf (const ex::FlInstrumentChannel& channel)
{
    for (const auto& event : channel.events)
        if (event.id == 22)
            return valueOf (event);
    return 0xFFFFFFFF;
}

/** The events of mixer track m of an edited template: from its event 236 up to the next. */
std::vector<ex::FlEvent> mixerTrack (const std::vector<ex::FlEvent>& events, std::size_t m)
{
    // seen is m + 1 while the loop is inside track m. As a name event lies before its track's 236,
    // the slice for track m also ends with the name of track m + 1, if that has one.
    std::size_t seen = 0;
    std::vector<ex::FlEvent> track;
    for (const auto& event : events)
    {
        if (event.id == 236)
            ++seen;
        if (seen == m + 1 && (event.id != 236 || track.empty()))
            track.push_back (event);
        if (seen > m + 1)
            break;
    }
    return track;
}

/** The name event 204 right before mixer track m's event 236; empty when there is none. */
Bytes mixerNameOf (const std::vector<ex::FlEvent>& events, std::size_t m)
{
    // The short circuit raises seen only on a 236 event, so the test holds at the m-th one counted
    // from 0. An empty name and a missing one look the same to the caller.
    std::size_t seen = 0;
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].id == 236 && seen++ == m)
            return i > 0 && events[i - 1].id == 204 ? events[i - 1].payload : Bytes {};
    return {};
}

// The payload has one byte per target mixer track, 1 where this track sends: { 1 } goes to the
// master, { 0, 0, 1 } into mixer track 2. { 0xEE } means that there is no routing event.
Bytes routingOf (const std::vector<ex::FlEvent>& events, std::size_t m)
{
    for (const auto& event : mixerTrack (events, m))
        if (event.id == 235)
            return event.payload;
    return { 0xEE };
}

/** The value of mixer track m's volume (192) or pan (193) record. */
std::int32_t parameterOf (const std::vector<ex::FlEvent>& events, std::size_t m, std::uint8_t parameter)
{
    // Event 225 is a run of 12-byte records: byte 4 is the parameter, bytes 6 and 7 the
    // little-endian target 0x7000 + 64 * m, bytes 8 to 11 the value. Mixer track 1 is thus 0x7040.
    // The cast brings back negative pans, 0xFFFFF380 being -3200.
    for (const auto& event : events)
        if (event.id == 225)
            for (std::size_t at = 0; at + 12 <= event.payload.size(); at += 12)
                if (event.payload[at + 4] == parameter && (event.payload[at + 6] | (event.payload[at + 7] << 8)) == (int) (0x7000 + 64 * m))
                    return (std::int32_t) u32At (event.payload, at + 8);
    return -99999;
}

struct Mixed
{
    std::vector<ex::FlInstrumentChannel> channels;
    std::vector<ex::FlEvent> events;
    std::set<std::size_t> own;
    ex::FlWriteResult result;
};

// Runs both writing steps on newly split template events, with no audio channels. own passes from
// the first step to the second: a track whose levels sit on its mixer track must not have them
// applied again on its channel.
Mixed mix (const ex::Plan& plan, const Bytes& file = flTemplates().empty)
{
    Mixed mixed;
    mixed.channels = channelsFor (plan);
    mixed.events = ex::splitFlEvents (file).events;
    std::vector<ex::FlAudioChannel> audio;
    mixed.own = ex::writeFlMixerRouting (plan, mixed.channels, audio, mixed.events, mixed.result);
    ex::writeFlChannelLevels (plan, mixed.channels, audio, mixed.own, mixed.result);
    return mixed;
}

TEST (FlStudioChannelLevels, VolumeAndPan)
{
    for (const auto& [v, raw] : { std::pair { 0.0, 0 }, std::pair { 0.5, 9564 }, std::pair { 1.0, 12800 }, std::pair { 2.0, 16252 } })
    {
        bool limited = false;
        EXPECT_EQ (ex::flVolumeRaw (v, 20000, limited), raw) << v;
        EXPECT_FALSE (limited);
    }
    bool limited = false;
    EXPECT_EQ (ex::flVolumeRaw (1.9, 16000, limited), 15991);
    EXPECT_FALSE (limited);
    EXPECT_EQ (ex::flVolumeRaw (2.0, 16000, limited), 16000);
    EXPECT_TRUE (limited);
    // The value fits, yet limited stays true from the call before: flVolumeRaw sets the flag but
    // does not clear it, so one flag can gather the outcome of several calls.
    EXPECT_EQ (ex::flVolumeRaw (1.0, 16000, limited), 12800);
    EXPECT_TRUE (limited);

    auto plan = flPlan ({ noteTrack ("A"), noteTrack ("B"), noteTrack ("C"), noteTrack ("D"), noteTrack ("E") });
    plan.tracks[0].volume = 1.0;
    plan.tracks[0].pan = 0.5;
    plan.tracks[1].volume = 0.0;
    plan.tracks[1].pan = 0.0;
    plan.tracks[2].pan = 1.0;
    plan.tracks[3].volume = -1;
    plan.tracks[3].pan = 1.5;
    plan.tracks[4].volume = 2.0;
    auto channels = channelsFor (plan);
    // Track E plays through three channels.
    channels.push_back (channels[4]);
    channels.push_back (channels[4]);
    std::vector<ex::FlAudioChannel> audio;
    ex::FlWriteResult result;
    ex::writeFlChannelLevels (plan, channels, audio, {}, result);
    // Channels built anew from the plan still hold the template's levels. D must match them, since
    // a volume of -1 and a pan of 1.5 leave the event as it was.
    const auto untouched = levelsOf (channelsFor (plan)[3].events);
    EXPECT_EQ (levelsOf (channels[0].events), (std::pair<std::uint32_t, std::uint32_t> { 6400, 12800 }));
    EXPECT_EQ (levelsOf (channels[1].events), (std::pair<std::uint32_t, std::uint32_t> { 0, 0 }));
    EXPECT_EQ (levelsOf (channels[2].events).first, 12800u);
    EXPECT_EQ (levelsOf (channels[3].events), untouched);
    for (std::size_t c = 4; c < 7; ++c)
        EXPECT_EQ (levelsOf (channels[c].events).second, 12800u);
    // A channel holds at most 12800, the raw value of volume 1.0, so E's 2.0 is cut on three
    // channels but listed once for the track.
    EXPECT_EQ (result.omitted, (std::vector<ex::Omitted> { { "E", "Volume was limited to what FL Studio can hold", "" } }));

    // A track with a mixer track of its own keeps neutral channel levels.
    plan.tracks[1].volume = 0.25;
    // Passing { 1 } makes B's channel neutral, although its plan volume is 0.25 and the first call
    // had left it at { 0, 0 }.
    ex::writeFlChannelLevels (plan, channels, audio, { 1 }, result);
    EXPECT_EQ (levelsOf (channels[1].events), (std::pair<std::uint32_t, std::uint32_t> { 6400, 12800 }));
}

TEST (FlStudioMixerEffects, OrderSlotsAndRefusals)
{
    auto plan = flPlan ({ noteTrack ("Lead"), flTrack ("Empty") });
    plan.pluginStates = { effectOn ("Lead", 3, "effect a"), effectOn ("Lead", 1, "effect b"), effectOn ("Lead", 3, "effect c"),
                          effectOn ("Lead", 2, "effect d") };
    ex::FlWriteResult result;
    // The flags say for each plan track whether it has a channel: Lead does, Empty does not.
    auto effects = ex::collectFlEffects (plan, { true, false }, result);
    ASSERT_EQ (effects.size(), 4u);
    // Source track order, plan order within one source track: b, d, a, c.
    for (const auto& [s, name] : { std::pair { 0, "effect b" }, std::pair { 1, "effect d" }, std::pair { 2, "effect a" },
                                   std::pair { 3, "effect c" } })
    {
        const auto& state = effects[(std::size_t) s].state;
        const std::string text = name;
        EXPECT_NE (std::search (state.begin(), state.end(), text.begin(), text.end()), state.end()) << name;
        EXPECT_EQ (effects[(std::size_t) s].slot, s);
        EXPECT_EQ (effects[(std::size_t) s].trackIndex, 0);
    }

    auto mismatch = effectOn ("Lead", 0, "mismatch");
    mismatch.pluginId = "vst3:0123456789ABCDEF0011223344556678";
    auto withReason = effectOn ("Lead", 0, "reason");
    withReason.reason = "Settings too large";
    // Of the 18 effects, six are refused and take no slot. The twelve others are first and more0
    // to more10: slots 0 to 9 go to first and more0 to more8, leaving more9 and more10 over. Six
    // and two make the 8 left out.
    plan.pluginStates = { mismatch, effectOn ("Lead", 0, "first"), effectOn ("Empty", 0, "nowhere"), effectOn ("", 0, "no key"),
                          effectOn ("Lead", 0, "clap", "clap"), effectOn ("Lead", 0, "vst2", "vst2"), withReason };
    for (int n = 0; n < 11; ++n)
        plan.pluginStates.push_back (effectOn ("Lead", 1, numbered ("more", n)));
    result = {};
    effects = ex::collectFlEffects (plan, { true, false }, result);
    ASSERT_EQ (effects.size(), 10u);
    EXPECT_EQ (effects[0].slot, 0);
    EXPECT_EQ (effects[9].slot, 9);
    EXPECT_EQ (result.pluginsLeftOut, 8);
    EXPECT_EQ (result.omitted, (std::vector<ex::Omitted> {
                                   { "mismatch", "FL Studio export: VST3 settings are not in a readable form", "" },
                                   { "nowhere", "FL Studio export: the effect's track has no channel", "" },
                                   { "no key", "FL Studio export: the effect's track has no channel", "" },
                                   { "clap", "FL Studio export: only Audio Unit and VST3 effects are supported", "" },
                                   { "vst2", "FL Studio export: only Audio Unit and VST3 effects are supported", "" },
                                   { "reason", "Settings too large", "" },
                                   { "more9", "FL Studio export: a mixer track holds ten effects", "" },
                                   { "more10", "FL Studio export: a mixer track holds ten effects", "" } }));
}

TEST (FlStudioMixerEffects, SlotEvents)
{
    const auto events = ex::makeFlEffectEvents (3, 0, { 12, 0, 0, 0 });
    ASSERT_EQ (ids (events), (std::vector<std::uint8_t> { 201, 212, 155, 128, 41, 213 }));
    EXPECT_EQ (events[0].payload, utf16 ("Fruity Wrapper"));
    ASSERT_EQ (events[1].payload.size(), 52u);
    // Event 212 opens with the mixer track in bytes 0 to 3 and the slot in bytes 4 to 7, both
    // little-endian.
    EXPECT_EQ (Bytes (events[1].payload.begin(), events[1].payload.begin() + 12), (Bytes { 3, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0 }));
    EXPECT_EQ (u32At (events[1].payload, 48), 383u);
    EXPECT_EQ (valueOf (events[3]), 0x484848u);
    EXPECT_EQ (events[4].payload, Bytes { 0 });
    EXPECT_EQ (events[5].payload, (Bytes { 12, 0, 0, 0 }));
}

TEST (FlStudioMixerRouting, WithoutRoutingEveryChannelFeedsTheMaster)
{
    const auto mixed = mix (flPlan ({ noteTrack ("A"), noteTrack ("B") }));
    EXPECT_TRUE (mixed.own.empty());
    for (const auto& channel : mixed.channels)
        EXPECT_EQ (mixerTrackOf (channel), 0u);
    EXPECT_EQ (mixed.events, ex::splitFlEvents (flTemplates().empty).events);
}

TEST (FlStudioMixerRouting, GroupTracksBecomeMixerTracks)
{
    auto plan = flPlan ({ noteTrack ("Group"), noteTrack ("A", "Group"), noteTrack ("B", "Group"), noteTrack ("C") });
    plan.tracks[0].volume = 0.5;
    plan.tracks[0].pan = 0.25;
    plan.tracks[1].volume = 0.5;
    const auto mixed = mix (plan);
    // The group's own channel and its children's channels all feed mixer track 1.
    EXPECT_EQ (mixerTrackOf (mixed.channels[0]), 1u);
    EXPECT_EQ (mixerTrackOf (mixed.channels[1]), 1u);
    EXPECT_EQ (mixerTrackOf (mixed.channels[2]), 1u);
    EXPECT_EQ (mixerTrackOf (mixed.channels[3]), 0u);
    EXPECT_EQ (mixed.own, (std::set<std::size_t> { 0 }));
    // Its levels go to the mixer track, its channel stays neutral; A keeps its own channel level.
    EXPECT_EQ (parameterOf (mixed.events, 1, 192), 9564);
    // Mixer pan is centred on 0, where a channel's is centred on 6400: 0.25 becomes (0.25 - 0.5) *
    // 12800 = -3200.
    EXPECT_EQ (parameterOf (mixed.events, 1, 193), -3200);
    EXPECT_EQ (levelsOf (mixed.channels[0].events), (std::pair<std::uint32_t, std::uint32_t> { 6400, 12800 }));
    EXPECT_EQ (levelsOf (mixed.channels[1].events).second, 9564u);
    EXPECT_EQ (mixerNameOf (mixed.events, 1), utf16 ("Group"));
    EXPECT_EQ (routingOf (mixed.events, 1), Bytes { 1 });
    EXPECT_TRUE (mixerNameOf (mixed.events, 2).empty());
}

TEST (FlStudioMixerRouting, SendsIntoTracksAndChannels)
{
    // A and B send into each other, a cycle that has to be broken. C and D name channels, which
    // are found by dawId.
    auto plan = flPlan ({ noteTrack ("A", {}, "B"), noteTrack ("B", {}, "A"), noteTrack ("C", {}, "bus"), noteTrack ("D", {}, "main") });
    tonvik::Channel bus;
    bus.dawId = "bus";
    bus.name = "Bus";
    bus.volume = "0.5";
    tonvik::Channel master;
    master.dawId = "main";
    master.role = "master";
    master.volume = "2";
    master.pan = "0.25";
    plan.channels = { bus, master };
    const auto mixed = mix (plan);

    // A's send opens B (node 0), B's opens A (node 1), and A's send into B, still opening, goes
    // to the master. Both have mixer tracks of their own: A's channel feeds mixer track 2, B's 1.
    EXPECT_EQ (mixerTrackOf (mixed.channels[0]), 2u);
    EXPECT_EQ (mixerTrackOf (mixed.channels[1]), 1u);
    // Mixer track 1 is B and sends into mixer track 2, which is A. A's way back into B is the one
    // that is cut, so the pair ends at the master.
    EXPECT_EQ (routingOf (mixed.events, 1), (Bytes { 0, 0, 1 }));
    EXPECT_EQ (routingOf (mixed.events, 2), Bytes { 1 });
    EXPECT_EQ (mixerNameOf (mixed.events, 1), utf16 ("B"));
    EXPECT_EQ (mixerNameOf (mixed.events, 2), utf16 ("A"));
    // The set holds plan tracks only, so the bus is absent although it has mixer track 3.
    EXPECT_EQ (mixed.own, (std::set<std::size_t> { 0, 1 }));
    // C feeds the bus channel's mixer track; D's destination is the master.
    EXPECT_EQ (mixerTrackOf (mixed.channels[2]), 3u);
    EXPECT_EQ (mixerNameOf (mixed.events, 3), utf16 ("Bus"));
    EXPECT_EQ (parameterOf (mixed.events, 3, 192), 9564);
    EXPECT_EQ (mixerTrackOf (mixed.channels[3]), 0u);

    // The master channel's levels: volume limited to 16000, pan 0.25 as -3200.
    EXPECT_EQ (parameterOf (mixed.events, 0, 192), 16000);
    EXPECT_EQ (parameterOf (mixed.events, 0, 193), -3200);
    EXPECT_EQ (mixed.result.omitted, (std::vector<ex::Omitted> { { "Master", "Volume was limited to what FL Studio can hold", "" } }));
}

TEST (FlStudioMixerRouting, TheMasterComesFromALiveMainTrackWhenItsChannelHasNoLevels)
{
    // Volume and pan are taken together from one source. Without a channel volume both come from
    // the main track, as 9564 and 6400. With a channel volume of 1 the main track's pan is ignored
    // too, and the pan is centred at 0.
    for (const bool channelHasVolume : { false, true })
    {
        auto plan = flPlan ({ noteTrack ("A") });
        auto main = flTrack ("Main", {}, "als_main_track");
        main.volume = 0.5;
        main.pan = 1.0;
        plan.tracks.push_back (main);
        tonvik::Channel master;
        master.dawId = "m";
        master.name = "Out";
        master.role = "master";
        if (channelHasVolume)
            master.volume = "1";
        plan.channels = { master };
        const auto mixed = mix (plan);
        EXPECT_EQ (parameterOf (mixed.events, 0, 192), channelHasVolume ? 12800 : 9564);
        EXPECT_EQ (parameterOf (mixed.events, 0, 193), channelHasVolume ? 0 : 6400);
    }
}

TEST (FlStudioMixerRouting, OnlySixteenMixerTracks)
{
    auto plan = flPlan();
    // Each round adds a group and its child, so group g has channel 2g and its child 2g + 1.
    // Channel 31 is C15, in the sixteenth group; channel 33 is C16, whose group found no mixer
    // track left, so it feeds the master.
    for (int g = 0; g < 17; ++g)
    {
        plan.tracks.push_back (noteTrack (numbered ("G", g)));
        plan.tracks.push_back (noteTrack (numbered ("C", g), numbered ("G", g)));
    }
    const auto mixed = mix (plan);
    EXPECT_EQ (mixerTrackOf (mixed.channels[31]), 16u);
    EXPECT_EQ (mixerTrackOf (mixed.channels[33]), 0u);
    EXPECT_EQ (mixed.own.size(), 16u);
    EXPECT_EQ (mixed.result.omitted, (std::vector<ex::Omitted> {
                                         { "G16", "Mixer routing was not written because FL Studio has only 16 mixer tracks here", "" } }));

    // A chain of sends T0 -> T1 -> ... -> T17 opens T1 to T17 as nodes 0 to 16: the mixer track
    // of T16 would send into node 16, which has none, so it goes to the master.
    plan = flPlan();
    for (int t = 0; t < 18; ++t)
        plan.tracks.push_back (noteTrack (numbered ("T", t), {}, t < 17 ? numbered ("T", t + 1) : std::string()));
    const auto chained = mix (plan);
    EXPECT_EQ (routingOf (chained.events, 15), (Bytes { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 }));
    EXPECT_EQ (routingOf (chained.events, 16), Bytes { 1 });
    EXPECT_EQ (mixerNameOf (chained.events, 16), utf16 ("T16"));
    // Nothing sends into T0, so it has no mixer track and its channel feeds T1's directly. T17 is
    // the node left without one, so its channel feeds the master.
    EXPECT_EQ (mixerTrackOf (chained.channels[0]), 1u);
    EXPECT_EQ (mixerTrackOf (chained.channels[17]), 0u);
    EXPECT_EQ (chained.result.omitted, (std::vector<ex::Omitted> {
                                           { "T17", "Mixer routing was not written because FL Studio has only 16 mixer tracks here", "" } }));
}

TEST (FlStudioMixerRouting, EffectsGoIntoTheSlotsOfTheirTracksMixerTrack)
{
    auto plan = flPlan ({ noteTrack ("Keys"), noteTrack ("Lead") });
    plan.pluginStates = { effectOn ("Lead", 0, "one"), effectOn ("Lead", 0, "two", "au"), effectOn ("Lead", 0, "three") };
    plan.pluginStates[1].stateBytes.clear();
    const std::string au = "<?xml version=\"1.0\"?><plist><dict><key>type</key><integer>1635083896</integer><key>subtype</key>"
                           "<integer>1</integer><key>manufacturer</key><integer>2</integer></dict></plist>";
    plan.pluginStates[1].stateBytes.assign (au.begin(), au.end());
    const auto mixed = mix (plan);
    EXPECT_EQ (mixed.result.pluginsCarried, 3);
    EXPECT_EQ (mixerTrackOf (mixed.channels[1]), 1u);
    // Lead is neither a group nor the target of a send: its effects alone give it a mixer track,
    // while Keys gets none.
    EXPECT_EQ (mixed.own, (std::set<std::size_t> { 1 }));
    EXPECT_EQ (mixed.result.notices, (std::vector<std::string> { ex::flAudioUnitNotice }));

    const auto track = mixerTrack (mixed.events, 1);
    std::vector<std::uint8_t> expected { 236 };
    // A mixer track has ten slots, each closed by event 98. An effect's six events go before the
    // 98 of its slot; an empty slot is the 98 alone.
    for (int slot = 0; slot < 10; ++slot)
    {
        if (slot < 3)
            expected.insert (expected.end(), { 201, 212, 155, 128, 41, 213 });
        expected.push_back (98);
    }
    expected.insert (expected.end(), { 235, 154, 147 });
    EXPECT_EQ (ids (track), expected);
    // Index 0 is event 236 and a filled slot takes seven events, so the 212 events lie at 2, 9 and
    // 16. They name mixer track 1, then slots 1 and 2.
    EXPECT_EQ (u32At (track[2].payload, 0), 1u);
    EXPECT_EQ (u32At (track[9].payload, 4), 1u);
    EXPECT_EQ (u32At (track[16].payload, 4), 2u);

    // A template with too few mixer tracks holds no effects, levels or names.
    auto events = ex::splitFlEvents (flTemplates().empty).events;
    std::vector<ex::FlEvent> fewer;
    std::size_t mixerTracks = 0;
    // Stops at the seventeenth 236 event. The sixteen mixer tracks kept include the master, which
    // leaves only fifteen others.
    for (auto& event : events)
    {
        if (event.id == 236 && ++mixerTracks > 16)
            break;
        fewer.push_back (std::move (event));
    }
    fewer.push_back (ex::makeFlBlobEvent (225, Bytes (12, 0)));
    const auto smaller = mix (plan, ex::joinFlEvents (flTemplates().empty, fewer, 1));
    EXPECT_EQ (smaller.result.pluginsCarried, 0);
    EXPECT_EQ (smaller.result.pluginsLeftOut, 3);
    EXPECT_TRUE (lists (smaller.result.omitted, "Lead", "FL Studio export: no free mixer track for the effect"));
    EXPECT_TRUE (mixerNameOf (smaller.events, 1).empty());
}
} // namespace
