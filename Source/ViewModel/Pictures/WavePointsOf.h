#pragma once

#include "Scan/Samples/WaveformProbe.h"
#include "ViewModel/Pictures/WavePoint.h"

#include <vector>

/** The columns of a waveform probe's result as the pictures draw them; a column without band
    shares gets none. */
std::vector<WavePoint> wavePointsOf (const tonvik::WaveformProbe::Result& result);
