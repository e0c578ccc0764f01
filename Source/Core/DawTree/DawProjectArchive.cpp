/*
 * Turns zipped bytes into up to two XML trees, in stages: the directory, project.xml, then
 * metadata.xml. A stage that fails stores its reason in the error and returns at once. Both trees
 * stay in locals until the last stage has passed, so an early return never hands out a project
 * tree alongside an error.
 */
#include "Core/DawTree/DawProjectArchive.h"

#include "Core/Data/XmlReader.h"
#include "Core/Bytes/ZipReader.h"
#include "Core/Findings/FindingCodes.h"

namespace tonvik
{
DawProjectArchive readDawProjectArchive (const std::uint8_t* bytes, std::size_t size)
{
    DawProjectArchive archive;
    const ZipArchiveReader reader (bytes, size);
    const auto& directory = reader.directory();
    if (! directory.error.empty())
    {
        archive.error = directory.error;
        return archive;
    }
    // Asked before reading, so that a missing entry and one that cannot be extracted give
    // different errors.
    if (directory.find ("project.xml") == nullptr)
    {
        archive.error = "Archiv enthaelt project.xml nicht";
        return archive;
    }

    const auto projectEntry = reader.read ("project.xml");
    if (! projectEntry.bytes)
    {
        archive.error = "project.xml nicht lesbar: " + projectEntry.error;
        return archive;
    }
    auto project = readXml (projectEntry.bytes->data(), projectEntry.bytes->size(), { .notesAsRecords = true });
    if (! project.root)
    {
        archive.error = std::string ("project.xml") + " ist kein lesbares XML: "
                      + (project.errors.empty() ? std::string ("unbekannter Grund") : project.errors.front());
        return archive;
    }

    std::optional<XmlNode> metadata;
    if (directory.find ("metadata.xml") != nullptr)
    {
        // A listed entry that cannot be extracted fails the whole read, even though project.xml
        // has already parsed; only a parse failure is reduced to a finding.
        const auto metadataEntry = reader.read ("metadata.xml");
        if (! metadataEntry.bytes)
        {
            archive.error = "metadata.xml nicht lesbar: " + metadataEntry.error;
            return archive;
        }
        auto parsed = readXml (metadataEntry.bytes->data(), metadataEntry.bytes->size());
        if (parsed.root)
            metadata = std::move (parsed.root);
        else
            archive.findings.push_back ({ tonvik::finding ("liedangaben_nicht_lesbar"), parsed.errors.empty() ? std::string() : parsed.errors.front(), std::nullopt });
    }

    archive.project = std::move (project.root);
    archive.metadata = std::move (metadata);
    return archive;
}
} // namespace tonvik
