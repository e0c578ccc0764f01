/*
 * Runs the inspection on shared C64 song files and checks the JSON line it prints for each.
 * projectLine turns one file into a parsed line, and the small helpers then take texts, integers
 * and finding counts out of it. The GoatTracker test walks a whole folder, while the Sidplayer
 * test names its two files.
 */
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
namespace fs = std::filesystem;

// The checks here are EXPECTs because gtest's ASSERT macros cannot be used in a function that
// returns a value. After a parse error the test has already failed, and the caller gets an empty
// value.
tonvik::JsonValue projectLine (const fs::path& file)
{
    const auto [output, exitCode] = inspect ({ file.string() });
    EXPECT_EQ (exitCode, 0) << file;
    auto read = tonvik::readJson (output.data(), output.size());
    EXPECT_TRUE (read.value) << read.error << ": " << output;
    return read.value ? std::move (*read.value) : tonvik::JsonValue {};
}

std::string text (const tonvik::JsonValue* value)
{
    const auto* string = tonvik::jsonString (value);
    return string != nullptr ? *string : "(not a text)";
}

// A missing or non-integer field gives -1, which cannot be mistaken for a real count of 0.
std::int64_t number (const tonvik::JsonValue& line, const char* field)
{
    return tonvik::jsonInteger (line.member (field)).value_or (-1);
}

// Gives the count of the first finding with this code: 0 means no such finding, -1 means one is
// there without an integer count.
std::int64_t findingCount (const tonvik::JsonValue& line, const std::string& code)
{
    for (const auto& finding : line.member ("findings")->items)
        if (text (finding.member ("code")) == code)
            return tonvik::jsonInteger (finding.member ("count")).value_or (-1);
    return 0;
}

TEST (InspectC64Songs, GoatTrackerSongs)
{
    TONVIK_REQUIRE_FIXTURES (folder, "goattracker-sng");
    for (const auto& entry : fs::directory_iterator (folder))
    {
        if (entry.path().extension() != ".sng")
            continue;
        const auto name = entry.path().filename().string();
        const auto line = projectLine (entry.path());
        EXPECT_EQ (text (line.member ("format")), "c64") << name;
        EXPECT_EQ (text (line.member ("application")), "GoatTracker GTS5") << name;
        EXPECT_LE (number (line, "tracks"), 3) << name;
        EXPECT_EQ (number (line, "scenes"), name == "dojo.sng" ? 3 : 0) << name;
        for (const auto* code : { "goattracker_tempo_unbekannt", "goattracker_taktart_unbekannt", "goattracker_takte_unbekannt" })
            EXPECT_EQ (findingCount (line, code), 1) << name << " " << code;
    }
}

TEST (InspectC64Songs, SidplayerSongs)
{
    TONVIK_REQUIRE_FIXTURES (folder, "sid");
    for (const auto* name : { "sidplayer-I_cant_Help_Falling_in_Love.mus", "tunes-Star_Wars.mus" })
    {
        const auto line = projectLine (folder / name);
        EXPECT_EQ (text (line.member ("format")), "c64") << name;
        EXPECT_EQ (text (line.member ("application")), "Compute! Sidplayer") << name;
        // One SID chip has three voices, so more than three tracks shows that a second chip's
        // voices came in too.
        EXPECT_GT (number (line, "tracks"), 3) << name << ": the stereo file's voices are joined";
        EXPECT_EQ (findingCount (line, "sidplayer_str_unlesbar"), 0) << name;
        for (const auto& track : line.member ("trackNames")->items)
            EXPECT_TRUE (text (&track).starts_with ("SID ")) << name;
    }
}
} // namespace
