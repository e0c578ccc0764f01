#pragma once

#include "Core/Formats/Mpc/MpcProjectReader.h"
#include "Core/Formats/Mpc/MpcSequenceList.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tonvik
{
/** Everything the MPC 2 converter reads of one project, from its folder or its archive. */
struct MpcInput
{
    MpcProjectFile project;
    MpcSequencesAndSongs list;

    /** The bytes of each ".sxq" file by sequence number. */
    std::map<std::int32_t, std::vector<std::uint8_t>> sequences;

    /** The bytes of each ".xpm" file by its file name as stored, extension included. */
    std::map<std::string, std::vector<std::uint8_t>> programs;

    /** The folder that holds the project file or the archive, with forward slashes. */
    std::string folder;

    /** Sequences whose archive entry exists but does not unpack; empty for a folder project. */
    std::set<std::int32_t> unreadableSequences;
};

/** The numbered sequence file name "007.sxq" as 7: 1 to 6 digits before an ".sxq" ending in any
    case; nothing for any other name. */
std::optional<std::int32_t> mpcSequenceFileNumber (const std::string& fileName);
} // namespace tonvik
