#pragma once

/** Line-icon fragments of the top bar, in the 24 x 24 grid that drawLineIcon reads. */
namespace TopBarIcons
{
/** Two letters A, small and large. */
inline constexpr const char* textsize =
    "<path d=\"M2.5 19L6 10l3.5 9M3.7 16h4.6\"/><path d=\"M11.5 19L16.5 5l5 14M13.3 14.5h6.4\"/>";
} // namespace TopBarIcons
