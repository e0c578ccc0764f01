#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** The plugin jobs that the program runs as its own child process, one per mode of the
    command line, plus the crash guard installed before any of them. Each job returns the
    child's exit code; the three readers return an empty text when they learn nothing.

    The table exists so that the entry's argument handling can be exercised with jobs of
    the caller's choosing; the program itself uses builtIn().
*/
struct ChildJobs
{
    /** plugin, settings file (empty with noSettings), notes file, output WAV file, noSettings,
        longest render length in seconds, progress file (empty for none). */
    using RenderFile = std::function<int (const juce::File&, const juce::File&, const juce::File&, const juce::File&,
                                          bool, double, const juce::File&)>;
    /** The same, with the Audio Unit identifier text in place of the plugin file. */
    using RenderIdentifier = std::function<int (const juce::String&, const juce::File&, const juce::File&,
                                                const juce::File&, bool, double, const juce::File&)>;
    using FileToFile = std::function<int (const juce::File&, const juce::File&)>;
    using Reader = std::function<juce::String (const juce::File&)>;

    std::function<void()> installCrashGuard;

    RenderIdentifier runAuRender;
    RenderFile runVst3Render;
    RenderFile runClapRender;

    /** plugin file, output preset file. */
    FileToFile runVst3DefaultState;
    /** plugin file, output description file. */
    FileToFile writeClapDescriptions;
    /** plugin file, plugin identifier, output preset file. */
    std::function<int (const juce::File&, const juce::String&, const juce::File&)> writeClapDefaultState;

    Reader readVst3FactoryClassId;
    Reader readVst3PluginKind;
    Reader readVst3FactoryVendor;
    /** Every audio class of the factory as vst3ClassListText writes them; may be left empty. */
    Reader readVst3FactoryClasses;

    /** The jobs of this build, with the real crash guard. */
    static ChildJobs builtIn();
};
