#include "Core/Bytes/ThreadName.h"

#include <pthread.h>

namespace tonvik
{
std::string shortThreadName (std::string bytes)
{
    if (bytes.size() <= static_cast<std::size_t> (maxThreadNameBytes))
        return bytes;
    auto end = static_cast<std::size_t> (maxThreadNameBytes);
    // Step back over continuation bytes so the cut falls between characters.
    while (end > 0 && (static_cast<unsigned char> (bytes[end]) & 0xC0) == 0x80)
        --end;
    bytes.resize (end);
    return bytes;
}

void nameThisThread (const std::string& name)
{
    ::pthread_setname_np (::pthread_self(), shortThreadName (name).c_str());
}
} // namespace tonvik
