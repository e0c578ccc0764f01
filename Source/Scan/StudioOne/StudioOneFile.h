#pragma once

#include "Scan/Road/ProjectFile.h"

namespace ProjectScan
{
/** Reads a Studio One song (".song"): the song through the Studio One conversion, its audio
    found in the "Media" folder beside it, then by the user's choices, the stored file url when
    that file still fits the song, and the sample folders; the project check and the model
    conversion, then the song's devices, declared key, findings, sample headers and missing
    samples. The arguments are those of readAnyProjectFile. */
FileResult readStudioOneFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                              const std::string& projectUid, tonvik::XmlNode* convertedTree = nullptr);

/** The folder whose "Media" child holds the song's audio: the song's own folder, or the one
    above for a song in a history folder that has no "Media" of its own. */
juce::File songFolderForMedia (const juce::File& song);

/** The local path a stored "file:///" url names, with its escapes decoded ("+" stays a plus
    sign); empty for any other url. */
std::string pathOfStoredUrl (const std::string& url);
} // namespace ProjectScan
