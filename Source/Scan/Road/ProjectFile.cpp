#include "Scan/Road/ProjectFile.h"

#include "Scan/Road/FormatTable.h"
#include "Scan/Road/ProjectStamp.h"
#include "Scan/Road/ReaderSteps.h"

#include <new>
#include <stdexcept>

namespace ProjectScan
{
FileResult readAnyProjectFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                               const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    return readAnyProjectFile (FormatTable::program(), file, sampleFolders, sampleChoices, projectUid, convertedTree);
}

FileResult readAnyProjectFile (const FormatTable& formats, const juce::File& file, SampleFolders* sampleFolders,
                               const SampleChoiceTable* sampleChoices, const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    const auto* read = formats.readFor (file);
    if (read == nullptr)
        return FileResult::failure ("Unbekannte Endung: " + file.getFileName().toStdString());
    if (read->reader == nullptr)
        return FileResult::failure ("Leser fuer " + std::string (read->pendingFormat) + " fehlt noch");
    // Readers size their memory from the file, and one that does not fit must fail alone: the
    // scan goes on with the next file, with this one named as failed and why.
    try
    {
        return read->reader (file, sampleFolders, sampleChoices, projectUid, convertedTree);
    }
    catch (const std::bad_alloc&)
    {
        return FileResult::failure (outOfMemoryReason (projectStamp (file).size));
    }
    catch (const std::length_error&)
    {
        return FileResult::failure (outOfMemoryReason (projectStamp (file).size));
    }
}
} // namespace ProjectScan
