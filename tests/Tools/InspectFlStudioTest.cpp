/*
 * Runs the inspect tool on FL Studio fixture files and compares its JSON line and XML tree with
 * known values. The first test covers the whole folder, corrupted files included, and the second
 * pins the details of three real projects. Small helpers run the tool and turn its fields into
 * plain texts and numbers, so that a mismatch prints readably. Findings and error texts are
 * matched word for word, and findings also in their order.
 */
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
namespace fs = std::filesystem;

// The exit code and the JSON are checked separately, since a refused file exits with 1 and still
// prints a line with its error. Output that does not parse fails the test and gives an empty
// value.
tonvik::JsonValue projectLine (const fs::path& file, int expectedExit)
{
    const auto [output, exitCode] = inspect ({ file.string() });
    EXPECT_EQ (exitCode, expectedExit) << file;
    auto read = tonvik::readJson (output.data(), output.size());
    EXPECT_TRUE (read.value) << read.error << ": " << output;
    return read.value ? std::move (*read.value) : tonvik::JsonValue {};
}

std::string text (const tonvik::JsonValue& line, const char* field)
{
    const auto* value = tonvik::jsonString (line.member (field));
    return value != nullptr ? *value : "(not a text)";
}

/** "code: detail (count)" of each finding of the line. */
std::vector<std::string> findings (const tonvik::JsonValue& line)
{
    // The order of the line is kept. A count that is missing or no integer shows as (-1), so it
    // cannot match a real count.
    std::vector<std::string> texts;
    for (const auto& finding : line.member ("findings")->items)
        texts.push_back (text (finding, "code") + ": " + text (finding, "detail") + " ("
                         + std::to_string (tonvik::jsonInteger (finding.member ("count")).value_or (-1)) + ")");
    return texts;
}

/** The creation date the line gives, in Unix seconds; none unless its kind is 0 ("angelegt"). */
std::optional<std::int64_t> dateInFile (const tonvik::JsonValue& line)
{
    const auto* value = line.member ("dateInFile")->member ("value");
    // A missing kind is not equal to 0 either, so it also gives no date.
    if (value == nullptr || tonvik::jsonInteger (value->member ("kind")) != 0)
        return std::nullopt;
    return tonvik::jsonInteger (value->member ("seconds"));
}

// Output that is no XML gives a null pointer, so callers check the result before they walk the
// tree.
std::unique_ptr<juce::XmlElement> treeOf (const fs::path& file)
{
    const auto [output, exitCode] = inspect ({ "--tree", file.string() });
    EXPECT_EQ (exitCode, 0);
    return juce::parseXML (output);
}

TEST (InspectFlStudio, EveryRealFileGivesALine)
{
    TONVIK_REQUIRE_FIXTURES (folder, "flstudio-flp");
    for (const auto& entry : fs::directory_iterator (folder))
    {
        if (entry.path().extension() != ".flp")
            continue;
        // The file name decides what is expected: a corrupted fixture needs that word in its name,
        // or it must exit with 0 and have a null error.
        const bool corrupted = entry.path().filename().string().find ("corrupted") != std::string::npos;
        const auto line = projectLine (entry.path(), corrupted ? 1 : 0);
        EXPECT_EQ (line.member ("error")->kind == tonvik::JsonValue::Kind::null, ! corrupted) << entry.path();
    }

    // The three files fail at different points: at the opening mark, at a size larger than the
    // bytes left, and at the absent version.
    const std::pair<const char*, const char*> refused[] {
        { "pyflp-corrupted-invalid-header-magic.flp", "FL-Studio-Datei nicht lesbar: kein FLhd am Anfang" },
        { "pyflp-corrupted-invalid-event-size.flp", "FL-Studio-Datei nicht lesbar: FLdt nennt 1 Byte, die Datei hat nur noch 0 Byte" },
        // Its PPQ is 0 too, but without a version nothing can be read at all.
        { "pyflp-corrupted-invalid-ppq.flp",
          "FL Studio nicht umwandelbar: die FL-Fassung steht nicht in der Datei; ohne sie sind die Satzgroessen unbekannt" },
    };
    for (const auto& [name, error] : refused)
        EXPECT_EQ (text (projectLine (folder / name, 1), "errorCode"), error);
}

TEST (InspectFlStudio, RealProjects)
{
    TONVIK_REQUIRE_FIXTURES (folder, "flstudio-flp");
    struct Expected
    {
        const char* name;
        const char* application;
        const char* tempo;
        std::int64_t tracks;
        std::int64_t date;
    };
    for (const auto& e : { Expected { "dawtool-auto-basic.flp", "FL Studio 20.0.5.91", "120", 7, 1584120075 },
                           Expected { "dawtool-fl-markers.flp", "FL Studio 20.0.5.91", "130", 4, 1588959255 },
                           Expected { "pyflp-multi-channel.flp", "FL Studio 20.8.4.2576", "140", 2, 1664468093 } })
    {
        const auto line = projectLine (folder / e.name, 0);
        EXPECT_EQ (text (line, "format"), "flstudio") << e.name;
        EXPECT_EQ (text (line, "application"), e.application) << e.name;
        EXPECT_EQ (text (line, "tempo"), e.tempo) << e.name;
        EXPECT_EQ (text (line, "timeSignature"), "4/4") << e.name;
        EXPECT_EQ (tonvik::jsonInteger (line.member ("tracks")), e.tracks) << e.name;
        EXPECT_EQ (dateInFile (line), e.date) << e.name;
    }

    // The tempo automation is named once, by its own finding, not again as a part left out.
    EXPECT_EQ (findings (projectLine (folder / "dawtool-auto-basic.flp", 0)),
               (std::vector<std::string> { "fl_audio_ohne_tonquelle: Datei nicht gefunden: 1 (1)",
                                           "playlist_eintrag_nicht_uebernommen: Kanal ohne Sample, meist ein Automationsclip: 3 Eintraege (3)",
                                           "fl_tempoautomation_nicht_uebernommen: 2 Automationsclips (2)" }));

    std::vector<std::string> markerKinds;
    // The kinds stand in the order of the findings, not by number. The vectors are compared
    // element by element, so sorting this list would break the match.
    for (const int kind : { 5, 8, 4, 1, 2, 3, 9, 10 })
        markerKinds.push_back ("marker_art_nicht_uebernommen: Art " + std::to_string (kind) + ": 1 Marker (1)");
    EXPECT_EQ (findings (projectLine (folder / "dawtool-fl-markers.flp", 0)), markerKinds);
    const auto markers = treeOf (folder / "dawtool-fl-markers.flp");
    ASSERT_NE (markers, nullptr);
    // Each lookup by name returns the first match, so only the first marker is checked.
    const auto* marker = markers->getChildByName ("Arrangement")->getChildByName ("Markers")->getChildByName ("Marker");
    EXPECT_EQ (marker->getStringAttribute ("time"), "12.708333333333334");
    EXPECT_EQ (marker->getStringAttribute ("name"), "Auto");

    const auto multi = projectLine (folder / "pyflp-multi-channel.flp", 0);
    EXPECT_TRUE (findings (multi).empty());
    // Unnamed tracks keep their place in the list as null, so its length still equals the number
    // of tracks.
    ASSERT_EQ (multi.member ("trackNames")->items.size(), 2u);
    for (const auto& name : multi.member ("trackNames")->items)
        EXPECT_EQ (name.kind, tonvik::JsonValue::Kind::null);
    const auto tree = treeOf (folder / "pyflp-multi-channel.flp");
    ASSERT_NE (tree, nullptr);
    // This project has no arrangement in the tree; its content is in a scene, with one lane for
    // each of the two tracks.
    EXPECT_EQ (tree->getChildByName ("Arrangement"), nullptr);
    const auto* scene = tree->getChildByName ("Scenes")->getChildByName ("Scene");
    EXPECT_EQ (scene->getStringAttribute ("id"), "fl_scene_1");
    EXPECT_EQ (scene->getChildByName ("Lanes")->getNumChildElements(), 2);
}
} // namespace
