/*
 * Passes the bytes to an ExportFile and returns what its close() reports.
 */
#include "Scan/Road/WholeFileWrite.h"

#include "Library/Places/ExportFile.h"

namespace tonvik
{
bool writeWholeFile (const juce::File& file, const void* data, std::size_t size)
{
    ExportFile out (file);
    out.write (data, size);
    return out.close();
}
} // namespace tonvik
