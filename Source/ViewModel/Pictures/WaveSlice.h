#pragma once

/** One stretch of an audio clip mapped onto its sample file. A clip position x (fraction)
    inside the slice lies at fileFrom + (x - clipFrom) (fileTo - fileFrom) / (clipTo - clipFrom)
    seconds of the file. */
struct WaveSlice
{
    /** Start and end as fractions 0..1 of the clip's length in seconds. */
    double clipFrom = 0.0, clipTo = 0.0;
    /** Start and end in seconds of the sample file. */
    double fileFrom = 0.0, fileTo = 0.0;
};
