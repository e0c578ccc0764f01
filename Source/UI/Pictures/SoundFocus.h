#pragma once

#include "ViewModel/Pictures/WavePoint.h"

#include <vector>

/** The part of a waveform worth showing in a small preview: up to its last audible column
    (above 1 % of the peak) plus 5 %, at least 32 columns, scaled so the loudest column
    reaches 1. Pure; safe on any thread. */
struct SoundFocus
{
    std::vector<WavePoint> points;
    /** The kept share of the input, 0 to 1. */
    double shown = 1.0;

    /** An empty or silent input comes back unchanged with shown 1. */
    static SoundFocus of (const std::vector<WavePoint>& input);
};
