#pragma once

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/DigitalPerformer/DpDocument.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Music/ProjectDevice.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One clip of the converted tree: its lane under "Arrangement"/"Lanes" and its place there. */
struct DpPlace
{
    std::uint64_t lane = 0;
    std::uint64_t clip = 0;

    bool operator== (const DpPlace&) const = default;
};

struct DpConversion
{
    /** One audio file the document uses, with every clip that plays it. */
    struct AudioReference
    {
        std::string fileName;
        std::string storedPath;
        std::string storedBaseFolder;
        std::vector<DpPlace> places;
    };

    /** Absent when the document has no readable notes or audio clips. */
    std::optional<XmlNode> project;
    std::vector<ImportFinding> findings;
    std::vector<ProjectDevice> devices;
    std::vector<AudioReference> audio;
};

/** The document as a DAWproject-shaped tree. While the content is not decoded, the tree holds
    only the application ("Digital Performer"), with the finding tonvik::finding ("inhalt_nicht_gelesen"), so
    that the document is stored without passing for an empty project; no audio, no devices.
    Pure. */
DpConversion convertDigitalPerformer (const DpDocument& document);
} // namespace tonvik
