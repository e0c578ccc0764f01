#pragma once

#include <string>

namespace TonvikVersion
{
/** The program's full version text, fixed at build time: the version number, " (", the
    short source revision, ", ", the build date as YYYY-MM-DD and ")", for example
    "0.1.0 (1a2b3c4d, 2026-05-01)". */
std::string full();

/** The version number alone, for example "0.1.0". */
std::string number();

/** The short source revision the build was made from; "unknown" outside a checkout. */
std::string revision();

/** The build date as YYYY-MM-DD. */
std::string buildDate();

/** The processor architecture the program was compiled for ("x86_64", "arm64", ...). */
std::string architecture();
} // namespace TonvikVersion
