#pragma once

#include "Core/Formats/Luna/LunaSession.h"
#include "Core/Findings/ImportFinding.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <vector>

namespace ProjectScan
{
/** A LUNA session database read into memory, or why it could not be. */
struct LunaDatabaseResult
{
    /** Present only when the tables "root", "tracks", "playlists" and "clips" were read. */
    std::optional<tonvik::LunaSession> session;

    /** In the order they arose, each with count 1; ten bad rows give ten findings. */
    std::vector<tonvik::ImportFinding> findings;

    /** Empty unless there is no session. */
    std::string error;

    /** The table "effects" could not be read, so no plugin states may be taken from it. */
    bool effectsUnreadable = false;
};

/** Reads one LUNA session database and the audio descriptors of its package, never writing to
    either: the database and its "-wal" are copied into a private temporary folder and the copy
    is opened read-only, as a defensive connection that trusts nothing of the file's schema and
    loads no extension. Rows of unknown parents and deleted rows are left out, rows with a bad
    number are left out with a finding; plugin settings are read one effect at a time, none
    larger than 32 MiB. */
LunaDatabaseResult readLunaDatabase (const juce::File& database, const juce::File& package);
} // namespace ProjectScan
