/*
 * Checks the instrument that an export can give to MIDI tracks which bring none of their own. The
 * choice is kept in the settings, whose writes go through a queue, so the fixture waits for that
 * queue before a value is read back. The remaining tests use plans in memory:
 * injectExportInstrumentChoice turns a choice into plugin states marked as chosen, and
 * injectExportInstrumentState then fills in bytes where such a state has none.
 * readExportInstrumentState gets bytes of this kind from a file and accepts them only as a preset
 * of the chosen plugin.
 */
#include "Plugins/SourceProjects.h"

#include "Core/PluginStates/ClapPreset.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Places/TonvikPaths.h"
#include "Library/Writing/WriteQueue.h"
#include "Plugins/ExportSounds/ExportInstrumentState.h"
#include "Support/MessagePump.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
using namespace tonvik::test;

// Gives each test a library in a fresh folder with the settings on top of it, so no test sees a
// choice stored by another.
struct Settings : ::testing::Test
{
    // open returns an error text that is empty on success. A fatal failure in SetUp keeps the test
    // body from running on a library that is not open.
    void SetUp() override { ASSERT_EQ (library.open(), ""); }

    // Puts a raw text under a key without the checks of saveExportInstrumentChoice, so settings
    // can be planted that saving would not produce.
    void store (const juce::String& key, const juce::String& value)
    {
        config.writeText (key, value);
        written();
    }

    // Pumps messages until the library has no write outstanding, and must follow each save before
    // the setting is compared. The assertion leaves only this helper: after a timeout the test is
    // marked as failed but goes on.
    void written()
    {
        ASSERT_TRUE (pumpMessagesUntil ([this] { return ! library.writeQueue()->hasOutstandingWrites(); }));
    }

    // Members are built in the order of their declaration. The library is made from the paths and
    // the settings from the library, so this order has to stay.
    TonvikPaths paths { juce::File (freshFolder ("settings").string()).getChildFile ("Tonvik") };
    TonvikLibrary library { paths };
    AppConfig config { library };
};

ExportInstrumentChoice choiceOf (std::string format, std::string pluginId, std::string name = "Keys", std::string vendor = "Maker")
{
    ExportInstrumentChoice choice;
    choice.format = std::move (format);
    choice.pluginId = std::move (pluginId);
    choice.name = std::move (name);
    choice.vendor = std::move (vendor);
    return choice;
}

// Joins the fields so that a whole choice compares as one string; an empty choice reads "|||".
// presetSource is not part of it and has to be checked separately.
std::string shown (const ExportInstrumentChoice& choice)
{
    return choice.format + "|" + choice.pluginId + "|" + choice.name + "|" + choice.vendor + (choice.notInstalled ? "|not installed" : "");
}

const std::string vst3Id = std::string ("vst3:") + synthClassId;

TEST_F (Settings, ChoicesAreRememberedPerFamily)
{
    // The last argument names a family of exports, not a plugin format: under "vst3" a CLAP choice
    // is valid as well. That family uses the key without an ending, and "au" uses the one ending
    // in "_au".
    store ("export_instrument_choice", R"({"format": "clap", "pluginId": "clap:com.maker.keys", "name": "Keys", "vendor": "Maker"})");
    store ("export_instrument_choice_au", "");
    EXPECT_EQ (shown (loadExportInstrumentChoice (config, "vst3")), "clap|clap:com.maker.keys|Keys|Maker");
    EXPECT_EQ (shown (loadExportInstrumentChoice (config, "au")), "|||") << "Logic exports read their own key";
    // The very text that was accepted under the other key is refused here, so the format is
    // checked against the family when loading too.
    store ("export_instrument_choice_au", R"({"format": "clap", "pluginId": "clap:com.maker.keys", "name": "Keys", "vendor": "Maker"})");
    EXPECT_EQ (shown (loadExportInstrumentChoice (config, "au")), "|||") << "a CLAP choice is no Audio Unit";

    // The quotes in the name must be escaped when written and come back unchanged when read. An
    // empty vendor is allowed as long as the member is there.
    saveExportInstrumentChoice (config, choiceOf ("vst3", vst3Id, "Grand \"Piano\"", ""), "vst3");
    written();
    EXPECT_EQ (config.readText ("export_instrument_choice"),
               juce::String ("{\r\n  \"format\": \"vst3\",\r\n  \"pluginId\": \"") + vst3Id
                   + "\",\r\n  \"name\": \"Grand \\\"Piano\\\"\",\r\n  \"vendor\": \"\"\r\n}")
        << "the framework's multi-line form, members in this order";
    EXPECT_EQ (shown (loadExportInstrumentChoice (config, "vst3")), "vst3|" + vst3Id + "|Grand \"Piano\"|");

    saveExportInstrumentChoice (config, choiceOf ("au", "au:aumu:Keys:Makr"), "au");
    // Saving a stock instrument does not leave the earlier VST3 choice standing but empties its
    // key. The Audio Unit choice under the other key is not touched.
    saveExportInstrumentChoice (config, choiceOf ("stock", "stock:reaper:reasynth", "ReaSynth"), "vst3");
    written();
    EXPECT_EQ (config.readText ("export_instrument_choice"), "") << "stock instruments are never remembered";
    EXPECT_EQ (shown (loadExportInstrumentChoice (config, "vst3")), "|||");
    EXPECT_EQ (shown (loadExportInstrumentChoice (config, "au")), "au|au:aumu:Keys:Makr|Keys|Maker");

    // Each pair is refused for its own reason: an Audio Unit for "vst3", a VST3 for "au", and a
    // choice without a plugin id. The "au" key still holds the choice saved above, so the second
    // pair shows that a refused save clears what was there.
    for (const auto& [family, choice] : { std::pair { "vst3", choiceOf ("au", "au:aumu:Keys:Makr") }, std::pair { "au", choiceOf ("vst3", vst3Id) },
                                          std::pair { "vst3", choiceOf ("vst3", "") } })
    {
        saveExportInstrumentChoice (config, choice, family);
        written();
        EXPECT_EQ (config.readText (family == std::string ("au") ? "export_instrument_choice_au" : "export_instrument_choice"), "") << shown (choice);
    }
}

TEST_F (Settings, SettingsThatAreNoChoiceAreIgnored)
{
    // A setting is taken whole or not at all: one missing member, here the vendor, or a number in
    // place of the name drops the others too. A stock instrument is refused even if someone wrote
    // it into the settings.
    for (const auto* text : { "", "not json", "[]", R"({"format": "vst3", "pluginId": "vst3:x", "name": "Keys"})",
                              R"({"format": "vst3", "pluginId": "vst3:x", "name": 7, "vendor": ""})",
                              R"({"format": "vst3", "pluginId": "", "name": "Keys", "vendor": ""})",
                              R"({"format": "stock", "pluginId": "stock:reaper:reasynth", "name": "ReaSynth", "vendor": ""})" })
    {
        store ("export_instrument_choice", text);
        EXPECT_EQ (shown (loadExportInstrumentChoice (config, "vst3")), "|||") << text;
    }
}

TEST (ExportInstrument, AChoiceThatIsNotInstalledKeepsOnlyItsName)
{
    auto choice = choiceOf ("vst3", vst3Id);
    choice.presetSource = "Song";
    // An installed choice passes through unchanged. Its presetSource is compared on its own
    // because the joined text leaves it out.
    EXPECT_EQ (shown (exportInstrumentChoiceIfInstalled (choice, true)), shown (choice));
    EXPECT_EQ (exportInstrumentChoiceIfInstalled (choice, true).presetSource, "Song");
    // Only the name and the flag survive. Format, id, vendor and preset source are emptied, so
    // nothing of the missing plugin can be used further on.
    const auto missing = exportInstrumentChoiceIfInstalled (choice, false);
    EXPECT_EQ (shown (missing), "||Keys||not installed");
    EXPECT_EQ (missing.presetSource, "");
}

tonvikExport::Track track (std::string id, int notes, std::string name = {}, std::string parent = {})
{
    tonvikExport::Track t;
    t.id = std::move (id);
    t.name = std::move (name);
    t.parent = std::move (parent);
    // The notes keep their default values; for these tests only their number matters.
    t.notes.resize (static_cast<std::size_t> (notes));
    return t;
}

/** A folder with a member, a MIDI track with notes, one without, an audio track, a track of no
    source track and one that plays an instrument of the source. */
tonvikExport::Plan mixedPlan()
{
    tonvikExport::Plan plan;
    // Only "keys" qualifies. "folder" has 2 notes but is the parent of "member"; "member", "empty"
    // and "drums" have none; the sixth track has notes but no id; and "own" has 5 notes and an
    // instrument already.
    plan.tracks = { track ("folder", 2), track ("member", 0, "", "folder"), track ("keys", 4), track ("empty", 0), track ("drums", 0),
                    track ("", 3), track ("own", 5) };
    // Index 4 is "drums"; inserting a track before it means changing this number.
    plan.tracks[4].contentType = "audio";
    ExportPluginState own;
    own.trackKey = "own";
    own.role = "instrument";
    // The state says that its settings are lost, yet it still counts as the track's instrument, so
    // the choice must not take its place.
    own.reason = "Plugin settings are missing";
    plan.pluginStates.push_back (own);
    return plan;
}

TEST (ExportInstrument, OnlyMidiTracksWithNotesAndNoInstrumentGetTheChoice)
{
    auto plan = mixedPlan();
    injectExportInstrumentChoice (plan, choiceOf ("vst3", vst3Id, "Keys.VST3"));
    // The new state is appended after the one already in the plan, so index 0 stays the source's
    // own instrument and index 1 is the chosen one.
    ASSERT_EQ (plan.pluginStates.size(), 2u);
    const auto& chosen = plan.pluginStates[1];
    EXPECT_EQ (chosen.trackKey, "keys");
    EXPECT_EQ (chosen.trackIndex, 0);
    EXPECT_EQ (chosen.format, "vst3");
    EXPECT_EQ (chosen.stateKind, "vstpreset");
    EXPECT_EQ (chosen.pluginId, vst3Id);
    EXPECT_EQ (chosen.deviceName, "Keys") << "the bundle's ending goes";
    EXPECT_EQ (chosen.vendor, "Maker");
    EXPECT_EQ (chosen.role, "instrument");
    EXPECT_EQ (chosen.enabled, true);
    EXPECT_TRUE (chosen.chosen);
    // The choice says only which plugin to use. For a VST3 the bytes are filled in by a later
    // step.
    EXPECT_TRUE (chosen.stateBytes.empty());
    EXPECT_TRUE (chosen.reason.empty() && chosen.statePath.empty() && chosen.fileName.empty());
}

TEST (ExportInstrument, EachKindOfChoiceBecomesItsState)
{
    // A bundle ending is cut for VST3 and Audio Units in any letter case, but not for CLAP or
    // stock instruments, and a name that is nothing but the ending stays whole. An id starting
    // with "stock:" outweighs the format: an empty format and "vst3" both become "stock", without
    // a kind of state.
    const struct
    {
        ExportInstrumentChoice choice;
        const char* format;
        const char* kind;
        const char* name;
    } cases[] = {
        { choiceOf ("vst3", "vst3:0123456789abcdef0123456789abcdef", ".vst3"), "vst3", "vstpreset", ".vst3" },
        { choiceOf ("clap", "clap:com.maker.keys", "Keys.vst3"), "clap", "clap-preset", "Keys.vst3" },
        { choiceOf ("au", "au:aumu:Keys:Makr", "Keys.Vst3"), "au", "aupreset", "Keys" },
        { choiceOf ("", "stock:reaper:reasynth", "ReaSynth.vst3"), "stock", "", "ReaSynth.vst3" },
        { choiceOf ("vst3", "stock:ableton:operator"), "stock", "", "Keys" },
    };
    for (const auto& c : cases)
    {
        auto plan = mixedPlan();
        injectExportInstrumentChoice (plan, c.choice);
        ASSERT_EQ (plan.pluginStates.size(), 2u) << shown (c.choice);
        EXPECT_EQ (plan.pluginStates[1].format, c.format);
        EXPECT_EQ (plan.pluginStates[1].stateKind, c.kind);
        EXPECT_EQ (plan.pluginStates[1].deviceName, c.name);
    }

    // An id has to be well formed to its last character. Refused are a 32-digit class id ending in
    // "g", one that is too short, a CLAP prefix with nothing after it, a wrong separator and one
    // colon too many, and besides them an unsupported format and an empty choice. The plan then
    // keeps its 1 state.
    for (const auto& refused : { choiceOf ("vst3", "vst3:0123456789ABCDEF0123456789ABCDEg"), choiceOf ("vst3", "vst3:0123"),
                                 choiceOf ("clap", "clap:"), choiceOf ("au", "au:aumu-Keys:Makr"), choiceOf ("au", "au:aumu:Keys:Makr:"),
                                 choiceOf ("vst2", "vst2:1234"), ExportInstrumentChoice {} })
    {
        auto plan = mixedPlan();
        injectExportInstrumentChoice (plan, refused);
        EXPECT_EQ (plan.pluginStates.size(), 1u) << shown (refused);
    }
}

TEST (ExportInstrument, AnAudioUnitChoiceCarriesAPresetOfItsCodes)
{
    auto plan = mixedPlan();
    // The id names type, subtype and manufacturer in that order, while the preset lists them the
    // other way round. The bytes are compared as a whole, so the order of the keys and the lack of
    // spaces count too.
    injectExportInstrumentChoice (plan, choiceOf ("au", "au:aumu:Keys:Makr"));
    const auto& bytes = plan.pluginStates.at (1).stateBytes;
    EXPECT_EQ (std::string (bytes.begin(), bytes.end()),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>manufacturer</key><integer>"
                   + std::to_string (fourCc ("Makr")) + "</integer><key>subtype</key><integer>" + std::to_string (fourCc ("Keys"))
                   + "</integer><key>type</key><integer>" + std::to_string (fourCc ("aumu")) + "</integer></dict></plist>");
}

TEST (ExportInstrument, DefaultSettingsGoToChosenVst3AndClapInstrumentsOnly)
{
    tonvikExport::Plan plan;
    const auto stateOf = [] (std::string format, bool chosen, Bytes bytes = {}, std::string role = "instrument")
    {
        ExportPluginState state;
        state.format = std::move (format);
        state.chosen = chosen;
        state.stateBytes = std::move (bytes);
        state.role = std::move (role);
        return state;
    };
    // Two states are meant to take the defaults and four to refuse them: an Audio Unit, one that
    // was not chosen, one that already has bytes of its own, and an effect. The expected list
    // below has the results in the same order.
    plan.pluginStates = { stateOf ("vst3", true), stateOf ("clap", true), stateOf ("au", true), stateOf ("vst3", false),
                          stateOf ("clap", true, bytesOf ("own")), stateOf ("vst3", true, {}, "audioFX") };
    // This call comes first, while the states are still empty; after the real bytes it could no
    // longer show that nothing was changed.
    injectExportInstrumentState (plan, {});
    EXPECT_TRUE (plan.pluginStates[0].stateBytes.empty()) << "no bytes change nothing";

    injectExportInstrumentState (plan, bytesOf ("defaults"));
    std::vector<std::string> got;
    for (const auto& state : plan.pluginStates)
        got.emplace_back (state.stateBytes.begin(), state.stateBytes.end());
    EXPECT_EQ (got, (std::vector<std::string> { "defaults", "defaults", "", "", "own", "" }));
}

TEST (ExportInstrument, TheStateFileMustBeAPresetOfTheChosenPlugin)
{
    const auto folder = juce::File (freshFolder ("states").string());
    // One fixed file serves both formats. It ends in ".vstpreset" even when it holds a CLAP
    // preset, so the reader has to judge by the content and not by the ending.
    const auto file = exportInstrumentStateFile (folder);
    EXPECT_EQ (file.getFileName(), "export_instrument_state.vstpreset");

    Vst3File preset;
    preset.classId = "0123456789abcdef0123456789abcdef";
    preset.component = bytesOf ("defaults");
    const auto vst3 = preset.build();
    Bytes clap;
    ASSERT_TRUE (writeClapPreset ("com.maker.keys", bytesOf ("defaults"), clap));
    // The start of a CLAP preset and nothing more: the word "clap", the length of the id in four
    // big-endian bytes and the id, "com.maker.keys" with its 14 characters. The plugin matches,
    // but no state follows, so it is refused.
    Bytes headOnly = bytesOf ("clap");
    appendBe (headOnly, 14, 4);
    appendText (headOnly, "com.maker.keys");

    // Class ids compare without regard to letter case, prefix included, while "CLAP:" in capitals
    // is refused. Half a class id does not match as a beginning, and a preset of one format never
    // serves an id of the other.
    const struct
    {
        Bytes content;
        const char* pluginId;
        bool accepted;
    } cases[] = {
        { vst3, "VST3:0123456789ABCDEF0123456789ABCDEF", true },
        { vst3, "vst3:0123456789abcdef0123456789abcdef", true },
        { vst3, "vst3:FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", false },
        { vst3, "vst3:0123456789abcdef", false },
        { clap, "clap:com.maker.keys", true },
        { clap, "CLAP:com.maker.keys", false },
        { clap, "clap:com.maker.other", false },
        { headOnly, "clap:com.maker.keys", false },
        { vst3, "clap:com.maker.keys", false },
        { clap, "vst3:0123456789ABCDEF0123456789ABCDEF", false },
        { {}, "clap:com.maker.keys", false },
        { vst3, "au:aumu:Keys:Makr", false },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (file.replaceWithData (c.content.data(), c.content.size()));
        // An accepted file comes back whole, byte for byte, and a refused one as no bytes, the
        // same as a missing file.
        EXPECT_EQ (readExportInstrumentState (file, c.pluginId), c.accepted ? c.content : Bytes {}) << c.pluginId;
    }
    EXPECT_TRUE (readExportInstrumentState (folder.getChildFile ("missing.vstpreset"), "clap:com.maker.keys").empty());
}
} // namespace
} // namespace tonvik
