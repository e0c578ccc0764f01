#pragma once

#include "Core/Formats/Logic/LogicImporter.h"
#include "Scan/Road/ProjectFile.h"

namespace ProjectScan
{
/** Reads a Logic Pro (".logicx") or GarageBand (".band") bundle: the project data of its
    active alternative (or an older bundle's archived song) through the importer, the file
    behind every audio region found on disk, through the user's choices or the sample folders
    (each header read once, the project's own properties standing in for an unreadable one),
    the project check and the model, stamped with the bundle's change stamp; then the devices,
    the declared key, the findings, the headers and the missing samples. The other arguments
    are those of readAnyProjectFile. */
FileResult readLogicFile (const juce::File& bundle, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                          const std::string& projectUid, tonvik::XmlNode* convertedTree = nullptr,
                          const tonvik::logic::Importer& importer = {});
} // namespace ProjectScan
