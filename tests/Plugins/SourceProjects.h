#pragma once

// Source projects for the export side: a DAWproject archive with plugin states, written in
// code, and the stored project record that points at a source file.

#include "Core/ArchiveFixtures.h"
#include "Core/PluginStates/PluginStateFixtures.h"
#include "Core/Model/Project.h"
#include "Core/Bytes/Sha256.h"
#include "Support/TestSupport.h"

#include <filesystem>
#include <string>

namespace tonvik::test
{
inline constexpr const char* synthClassId = "0123456789ABCDEF0123456789ABCDEF";

/** A DAWproject archive of one track "t1" with a VST3 instrument "Synth" and its settings, and
    one plugin on no track. */
inline Bytes dawProjectWithSynth (const std::string& component = "component")
{
    Vst3File preset;
    preset.classId = synthClassId;
    preset.component = bytesOf (component);
    const std::string project = std::string (R"(<Project version="1.0"><Application name="Bitwig Studio" version="5"/><Structure>)")
                              + R"(<Track id="t1"><Channel><Devices><Vst3Plugin deviceID=")" + synthClassId
                              + R"(" deviceName="Synth" deviceRole="instrument"><State path="plugins/synth.vstpreset"/></Vst3Plugin>)"
                              + "</Devices></Channel></Track></Structure></Project>";
    ZipFixture zip;
    zip.entries.push_back ({ "project.xml", bytesOf (project) });
    zip.entries.push_back ({ "plugins/synth.vstpreset", preset.build() });
    return buildZip (zip);
}

/** The stored record of a project read from `path`; its checksum is that of `bytes`, unless one is given. */
inline Project storedProject (const std::filesystem::path& path, const std::string& format, const Bytes& bytes,
                              std::optional<std::string> checksum = std::nullopt, std::int32_t devices = 2)
{
    Project project;
    project.path = path.string();
    project.sourceFormat = format;
    project.sourceChecksum = checksum ? *checksum : sha256Hex (bytes.data(), bytes.size());
    project.storedDeviceCount = devices;
    return project;
}

/** A file written with the bytes, in a fresh folder. */
inline std::filesystem::path sourceFile (const std::string& name, const Bytes& bytes)
{
    const auto file = freshFolder ("source") / name;
    writeBytes (file, bytes);
    return file;
}
} // namespace tonvik::test
