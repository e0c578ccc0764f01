#pragma once

#include "Core/Formats/Maschine/MaschineDocument.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tonvik
{
struct MaschineRead
{
    std::optional<MaschineDocument> document;
    /** Empty when `document` is engaged. */
    std::string error;
};

/** Reads a Maschine project file (".mxprj") into its document, or gives the reason: "not a
    Maschine project", "corrupt Maschine container", "unknown Maschine version", "Maschine
    project without notes and audio" or "Maschine archive not readable: " and the detail. The
    read's searches share one budget of work proportional to the payload. */
MaschineRead readMaschine (const std::uint8_t* bytes, std::uint64_t length);
} // namespace tonvik
