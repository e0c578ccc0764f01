/*
 * Fills a temporary library database with small made-up songs and checks what the inspection tool
 * reports about it with --studio, with and without a search text. Songs are written through the
 * library fixture in the test process, and the tool then opens the same database file from its own
 * process. The first test compares an empty, a filled and an absent library. The second runs a
 * table of search texts against five clips and checks how the words are labelled and how many
 * clips they match.
 */
#include "Library/QueryFixture.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"

#include "Core/Data/JsonReader.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
/** A song with one clip per (clip, track) name, on tracks made from the names. */
Project named (const std::string& title, std::string application, std::string format,
               const std::vector<std::pair<std::string, std::string>>& clips)
{
    // The second argument must be 64 characters long and differ between songs: the 64-bit hash of
    // title and format gives at most 16 hex digits, and the rest is filled with "a". Both
    // arguments are built here while format still holds its text, as it is moved from below.
    auto p = project ("/m/" + title + "." + format,
                      juce::String::toHexString (juce::String (title + format).hashCode64()).paddedLeft ('a', 64).toStdString());
    p.title = title;
    p.applicationName = std::move (application);
    p.sourceFormat = std::move (format);
    p.calcs = currentCalcs();
    // Drops whatever tracks the base project brings, so that the song has just those named by the
    // caller.
    p.tracks.clear();
    for (const auto& [clip, trackName] : clips)
    {
        const auto trackId = "t-" + trackName;
        // Clips may share a track: "kick" and "808 kick", both on "Drums", give one track t-Drums
        // with two clips.
        if (std::none_of (p.tracks.begin(), p.tracks.end(), [&] (const Track& t) { return t.dawId == trackId; }))
            p.tracks.push_back (track (trackId, trackName));
        auto made = notesClip (trackId, std::nullopt, { note ("0", "1", "60") });
        made.name = clip;
        p.clips.push_back (made);
        // One analysis is added per clip, which keeps the two lists the same length and in the
        // same order.
        p.clipAnalyses.push_back (knownAnalysis());
    }
    return p;
}

struct InspectStudio : LibraryFixture
{
    // Runs the tool, checks its exit code and parses its output. The checks are EXPECT because
    // ASSERT returns without a value and cannot be used in a function that returns one; unparsable
    // output therefore gives a default JsonValue.
    JsonValue run (const juce::StringArray& arguments, int expectedCode = 0)
    {
        const auto [output, code] = inspect (arguments);
        EXPECT_EQ (code, expectedCode) << output;
        auto read = readJson (output.data(), output.size());
        EXPECT_TRUE (read.value.has_value()) << read.error << "\n" << output;
        return read.value.value_or (JsonValue());
    }
};

TEST_F (InspectStudio, TheSnapshotOfALibraryAndOfAnEmptyOne)
{
    // This runs before anything is written, so the counts must be zero and the error text empty.
    const auto empty = run ({ "--studio", file.getFullPathName() });
    for (const char* list : { "clips", "groups", "projects", "devices", "searchClips", "similarities", "audio", "soundFeatures" })
        EXPECT_EQ (jsonInteger (empty.member (list)), 0) << list;
    EXPECT_TRUE (empty.member ("audioIds")->items.empty());
    EXPECT_EQ (*jsonString (empty.member ("error")), "");

    auto live = named ("Sunset", "Live", "als", { { "bass line", "Bass" } });
    live.sourceFormat = "ableton";
    auto audio = audioClip ("t-Bass", std::nullopt, "/s/kick.wav");
    // Marks the file as lying outside the project, which shows in the "ext:" prefix of its key
    // below.
    audio.contents[0].audioExternal = "true";
    live.clips.push_back (audio);
    live.clipAnalyses.push_back (knownAnalysis());
    ASSERT_EQ (write (live), "");
    ASSERT_EQ (write (named ("Sunset export", "Live", "dawproject", {})), "");
    ASSERT_EQ (write (named ("Grid one", "Grid", "ableton", {})), "");
    ASSERT_EQ (write (named ("Grid two", "Grid", "bitwig", {})), "");

    const auto json = run ({ "--studio", file.getFullPathName() });
    // The note clip and the audio clip of the first song; the other three songs have no clips.
    EXPECT_EQ (jsonInteger (json.member ("clips")), 2);
    EXPECT_EQ (jsonInteger (json.member ("projects")), 4);
    EXPECT_EQ (jsonInteger (json.member ("audio")), 1);
    ASSERT_EQ (json.member ("audioIds")->items.size(), 1u);
    EXPECT_EQ (*jsonString (json.member ("audioIds")->items[0].member ("key")), "ext:/s/kick.wav");
    EXPECT_EQ (jsonInteger (json.member ("audioIds")->items[0].member ("id")), -1);
    // Live occurs with "ableton" and "dawproject" and is still given as "ableton", so the exchange
    // format does not make it ambiguous. Grid occurs with "ableton" and "bitwig", which leaves no
    // single answer and gives an empty text.
    EXPECT_EQ (*jsonString (json.member ("applicationFormats")->member ("Live")), "ableton");
    EXPECT_EQ (*jsonString (json.member ("applicationFormats")->member ("Grid")), "");
    EXPECT_EQ (jsonInteger (json.member ("tempoProjectCount")), 0) << "no project states a tempo";
    EXPECT_EQ (jsonInteger (json.member ("keyFitClipCount")), 1);
    EXPECT_EQ (*jsonString (json.member ("error")), "");
    // A null pointer means the member is absent altogether, unlike a member that is present with
    // the value null.
    EXPECT_EQ (json.member ("search"), nullptr) << "only with a search text";

    const auto missing = run ({ "--studio", file.getSiblingFile ("nowhere").getChildFile ("tonvik.db").getFullPathName() }, 1);
    // Just the start is compared, as the text after the bar gives the cause. The failure still
    // arrives as JSON, with exit code 1.
    EXPECT_TRUE (jsonString (missing.member ("error"))->starts_with ("could not read clips | "));
}

TEST_F (InspectStudio, SearchWordsAreLabelledAndCombinedByTheirKinds)
{
    // The words lie in different places: "sunset" is in a project title, "drums" in a track name
    // and "kick" in clip names, so the search has to look at all three.
    ASSERT_EQ (write (named ("Sunset", "Live", "als", { { "bass line", "Bass" }, { "kick", "Drums" }, { "808 kick", "Drums" } })), "");
    ASSERT_EQ (write (named ("Night", "Live", "als", { { "sub bass", "Sub" }, { "hat", "Drums" } })), "");

    struct Case
    {
        const char* text;
        // Label and word of each part, in the order typed.
        std::vector<std::pair<std::string, std::string>> parts;
        std::int64_t matches;
    };
    // A plain word after another plain word is an alternative, so "bass sub" finds 2 clips. Next
    // to a required word a single plain word is required too: "+drums kick" finds the 2 kicks but
    // not the hat. Two plain words there become a choice, so "+drums kick hat" finds 3. An
    // exclusion alone starts from all clips: 5 - 2 kicks = 3.
    const std::vector<Case> cases {
        { "+bass +sunset", { { "MUST", "bass" }, { "MUST", "sunset" } }, 1 },
        { "bass sub", { { "", "bass" }, { "OR", "sub" } }, 2 },
        { "kick -808", { { "", "kick" }, { "NOT", "808" } }, 1 },
        { "+drums kick", { { "MUST", "drums" }, { "MUST", "kick" } }, 2 },
        { "+drums kick hat", { { "MUST", "drums" }, { "ONE OF", "kick" }, { "OR", "hat" } }, 3 },
        { "-kick", { { "NOT", "kick" } }, 3 },
        { "!!!", {}, 0 },
    };
    for (const auto& c : cases)
    {
        const auto json = run ({ "--studio", file.getFullPathName(), "--search", c.text });
        const auto* search = json.member ("search");
        ASSERT_NE (search, nullptr) << c.text;
        std::vector<std::pair<std::string, std::string>> parts;
        for (const auto& part : search->member ("parts")->items)
            parts.emplace_back (*jsonString (part.member ("label")), *jsonString (part.member ("text")));
        EXPECT_EQ (parts, c.parts) << c.text;
        EXPECT_EQ (jsonInteger (search->member ("matches")), c.matches) << c.text;
        // A text without any usable word, such as "!!!", leaves the search inactive with 0 matches
        // and no error.
        EXPECT_EQ (*jsonBool (search->member ("active")), ! c.parts.empty()) << c.text;
        EXPECT_EQ (*jsonString (search->member ("error")), "") << c.text;
    }
}
} // namespace
} // namespace tonvik::test
