#pragma once

#include "Core/Formats/Mpc/MpcInput.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tonvik::mpc
{
/** The ids of the tracks that play each program, by program name. */
using ProgramTracks = std::map<std::string, std::vector<std::string>>;

/** One readable program file. */
struct Program
{
    /** The key in the input's programs. */
    std::string fileName;
    std::string programName;
    std::string type;

    /** The "Program" element; it lives as long as the ProgramFiles that holds it. */
    const XmlNode* element = nullptr;
};

/** The readable program files of a project, in file-name order. */
struct ProgramFiles
{
    std::list<XmlNode> documents;
    std::vector<Program> programs;

    /** How many programs carry each program name. */
    std::map<std::string, std::int64_t> nameCounts;

    /** Files that are not XML or lack the "Program", "ProgramName" or "type" they need. */
    std::int64_t unreadable = 0;
};

ProgramFiles readPrograms (const MpcInput& input);

/** The tracks a program's samples, levels and devices belong to: those of `programTracks` when
    no other program has its name and its file is named after it, else one absent track. */
std::vector<std::optional<std::string>> tracksOfProgram (const Program& program, const ProgramFiles& files,
                                                         const ProgramTracks& programTracks);

/** Whether tracksOfProgram gives the tracks of `programTracks` rather than the absent one. */
bool programHasTracks (const Program& program, const ProgramFiles& files, const ProgramTracks& programTracks);
} // namespace tonvik::mpc
