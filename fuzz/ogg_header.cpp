// Any bytes after "OggS" as a Ogg Vorbis file, read whole and by growing prefixes.
#include "HeaderChecks.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    fuzzing::checkCompressedAfter ("OggS", data, size);
    return 0;
}
