#pragma once

#include "ViewModel/Pictures/WavePoint.h"

#include <memory>
#include <vector>

/** The waveform of one audio file. Built once and shared as a pointer to const, so a worker
    may build it and the message thread paint it. */
struct WavePicture
{
    /** Columns evenly spread over the file, in file order. */
    std::vector<WavePoint> points;
    /** Largest absolute min or max of all points; 0 when there are none. */
    float peak = 0.0f;
    /** Length in seconds that the points cover; 0 when unknown. */
    double seconds = 0.0;
};

using SharedWavePicture = std::shared_ptr<const WavePicture>;
