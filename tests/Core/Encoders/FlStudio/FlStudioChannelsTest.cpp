/*
 * Checks how plugin states and instrument samples become FL Studio channels. The first tests feed
 * buildFlWrapperState with VST3, CLAP and Audio Unit states and take the resulting bytes apart
 * into numbered records. The later ones run buildFlInstrumentChannels over whole plans and look at
 * the channels it returns and at the omissions, notices and counts it leaves in the write result.
 * A track may end up with samplers, a plugin wrapper or the "3x Osc" synth, depending on what its
 * notes need and which states can be read.
 */
#include "Core/Encoders/FlStudio/FlStudioInstrumentChannels.h"
#include "Core/Encoders/FlStudio/FlStudioWrapperStates.h"
#include "Core/PluginStates/ClapPreset.h"
#include "Core/PluginStates/VstPreset.h"
#include "Core/Encoders/FlStudioFixtures.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
namespace ex = tonvikExport;
using namespace tonvik::test;
using tonvik::ExportPluginState;

constexpr const char* classId = "0123456789ABCDEF0011223344556677";

// The key bounds are optional because a sample may come without a range; such a sample is refused
// later. The part, when given, names the channel instead of the file.
ex::InstrumentSampleRef sample (std::string path, std::optional<int> low, std::optional<int> high, std::string part = {})
{
    ex::InstrumentSampleRef ref;
    ref.path = std::move (path);
    ref.part = std::move (part);
    ref.keyLow = low;
    ref.keyHigh = high;
    return ref;
}

Bytes vstPreset (const std::string& id, Bytes component = { 1, 2, 3 })
{
    tonvik::VstPreset preset;
    preset.classId = id;
    preset.component = std::move (component);
    Bytes file;
    EXPECT_TRUE (tonvik::writeVstPreset (preset, file));
    return file;
}

// The preset inside is built from classId whatever id is passed, so a test can make the plugin id
// and the preset disagree by passing another id.
ExportPluginState vst3 (std::string track, std::string role = "instrument", std::string id = std::string ("vst3:") + classId)
{
    ExportPluginState state;
    state.trackKey = std::move (track);
    state.format = "vst3";
    state.role = std::move (role);
    state.pluginId = std::move (id);
    state.deviceName = "Synth One";
    state.stateBytes = vstPreset (classId);
    return state;
}

// The settings are the three bytes 9, 8, 7, which the record checks and the truncated case below
// rely on.
ExportPluginState clap (std::string track, std::string role = "instrument")
{
    ExportPluginState state;
    state.trackKey = std::move (track);
    state.format = "clap";
    state.role = std::move (role);
    state.pluginId = "clap:org.example.synth";
    state.deviceName = "Clap Synth";
    const Bytes settings { 9, 8, 7 };
    EXPECT_TRUE (tonvik::writeClapPreset ("org.example.synth", settings, state.stateBytes));
    return state;
}

// The before and after texts sit outside the XML document, so tests can check what may surround
// it. The keys are written as manufacturer, subtype, type, an order that differs from the one in
// the wrapper record.
std::string auPresetText (const std::string& before = {}, const std::string& after = "\n")
{
    return before
           + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
             "<key>manufacturer</key><integer>1095521792</integer><key>subtype</key><integer>1718773097</integer>"
             "<key>type</key><integer>1635085685</integer></dict></plist>"
           + after;
}

ExportPluginState audioUnit (std::string track, std::string role = "instrument", const std::string& text = auPresetText())
{
    ExportPluginState state;
    state.trackKey = std::move (track);
    state.format = "au";
    state.role = std::move (role);
    state.deviceName = "AU Synth";
    state.stateBytes = { text.begin(), text.end() };
    return state;
}

/** The record numbers of a wrapper state and their payloads. */
std::vector<std::pair<std::uint32_t, Bytes>> recordsOf (const Bytes& state)
{
    // A state starts with the 32-bit number 12, then holds records back to back. Each has a
    // 12-byte head, made of its number, its payload length and a zero word, followed by the
    // payload. A record with 16 payload bytes at offset 4 therefore puts the next one at 4 + 12 +
    // 16 = 32.
    std::vector<std::pair<std::uint32_t, Bytes>> records;
    EXPECT_EQ (u32At (state, 0), 12u);
    for (std::size_t at = 4; at + 12 <= state.size();)
    {
        const auto number = u32At (state, at);
        const auto length = u32At (state, at + 4);
        EXPECT_EQ (u32At (state, at + 8), 0u);
        records.emplace_back (number, Bytes (state.begin() + (std::ptrdiff_t) (at + 12), state.begin() + (std::ptrdiff_t) (at + 12 + length)));
        at += 12 + length;
    }
    return records;
}

// Keeps the order of the records, so comparing the list checks presence, order and repeats at
// once.
std::vector<std::uint32_t> numbersOf (const Bytes& state)
{
    std::vector<std::uint32_t> numbers;
    for (const auto& [number, payload] : recordsOf (state))
        numbers.push_back (number);
    return numbers;
}

// Gives the first match, and an empty payload when the number is absent. An absent record and an
// empty one look alike here; numbersOf tells them apart.
Bytes recordOf (const Bytes& state, std::uint32_t number)
{
    for (const auto& [n, payload] : recordsOf (state))
        if (n == number)
            return payload;
    return {};
}

// Keeps the channels together with the result that the builder fills through a reference, so a
// test can check both after one call.
struct Channels
{
    std::vector<ex::FlInstrumentChannel> channels;
    ex::FlWriteResult result;
};

Channels channelsOf (const ex::Plan& plan)
{
    Channels built;
    built.channels = ex::buildFlInstrumentChannels (plan, flTemplates().sampler, flTemplates().synth, built.result);
    return built;
}

// The pointer refers into the given vector and stays good only while that vector is alive and
// unchanged. A missing id gives a null pointer, which the root key test uses to check that an
// event is absent.
const ex::FlEvent* findEvent (const std::vector<ex::FlEvent>& events, std::uint8_t id)
{
    for (const auto& event : events)
        if (event.id == id)
            return &event;
    return nullptr;
}

TEST (FlStudioWrapperStates, Vst3)
{
    std::string error;
    const auto instrument = ex::buildFlWrapperState (vst3 ("t"), error);
    EXPECT_EQ (error, "");
    EXPECT_EQ (numbersOf (instrument), (std::vector<std::uint32_t> { 1, 2, 30, 32, 50, 52, 54, 53 }));
    // The first three groups of the class id are stored with their bytes reversed: 01234567
    // becomes 67 45 23 01, 89AB becomes AB 89 and CDEF becomes EF CD. The last eight bytes keep
    // the order of the text.
    EXPECT_EQ (recordOf (instrument, 52),
               (Bytes { 0x67, 0x45, 0x23, 0x01, 0xAB, 0x89, 0xEF, 0xCD, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77 }));
    EXPECT_EQ (recordOf (instrument, 50)[0], 8);
    EXPECT_EQ (recordOf (instrument, 30), (Bytes { 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ (recordOf (instrument, 54), (Bytes { 'S', 'y', 'n', 't', 'h', ' ', 'O', 'n', 'e' }));
    Bytes first (20, 0);
    std::fill (first.begin(), first.begin() + 8, 0xFF);
    first[8] = 0x0C;
    EXPECT_EQ (recordOf (instrument, 1), first);
    EXPECT_EQ (recordOf (instrument, 2).size(), 25u);
    const auto settings = recordOf (instrument, 53);
    // The settings record has 80 bytes in front, then 12 bytes that begin with the component
    // length written twice, then the component itself. With a component of three bytes it starts
    // at 92 and the total is 95.
    ASSERT_EQ (settings.size(), 80u + 12 + 3);
    EXPECT_EQ (Bytes (settings.begin(), settings.begin() + 20), (Bytes { 1, 0, 0, 0, 1, 0, 0, 0, 64, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0 }));
    EXPECT_EQ (u32At (settings, 80), 3u);
    EXPECT_EQ (u32At (settings, 84), 3u);
    EXPECT_EQ (Bytes (settings.end() - 3, settings.end()), (Bytes { 1, 2, 3 }));

    // An effect differs from an instrument by the extra record 31 and by the first bytes of
    // records 30 and 50.
    const auto effect = ex::buildFlWrapperState (vst3 ("t", "audioFX"), error);
    EXPECT_EQ (numbersOf (effect), (std::vector<std::uint32_t> { 1, 2, 30, 31, 32, 50, 52, 54, 53 }));
    EXPECT_EQ (recordOf (effect, 30)[0], 1);
    EXPECT_EQ (recordOf (effect, 31), (Bytes { 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ (recordOf (effect, 50)[0], 7);

    // The plugin id matches the preset's class id in any letter case.
    EXPECT_FALSE (ex::buildFlWrapperState (vst3 ("t", "instrument", "vst3:0123456789abcdef0011223344556677"), error).empty());

    // A chosen instrument without settings is named by its plugin id alone.
    auto chosen = vst3 ("t");
    // With no settings bytes, record 53 is left out altogether instead of being written empty; the
    // other records stay.
    chosen.stateBytes.clear();
    chosen.chosen = true;
    const auto bare = ex::buildFlWrapperState (chosen, error);
    EXPECT_EQ (numbersOf (bare), (std::vector<std::uint32_t> { 1, 2, 30, 32, 50, 52, 54 }));

    // A valid class id that differs from the preset's in its last digit: settings of one plugin
    // must not be handed to another.
    auto otherDigit = vst3 ("t", "instrument", "vst3:0123456789ABCDEF0011223344556678");
    auto wrongRole = vst3 ("t", "midiFX");
    auto emptyComponent = vst3 ("t");
    emptyComponent.stateBytes = vstPreset (classId, {});
    // Empty settings are accepted only for a chosen instrument, so clearing the flag alone turns
    // the accepted state into a refused one.
    auto notChosen = chosen;
    notChosen.chosen = false;
    // The next three ids start from the chosen state without settings, so there is no preset to
    // disagree with and the form of the id itself decides: 31 digits, 33 digits, and 32 characters
    // with a G among them.
    auto shortId = chosen;
    shortId.pluginId = "vst3:0123456789ABCDEF001122334455667";
    auto longId = chosen;
    longId.pluginId = "vst3:0123456789ABCDEF00112233445566778";
    auto notHex = chosen;
    notHex.pluginId = "vst3:0123456789ABCDEG0011223344556677";
    auto garbage = vst3 ("t");
    garbage.stateBytes = { 1, 2, 3 };
    for (const auto* refused : { &otherDigit, &wrongRole, &emptyComponent, &notChosen, &shortId, &longId, &notHex, &garbage })
    {
        // Cleared before each call so that a message left by the previous case cannot satisfy the
        // check.
        error.clear();
        EXPECT_TRUE (ex::buildFlWrapperState (*refused, error).empty()) << refused->pluginId;
        EXPECT_EQ (error, "FL Studio export: VST3 settings are not in a readable form");
    }
}

TEST (FlStudioWrapperStates, ClapAndAudioUnit)
{
    std::string error;
    const auto clapState = ex::buildFlWrapperState (clap ("t"), error);
    EXPECT_EQ (numbersOf (clapState), (std::vector<std::uint32_t> { 1, 2, 30, 32, 50, 58, 54, 53 }));
    EXPECT_EQ (recordOf (clapState, 50)[0], 12);
    EXPECT_EQ (recordOf (clapState, 58), (Bytes { 'o', 'r', 'g', '.', 'e', 'x', 'a', 'm', 'p', 'l', 'e', '.', 's', 'y', 'n', 't', 'h' }));
    // The CLAP settings follow four zero bytes and carry no length of their own; the record's
    // length covers both.
    EXPECT_EQ (recordOf (clapState, 53), (Bytes { 0, 0, 0, 0, 9, 8, 7 }));

    // A CLAP effect is refused although the same state works as an instrument, unlike VST3 and
    // Audio Unit, where both roles give a wrapper.
    auto clapEffect = clap ("t", "audioFX");
    auto otherId = clap ("t");
    otherId.pluginId = "clap:org.example.other";
    auto noSettings = clap ("t");
    // Cuts off as many bytes as the settings hold, which leaves a preset with its plugin id but
    // nothing to load.
    noSettings.stateBytes.resize (noSettings.stateBytes.size() - 3);
    for (const auto* refused : { &clapEffect, &otherId, &noSettings })
    {
        error.clear();
        EXPECT_TRUE (ex::buildFlWrapperState (*refused, error).empty());
        EXPECT_EQ (error, "FL Studio export: CLAP settings are not in a readable form");
    }

    const auto au = ex::buildFlWrapperState (audioUnit ("t"), error);
    EXPECT_EQ (numbersOf (au), (std::vector<std::uint32_t> { 1, 2, 30, 32, 50, 51, 52, 54, 53 }));
    EXPECT_EQ (recordOf (au, 32), Bytes (12, 0));
    EXPECT_EQ (recordOf (au, 50)[0], 10);
    const auto codes = recordOf (au, 52);
    // The record orders the codes as manufacturer, type, subtype and ends with a zero word. The
    // preset text has subtype before type, so the codes must be found by key and not by position.
    EXPECT_EQ (u32At (codes, 0), 1095521792u);
    EXPECT_EQ (u32At (codes, 4), 1635085685u);
    EXPECT_EQ (u32At (codes, 8), 1718773097u);
    EXPECT_EQ (u32At (codes, 12), 0u);
    const auto text = auPresetText();
    const auto settings = recordOf (au, 53);
    // The preset text is carried unchanged after a 12-byte head whose second word is the text
    // length.
    EXPECT_EQ (u32At (settings, 4), text.size());
    EXPECT_EQ (std::string (settings.begin() + 12, settings.end()), text);

    const auto auEffect = ex::buildFlWrapperState (audioUnit ("t", "audioFX"), error);
    EXPECT_EQ (numbersOf (auEffect), (std::vector<std::uint32_t> { 1, 2, 30, 31, 32, 50, 51, 52, 54, 53 }));
    EXPECT_EQ (recordOf (auEffect, 50)[0], 9);
    // White space after the closing tag is accepted. The refused cases below show the limits: a
    // single space before the XML declaration or a letter after the end is enough to reject the
    // text.
    EXPECT_FALSE (ex::buildFlWrapperState (audioUnit ("t", "instrument", auPresetText ({}, " \t\r\n")), error).empty());

    // The bytes are a readable Audio Unit preset, so the format name alone causes this refusal.
    auto vst2 = audioUnit ("t");
    vst2.format = "vst2";
    for (const auto& refused : { audioUnit ("t", "instrument", auPresetText (" ")), audioUnit ("t", "instrument", auPresetText ({}, "x")),
                                 audioUnit ("t", "instrument", "<?xml?><plist></plist>"), vst2 })
    {
        error.clear();
        EXPECT_TRUE (ex::buildFlWrapperState (refused, error).empty());
        EXPECT_EQ (error, "FL Studio export: Audio Unit settings are not in a readable form");
    }
}

TEST (FlStudioWrapperStates, WrapperChannel)
{
    const auto split = ex::splitFlEvents (flTemplates().synth);
    const auto spans = ex::flChannelSpans (split.events);
    ASSERT_EQ (spans.size(), 1u);
    // A span is half open, from begin up to but not including end, so it can be used directly as
    // an iterator range.
    const std::vector<ex::FlEvent> block (split.events.begin() + (std::ptrdiff_t) spans[0].begin,
                                          split.events.begin() + (std::ptrdiff_t) spans[0].end);
    const Bytes state { 12, 0, 0, 0 };
    const auto wrapped = ex::makeFlWrapperChannelBlock (block, 2, "Lead", state);
    // The state becomes the whole payload of event 213. Its old size bytes must be gone, because
    // joining writes kept size bytes as they are and they would describe the template's payload.
    EXPECT_EQ (findEvent (wrapped, 213)->payload, state);
    EXPECT_TRUE (findEvent (wrapped, 213)->sizeBytes.empty());
    EXPECT_EQ (findEvent (wrapped, 212)->payload[16], 80);
    // Event 212 is changed in place: byte 16 is set, and the length stays that of the template.
    EXPECT_EQ (findEvent (wrapped, 212)->payload.size(), findEvent (block, 212)->payload.size());
    EXPECT_EQ (findEvent (wrapped, 201)->payload, utf16 ("Fruity Wrapper"));
    EXPECT_EQ (findEvent (wrapped, 203)->payload, utf16 ("Lead"));
    EXPECT_EQ (findEvent (wrapped, 64)->payload, (Bytes { 2, 0 }));
}

TEST (FlStudioInstrumentChannels, SamplersPerKeyAndASynthForTheRest)
{
    auto plan = flPlan ({ flTrack ("Drums", { flNote (0, 1, 36), flNote (1, 1, 38) }) });
    // Each sample covers exactly one key, and together they cover both notes, so no synth channel
    // is needed. The second sample has no part name and takes its channel name from the file, even
    // with a Windows path.
    plan.tracks[0].instrumentSamples = { sample ("/s/Kick.wav", 36, 36, "Kick"), sample ("C:\\Drums\\Snare 01.wav", 38, 38) };
    plan.tracks[0].color = "#00FF00";
    auto built = channelsOf (plan);
    ASSERT_EQ (built.channels.size(), 2u);
    EXPECT_TRUE (built.result.omitted.empty());
    const auto& kick = built.channels[0];
    EXPECT_TRUE (kick.isSampler);
    EXPECT_EQ (kick.key, 36);
    EXPECT_EQ (kick.name, "Kick");
    EXPECT_EQ (built.channels[1].name, "Snare 01");
    EXPECT_EQ (built.channels[1].channelIndex, 1);
    EXPECT_EQ (findEvent (kick.events, 203)->payload, utf16 ("Kick"));
    EXPECT_EQ (findEvent (kick.events, 196)->payload, utf16 ("/s/Kick.wav"));
    // Green is the second byte of a colour value, so "#00FF00" reads back as 0xFF00.
    EXPECT_EQ (valueOf (*findEvent (kick.events, 128)), 0xFF00u);
    // Key 36 is no root key of 60: event 135 names it right after the sample path.
    const auto path = std::find_if (kick.events.begin(), kick.events.end(), [] (const ex::FlEvent& e) { return e.id == 196; });
    ASSERT_NE (path + 1, kick.events.end());
    EXPECT_EQ ((path + 1)->id, 135);
    EXPECT_EQ (valueOf (*(path + 1)), 36u);

    // A note no sampler covers adds the synth channel.
    plan.tracks[0].notes.push_back (flNote (2, 1, 40));
    built = channelsOf (plan);
    ASSERT_EQ (built.channels.size(), 3u);
    EXPECT_FALSE (built.channels[2].isSampler);
    // The synth serves no single key, which is marked by -1.
    EXPECT_EQ (built.channels[2].key, -1);
    EXPECT_EQ (findEvent (built.channels[2].events, 201)->payload, utf16 ("3x Osc"));
    EXPECT_EQ (findEvent (built.channels[2].events, 203)->payload, utf16 ("Drums"));
    // The template's plugin starts unset up in every copy.
    EXPECT_EQ (findEvent (built.channels[2].events, 212)->payload[16] & 1, 0);
}

TEST (FlStudioInstrumentChannels, RootKeyNeedsNoKeyEvent)
{
    // Key 60 is the sampler's own root, so event 135 is written for 61 but not for 60.
    for (const auto& [key, hasKeyEvent] : { std::pair { 60, false }, std::pair { 61, true } })
    {
        auto plan = flPlan ({ flTrack ("Keys", { flNote (0, 1, key) }) });
        plan.tracks[0].instrumentSamples = { sample ("/loops/a.b.c", key, key) };
        const auto built = channelsOf (plan);
        ASSERT_EQ (built.channels.size(), 1u);
        EXPECT_EQ (built.channels[0].name, "a.b");
        EXPECT_EQ (findEvent (built.channels[0].events, 135) != nullptr, hasKeyEvent) << key;
    }
}

TEST (FlStudioInstrumentChannels, SamplesThatGetNoChannel)
{
    auto plan = flPlan ({ flTrack ("Drums", { flNote (0, 1, 36) }), flTrack ("Quiet"), flTrack ("Other", { flNote (0, 1, 36) }) });
    plan.unplacedSamples = { "Lost pad" };
    // Only A gets a sampler. B repeats key 36, NoPath has an empty path, c.wav has its low key
    // above its high key and d.wav has no range. e.wav is valid but spans 36 to 48, so it leads to
    // the notice and not to an omission.
    plan.tracks[0].instrumentSamples = { sample ("/a.wav", 36, 36, "A"), sample ("/b.wav", 36, 36, "B"), sample ("", 1, 1, "NoPath"),
                                         sample ("/c.wav", 50, 40), sample ("/d.wav", std::nullopt, std::nullopt), sample ("/e.wav", 36, 48) };
    plan.tracks[1].instrumentSamples = { sample ("/q.wav", 36, 36) };
    plan.tracks[2].instrumentSamples = { sample ("/a.wav", 36, 36, "A"), sample ("/f.wav", 30, 40) };
    const auto built = channelsOf (plan);
    // The order is fixed: samples without a track come first, then the tracks in plan order with
    // their samples in list order. A sample without a part name is listed by its path.
    EXPECT_EQ (built.result.omitted, (std::vector<ex::Omitted> {
                                         { "Lost pad", "Instrument sample is not on a track with notes", "" },
                                         { "B", "Second sample on the same key", "" },
                                         { "NoPath", "Instrument sample has an invalid path or key range", "" },
                                         { "/c.wav", "Instrument sample has an invalid path or key range", "" },
                                         { "/d.wav", "Instrument sample has an invalid path or key range", "" },
                                         { "/q.wav", "Instrument sample is not on a track with notes", "" } }));
    // Two tracks hold a sample that spans several keys, yet the notice appears once.
    EXPECT_EQ (built.result.notices, (std::vector<std::string> {
                                         "FL Studio export: samples that span several keys play on 3x Osc because their root key is unknown" }));
    // The same key on another track is its own channel.
    ASSERT_EQ (built.channels.size(), 2u);
    // The quiet track adds no channel, so the second channel belongs to the track at index 2. The
    // index counts plan tracks, not the tracks that got a channel.
    EXPECT_EQ (built.channels[1].trackIndex, 2);

    auto templates = flTemplates();
    plan.unplacedSamples.clear();
    // Key 36 needs the sampler and key 37, which no sample covers, needs the synth, so one track
    // asks for both templates.
    plan.tracks = { flTrack ("Drums", { flNote (0, 1, 36), flNote (0, 1, 37) }) };
    plan.tracks[0].instrumentSamples = { sample ("/a.wav", 36, 36, "A") };
    ex::FlWriteResult result;
    // The two templates are passed in swapped places. Each is checked for its kind, so neither is
    // used in the other's role and both gaps are reported.
    EXPECT_TRUE (ex::buildFlInstrumentChannels (plan, templates.synth, templates.sampler, result).empty());
    EXPECT_EQ (result.omitted, (std::vector<ex::Omitted> { { "A", "FL Studio export: no sampler channel template", "" },
                                                           { "Drums", "FL Studio export: no synth channel template", "" } }));
}

TEST (FlStudioInstrumentChannels, EveryInstrumentStateIsCarriedOrListedOnce)
{
    auto plan = flPlan ({ flTrack ("Lead", { flNote (0, 1, 60) }), flTrack ("Pad", { flNote (0, 1, 60) }), flTrack ("Silent"),
                          flTrack ("Old", { flNote (0, 1, 60) }), flTrack ("Apple", { flNote (0, 1, 60) }) });
    // Five tracks cover the outcomes: a carried state with a surplus one beside it, two that
    // cannot be used, states on a track without notes, an unsupported format and a carried Audio
    // Unit.
    auto vst2 = vst3 ("Old");
    vst2.format = "vst2";
    vst2.deviceName = "Old Synth";
    auto second = vst3 ("Lead");
    second.deviceName = "Second";
    auto unreadable = vst3 ("Pad", "instrument", "vst3:0123456789ABCDEF0011223344556678");
    unreadable.deviceName = "Mismatch";
    auto broken = vst3 ("Pad");
    broken.reason = "Plugin settings are missing";
    broken.deviceName = "Broken";
    auto silent = vst3 ("Silent");
    silent.deviceName = "No notes";
    auto chosenSilent = silent;
    // A chosen instrument without settings on a track without notes is dropped silently: it is
    // neither listed nor counted, while the plain state on the same track is both.
    chosenSilent.chosen = true;
    chosenSilent.stateBytes.clear();
    auto midi = vst3 ("Lead", "midiFX");
    midi.deviceName = "Arp";
    // The audio effect appears in neither the counts nor the omissions of this builder.
    auto effect = vst3 ("Lead", "audioFX");
    plan.pluginStates = { vst3 ("Lead"), second, unreadable, broken, silent, chosenSilent, vst2, midi, effect, audioUnit ("Apple") };

    const auto built = channelsOf (plan);
    // Of the ten states two are carried, on Lead and Apple, and six are left out, one for each
    // omission below. The chosen silent instrument and the audio effect make up the other two.
    EXPECT_EQ (built.result.pluginsCarried, 2);
    EXPECT_EQ (built.result.pluginsLeftOut, 6);
    EXPECT_EQ (built.result.omitted, (std::vector<ex::Omitted> {
                                         { "Second", "FL Studio export: a track can carry one plugin instrument", "" },
                                         { "Mismatch", "FL Studio export: VST3 settings are not in a readable form", "" },
                                         { "Broken", "Plugin settings are missing", "" },
                                         { "No notes", "FL Studio export: no notes play the plugin instrument", "" },
                                         { "Old Synth", "FL Studio export: only Audio Unit, VST3 and CLAP instruments are supported", "" },
                                         { "Arp", "FL Studio export: only instruments and audio effects are supported", "" } }));
    EXPECT_EQ (built.result.notices, (std::vector<std::string> { ex::flAudioUnitNotice }));

    // Channels are looked up by name because a plugin or synth channel is named after its track,
    // not after its device. The four names are the tracks with notes; Silent gets no channel.
    std::map<std::string, const ex::FlInstrumentChannel*> byName;
    for (const auto& channel : built.channels)
        byName[channel.name] = &channel;
    ASSERT_EQ (byName.size(), 4u);
    EXPECT_EQ (findEvent (byName["Lead"]->events, 201)->payload, utf16 ("Fruity Wrapper"));
    EXPECT_EQ (findEvent (byName["Apple"]->events, 201)->payload, utf16 ("Fruity Wrapper"));
    // A state whose wrapper cannot be made leaves its track the "3x Osc" channel.
    EXPECT_EQ (findEvent (byName["Pad"]->events, 201)->payload, utf16 ("3x Osc"));
    EXPECT_EQ (findEvent (byName["Old"]->events, 201)->payload, utf16 ("3x Osc"));
}
} // namespace
