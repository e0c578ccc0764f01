/*
 * Recognises a project by its whole content, loaded into memory, and not by its extension.
 */
#include "Scan/MorningDawFile.h"

#include "Core/Formats/MorningDaw/MorningDawRecognition.h"
#include "Scan/ReaderSteps.h"

namespace ProjectScan
{
bool looksLikeMorningDawFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    // The error text is only tested, so its prefix is empty.
    if (! loadProjectBytes (file, {}, bytes).empty())
        return false;
    return tonvik::looksLikeMorningDaw (static_cast<const char*> (bytes.getData()), bytes.getSize());
}
} // namespace ProjectScan
