#pragma once

#include "Core/Formats/Logic/LogicBlockFile.h"

#include <string>
#include <string_view>
#include <vector>

/*  Markers are 48-byte events in the marker event sequence ("qSvE", group 22, index 4) and one
    text block ("qSxT", group 32) per marker holding its name as RTF. The song block keeps the
    stored positions of the first and the last marker at payload 464 and 472.

    Marker event: 0 = 0x12; 4 u32 stored position (ticks + 38400); 16 the 24-bit text number
    4 * (k + 1) of the k-th marker; 23 = 0x88; 28 = 0x01; 39 = 0x88.

    Name block payload, N bytes: 0 u32 N; 16 u32 98; 20 u32 N; 24 = 13 00 00 00 1B 1B 2F 2F;
    32 = 52 52; 98 the RTF text. Its head carries the text number in bytes 10 and 11. */
namespace tonvik
{
struct LogicMarker
{
    /** Quarter notes from the project start. */
    double position = 0;

    /** UTF-8. */
    std::string name;

    bool operator== (const LogicMarker&) const = default;
};

/** Most markers a project takes: their text numbers 4 * (k + 1) fit 16 bits. */
inline constexpr int logicMarkerLimit = 16383;

/** Writes the markers, their name blocks behind the last plain text block and the song's marker
    range, and returns how many markers were left out: those at a negative, non-finite or
    unstorable position, those whose name holds a control byte, and those past the limit. When
    a needed block is missing every marker is left out and the file is unchanged. */
int setLogicMarkers (LogicFile& file, const std::vector<LogicMarker>& markers, int& nameBlocks);

/** The RTF text of a marker name block: the fixed prefix, the escaped name and "}". */
std::string logicMarkerRtf (std::string_view name);
} // namespace tonvik
