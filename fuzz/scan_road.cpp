// One target per format through the scan's own road; the build names the project file and
// where the input goes (the file itself, or the data file inside a bundle).
#include "ScanRoad.h"

#ifndef TONVIK_ROAD_PROJECT
#error "TONVIK_ROAD_PROJECT names the project file or bundle the input is read as"
#endif
#ifndef TONVIK_ROAD_INPUT
#define TONVIK_ROAD_INPUT TONVIK_ROAD_PROJECT
#endif

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    fuzzing::runRoad (data, size, TONVIK_ROAD_PROJECT, TONVIK_ROAD_INPUT);
    return 0;
}
