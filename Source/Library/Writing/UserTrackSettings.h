#pragma once

#include "Library/Database/TonvikDatabase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/** The user's playback settings per track of a project (table user_track_settings, keyed
    by the project's uid and the track's DAW id, so they survive every new reading).

    save() and clearInstruments() change the user's own data and are the body of a
    WriteQueue job of the UserData class (queue thread, writer connection, the job's
    transaction). load() runs on whichever thread owns the connection. Times are
    milliseconds since 1970 (UTC), given by the caller. Each returns an error text, empty
    on success.
*/
namespace UserTrackSettings
{
struct Row
{
    /** The track's DAW id in the project, as bytes. */
    std::string trackDawId;
    std::optional<double> volume;
    std::optional<bool> muted;
    std::optional<bool> solo;
    /** The kind of playback instrument, as the playback stores it. */
    std::optional<std::string> instrumentKind;
    /** The program number; the schema allows 0 to 127. */
    std::optional<std::int32_t> instrumentProgram;

    bool operator== (const Row&) const = default;
};

/** Appends one Row per stored row of the project, after what `rows` already holds, in the
    order SQLite returns them. NULL columns are absent values; muted and solo are true for
    any non-zero number. On failure `rows` is left as it was given. */
juce::String load (TonvikDatabase& database, const juce::String& uid, std::vector<Row>& rows);

/** Writes the whole row for (uid, row.trackDawId), replacing a stored one; absent values
    are stored as NULL. */
juce::String save (TonvikDatabase& database, const juce::String& uid, const Row& row, std::int64_t now);

/** Forgets the chosen instrument (kind and program) on every track of the project that has
    one; other settings and rows without an instrument stay as they are. */
juce::String clearInstruments (TonvikDatabase& database, const juce::String& uid, std::int64_t now);
} // namespace UserTrackSettings
