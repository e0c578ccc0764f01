/*
 * Checks how controller points of a pattern become curves with values from 0 to 1, and how points
 * that cannot be carried over are counted. Small builders make pitch bend and controller points
 * and a one-channel project around them. The first test flattens the curves to text so that a
 * whole result fits in one table row; the second looks only at the findings. Positions are ticks
 * at 96 per beat throughout.
 */
#include "Core/Formats/FlStudio/FlCurves.h"
#include "FlGatheredFrom.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
using tonvik::ImportFinding;
using tonvik::flstudio::FlController;
using tonvik::flstudio::FlGathered;

constexpr FlController pitchBend (std::uint32_t position, std::int32_t cents, std::uint32_t channel = 0)
{
    return { position, 4, 0, channel, 0, cents };
}

constexpr FlController controller (std::uint32_t position, std::int32_t value, std::uint32_t channel = 0)
{
    return { position, 1, 128, channel, 0, value };
}

/** One channel playing `plugin`, one pattern with a note on it and the given points. */
FlGathered withPoints (const std::string& plugin, std::vector<FlController> points)
{
    FlGathered gathered;
    gathered.channels.push_back ({ 0, "Lead", {}, plugin, 2u, {}, {}, {} });
    gathered.patterns.push_back ({ 1, {}, { { 0, 96, 0, 60, 100, {} } }, std::move (points) });
    return gathered;
}

/** "pitchBend: 0.5@0 1@0.5 | channelController: ..." */
std::string curvesText (const std::vector<tonvik::XmlNode>& curves)
{
    std::string text;
    for (const auto& curve : curves)
    {
        text += (text.empty() ? "" : " | ") + *curve.children.at (0).findAttribute ("expression") + ":";
        // Starts at 1 because the first child names the target of the curve and the points follow
        // it.
        for (std::size_t i = 1; i < curve.children.size(); ++i)
            text += " " + *curve.children[i].findAttribute ("value") + "@" + *curve.children[i].findAttribute ("time");
    }
    return text;
}

TEST (FlCurves, PointsOfAPatternChannel)
{
    struct Case
    {
        const char* what;
        std::string plugin;
        std::vector<FlController> points;
        std::string curves;
    };
    // Pitch bend maps -200 to 200 cents onto 0 to 1, so 100 cents give (100 + 200) / 400 = 0.75.
    // Controllers are divided by the plugin's own maximum, 127 for the MIDI plugin and 65535 for
    // FLEX. One value out of range removes the valid points of its curve too. Pitch bend comes
    // before controllers whatever the order of the points, as the FLEX case shows. In the last
    // case the third point is well formed but sits on channel 1, while channel 0 is asked for.
    const Case cases[] {
        { "pitch bend in cents around the centre", "Sytrus", { pitchBend (0, 0), pitchBend (48, 200), pitchBend (96, -200) },
          "pitchBend: 0.5@0 1@0.5 0@1" },
        { "a point beyond two semitones drops the whole curve", "Sytrus", { pitchBend (0, 0), pitchBend (48, 201) }, "" },
        { "controllers of the MIDI plugin, spelt as FL 20 does", "MIDI Out", { controller (0, 127), controller (24, 0) },
          "channelController: 1@0 0@0.25" },
        { "controllers of FLEX in 16 bits", "FLEX", { controller (0, 65535), pitchBend (0, 100) },
          "pitchBend: 0.75@0 | channelController: 1@0" },
        { "no controller curve for other plugins", "Sytrus", { controller (0, 64) }, "" },
        { "a controller value beyond the plugin's range", "MIDI out", { controller (0, 128) }, "" },
        { "points with flags or of another kind are passed over", "MIDI Out",
          { { 0, 4, 0, 0, 1, 0 }, { 0, 2, 0, 0, 0, 0 }, controller (0, 1, 1) }, "" },
    };
    for (const auto& c : cases)
    {
        const auto gathered = withPoints (c.plugin, c.points);
        EXPECT_EQ (curvesText (tonvik::flstudio::curvePoints (gathered, gathered.patterns[0], 0, 96)), c.curves) << c.what;
    }

    const auto gathered = withPoints ("FLEX", { pitchBend (0, 0) });
    const auto curve = tonvik::flstudio::curvePoints (gathered, gathered.patterns[0], 0, 96).at (0);
    EXPECT_TRUE (curve.attributes.empty());
    EXPECT_EQ (curve.children[0].attributes, (tonvik::AttributeList { { "expression", "pitchBend" }, { "channel", "0" } }));
    EXPECT_EQ (curve.children[1].attributes,
               (tonvik::AttributeList { { "time", "0" }, { "value", "0.5" }, { "interpolation", "hold" } }));
}

TEST (FlCurves, LossesAreCounted)
{
    // Bend and controller losses are counted per curve, the rest per point. The bend of 300 cents
    // and the value 200 spoil one curve each. The 4 are the point on channel 3, which has no
    // notes, the one of an unknown kind, and the two in the second pattern.
    auto gathered = withPoints ("MIDI Out", { pitchBend (0, 300), controller (0, 200), controller (0, 5, 3), { 0, 9, 9, 0, 0, 0 } });
    // A pattern without notes carries none of its points.
    gathered.patterns.push_back ({ 2, {}, {}, { controller (0, 1), controller (4, 1) } });
    std::vector<ImportFinding> findings;
    tonvik::flstudio::countCurveLosses (gathered, 96, findings);
    EXPECT_EQ (findings, (std::vector<ImportFinding> {
                             { "fl_beugung_ueber_zwei_halbtoene", "1 Beugungskurven reichen weiter als 200 Cent und fehlen ganz", 1 },
                             { "fl_regler_wert_ungueltig", "1 Reglerkurven mit Wert ausserhalb des Bereichs ihres Instruments", 1 },
                             { "fl_kurven_nicht_gedeutet",
                               "4 Kurvenpunkte anderer Art oder auf Kanaelen ohne Noten nicht uebernommen", 4 },
                         }));

    // Emptied first, so that the last check speaks for the second call alone.
    findings.clear();
    tonvik::flstudio::countCurveLosses (withPoints ("midi out", { controller (0, 1) }), 96, findings);
    EXPECT_TRUE (findings.empty()) << "the plugin's name is compared in any letter case";
}
} // namespace
