#pragma once

#include <string>

namespace tonvik
{
/** An instrument chosen for an export or a preview. A plain value; an empty choice has every
    text empty and `notInstalled` false. */
struct ExportInstrumentChoice
{
    /** "vst3", "clap", "au" or "stock"; the install look-ups also meet "vst2". Empty when
        nothing is chosen. */
    std::string format;
    /** "vst3:" and 32 hexadecimal digits, "clap:" and the CLAP id, "au:type:subtype:maker", or
        empty. */
    std::string pluginId;
    std::string name;
    /** May be empty. */
    std::string vendor;
    /** A remembered instrument that is not installed here; only `name` remains then. */
    bool notInstalled = false;
};
} // namespace tonvik
