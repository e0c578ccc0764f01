#pragma once

#include "Core/AudioFiles/AudioHeader.h"
#include "Core/Formats/Ableton/Samples/AbletonLibraries.h"
#include "Core/Formats/Ableton/Samples/SampleReference.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One file on disk that may be a sample. */
struct SampleFileEntry
{
    /** Slash form for files found below a folder; the stored text itself for files found at a
        stored path. */
    std::string path;

    /** In bytes. */
    std::int64_t size = 0;

    bool operator== (const SampleFileEntry&) const = default;
};

/** Which file one sample reference means, how sure that is and why. */
struct SampleResolution
{
    /** "zu_pruefen" (found where the set says; the header must still confirm it), "kandidat"
        (one numbered copy of the right size), "mehrdeutig" (several), "nicht_gefunden" or
        "nicht_zugaenglich" (no relative path within the project root led anywhere). */
    std::string state;

    /** The reference's stored full path, whatever the state. */
    std::optional<std::string> storedPath;

    /** Empty for "mehrdeutig", "nicht_gefunden" and "nicht_zugaenglich". */
    std::string foundPath;

    /** One German sentence saying why. */
    std::string evidence;

    /** The header of `foundPath`, when the caller read it. */
    std::optional<AudioHeader> header;

    /** Why the caller could not read that header; empty otherwise. */
    std::string headerError;

    /** The caller took the file from the user's sample folders. */
    bool fromSampleFolder = false;

    /** The user chose the file. */
    bool chosenByHand = false;

    bool operator== (const SampleResolution&) const = default;
};

/** One resolution per reference, in order, decided from the given files alone (nothing is
    read from disk): the expected relative path below the project root, then the stored full
    path, the Windows path, the library path and the path hint, each of the latter four only
    with the stored size; else numbered copies ("Kick-2.wav") of that size below the root. */
std::vector<SampleResolution> resolveAbletonSamples (const std::vector<SampleReference>& references,
                                                     const std::vector<SampleFileEntry>& entries,
                                                     const AbletonLibraries& libraries);

/** The size a file of the reference must have, from "OriginalFileSize" or else "FileSize",
    as decimal digits without leading zeros; empty when neither is a plain decimal. */
std::string abletonWantedSize (const SampleReference& reference);
} // namespace tonvik
