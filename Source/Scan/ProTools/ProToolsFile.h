#pragma once

#include "Core/Formats/ProTools/ProToolsImporter.h"
#include "Scan/Road/ProjectFile.h"

namespace ProjectScan
{
/** Reads a Pro Tools session (".ptx", ".ptxt") through the importer: its audio files found in
    the session's own "Audio Files" folder (never through a link out of it), the others through
    the user's choices or the sample folders, each header read once; then the project check,
    the model, the right files that stereo clips kept in two mono files keep, the devices, the
    findings, the headers and the missing samples. The other
    arguments are those of readAnyProjectFile. */
FileResult readProToolsFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                             const std::string& projectUid, tonvik::XmlNode* convertedTree = nullptr,
                             const tonvik::ProToolsImporter& importer = {});

/** Why a session of Pro Tools 5 to 9 (".pts", ".ptf") gives no project. */
inline constexpr const char* olderProToolsSessions = "Pro Tools sessions before version 10 are not read";

/** Names such a session among the files not read, without looking into it: its layout is not
    the one of the later sessions. */
FileResult readOlderProToolsFile (const juce::File& file, tonvik::XmlNode* convertedTree);
} // namespace ProjectScan
