#pragma once

#include <optional>
#include <vector>

/** One note rectangle of a note picture, in fractions of the picture area. */
struct NoteBoxView
{
    double x = 0.0;      // left edge, fraction of the width
    double y = 0.0;      // top edge, fraction of the note area's height
    double width = 0.0;  // fraction of the width
    double height = 0.0; // fraction of the note area's height
    /** Velocity / 127; absent when unknown. */
    std::optional<float> level;
};

/** A clip's note picture: its note boxes and the grid drawn behind them. */
struct NotePictureView
{
    std::vector<NoteBoxView> notes;
    /** Rows of the pitch grid; 0 draws none. */
    int pitchRows = 0;
    /** One bar and one beat as fractions of the width; drawn as grid lines. */
    std::optional<double> barFraction, beatFraction;
};

/** The most stored notes for which a clip gets a note picture. */
constexpr int clipNotePictureNoteLimit() noexcept
{
    return 24000;
}
