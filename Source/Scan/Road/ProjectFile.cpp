#include "Scan/Road/ProjectFile.h"

#include "Scan/Road/FormatTable.h"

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
    return read->reader (file, sampleFolders, sampleChoices, projectUid, convertedTree);
}
} // namespace ProjectScan
