/*
 * Checks how a track's devices, the installed plugin scan and the project's source format decide
 * the instrument cell of a clip row and whether the clip can be played with its plugin. The first
 * two tests call applyClipInstrumentCells directly on rows built here. The last one goes through
 * ProjectViewModel, where the same cells are filled from the rows and change when a scan arrives.
 */
#include "ViewModel/PageRows.h"
#include "Plugins/PluginRows.h"

#include "ViewModel/Project/ClipInstrumentCells.h"
#include "ViewModel/Project/ProjectPageModel.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tonvik::test;

namespace
{
using DeviceRow = TonvikQueries::ProjectViewRows::DeviceViewRow;

constexpr std::int64_t trackId = 7;

// The defaults describe a device that counts, with the role instrument on the test track. Cases
// override role or track, also with no value, to make a device that must be passed over.
DeviceRow instrument (std::string format, std::string name, std::optional<std::string> role = std::string ("instrument"),
                      std::optional<std::int64_t> track = trackId)
{
    DeviceRow row;
    row.device.format = std::move (format);
    row.device.name = std::move (name);
    row.device.role = std::move (role);
    row.trackId = track;
    return row;
}

/** A clip row on the test track as the MIDI tab builds it, with a label set before the call so
    that "left as it was" shows. */
ClipRowView clipRow (std::optional<double> bars = std::nullopt)
{
    ClipRowView row;
    row.clipId = 1;
    row.trackId = trackId;
    row.pluginPlayLabel = "before";
    // The row holds the length as one bar's share of the picture, so 12 bars are stored as 1/12.
    // Without a length the fraction stays unset, which stands for an unknown length.
    if (bars)
        row.notes.barFraction = 1.0 / *bars;
    return row;
}

// Replaces the check for a processor that can run the plugin and says no to each file, so the
// outcome does not depend on the machine running the test.
bool intelOnly (const juce::File&)
{
    return false;
}

// Serum and Pad are present as VST3 only and Diva as VST2 only, so a case can ask for the right
// name in the wrong format.
const auto installedHere = scanOf ({ installed ("vst3", "Serum.vst3"), installed ("vst3", "Pad.vst3"), installed ("vst2", "Diva.vst") });
} // namespace

TEST (ClipInstrumentCells, LabelsTooltipsAndPlayability)
{
    // A null pointer means no scan has run, while the default-constructed scan below has listed
    // nothing. Both must end in the same undecided state and not in "Not installed".
    const auto* noScan = static_cast<const tonvik::InstalledPluginScan*> (nullptr);
    const tonvik::InstalledPluginScan unlisted;
    const auto playSerum = juce::String ("Play with Serum. Instrument only, without the track's effects.");
    const auto onlyEight = juce::String ("\nWith the plugin, only the first 8 bars are played.");
    const auto otherFormats = juce::String ("Tonvik plays VST3, CLAP and Audio Unit instruments.");
    struct Case
    {
        const char* what;
        std::vector<DeviceRow> devices;
        const tonvik::InstalledPluginScan* scan;
        std::string sourceFormat;
        std::optional<double> bars;
        tonvik::PluginRunsHere runsHere;
        juce::String name, label, tooltip;
        bool playable;
    };
    const auto serum = instrument ("vst3", "Serum");
    const auto runs = &tonvik::pluginRunsOnThisMac;
    // Several cases settle which rule wins. Eight bars is the limit with a small tolerance, so
    // 8.0005 bars gets no label, while 12.3 bars rounds up to "8 of 13". "Intel only" replaces the
    // bar count even at 12 bars. Serum as CLAP is not installed although its VST3 is, and Diva as
    // VST2 is refused for its format although it is in the scan. In the last case only Serum
    // counts: the others have another role, a capitalised role, no role, another track or no
    // track.
    const std::vector<Case> cases = {
        { "installed, length unknown", { serum }, &installedHere, "ableton", std::nullopt, runs, "Serum", "before", playSerum, true },
        { "installed, 8 bars", { serum }, &installedHere, "ableton", 8.0, runs, "Serum", "before", playSerum, true },
        { "installed, a hair over 8 bars", { serum }, &installedHere, "ableton", 8.0005, runs, "Serum", "before", playSerum, true },
        { "installed, 12 bars", { serum }, &installedHere, "ableton", 12.0, runs, "Serum", "(8 of 12 bars)", playSerum + onlyEight, true },
        { "installed, 12.3 bars", { serum }, &installedHere, "ableton", 12.3, runs, "Serum", "(8 of 13 bars)", playSerum + onlyEight, true },
        { "installed, no processor to run it", { serum }, &installedHere, "ableton", 12.0, &intelOnly, "Serum", "Intel only",
          "This plugin runs only on Intel Macs, so Tonvik cannot play it.", false },
        { "CLAP not installed", { instrument ("clap", "Serum") }, &installedHere, "bitwig", std::nullopt, runs, "Serum", "Not installed",
          "Install this plugin to hear it.", false },
        { "installed only as VST2", { instrument ("vst3", "Diva") }, &installedHere, "ableton", std::nullopt, runs, "Diva",
          "Not installed", "Install this plugin to hear it.", false },
        { "no scan yet", { serum }, noScan, "ableton", 12.0, runs, "Serum", "before", "Serum", false },
        { "a scan that listed nothing", { serum }, &unlisted, "ableton", 12.0, runs, "Serum", "before", "Serum", false },
        { "settings not readable from the DAW", { serum }, &installedHere, "mixcraft", std::nullopt, runs, "Serum",
          "Settings unknown", "Tonvik cannot read this plugin's settings from this DAW.", false },
        { "a DAW that gives no sound", { serum }, &installedHere, "logic", std::nullopt, runs, "Serum", "Settings unknown",
          "Tonvik cannot read this plugin's settings from this DAW.", false },
        { "built in", { instrument ("builtin", "Operator") }, &installedHere, "ableton", std::nullopt, runs, "Operator", "Built-in",
          "Built-in instruments of a DAW cannot be played outside of it.", false },
        { "VST2", { instrument ("vst2", "Diva") }, &installedHere, "ableton", std::nullopt, runs, "Diva", "VST2", otherFormats, false },
        { "another format", { instrument ("aax", "Pad") }, &installedHere, "protools", std::nullopt, runs, "Pad", "Other", otherFormats,
          false },
        { "two instruments", { serum, instrument ("builtin", "Operator") }, &installedHere, "ableton", 12.0, runs, "Serum, Operator",
          "(Several)", "This track has more than one instrument.", false },
        { "devices of other roles and tracks do not count",
          { instrument ("vst3", "Echo", std::string ("audioFX")), instrument ("vst3", "Pad", std::string ("instrument"), trackId + 1),
            instrument ("vst3", "Pad", std::nullopt), instrument ("vst3", "Pad", std::string ("Instrument")),
            instrument ("vst3", "Pad", std::string ("instrument"), std::nullopt), serum },
          &installedHere, "ableton", std::nullopt, runs, "Serum", "before", playSerum, true },
    };
    for (const auto& c : cases)
    {
        std::vector<ClipRowView> rows { clipRow (c.bars) };
        // The label is overwritten only where there is something to say: "before" survives for a
        // playable plugin within the limit and for an undecided scan.
        applyClipInstrumentCells (c.devices, c.scan, c.sourceFormat, rows, c.runsHere);
        const auto& row = rows[0];
        EXPECT_EQ (row.instrumentName, c.name) << c.what;
        EXPECT_EQ (row.pluginPlayLabel, c.label) << c.what;
        EXPECT_EQ (row.pluginPlayTooltip, c.tooltip) << c.what;
        EXPECT_EQ (row.pluginPlayable, c.playable) << c.what;
        const auto& cell = row.cells[ClipRowView::instrumentColumn];
        EXPECT_EQ (cell.text, c.name) << c.what;
        // The cell carries the short label as its tooltip, while the long explanation stays in
        // pluginPlayTooltip.
        EXPECT_EQ (cell.tooltip, c.label) << c.what;
        // Known refers to the instrument's name, so it is true even for a plugin that cannot be
        // played.
        EXPECT_TRUE (cell.known) << c.what;
        EXPECT_FALSE (cell.number.has_value()) << c.what;
    }
}

TEST (ClipInstrumentCells, RowsWithoutAnInstrumentStayAsTheyWere)
{
    // Twelve bars would bring the "(8 of 12 bars)" label if a device counted. Each field gets a
    // value the function would not write itself, so any write to the row shows up.
    auto untouched = clipRow (12.0);
    untouched.instrumentName = "kept";
    untouched.pluginPlayTooltip = "kept";
    untouched.cells[ClipRowView::instrumentColumn] = { "kept", "kept", false, 3.0 };
    std::vector<ClipRowView> rows { untouched };
    // An effect and a device without a role are both on the clip's own track, so only the role
    // keeps them out.
    applyClipInstrumentCells ({ instrument ("vst3", "Echo", std::string ("audioFX")), instrument ("vst3", "Pad", std::nullopt) },
                              &installedHere, "ableton", rows);
    const auto& row = rows[0];
    EXPECT_EQ (row.instrumentName, "kept");
    EXPECT_EQ (row.pluginPlayLabel, "before");
    EXPECT_EQ (row.pluginPlayTooltip, "kept");
    EXPECT_FALSE (row.pluginPlayable);
    EXPECT_EQ (row.cells[ClipRowView::instrumentColumn].text, "kept");
    EXPECT_FALSE (row.cells[ClipRowView::instrumentColumn].known);
    EXPECT_EQ (row.cells[ClipRowView::instrumentColumn].number, 3.0);
}

TEST (ClipInstrumentCells, ThePageFillsTheCellsAndAScanMakesTheClipPlayable)
{
    auto rows = pageRows();
    TonvikQueries::ClipLibraryRow clip;
    clip.clipId = 1;
    clip.trackId = trackId;
    clip.name = "Lead";
    // Twelve bars of four beats at 960 ticks make 46080 ticks; with a 4/4 bar of 3840 ticks the
    // picture's bar fraction becomes 1/12, from which the label reads 12 bars.
    clip.usedTicks = tonvik::Value<std::int64_t>::of (12 * 4 * 960, tonvik::Origin::computed);
    clip.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::of (quarterNotes ({ 60, 64 }), tonvik::Origin::computed);
    rows.clipLibrary = { clip };
    rows.devices = { instrument ("vst3", "Serum") };

    ProjectViewModel model;
    model.setRows (rows);
    ASSERT_EQ (model.clips().size(), 1u);
    EXPECT_EQ (model.clips()[0].cells[ClipRowView::instrumentColumn].text, "Serum");
    EXPECT_EQ (model.clips()[0].pluginPlayTooltip, "Serum") << "before a scan only the name is known";
    EXPECT_FALSE (model.clips()[0].pluginPlayable);

    // Setting the scan after the rows must refresh clips that are already built, without another
    // setRows. The row is fetched again afterwards, so the test does not rely on an earlier
    // reference staying valid.
    model.setPluginScan (installedHere);
    const auto& row = model.clips()[0];
    EXPECT_TRUE (row.pluginPlayable);
    EXPECT_EQ (row.pluginPlayLabel, "(8 of 12 bars)") << "the 4/4 bar length reached the picture";
    EXPECT_EQ (row.cells[ClipRowView::instrumentColumn].tooltip, "(8 of 12 bars)");
}
