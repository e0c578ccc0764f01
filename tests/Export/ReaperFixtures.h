#pragma once

#include "ExportWriterFixtures.h"

#include "Export/Reaper/ReaperProjectWriter.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

/** Writing REAPER projects in the tests and looking into their text. */
namespace reaperTest
{
struct Written
{
    ReaperProjectWriteResult result;
    juce::File file;

    /** The file's text as written, CR LF included. */
    std::string bytes;

    /** The lines without their CR LF. */
    std::vector<std::string> lines;

    /** Lines whose text (leading blanks removed) begins with `start`. */
    std::vector<std::string> starting (const std::string& start) const
    {
        std::vector<std::string> found;
        for (const auto& line : lines)
        {
            const auto trimmed = line.substr (std::min (line.find_first_not_of (' '), line.size()));
            if (trimmed.rfind (start, 0) == 0)
                found.push_back (trimmed);
        }
        return found;
    }
};

inline Written written (const tonvikExport::Plan& plan, juce::File file = {})
{
    Written w;
    w.file = file == juce::File() ? writerTest::freshFolder ("reaper").getChildFile ("Song.rpp") : file;
    w.result = writeReaperProject (plan, w.file);
    juce::MemoryBlock block;
    if (w.file.existsAsFile())
        w.file.loadFileAsData (block);
    w.bytes.assign (static_cast<const char*> (block.getData()), block.getSize());
    std::size_t from = 0;
    for (auto end = w.bytes.find ("\r\n"); end != std::string::npos; end = w.bytes.find ("\r\n", from))
    {
        w.lines.push_back (w.bytes.substr (from, end - from));
        from = end + 2;
    }
    return w;
}
} // namespace reaperTest
