// Writes the five FL Studio 25 template projects the FL Studio encoder edits, as C++ source that
// the build embeds:
//   tonvik-fl-templates OUTPUT_FOLDER
// gives OUTPUT_FOLDER/FlStudioTemplateData.h and .cpp with TonvikBinary::FlStudioEmpty_bin,
// FlStudioAudio_bin, FlStudioSampler_bin, FlStudioSynth_bin and FlStudioTempo_bin and their sizes.
//
// Every template is the same empty project at 96 ticks per quarter note, holding one channel:
//   199 version "25.0.0.0", 156 tempo, 9, 17 and 18 (4/4), 237 creation date (16 bytes), 216,
//   [227 tempo link, tempo template only], the channel block 64 ... , 99, an empty playlist 233,
//   500 playlist rows (238 of 70 bytes, then 43), 18 mixer tracks (236, ten slots 98, routing
//   235) and the mixer parameter table 225 (volume and pan of every mixer track).
// The channel: a sampler (type 0) in the empty and the sampler template, the audio clip channel
// (type 4), the "3x Osc" synth (type 2, with its plugin events 201, 212 and 213), or the tempo
// automation channel (type 5, whose event 234 holds two points).
#include "Core/Export/FlStudioEvents.h"
#include "Core/LittleEndian.h"
#include "../embedded-templates.h"

#include <bit>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

namespace
{
using tonvikExport::FlEvent;
using Bytes = std::vector<std::uint8_t>;

constexpr int ticksPerQuarter = 96;
constexpr int playlistRows = 500;
constexpr int mixerTracks = 18;
constexpr int slotsPerMixerTrack = 10;
constexpr std::uint32_t channelColor = 0x565148;

FlEvent number (std::uint8_t id, std::uint32_t value)
{
    return tonvikExport::makeFlShortEvent (id, value);
}

FlEvent text (std::uint8_t id, const std::string& value)
{
    Bytes bytes;
    tonvikExport::appendFlUtf16 (bytes, value);
    return tonvikExport::makeFlBlobEvent (id, std::move (bytes));
}

FlEvent data (std::uint8_t id, Bytes bytes)
{
    return tonvikExport::makeFlBlobEvent (id, std::move (bytes));
}

void putDouble (Bytes& bytes, double value)
{
    tonvik::appendU64 (bytes, std::bit_cast<std::uint64_t> (value));
}

/** Pan 6400 (centre), volume 10000, the rest zero. */
FlEvent channelLevels()
{
    Bytes levels;
    tonvik::put32 (levels, 6400);
    tonvik::put32 (levels, 10000);
    levels.resize (24, 0);
    return data (219, std::move (levels));
}

enum class Kind
{
    sampler,
    audio,
    synth,
    tempo
};

std::vector<FlEvent> channelBlock (Kind kind)
{
    std::vector<FlEvent> block;
    block.push_back (number (64, 0));
    switch (kind)
    {
        case Kind::sampler:
            block.push_back (number (21, 0));
            block.push_back (text (201, ""));
            block.push_back (text (203, "Sampler"));
            block.push_back (number (128, channelColor));
            block.push_back (text (196, ""));
            break;
        case Kind::audio:
            block.push_back (number (21, 4));
            block.push_back (text (201, ""));
            block.push_back (text (203, "Audio Clip"));
            block.push_back (number (128, channelColor));
            block.push_back (text (196, ""));
            break;
        case Kind::synth:
        {
            block.push_back (number (21, 2));
            block.push_back (text (201, "3x Osc"));
            // Byte 16 bit 0 set: the encoder clears it in every channel it makes from here.
            Bytes flags (52, 0);
            flags[16] = 1;
            block.push_back (data (212, std::move (flags)));
            block.push_back (data (213, Bytes (32, 0)));
            block.push_back (text (203, "3x Osc"));
            block.push_back (number (128, channelColor));
            break;
        }
        case Kind::tempo:
        {
            block.push_back (number (21, 5));
            block.push_back (text (201, ""));
            block.push_back (text (203, "Tempo"));
            block.push_back (number (128, channelColor));
            // 17 kept bytes, the point count, two points (120 BPM held), 112 bytes behind them.
            Bytes points (17, 0);
            tonvik::put32 (points, 2);
            for (int p = 0; p < 2; ++p)
            {
                putDouble (points, p == 0 ? 0.0 : 4.0);
                putDouble (points, 0.5);
                tonvik::put32 (points, 0);
                points.push_back (2);
                tonvikExport::put16 (points, 0);
                points.push_back (p == 0 ? 0 : 2);
            }
            points.resize (points.size() + 112, 0);
            block.push_back (data (234, std::move (points)));
            return block;
        }
    }
    block.push_back (channelLevels());
    block.push_back (number (104, 0));
    return block;
}

Bytes mixerParameters()
{
    Bytes table;
    for (int track = 0; track < mixerTracks; ++track)
        for (const auto& [parameter, value] : { std::pair { 192, 12800 }, std::pair { 193, 0 } })
        {
            tonvik::put32 (table, 0);
            table.push_back (static_cast<std::uint8_t> (parameter));
            table.push_back (31);
            tonvikExport::put16 (table, static_cast<std::uint32_t> (0x7000 + 64 * track));
            tonvik::put32 (table, static_cast<std::uint32_t> (value));
        }
    return table;
}

Bytes project (Kind kind)
{
    std::vector<FlEvent> events;
    const std::string version = "25.0.0.0";
    Bytes versionText (version.begin(), version.end());
    versionText.push_back (0);
    events.push_back (data (199, std::move (versionText)));
    events.push_back (number (156, 120000));
    events.push_back (number (9, 0));
    events.push_back (number (17, 4));
    events.push_back (number (18, 4));
    Bytes created;
    putDouble (created, 0.0);
    putDouble (created, 0.0);
    events.push_back (data (237, std::move (created)));
    events.push_back (data (216, {}));
    if (kind == Kind::tempo)
    {
        // The automation clip's link: bytes 2-3 its channel, 10-11 the parameter it moves, here
        // 0x4000, which names neither a channel nor a mixer track.
        Bytes link (20, 0);
        link[11] = 0x40;
        events.push_back (data (227, std::move (link)));
    }
    for (auto& event : channelBlock (kind))
        events.push_back (std::move (event));
    events.push_back (number (99, 0));
    events.push_back (data (233, {}));
    for (int row = 0; row < playlistRows; ++row)
    {
        events.push_back (data (238, Bytes (70, 0)));
        events.push_back (number (43, 0));
    }
    for (int track = 0; track < mixerTracks; ++track)
    {
        events.push_back (data (236, {}));
        for (int slot = 0; slot < slotsPerMixerTrack; ++slot)
            events.push_back (number (98, static_cast<std::uint32_t> (slot)));
        // The master sends nowhere, every other mixer track to the master.
        events.push_back (data (235, track == 0 ? Bytes {} : Bytes { 1 }));
    }
    events.push_back (data (225, mixerParameters()));

    Bytes header { 'F', 'L', 'h', 'd' };
    tonvik::put32 (header, 6);
    tonvikExport::put16 (header, 0);
    tonvikExport::put16 (header, 1);
    tonvikExport::put16 (header, ticksPerQuarter);
    header.insert (header.end(), { 'F', 'L', 'd', 't' });
    tonvik::put32 (header, 0);
    return tonvikExport::joinFlEvents (header, events, 1);
}

struct Template
{
    const char* name;
    Kind kind;
};

constexpr Template templates[] { { "FlStudioEmpty", Kind::sampler }, { "FlStudioAudio", Kind::audio },
                                 { "FlStudioSampler", Kind::sampler }, { "FlStudioSynth", Kind::synth },
                                 { "FlStudioTempo", Kind::tempo } };

} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: tonvik-fl-templates OUTPUT_FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];

    embeddedTemplates::NamedBytes files;
    for (const auto& t : templates)
        files.emplace_back (t.name, project (t.kind));
    return embeddedTemplates::writeSources ("tonvik-fl-templates", folder, "FlStudioTemplateData", files);
}
