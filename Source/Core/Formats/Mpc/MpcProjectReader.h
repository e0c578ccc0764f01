#pragma once

#include "Core/Formats/Mpc/MpcPlugin.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** A mixer channel of an MPC 2 project that carries insert effects. */
struct MpcMixerChannel
{
    /** The channel's program name; empty when absent. */
    std::string name;

    /** Never empty in a read project. */
    std::vector<MpcInsert> inserts;
};

/** The ".xpj" file of an MPC 2 project. */
struct MpcProjectFile
{
    std::string fileVersion;
    std::string applicationVersion;

    /** The project's file list in document order. */
    std::vector<std::string> files;

    std::optional<std::string> masterTempoEnabled;
    std::optional<std::string> masterTempoValue;

    /** By submix number, 1 and up. */
    std::map<std::int32_t, std::string> submixNames;

    std::vector<MpcMixerChannel> mixerChannels;
};

struct MpcProjectRead
{
    /** Present on success. */
    std::optional<MpcProjectFile> file;
    std::string error;

    /** The bytes are an MPC 3 project (a gzip stream), for the MPC 3 reader. */
    bool isMpc3 = false;
};

/** An MPC 3 project is a gzip stream and begins with gzip's two bytes; what is neither that nor
    a project's XML is refused as mpcNotAProject. */
inline constexpr std::uint8_t mpc3Magic[] = { 0x1F, 0x8B };
inline constexpr const char* mpcNotAProject = "not an MPC project";

/** Reads an ".xpj" project file: "MPC 3 project" (with isMpc3) for a gzip stream, "not an MPC
    project" for anything but XML with a "Project" root. Pure. */
MpcProjectRead readMpcProject (const std::uint8_t* bytes, std::size_t length);
} // namespace tonvik
