#include "Scan/Road/WholeFileWrite.h"

namespace tonvik
{
bool writeWholeFile (const juce::File& file, const void* data, std::size_t size)
{
    juce::FileOutputStream out (file);
    if (! out.openedOk() || ! out.setPosition (0) || ! out.truncate().wasOk())
        return false;
    const bool written = out.write (data, size);
    out.flush();
    return written && out.getStatus().wasOk();
}
} // namespace tonvik
