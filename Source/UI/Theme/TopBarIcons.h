#pragma once

/** Line-icon fragments of the top bar, in the 24 x 24 grid that drawLineIcon reads. */
namespace TopBarIcons
{
/** Two letters A, small and large. */
inline constexpr const char* textsize =
    "<path d=\"M2.5 19L6 10l3.5 9M3.7 16h4.6\"/><path d=\"M11.5 19L16.5 5l5 14M13.3 14.5h6.4\"/>";

/** Headphones beside the "Sound" label. */
inline constexpr const char* headphones =
    "<path d=\"M4 15v-3a8 8 0 0 1 16 0v3\"/><rect x=\"3.5\" y=\"14\" width=\"4\" height=\"6.5\" rx=\"1.5\"/>"
    "<rect x=\"16.5\" y=\"14\" width=\"4\" height=\"6.5\" rx=\"1.5\"/>";

/** A speaker with two sound waves, left of the volume slider. */
inline constexpr const char* speaker =
    "<path d=\"M4 9.5h3.5L12 5.5v13l-4.5-4H4z\"/><path d=\"M15.5 9a4 4 0 0 1 0 6\"/>"
    "<path d=\"M18.5 6.5a7.5 7.5 0 0 1 0 11\"/>";
} // namespace TopBarIcons
