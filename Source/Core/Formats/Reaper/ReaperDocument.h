#pragma once

#include "Core/Formats/Reaper/ReaperTempo.h"
#include "Core/Formats/Reaper/ReaperText.h"
#include "Core/Music/ProjectDevice.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik::reaper
{
/** A read REAPER project: its token tree and what every later step needs of it. */
struct Document
{
    /** The "REAPER_PROJECT" token with the whole tree below it. */
    Token root;

    /** Empty when the project has no "TEMPO" line or its tempo cannot be read. */
    TempoMap tempo;

    /** Why the tempo could not be read; empty also when there is no "TEMPO" line. */
    std::string tempoError;

    /** The REAPER version that wrote the file ("7.07" of "7.07/macOS-arm64"); may be empty. */
    std::string version;

    /** The plugins and built-in effects of all tracks and of the master. */
    std::vector<ProjectDevice> devices;
};

struct ReadResult
{
    std::optional<Document> document;

    /** The tokenizer's German error text; empty on success. */
    std::string error;
};

/** Reads a project text of any bytes. Only a text the tokenizer refuses fails; a bad tempo
    leaves the map empty with its reason in `tempoError`. */
ReadResult read (std::string_view text);
} // namespace tonvik::reaper
