// Any bytes after "fLaC" as a FLAC file, read whole and by growing prefixes.
#include "HeaderChecks.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> file (4 + size);
    std::memcpy (file.data(), "fLaC", 4);
    if (size > 0)
        std::memcpy (file.data() + 4, data, size);
    fuzzing::checkReader (tonvik::readCompressedAudioHeader, file, fuzzing::firstPrefixOf (data, size));
    return 0;
}
