// Any bytes as the start of an MP3 file: the answer is a sample rate of the table or nothing,
// a delay of twelve bits, and flags that agree with each other.
#include "Core/Encoders/Plan/ReaperMp3Start.h"

#include <cmath>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the input's size, so that a read past it is caught.
    const std::vector<std::uint8_t> bytes (data, data + size);
    const auto start = tonvikExport::ReaperMp3Start::parse (bytes);
    const bool rateOk = start.sampleRate == 0 || start.sampleRate == 44100 || start.sampleRate == 48000 || start.sampleRate == 32000;
    if (! rateOk || start.encoderDelay < 0 || start.encoderDelay > 4095 || (start.hasEncoderDelay && ! start.hasInfoFrame)
        || (start.known && start.sampleRate == 0) || ! std::isfinite (start.offsetSeconds()))
        std::abort();
    return 0;
}
