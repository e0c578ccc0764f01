#pragma once

/** The widths the library screen starts from, for whoever sizes a window around it. */
namespace LibraryWidths
{
/** The tree column's width before the user drags it. */
inline constexpr int defaultTree = 250;

/** The table width that shows every column at its starting width, with room for the list's
    scroll bar. */
int fullTable() noexcept;

/** The library screen's width at which the tree and every table column show at their
    starting widths. */
int full() noexcept;
} // namespace LibraryWidths
