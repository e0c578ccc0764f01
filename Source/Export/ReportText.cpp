/*
 * Converts report text to its file bytes, which writeReportFile then puts in place of the old
 * content.
 */
#include "Export/ReportText.h"

namespace tonvik
{
juce::String oneLine (const juce::String& value)
{
    return value.replaceCharacters ("\r\n", "  ");
}

juce::MemoryBlock reportFileBytes (const juce::String& text)
{
    const auto withReturns = text.replace ("\n", "\r\n");
    return juce::MemoryBlock (withReturns.toRawUTF8(), withReturns.getNumBytesAsUTF8());
}

bool writeReportFile (const juce::File& file, const juce::String& text)
{
    const auto bytes = reportFileBytes (text);
    juce::FileOutputStream out (file);
    // JUCE opens an existing file at its end, so without these steps the old report would stay in
    // front.
    if (! out.openedOk() || ! out.setPosition (0) || out.truncate().failed())
        return false;
    if (! out.write (bytes.getData(), bytes.getSize()))
        return false;
    // Buffered bytes may first fail here, so the status is read afterwards.
    out.flush();
    return ! out.getStatus().failed();
}
} // namespace tonvik
