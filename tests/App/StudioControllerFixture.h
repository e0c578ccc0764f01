#pragma once

#include "ControllerFixture.h"
#include "App/FilterStudio/StudioFeature.h"
#include "Library/QueryFixture.h"

#include "Library/Places/TonvikRead.h"

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tonvik::test
{
/** Makes every connection opened while it lives refuse to read the table "clips". */
inline int refuseClips (sqlite3* db, char**, const struct sqlite3_api_routines*)
{
    sqlite3_set_authorizer (db, [] (void*, int action, const char* table, const char*, const char*, const char*)
    { return action == SQLITE_READ && table != nullptr && std::string_view (table) == "clips" ? SQLITE_DENY : SQLITE_OK; },
                            nullptr);
    return SQLITE_OK;
}

struct ClipsRefused
{
    ClipsRefused() { sqlite3_auto_extension (reinterpret_cast<void (*)()> (refuseClips)); }
    ~ClipsRefused() { sqlite3_cancel_auto_extension (reinterpret_cast<void (*)()> (refuseClips)); }
};

/** The controller on a library of the projects a test stores first, with its studio loaded. */
struct StudioController : ControllerFixture
{
    /** A clip named `name` on track "t1" with `count` sounding notes from pitch 60 up. */
    static std::pair<Clip, ClipAnalysis> noteClip (std::string name, int count, std::string fingerprint)
    {
        auto clip = notesClip ("t1", std::nullopt, { note ("0", "1", "60") });
        clip.name = name.empty() ? std::optional<std::string>() : std::optional<std::string> (std::move (name));
        return { std::move (clip), analysisOf (count, fingerprint) };
    }

    /** A project whose calculations are current, at 120 BPM in 4/4, with its track named. */
    static Project song (const std::string& path, const std::string& trackName = "Bass")
    {
        auto p = project (path, juce::String::toHexString (juce::String (path).hashCode64()).paddedLeft ('a', 64).toStdString());
        p.tracks = { track ("t1", trackName) };
        p.calcs = currentCalcs();
        p.tempo = "120";
        p.timeSigNum = "4";
        p.timeSigDen = "4";
        p.applicationName = "Live";
        p.sourceFormat = "ableton";
        return p;
    }

    /** "/m/one/one.als" from Live and "/m/two/two.rpp" from REAPER. */
    void storeTwoSongs()
    {
        lib.storeProject (song ("/m/one/one.als"));
        auto other = song ("/m/two/two.rpp");
        other.sourceFormat = "reaper";
        lib.storeProject (other);
    }

    juce::String store (Project p, std::vector<std::pair<Clip, ClipAnalysis>> clips)
    {
        for (auto& [clip, analysis] : clips)
        {
            p.clips.push_back (std::move (clip));
            p.clipAnalyses.push_back (std::move (analysis));
        }
        return lib.storeProject (std::move (p));
    }

    bool waitForStudio()
    {
        return pumpMessagesUntil ([this] { return ! content->studioForTest().studioStateForTest().loading; }, 10000);
    }

    MainContent& start()
    {
        make();
        EXPECT_TRUE (waitForStudio());
        return *content;
    }

    StudioState& studio() { return content->studioForTest().studioStateForTest(); }

    std::int64_t clipNamed (const std::string& name)
    {
        TonvikDatabase::Statement statement (lib.library.reader(), "SELECT id FROM clips WHERE name = ?1");
        sqlite3_bind_text (statement.stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        return statement.stmt != nullptr && sqlite3_step (statement.stmt) == SQLITE_ROW ? sqlite3_column_int64 (statement.stmt, 0) : 0;
    }
};
} // namespace tonvik::test
