/*
 * Parses the program files of a project and decides which tracks each program belongs to. Reading
 * keeps the XML trees beside the programs that point into them and counts how often each name
 * occurs; the track lookup relies on those counts, so it needs the ProgramFiles the program came
 * from.
 */
#include "Core/Formats/Mpc/MpcPrograms.h"

#include "Core/Data/XmlReader.h"

namespace tonvik::mpc
{
ProgramFiles readPrograms (const MpcInput& input)
{
    ProgramFiles files;
    for (const auto& [fileName, bytes] : input.programs)
    {
        auto read = readXml (bytes.data(), bytes.size());
        const auto* program = read.root ? firstChild (*read.root, "Program") : nullptr;
        const auto* name = program != nullptr ? firstChild (*program, "ProgramName") : nullptr;
        const auto* type = program != nullptr ? program->findAttribute ("type") : nullptr;
        if (name == nullptr || type == nullptr)
        {
            ++files.unreadable;
            continue;
        }
        Program recorded { fileName, name->text, *type, nullptr };
        const auto& document = files.documents.emplace_back (std::move (*read.root));
        // Looked up again because `program` was found in the tree before its move. The list keeps
        // earlier documents in place as more are added, so these pointers stay valid.
        recorded.element = firstChild (document, "Program");
        ++files.nameCounts[recorded.programName];
        files.programs.push_back (std::move (recorded));
    }
    return files;
}

bool programHasTracks (const Program& program, const ProgramFiles& files, const ProgramTracks& programTracks)
{
    // The dot matters: program "Kick" matches "Kick.xpm" but not "Kick 2.xpm".
    const auto count = files.nameCounts.find (program.programName);
    return programTracks.contains (program.programName) && count != files.nameCounts.end() && count->second == 1
           && program.fileName.starts_with (program.programName + ".");
}

std::vector<std::optional<std::string>> tracksOfProgram (const Program& program, const ProgramFiles& files,
                                                         const ProgramTracks& programTracks)
{
    // One absent entry, not an empty list, so a loop over the tracks still visits the program
    // once.
    if (! programHasTracks (program, files, programTracks))
        return { std::nullopt };
    const auto& ids = programTracks.at (program.programName);
    return { ids.begin(), ids.end() };
}
} // namespace tonvik::mpc
