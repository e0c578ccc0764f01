#pragma once

namespace tonvik
{
/** The exit codes of the picture helper: its only answer to the program that started it. */
enum LookExitCode : int
{
    /** The picture was written to the output path. */
    lookWritten = 0,
    /** The plugin, its settings or its editor could not be loaded, or the picture not written. */
    lookFailed = 1,
    /** Not three arguments, or no plugin the helper could name. */
    lookWrongArguments = 2,
    /** The capture gave no usable picture. */
    lookNoPicture = 3
};
} // namespace tonvik
