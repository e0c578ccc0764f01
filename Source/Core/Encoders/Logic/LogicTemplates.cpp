/*
 * Parses the project files embedded as byte arrays into one LogicTemplates object, which callers
 * share for the life of the program.
 */
#include "Core/Encoders/Logic/LogicTemplates.h"

#include "LogicTemplateData.h"

#include <string_view>

namespace tonvik
{
namespace
{
    LogicFile read (const char* data, int size)
    {
        return parseLogicFile (std::string_view (data, static_cast<std::size_t> (size)));
    }
} // namespace

const LogicTemplates& logicTemplates()
{
    using namespace TonvikBinary;
    // The initializers are positional, so their order must follow the fields of LogicTemplates;
    // two entries swapped would still compile.
    static const LogicTemplates templates {
        read (LogicProjectData_bin, LogicProjectData_binSize),
        read (LogicProjectDataPlus1_bin, LogicProjectDataPlus1_binSize),
        read (LogicProjectDataPlus2_bin, LogicProjectDataPlus2_binSize),
        read (LogicProjectDataPlus1Audio_bin, LogicProjectDataPlus1Audio_binSize),
        read (LogicProjectDataAudio_bin, LogicProjectDataAudio_binSize),
        read (LogicPluginDonors_bin, LogicPluginDonors_binSize),
        read (LogicStackDonor_bin, LogicStackDonor_binSize),
    };
    return templates;
}
} // namespace tonvik
