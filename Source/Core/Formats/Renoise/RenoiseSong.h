#pragma once

#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One Renoise song as read from its ".xrns" archive. */
struct RenoiseSong
{
    /** The "RenoiseSong" root of "Song.xml", without the pattern lines that repeat a line number. */
    XmlNode root;

    /** The root's "doc_version". */
    std::int32_t docVersion = 0;

    /** Names of the archive's entries that begin with "SampleData/", in directory order. */
    std::vector<std::string> sampleDataEntries;

    /** A removed duplicate line carried a command that changes timing. */
    bool duplicateLinesAffectTime = false;
};

/** readRenoiseSong's one error text. */
inline constexpr const char* renoiseNotASong = "not a Renoise song file";

/** What readRenoiseSong gives. */
struct RenoiseRead
{
    /** Present exactly when the file was read. */
    std::optional<RenoiseSong> song;

    /** Empty on success, "not a Renoise song file" on any failure. */
    std::string error;

    /** "renoise_zeile_doppelt", then "renoise_neuere_fassung"; empty on failure. */
    std::vector<ImportFinding> findings;
};

/** Songs from this document version on are newer than the format this reader knows. */
inline constexpr std::int32_t firstNewerRenoiseVersion = 68;

/** Reads a Renoise song archive held in memory: its top-level "Song.xml" with a "RenoiseSong"
    root and an integer "doc_version". Bytes may be empty. Never throws for bad input. */
RenoiseRead readRenoiseSong (const std::uint8_t* bytes, std::size_t length);

/** Drops, in every pattern track, all lines whose "index" text occurs more than once there;
    returns how many lines went. */
std::int64_t removeRenoiseDuplicateLines (XmlNode& root);

/** True when a line that removeRenoiseDuplicateLines would drop carries a command that changes
    lines per beat, tempo or the pattern's course. Call it before the removal. */
bool duplicateRenoiseLinesAffectTime (const XmlNode& root, std::int32_t docVersion);
} // namespace tonvik
