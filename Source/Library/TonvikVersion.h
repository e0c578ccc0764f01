#pragma once

#include <string>

namespace TonvikVersion
{
/** The program's full version text, fixed at build time: the version number, " (", the
    short source revision, ", ", the build date as YYYY-MM-DD and ")", for example
    "0.1.0 (1a2b3c4d, 2026-05-01)". */
std::string full();
} // namespace TonvikVersion
