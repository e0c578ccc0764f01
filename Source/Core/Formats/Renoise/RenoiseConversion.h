#pragma once

#include "Core/Formats/Renoise/RenoiseSong.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Music/ProjectDevice.h"
#include "Core/Music/ProjectSamples.h"
#include "Core/Data/XmlNode.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** A converted Renoise song. A plain value, moved rather than shared. */
struct RenoiseConversion
{
    /** The DAWproject-shaped "Project"; always present after the song form. */
    std::optional<XmlNode> project;

    /** In the byte order of their codes. */
    std::vector<ImportFinding> findings;

    /** The samples the song archive holds for its instruments. */
    std::vector<InstrumentSample> instrumentSamples;

    /** The song's plugins. */
    std::vector<ProjectDevice> devices;

    /** For each device, at the same position, the song element it was read from: what the
        plugin state reading takes the device's settings from. They refer into the song and are
        valid only while it lives; the byte form leaves the list empty. */
    std::vector<const XmlNode*> deviceNodes;

    /** Empty after the song form; the reader's error after a failed byte form. */
    std::string error;
};

/** Converts a read song into the tree with its transport, tracks and groups, the arrangement of
    the pattern sequence, one scene per pattern, the samples and the devices. Never fails. */
RenoiseConversion convertRenoise (const RenoiseSong& song);

/** Reads the bytes with readRenoiseSong and converts the song; the reader's findings come
    first. Without a song only `error` is set. */
RenoiseConversion convertRenoise (const std::uint8_t* bytes, std::size_t length);
} // namespace tonvik
