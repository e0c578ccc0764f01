#pragma once

#include "Core/Model/Project.h"
#include "Core/Data/XmlNode.h"

#include <juce_core/juce_core.h>

#include <string>
#include <utility>

class SampleChoiceTable;
class SampleFolders;

namespace ProjectScan
{
class FormatTable;

/** The outcome of reading one project file: the project, or why there is none. */
struct FileResult
{
    /** Meaningful only when `error` is empty; a failed read leaves the empty default. */
    tonvik::Project project;

    /** Empty on success; otherwise one line saying why the file could not be read. */
    std::string error;

    /** Extra detail of a failure for the log; empty from most readers. */
    std::string diagnosis;

    /** A failed read: no project, only why. */
    static FileResult failure (std::string why)
    {
        FileResult result;
        result.error = std::move (why);
        return result;
    }

    FileResult() = default;
    FileResult (FileResult&&) = default;
    FileResult& operator= (FileResult&&) = default;
    FileResult (const FileResult&) = delete;
    FileResult& operator= (const FileResult&) = delete;
};

/** Reads one project file, or the folder of a bundle, with the reader its name chooses (and,
    for ".sng" and ".all", its first bytes). Never changes a file; keeps nothing between calls.

    `sampleFolders` (the scan's index, or null) and `sampleChoices` (the user's stored choices)
    serve the readers that search audio files; `projectUid` is the library's uid of the project
    at this path, empty for a new path, under which choices bound to one project apply.
    When `convertedTree` is not null it receives the DAWproject-shaped tree handed to the check,
    also when the check refuses it; it is left alone when the read fails before that. */
FileResult readAnyProjectFile (const juce::File& file, SampleFolders* sampleFolders,
                               const SampleChoiceTable* sampleChoices, const std::string& projectUid,
                               tonvik::XmlNode* convertedTree = nullptr);

/** The same, with the reader that `formats` chooses. */
FileResult readAnyProjectFile (const FormatTable& formats, const juce::File& file, SampleFolders* sampleFolders,
                               const SampleChoiceTable* sampleChoices, const std::string& projectUid,
                               tonvik::XmlNode* convertedTree = nullptr);

/** Reads a DAWproject archive (".dawproject"): its project.xml and optional metadata.xml go
    straight to the check; external audio is searched and embedded audio read from the archive. */
FileResult readProjectFile (const juce::File& file, SampleFolders* sampleFolders,
                            const SampleChoiceTable* sampleChoices, const std::string& projectUid,
                            tonvik::XmlNode* convertedTree = nullptr);
} // namespace ProjectScan
