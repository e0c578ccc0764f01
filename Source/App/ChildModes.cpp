/*
 * Turns a command line into one plugin job and the way the process should end. run() finds the
 * mode, checks the argument count, converts the arguments and calls the matching entry of the
 * ChildJobs table. The render and file-writing modes pass the job's exit code on unchanged, while
 * the three query modes print what they read and derive the code from whether it was usable. An
 * unmatched option leaves before the guard is installed, so a windowed start is not touched.
 */
#include "App/ChildModes.h"

#include <cstring>

namespace ChildModes
{
namespace
{
// The order must match that of options, because run() casts the index of the matched option to
// Mode: index 4, "--clap-describe", becomes clapDescribe. An entry added to only one of the two
// lists would shift the modes after it.
enum class Mode
{
    auRender,
    vst3Render,
    clapRender,
    vst3DefaultState,
    clapDescribe,
    clapDefaultState,
    vst3ClassId,
    vst3Kind,
    vst3Vendor
};

// argc counts the program name and the option too. A render has 6 (program, option, plugin,
// settings, notes, output) or 8 with seconds and progress file; these two come only as a pair, so
// 7 is refused.
bool countFits (Mode mode, int argc)
{
    switch (mode)
    {
        case Mode::auRender:
        case Mode::vst3Render:
        case Mode::clapRender:       return argc == 6 || argc == 8;
        case Mode::vst3DefaultState:
        case Mode::clapDescribe:     return argc == 4;
        case Mode::clapDefaultState: return argc == 5;
        case Mode::vst3ClassId:
        case Mode::vst3Kind:
        case Mode::vst3Vendor:       return argc == 3;
    }
    return false;
}

Outcome endNow (int exitCode)
{
    return { exitCode, true };
}

struct RenderArguments
{
    juce::File settings;
    bool noSettings = false;
    juce::File notes;
    juce::File output;
    double seconds = defaultRenderSeconds;
    juce::File progress;
};

// Paths arrive as the parent built them; they are taken as they stand.
juce::File fileArgument (const juce::String& text)
{
    return text.isEmpty() ? juce::File() : juce::File (text);
}

RenderArguments renderArguments (const juce::StringArray& args)
{
    RenderArguments render;
    // A lone "-" asks for a render without settings: the flag is set and the settings file stays
    // empty.
    if (args[3] == "-")
        render.noSettings = true;
    else
        render.settings = fileArgument (args[3]);

    render.notes = fileArgument (args[4]);
    render.output = fileArgument (args[5]);
    if (args.size() == 8)
    {
        // The framework's lenient reading: a text that is no number gives 0, which the job refuses.
        render.seconds = args[6].getDoubleValue();
        render.progress = fileArgument (args[7]);
    }
    return render;
}

void printLine (std::FILE* out, const char* tag, const juce::String& value)
{
    // The newline in front puts the tag at the start of a line even when the plugin has left an
    // unfinished line on the same stream.
    std::fprintf (out, "\n%s:%s\n", tag, value.toRawUTF8());
}
} // namespace

bool isValidClassId (const juce::String& classId)
{
    return classId.length() == 32 && classId.containsOnly ("0123456789abcdefABCDEF");
}

std::optional<Outcome> run (int argc, const char* const* argv, const ChildJobs& jobs, std::FILE* out)
{
    if (argc < 2 || argv == nullptr || argv[1] == nullptr)
        return std::nullopt;

    std::optional<Mode> mode;
    for (int i = 0; i < (int) std::size (options) && ! mode; ++i)
        if (std::strcmp (argv[1], options[i]) == 0)
            mode = (Mode) i;

    if (! mode)
        return std::nullopt;

    // A caller's table may leave the guard empty, and calling an empty std::function would throw.
    // The job of the chosen mode is called without such a check, so it must be set; only
    // readVst3FactoryClasses is tested below.
    if (jobs.installCrashGuard)
        jobs.installCrashGuard();

    // The class identifier mode fails with an ordinary return from main, here and for an invalid
    // identifier below; the other modes end at once.
    if (! countFits (*mode, argc))
        return Outcome { 1, *mode != Mode::vst3ClassId };

    juce::StringArray args;
    for (int i = 0; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const auto plugin = fileArgument (args[2]);
    switch (*mode)
    {
        case Mode::auRender:
        case Mode::vst3Render:
        case Mode::clapRender:
        {
            const auto r = renderArguments (args);
            if (*mode == Mode::auRender)
                return endNow (jobs.runAuRender (args[2], r.settings, r.notes, r.output, r.noSettings, r.seconds, r.progress));
            const auto& job = *mode == Mode::vst3Render ? jobs.runVst3Render : jobs.runClapRender;
            return endNow (job (plugin, r.settings, r.notes, r.output, r.noSettings, r.seconds, r.progress));
        }

        case Mode::vst3DefaultState: return endNow (jobs.runVst3DefaultState (plugin, fileArgument (args[3])));
        case Mode::clapDescribe:     return endNow (jobs.writeClapDescriptions (plugin, fileArgument (args[3])));
        case Mode::clapDefaultState: return endNow (jobs.writeClapDefaultState (plugin, args[3], fileArgument (args[4])));

        case Mode::vst3ClassId:
        {
            const auto classId = jobs.readVst3FactoryClassId (plugin);
            if (! isValidClassId (classId))
                return Outcome { 1, false };
            std::fprintf (out, "%s\n", classId.toUpperCase().toRawUTF8());
            std::fflush (out);
            return endNow (0);
        }

        case Mode::vst3Kind:
        {
            const auto kind = jobs.readVst3PluginKind (plugin);
            if (kind.isEmpty())
                return endNow (1);
            printLine (out, "KIND", kind);
            std::fflush (out);
            return endNow (0);
        }

        case Mode::vst3Vendor:
        {
            const auto vendor = jobs.readVst3FactoryVendor (plugin);
            const auto classId = jobs.readVst3FactoryClassId (plugin);
            const bool validId = isValidClassId (classId);
            // Either fact alone is enough for success: an empty vendor with a valid identifier
            // prints just the CLASSID line, then any classes, and gives 0.
            if (vendor.isEmpty() && ! validId)
                return endNow (1);
            if (vendor.isNotEmpty())
                printLine (out, "VENDOR", vendor);
            if (validId)
                printLine (out, "CLASSID", classId.toUpperCase());
            // The plugin scan lists every audio class of a bundle that tells none itself.
            if (const auto classes = jobs.readVst3FactoryClasses ? jobs.readVst3FactoryClasses (plugin) : juce::String();
                classes.isNotEmpty())
                printLine (out, "CLASSES", classes);
            // An end that skips the exit handlers would also skip the flush of stdio, and the
            // buffered lines would be lost.
            std::fflush (out);
            return endNow (0);
        }
    }
    return endNow (1);
}
} // namespace ChildModes
