/*
 * Compares isStudioOneAutoSave with a table of paths, which it judges by the file name without
 * needing the files to exist.
 */
#include "Core/SongKeys.h"

#include <gtest/gtest.h>

TEST (SongKeys, StudioOneAutosavesAreKnownByTheirStampedNameAlone)
{
    struct Case
    {
        const char* path;
        bool autosave;
    };
    // The accepted form is a song name, a blank, eight digits, a hyphen, six digits, a blank and
    // (Autosaved) before the extension. The case of the extension does not matter, while that of
    // the word Autosaved does.
    const Case cases[] {
        { "/S/Tune/History/Tune 20240131-235959 (Autosaved).song", true },
        { "/S/Tune/Tune 20240131-235959 (Autosaved).song", true }, // any folder
        { "C:\\S\\Tune 20240131-235959 (Autosaved).SONG", true },
        { "X 00000000-000000 (Autosaved).song", true },             // the digits need not be a date
        { " 20240131-235959 (Autosaved).song", false },             // only the stamp: no song name before it
        { "/S/Tune 20240131-2359 (Autosaved).song", false },        // four digits of time
        { "/S/Tune 2024013a-235959 (Autosaved).song", false },
        { "/S/Tune_20240131-235959 (Autosaved).song", false },
        { "/S/Tune 20240131-235959 (autosaved).song", false },
        { "/S/Tune 20240131-235959 (Autosaved).als", false },
        { "/S/Tune (3).song", false },
        { "/S/Tune 20240131-235959 (Autosaved)", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tonvik::isStudioOneAutoSave (c.path), c.autosave) << c.path;
}
