/*
 * Runs a Python script on a fresh folder and turns the tab-separated lines it prints into the uid
 * map, keyed by the text before the first tab.
 */
#include "Support/ViewLibrary.h"

#include "Support/TestSupport.h"

namespace tonvik::test
{
ViewLibrary makeViewLibrary (const char* scanTool, const char* script)
{
    ViewLibrary library;
    const auto out = juce::File (freshFolder ("view-library").string());
    juce::ChildProcess child;
    const juce::StringArray command { "python3", script, "--scan", scanTool, out.getFullPathName() };
    if (! child.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        library.error = "the fixture script did not start";
        return library;
    }
    // Reading to the end before waiting keeps a full pipe from blocking the child.
    const auto output = child.readAllProcessOutput();
    child.waitForProcessToFinish (120000);
    if (child.getExitCode() != 0)
    {
        library.error = output;
        return library;
    }
    // Standard error shares this output, so lines without a tab are passed over.
    for (const auto& line : juce::StringArray::fromLines (output))
        if (line.containsChar ('\t'))
            library.uids[line.upToFirstOccurrenceOf ("\t", false, false)] = line.fromFirstOccurrenceOf ("\t", false, false);
    library.database = out.getChildFile ("data/Tonvik/tonvik.db");
    return library;
}
} // namespace tonvik::test
