/*
 * Turns a sample path as stored with a project into a full path, resolving relative ones against
 * the folder that holds the project file.
 */
#include "Library/Writing/StoredSamplePath.h"

#include "Library/Database/QueryHelpers.h"

namespace StoredSamplePath
{
namespace
{
    using QueryHelpers::utf8;

    std::string bytes (const juce::File& file)
    {
        return file.getFullPathName().toStdString();
    }
} // namespace

std::string insideProjectFolder (const std::string& projectPath, const std::string& samplePath)
{
    const auto sample = utf8 (samplePath);
    const auto project = utf8 (projectPath);
    // Without an absolute project path there is no folder to resolve against, so the text comes
    // back unchanged.
    if (samplePath.empty() || juce::File::isAbsolutePath (sample) || ! juce::File::isAbsolutePath (project))
        return samplePath;
    // "/m/song.xml" and "audio/a.wav" give "/m/audio/a.wav".
    return bytes (juce::File (project).getParentDirectory().getChildFile (sample));
}

std::string fullPath (const std::string& projectPath, const std::string& samplePath)
{
    const auto sample = utf8 (samplePath);
    // Absolute paths also pass through juce::File, which normalises their spelling.
    if (! samplePath.empty() && juce::File::isAbsolutePath (sample))
        return bytes (juce::File (sample));
    return insideProjectFolder (projectPath, samplePath);
}
} // namespace StoredSamplePath
