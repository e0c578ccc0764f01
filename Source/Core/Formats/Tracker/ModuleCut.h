#pragma once

#include <cstddef>
#include <cstdint>

namespace tonvik::tracker
{
/** How much of its own data an Impulse Tracker (".it"), FastTracker 2 (".xm"), Scream Tracker 3
    (".s3m") or 31-sample ProTracker (".mod") module holds. */
struct ModuleCut
{
    /** The file ends before the data its headers declare does. */
    bool cut = false;

    /** Cut so far that none of the patterns it declares with data lies whole in the file. */
    bool noPatternLeft = false;
};

/** Measures a module's headers, pattern data and plain sample data against the file's length;
    other kinds of module, and bytes that are no module, are never cut. Compressed IT samples are
    measured only by where they begin. Pure. */
ModuleCut moduleCut (const std::uint8_t* bytes, std::size_t length);
} // namespace tonvik::tracker
