#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** One zip archive that a user can send when something goes wrong: a short system report,
    the log and the program's recent crash reports.

    "Tonvik_Diagnostic_<local time %Y-%m-%d_%H-%M-%S>.zip" holds, in this order and each
    compressed at level 9: "Tonvik_Diagnostic.txt" (the system report, stamped now),
    "tonvik.log" (when it can be read, with its file's time) and "Crash_" + the name of each
    qualifying crash report (DiagnosticCrashReports).
*/
namespace DiagnosticReport
{
/** What the system report states, gathered apart so that the text can be checked. */
struct Facts
{
    struct Display
    {
        bool main = false;
        juce::Rectangle<double> total, usable;
        double scale = 1.0;
        double dpi = 0;
    };

    juce::String generated;
    juce::String version;
    juce::String language;
    juce::String operatingSystem;
    bool is64Bit = true;
    juce::String cpuModel;
    int cpuCount = 0;
    int memoryMegabytes = 0;
    juce::String frameworkVersion;
    std::vector<Display> displays;
    juce::String dataFolder;
    /** "folder, writable", "folder, not writable", "not a folder" or "missing". */
    juce::String dataFolderState;
    bool logPresent = false;
};

/** The facts of this machine and run for a data folder. Message thread (displays). */
Facts currentFacts (const juce::File& dataFolder);

/** The system report, one line feed after every line. */
juce::String systemReport (const Facts& facts);

/** How the report names the data folder's state. */
juce::String dataFolderState (const juce::File& dataFolder);

/** Writes the archive into targetFolder (created when missing). A free name is chosen when
    one of that second exists ("_2", "_3", ... before ".zip"). On failure no partial file
    remains, the result is an empty file object and error is "could not write " + path. */
juce::File write (const juce::File& dataFolder, const juce::File& targetFolder, juce::String& error);

/** The user's download folder: what `xdg-user-dir DOWNLOAD` names, or "Downloads" in the
    home folder when it names none (or only the home folder itself). Need not exist. */
juce::File downloadsFolder();
} // namespace DiagnosticReport
