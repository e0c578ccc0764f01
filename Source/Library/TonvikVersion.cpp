#include "Library/TonvikVersion.h"

// Only this file sees the build facts, so a new revision rebuilds nothing else.
#include "TonvikBuildInfo.h"

namespace TonvikVersion
{
std::string full()
{
    return std::string (TONVIK_VERSION_NUMBER) + " (" + TONVIK_REVISION + ", " + TONVIK_BUILD_DATE + ")";
}
} // namespace TonvikVersion
