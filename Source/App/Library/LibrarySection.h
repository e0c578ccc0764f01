#pragma once

/** Which projects the library table lists; the removed projects are a flag of their own. */
enum class LibrarySection : int
{
    All = 0,
    Recent = 1,
    Favorites = 2,
    /** Projects outside every import folder. */
    Earlier = 3,
    /** The projects whose nearest import folder is the current folder. */
    Folder = 4
};
