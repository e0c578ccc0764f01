// Any bytes after "fLaC" as a FLAC file, read whole and by growing prefixes.
#include "HeaderChecks.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    fuzzing::checkCompressedAfter ("fLaC", data, size);
    return 0;
}
