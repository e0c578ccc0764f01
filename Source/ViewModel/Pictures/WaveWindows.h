#pragma once

#include "ViewModel/Pictures/WavePicture.h"

#include <optional>
#include <vector>

/** The part of a file that a clip plays, as fractions of the file. Passed as an optional:
    no window means the whole file. */
struct WaveWindow
{
    double start = 0.0;
    /** Greater than start. */
    double end = 1.0;
};

/** Cutting a waveform to a window and converting positions between the file and the cut. */
namespace WaveWindows
{
/** The points inside the window (all of them without one). A window that starts at or past
    the last point still keeps that one point. */
std::vector<WavePoint> picture (const std::vector<WavePoint>& points, const std::optional<WaveWindow>& window);

/** A new picture cut to the window, its peak recomputed and its seconds scaled by the
    window's length; the same pointer without a window or without a picture. */
SharedWavePicture picture (const SharedWavePicture& picture, const std::optional<WaveWindow>& window);

/** Where a file position lies in the cut picture: 0 at the window's start, 1 at its end,
    nothing outside it. */
std::optional<double> inPicture (double fileFraction, const std::optional<WaveWindow>& window);

/** Where a position of the cut picture lies in the whole file. */
double inFile (double pictureFraction, const std::optional<WaveWindow>& window);
} // namespace WaveWindows
