#include "Library/Database/TonvikVersion.h"

// Only this file sees the build facts, so a new revision rebuilds nothing else.
#include "TonvikBuildInfo.h"

namespace TonvikVersion
{
std::string full()
{
    return number() + " (" + revision() + ", " + buildDate() + ")";
}

std::string number()
{
    return TONVIK_VERSION_NUMBER;
}

std::string revision()
{
    return TONVIK_REVISION;
}

std::string buildDate()
{
    return TONVIK_BUILD_DATE;
}

std::string architecture()
{
#if defined(__x86_64__) || defined(_M_X64)
    return "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
    return "arm64";
#elif defined(__i386__) || defined(_M_IX86)
    return "x86";
#elif defined(__arm__)
    return "arm";
#elif defined(__riscv) && __riscv_xlen == 64
    return "riscv64";
#else
    return "";
#endif
}
} // namespace TonvikVersion
