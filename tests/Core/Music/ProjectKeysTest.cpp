/*
 * Checks how a project path is turned into grouping keys by text alone. The name key is the folder
 * and the file name without its last extension, while the song key names the song that a history
 * copy or numbered autosave belongs to and is empty otherwise. The other tests cover the questions
 * asked of a path separately: whether it lies in a history folder, whether its name is that of an
 * autosave, and which folder it is in.
 */
#include "Core/Music/ProjectKeys.h"

#include <gtest/gtest.h>

using namespace tonvik;

TEST (ProjectKeys, NameAndSongKeys)
{
    struct Case
    {
        const char* path;
        const char* nameKey;
        const char* songKey;
    };
    // Keys join folder and name with "/", even after a backslash path, and a bare file name gets
    // an empty folder, hence "/Beat". A leading dot does not start an extension. In history names
    // the cut falls at the first " (", so "Tune (a (b))" gives "Tune", and a date stamp before the
    // bracket goes too. For autosaves the last marker counts: "A.autosave 1.autosave 2" gives
    // "A.autosave 1". Digits may be split by a blank but must not end in one.
    const Case cases[] = {
        { "/Music/Beat/Beat.als", "/Music/Beat/Beat", "" },
        { "Beat.als", "/Beat", "" },
        { "/Beat.als", "/Beat", "" },
        { "C:\\Music\\Beat.flp", "C:\\Music/Beat", "" },
        { "/m/.hidden", "/m/.hidden", "" },
        { "/m/a.b.c", "/m/a.b", "" },
        // Studio One history copies belong to the song in the folder above "History".
        { "/S/Tune/History/Tune (3).song", "/S/Tune/History/Tune (3)", "/S/Tune/Tune" },
        { "/S/Tune/History/Tune 20240131-235959 (Autosaved).song", "/S/Tune/History/Tune 20240131-235959 (Autosaved)",
          "/S/Tune/Tune" },
        { "/S/Tune/History/Tune (a (b)).SONG", "/S/Tune/History/Tune (a (b))", "/S/Tune/Tune" },
        { "/S/Tune/History/Tune(3).song", "/S/Tune/History/Tune(3)", "" },
        { "/S/Tune/History/(3).song", "/S/Tune/History/(3)", "" },
        { "/S/Tune/History/Tune 3).song", "/S/Tune/History/Tune 3)", "" },
        { "/S/Tune/history/Tune (3).song", "/S/Tune/history/Tune (3)", "" },
        { "/S/Tune/History/Tune (3).als", "/S/Tune/History/Tune (3)", "" },
        { "History/Tune (3).song", "History/Tune (3)", "/Tune" },
        // Numbered autosaves in a folder named autosaves, any case.
        { "/P/Song/Autosaves/Song.autosave 12 3.bwproject", "/P/Song/Autosaves/Song.autosave 12 3", "/P/Song/Song" },
        { "/P/Song/AUTOSAVES/Song.autosave 12.bwproject", "/P/Song/AUTOSAVES/Song.autosave 12", "/P/Song/Song" },
        { "/P/Song/Autosaves/A.autosave 1.autosave 2.x", "/P/Song/Autosaves/A.autosave 1.autosave 2", "/P/Song/A.autosave 1" },
        { "/P/Song/Autosaves/Song.autosave 12x.x", "/P/Song/Autosaves/Song.autosave 12x", "" },
        { "/P/Song/Autosaves/Song.autosave 12 .x", "/P/Song/Autosaves/Song.autosave 12 ", "" },
        { "/P/Song/Autosaves/.autosave 1.x", "/P/Song/Autosaves/.autosave 1", "" },
        { "/P/Song/Backups/Song.autosave 12.x", "/P/Song/Backups/Song.autosave 12", "" },
        { "Autosaves/Song.autosave 12.x", "Autosaves/Song.autosave 12", "" },
    };
    for (const auto& c : cases)
    {
        const auto keys = projectKeys (c.path);
        EXPECT_EQ (keys.nameKey, c.nameKey) << c.path;
        EXPECT_EQ (keys.songKey, c.songKey) << c.path;
    }
}

TEST (ProjectKeys, StudioOneFiles)
{
    // The name alone is not enough for a song key: this same name gets one inside a History
    // folder.
    EXPECT_EQ (projectKeys ("/S/Tune/Tune 20240131-235959 (Autosaved).song").songKey, "") << "outside a History folder";
    // The extension matches in any case, but the folder name must be spelled exactly "History".
    EXPECT_TRUE (isInStudioOneHistory ("/S/Tune/History/x.Song"));
    EXPECT_FALSE (isInStudioOneHistory ("/S/Tune/History/x.songs"));
    EXPECT_FALSE (isInStudioOneHistory ("/S/Tune/history/x.song"));

    // Autosaves are known by their stamped name alone, in any folder.
    struct Case
    {
        const char* path;
        bool autosave;
    };
    // The ending is a blank, a stamp of eight digits, a hyphen and six digits, then "
    // (Autosaved)", which makes 1 + 15 + 12 = 28 characters. At least one character of the song's
    // name has to come before it. The word in brackets is matched with its case, the extension
    // without.
    const Case cases[] {
        { "/S/Tune/History/Tune 20240131-235959 (Autosaved).song", true },
        { "/S/Tune/Tune 20240131-235959 (Autosaved).song", true },
        { "C:\\S\\Tune 20240131-235959 (Autosaved).SONG", true },
        { "X 00000000-000000 (Autosaved).song", true }, // the digits need not be a date
        { "/S/T 20240131-235959 (Autosaved).song", true }, // 29 characters: one of the song's own
        { "/S/20240131-235959 (Autosaved).song", false },  // only the suffix: 28 characters
        { " 20240131-235959 (Autosaved).song", false },
        { "/S/Tune 20240131-2359 (Autosaved).song", false }, // a four-digit time
        { "/S/Tune 2024013x-235959 (Autosaved).song", false },
        { "/S/Tune 20240131_235959 (Autosaved).song", false },
        { "/S/Tune_20240131-235959 (Autosaved).song", false },
        { "/S/Tune 20240131-235959 (autosaved).song", false },
        { "/S/Tune 20240131-235959 (Autosaved).als", false },
        { "/S/Tune 20240131-235959 (Autosaved)", false },
        { "/S/Tune (3).song", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isStudioOneAutoSave (c.path), c.autosave) << c.path;
}

TEST (ProjectKeys, FolderOfAPath)
{
    EXPECT_EQ (folderOfPath ("/Music/Song/Song.als"), "/Music/Song");
    EXPECT_EQ (folderOfPath ("D:\\Music\\Song.als"), "D:\\Music");
    // A path without a folder and a file directly under the root both give an empty text, so a
    // caller can't tell these two apart by the result.
    EXPECT_EQ (folderOfPath ("Song.als"), "");
    EXPECT_EQ (folderOfPath ("/Song.als"), "");
    EXPECT_EQ (folderOfPath (""), "");
}
