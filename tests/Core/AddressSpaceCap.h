#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>

namespace tonvik::test
{
/** Caps this process's address space at what it uses now plus `headroom` bytes, so that any
    larger allocation fails. Meant for a forked child (a death test), never the test process
    itself. Gives false when the cap could not be set or does not hold. */
inline bool capAddressSpace (std::size_t headroom, std::size_t mustFail)
{
    std::ifstream statm ("/proc/self/statm");
    std::size_t pages = 0;
    if (! (statm >> pages))
        return false;

    const auto used = pages * static_cast<std::size_t> (sysconf (_SC_PAGESIZE));
    const rlimit cap { used + headroom, used + headroom };
    if (setrlimit (RLIMIT_AS, &cap) != 0)
        return false;

    // The cap must really refuse a block of the size the test is about.
    void* volatile probe = std::malloc (mustFail);
    const bool refused = probe == nullptr;
    std::free (probe);
    return refused;
}
} // namespace tonvik::test
