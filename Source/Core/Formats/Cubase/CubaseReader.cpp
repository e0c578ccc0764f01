#include "Core/Formats/Cubase/CubaseReader.h"

#include "Core/Formats/Cubase/CubaseArchive.h"
#include "Core/Formats/Cubase/CubaseContainer.h"
#include "Core/Formats/Cubase/CubaseDevices.h"
#include "Core/Formats/Cubase/CubaseDiagnosis.h"
#include "Core/Formats/Cubase/CubaseMixer.h"
#include "Core/Formats/Cubase/CubaseTime.h"

#include <cstdlib>
#include <string_view>

namespace tonvik
{
namespace
{
constexpr std::string_view versionPrefix = "Version ";

/** Name and version from the "Version" archive, whose one object is a "PAppVersion"; another
    class there is damage, and leaves both unknown. */
void readVersion (cubase::Archive& archive, CubaseDocument& document)
{
    std::uint64_t position = 0;
    const auto version = archive.object (position);
    if (version.className != "PAppVersion")
    {
        document.versionUnreadable = true;
        return;
    }

    cubase::LimitScope inside (archive, version.end);
    auto p = version.begin;
    auto name = archive.string (p);
    auto text = archive.string (p);
    if (text.starts_with (versionPrefix))
        text.erase (0, versionPrefix.size());
    document.application = std::move (name);
    document.version = std::move (text);
}

/** The versions whose channel records were measured on real projects: Cubase 4 to 14 (of any
    edition). Cubase SX and SL, Nuendo and later versions keep their devices without channels. */
bool knownChannelLayout (const CubaseDocument& document)
{
    if (! document.application || ! document.version || ! document.application->starts_with ("Cubase"))
        return false;
    const auto major = std::atoi (document.version->c_str());
    return major >= 4 && major <= 14;
}

/** The archive of this name, or else the one archive of its class: Cubase writes the version
    and arrangement archives under these names only, so a file that holds the class under
    another name lost the name to damage. */
const CubaseArchiveChunk* archiveOf (const CubaseContainer& container, const std::string& name, std::string_view className, bool& misnamed)
{
    if (const auto* chunk = container.find (name))
        return chunk;
    const CubaseArchiveChunk* found = nullptr;
    for (const auto& chunk : container.archives)
    {
        if (chunk.className != className)
            continue;
        if (found != nullptr)
            return nullptr;
        found = &chunk;
    }
    misnamed = misnamed || found != nullptr;
    return found;
}

/** A device on a channel named like a track belongs to that track (the first of that name);
    else to the mixer channel of that name. */
void placeDevices (CubaseDocument& document)
{
    for (auto& device : document.devices)
    {
        if (device.channel.empty())
            continue;
        for (std::size_t i = 0; i < document.tracks.size() && ! device.trackDawId; ++i)
            if (document.tracks[i].name == device.channel)
                device.trackDawId = "cubase_track_" + std::to_string (i);
        for (std::size_t i = 0; i < document.mixerChannels.size() && ! device.trackDawId; ++i)
            if (document.mixerChannels[i].name == device.channel)
                device.trackDawId = document.mixerChannels[i].id;
    }
}
} // namespace

CubaseReadResult readCubase (const std::uint8_t* bytes, std::size_t length)
{
    CubaseReadResult result;

    CubaseContainer container;
    if (auto error = readCubaseContainer (bytes, length, container); ! error.empty())
    {
        result.error = std::move (error);
        result.diagnosis = cubase::diagnosis (bytes, length, std::nullopt, {});
        return result;
    }

    CubaseDocument document;

    // The scans of the channels, devices and arrangement setup each look through the whole file,
    // its arrangement or every channel and device run; one pass finds all their patterns. Most
    // are looked for from a place inside them whose bytes are rare in projects: thousands of
    // names begin like "Plugin", "Standard", "Insert" or "Output", few hold "ugi", "d P", "tFo"
    // or "tBu". The places begin with eight different bytes, as many as the pass tells apart.
    const cubase::ByteMarks marks (bytes, length,
                                   { { cubaseChannelStartPatterns[0], 4 }, { cubaseChannelStartPatterns[1], 7 },
                                     { cubaseDevicePatterns[0], 2 }, cubaseDevicePatterns[1], { cubaseDevicePatterns[2], 5 },
                                     { cubaseDevicePatterns[3], 3 }, cubaseBarOffsetPattern, cubaseAutomationClassPatterns[0],
                                     cubaseAutomationClassPatterns[1], { cubaseChannelPatterns[0], 11 },
                                     { cubaseChannelPatterns[1], 7 }, { cubaseChannelPatterns[2], 7 },
                                     { cubaseChannelPatterns[3], 5 } });

    // Each archive is read alone; one that fails, or that the file's end cuts short, fails the
    // file with where its reading stopped.
    const auto readArchive = [&] (const CubaseArchiveChunk& chunk, auto&& read)
    {
        cubase::Archive archive (bytes + chunk.dataOffset, static_cast<std::size_t> (chunk.dataLength), container.width,
                                 document, chunk.dataOffset, &marks);
        archive.cutOff = chunk.cutOff;
        try
        {
            read (archive);
            if (chunk.cutOff)
                throw cubase::failureAt (chunk.dataLength, "file is cut off");
        }
        catch (const cubase::Failure& failure)
        {
            result.error = failure.what();
            result.diagnosis = cubase::diagnosis (bytes, length, archive.lastMarkerInFile(), archive.recentObjects());
            return false;
        }
        return true;
    };

    bool misnamed = false;
    const auto* versionChunk = archiveOf (container, "Version", "PAppVersion", misnamed);
    if (versionChunk != nullptr)
        if (! readArchive (*versionChunk, [&] (cubase::Archive& archive) { readVersion (archive, document); }))
            return result;

    const auto* arrangementChunk = archiveOf (container, "Arrangement1", "PArrangement", misnamed);
    if (arrangementChunk != nullptr)
        if (! readArchive (*arrangementChunk, [] (cubase::Archive& archive) { archive.run(); }))
            return result;
    document.archiveMisnamed = misnamed;

    for (const auto& chunk : container.archives)
        if (chunk.cutOff && &chunk != versionChunk && &chunk != arrangementChunk && ! readArchive (chunk, [] (cubase::Archive&) {}))
            return result;

    const bool measured = knownChannelLayout (document);
    const auto starts = findCubaseChannelStarts (bytes, length, marks);
    document.devices = readCubaseDevices (bytes, length, measured, &document.deviceBlobs, starts, marks);
    if (measured)
        if (auto master = cubaseMasterChannel (bytes, length, starts, marks))
            document.mixerChannels.push_back (std::move (*master));
    placeDevices (document);
    document.barOffset = cubaseBarOffset (bytes, length, document.application, document.version, &marks);

    result.document = std::move (document);
    return result;
}
} // namespace tonvik
