// Any bytes as an MP3 file, read whole and by growing prefixes.
#include "HeaderChecks.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> file (data, data + size);
    if (size >= 4 && (std::equal (data, data + 4, "fLaC") || std::equal (data, data + 4, "OggS")))
        return 0; // those go to the other readers
    fuzzing::checkReader (tonvik::readCompressedAudioHeader, file, fuzzing::firstPrefixOf (data, size));
    return 0;
}
