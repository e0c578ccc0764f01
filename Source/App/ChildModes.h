#pragma once

#include "App/ChildJobs.h"

#include <cstdio>
#include <optional>

/** The command-line modes in which the program runs one plugin job as its own child
    process instead of opening its window.

    The first argument selects the mode when it equals one of the nine options exactly
    (case and whole text). A selected mode installs the crash guard before anything else,
    then checks the whole argument count; a wrong count ends with 1 and writes nothing.
*/
namespace ChildModes
{
/** How a mode ended: the exit code, and whether the process must end at once (skipping
    static destructors and exit handlers) or may return from main. */
struct Outcome
{
    int exitCode = 0;
    bool endAtOnce = true;
};

/** Options in the order they are compared. */
inline constexpr const char* options[] = { "--au-render",        "--vst3-render",        "--clap-render",
                                           "--vst3-default-state", "--clap-describe",      "--clap-default-state",
                                           "--vst3-class-id",    "--vst3-kind",          "--vst3-vendor" };

/** Length of a render given without its seconds argument. */
inline constexpr double defaultRenderSeconds = 60.0;

/** Runs the mode that argv names with the given jobs; the query modes print their lines to
    `out` and flush it. No value when argv names no mode: the windowed application starts. */
std::optional<Outcome> run (int argc, const char* const* argv, const ChildJobs& jobs, std::FILE* out);

/** A class identifier counts only as exactly 32 hexadecimal digits. */
bool isValidClassId (const juce::String& classId);
} // namespace ChildModes
