// Any bytes as a Cubase project: the reader gives a document or an error, never both, and an
// error always comes with a diagnosis; a document's folders nest downwards only, its tracks
// name folders it has, and it goes through the conversion, the check and the model like any
// other; the plugin states read without failing. Then the same
// bytes as one archive of either width: every top-level object goes through the operations that
// read objects of particular layout, which may fail only with the archive's own failure. What
// they read is converted: a tree exactly when there is no error, and every audio reference
// points at a clip of it.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Cubase/CubaseArchive.h"
#include "Core/Formats/Cubase/CubaseAudio.h"
#include "Core/Formats/Cubase/CubaseConversion.h"
#include "Core/Formats/Cubase/CubaseDevices.h"
#include "Core/Formats/Cubase/CubaseReader.h"
#include "ModelChain.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
void check (bool holds)
{
    if (! holds)
        std::abort();
}

void convert (const tonvik::CubaseDocument& document)
{
    auto conversion = tonvik::convertCubase (document);
    check (conversion.project.has_value() == conversion.error.empty());
    if (! conversion.project)
        return;

    auto resolutions = tonvik::resolveCubaseAudio (conversion.audioReferences, {});
    for (auto& resolution : resolutions)
    {
        resolution.path = "/a.wav";
        resolution.header = tonvik::AudioHeader { "wav", "pcm", 44100, 2, 44100, 16 };
    }
    const auto error = tonvik::applyCubaseAudio (conversion.audioReferences, resolutions, conversion.tempo, *conversion.project,
                                                 conversion.findings);
    check (error.empty() || error == "Musical time cannot be written" || error == "Warp point cannot be written");
    fuzzing::checkAndModel (*conversion.project, "cubase");
}

void walk (const std::uint8_t* data, std::size_t size, int width)
{
    tonvik::CubaseDocument document;
    tonvik::cubase::Archive archive (data, size, width, document);
    tonvik::CubaseTrack track;
    std::uint64_t position = 0;

    try
    {
        while (position < size)
        {
            const auto object = archive.object (position);
            check (object.begin <= object.end && object.end <= size && position == object.end);
            const auto& name = object.className;
            if (name == "MRoot")
            {
                archive.root (object, object.begin);
            }
            else if (name == "MDrumTrackEvent" || name == "MSamplerTrackEvent")
            {
                archive.drumTrack (object, object.begin, track);
            }
            else
            {
                archive.markerTrack = name.size() % 2 == 0;
                archive.inner (object, &track);
            }
            check (archive.limit == size);
        }
    }
    catch (const tonvik::cubase::Failure&)
    {
    }

    for (const auto& clip : track.audioClips)
        for (std::size_t i = 1; i < clip.warps.size(); ++i)
            check (clip.warps[i].sample > clip.warps[i - 1].sample && clip.warps[i].time > clip.warps[i - 1].time);

    document.tracks.push_back (std::move (track));
    convert (document);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto read = tonvik::readCubase (data, size);
    check (read.document.has_value() == read.error.empty());
    check (read.document.has_value() == read.diagnosis.empty());
    if (read.document)
    {
        const auto& d = *read.document;
        check (d.devices.size() == d.deviceBlobs.size());
        for (std::size_t f = 0; f < d.folders.size(); ++f)
            check (d.folders[f].parent < static_cast<std::int32_t> (f));
        for (const auto& t : d.tracks)
            check (t.folder < static_cast<std::int32_t> (d.folders.size()));
        convert (d);
    }

    for (const auto& state : tonvik::readCubasePluginStates (data, size))
        check (state.stateBytes.empty() || state.reason.empty());

    walk (data, size, 4);
    walk (data, size, 8);
    return 0;
}
