#include "Core/Formats/Tracker/TrackerModule.h"

#include <map>
#include <string>

namespace tonvik::tracker
{
// The sub-songs are only worked out on demand, for a song length at the rate then in force.
Module::Module (const std::uint8_t* bytes, std::size_t length, LibrarySamples samples)
    : module (bytes, length, log,
              std::map<std::string, std::string> { { "load.skip_subsongs_init", "1" },
                                                   { "load.skip_samples", samples == LibrarySamples::skipped ? "1" : "0" } })
{
}

ModuleShape Module::shape()
{
    ModuleShape shape;
    shape.type = module.get_metadata ("type");
    shape.channels = static_cast<std::uint32_t> (module.get_num_channels());
    shape.patterns = static_cast<std::uint32_t> (module.get_num_patterns());
    shape.samples = static_cast<std::uint32_t> (module.get_num_samples());
    shape.instruments = static_cast<std::uint32_t> (module.get_num_instruments());
    return shape;
}
} // namespace tonvik::tracker
