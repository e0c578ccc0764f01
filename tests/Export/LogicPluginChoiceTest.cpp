/*
 * Tests how plug-in states from a plan are given to tracks, first for instruments and then for
 * effects. Both choosers return the placed plug-ins, the omissions with their reasons, and one
 * flag per state telling whether it was dealt with. States left unflagged remain for the caller to
 * report. Track numbers are positions in the lists passed in, counted from 1.
 */
#include "LogicWriterFixtures.h"

#include "Export/Logic/LogicEffectChoice.h"
#include "Export/Logic/LogicInstrumentChoice.h"

#include <gtest/gtest.h>

using namespace writerTest;
namespace ex = tonvikExport;

namespace
{
// The single byte 'p' stands in for the settings and shows up again in the expected results.
// Without an id argument, the one set by pluginState stays.
tonvik::ExportPluginState instrument (std::string track, std::string format, std::string name, std::string id = {})
{
    auto state = pluginState (std::move (track), 0, format, std::move (name), { 'p' }, "instrument");
    if (! id.empty())
        state.pluginId = std::move (id);
    return state;
}
} // namespace

TEST (LogicPluginChoice, OneAudioUnitOrLogicStockInstrumentPerTrack)
{
    auto p = plan();
    p.tracks = { track ("Keys", "k"), track ("Lead", "l"), track ("Pad", "p"), track ("Bass", "b") };
    auto refused = instrument ("k", "au", "Broken");
    // A state with a reason is reported and does not use up the track's place, so "First" is still
    // taken and only "Second" is one too many.
    refused.reason = "Plugin settings cannot be read";
    auto off = instrument ("b", "au", "Quiet");
    // A switched-off instrument is still placed and keeps its disabled state.
    off.enabled = false;
    p.pluginStates = { refused,
                       instrument ("k", "au", "First"),
                       instrument ("k", "au", "Second"),
                       instrument ("l", "vst3", "Vst"),
                       instrument ("l", "stock", "ReaSynth", "stock:reaper:reasynth"),
                       instrument ("p", "stock", "ES2", "stock:logic:es2"),
                       off,
                       instrument ("none", "au", "Elsewhere") };
    // These point into the plan's own vector, so no track may be added to it afterwards.
    const std::vector<const ex::Track*> tracks { &p.tracks[0], &p.tracks[1], &p.tracks[2], &p.tracks[3] };

    const auto choice = chooseLogicInstruments (p, tracks);
    // The fields are track number, name, settings, stock id and enabled. Of "stock:logic:es2" only
    // "es2" remains, while an Audio Unit has an empty stock id. Track 2 is absent because both of
    // its candidates were refused.
    EXPECT_EQ (choice.plugins, (std::vector<tonvik::LogicInstrumentPlugin> { { 1, "First", "p", "", true },
                                                                             { 3, "ES2", "p", "es2", true },
                                                                             { 4, "Quiet", "p", "", false } }));
    EXPECT_EQ (texts (choice.omitted), (std::vector<std::string> {
                                           "Broken | Plugin settings cannot be read | track Keys",
                                           "Second | Only one instrument plugin can be placed on a track | track Keys",
                                           "Vst | Logic export: Logic loads Audio Units only | track Lead",
                                           "ReaSynth | This instrument cannot be written to Logic | track Lead" }));
    // Refused states count as handled too, since they have their entry. Only the last one, whose
    // track is not in the list, stays open.
    EXPECT_EQ (choice.handled, (std::vector<bool> { true, true, true, true, true, true, true, false }));
}

TEST (LogicPluginChoice, EffectsGoBySlotIndexToInstrumentOrAudioTracks)
{
    auto p = plan();
    p.tracks = { track ("Keys", "k"), track ("Drums", "d", "audio"), track ("Gone", "g") };
    auto withReason = pluginState ("d", 5, "au", "Odd");
    withReason.reason = "Plugin settings cannot be read";
    p.pluginStates = { pluginState ("k", 2, "au", "Delay"),   pluginState ("k", 0, "au", "Eq"),   pluginState ("k", 1, "au", "Comp"),
                       pluginState ("d", 0, "au", "Gate"),    pluginState ("d", 1, "vst3", "Verb"), withReason,
                       pluginState ("g", 0, "au", "Lost"),    pluginState ("k", 3, "au", "Chosen", { 1 }, "instrument") };
    const std::vector<const ex::Track*> instruments { &p.tracks[0] };
    // The first track is in both lists, and the results below show that its effects go to the
    // instrument side.
    const std::vector<const ex::Track*> audio { &p.tracks[1], &p.tracks[0] };
    // Seven flags for eight states: the chooser has to extend the list, as the eight expected at
    // the end show.
    std::vector<bool> handled (7, false);

    const auto choice = chooseLogicEffects (p, instruments, audio, handled);
    std::vector<std::string> placed;
    for (const auto& effect : choice.plugins)
        placed.push_back (effect.name + (effect.instrumentTrack ? " on instrument " : " on audio ") + std::to_string (effect.track));
    // Slots are worked through across tracks, not track by track: slot 0 gives "Eq" and "Gate",
    // slot 1 "Comp", slot 2 "Delay", although the plan lists "Delay" first.
    EXPECT_EQ (placed, (std::vector<std::string> { "Eq on instrument 1", "Gate on audio 1", "Comp on instrument 1", "Delay on instrument 1" }));
    EXPECT_EQ (texts (choice.omitted), (std::vector<std::string> { "Verb | Logic export: Logic loads Audio Units only | track Drums",
                                                                   "Odd | Plugin settings cannot be read | track Drums" }));
    // The effect of a track that became nothing, and the instrument, stay for the writer.
    EXPECT_EQ (handled, (std::vector<bool> { true, true, true, true, true, true, false, false }));
}
