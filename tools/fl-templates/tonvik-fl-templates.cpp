// Writes the five FL Studio template projects the FL Studio encoder edits, as C++ source that
// the build embeds:
//   tonvik-fl-templates OUTPUT_FOLDER
// gives OUTPUT_FOLDER/FlStudioTemplateData.h and .cpp with TonvikBinary::FlStudioEmpty_bin,
// FlStudioAudio_bin, FlStudioSampler_bin, FlStudioSynth_bin and FlStudioTempo_bin and their sizes.
//
// Every template is the same empty project at 96 ticks per quarter note, holding one channel,
// with the events FL Studio 20.8 saves, in the order it saves them:
//   199 version, 159 build, 28, 37, 200 registration, 156 tempo, 67, 9, 11, 80, 17 and 18 (4/4),
//   35, 23, 30, 10, the texts 194, 206, 207, 202 and 195, 237 creation date (16 bytes), 231
//   channel filter "Unsorted", 146, 216, [227 tempo link, tempo template only], the channel block
//   (64 ... 145 display group ... 20), the arrangement (99, its name 241, 36, an empty playlist
//   233, 500 playlist rows 238 of 66 bytes, 100 the current arrangement), 29, 39, 40, 31, 38,
//   18 mixer tracks (236, ten slots 98, routing 235, 154, 147), the mixer parameter table 225
//   (volume and pan of every mixer track) and 133.
// Data events whose content the encoder does not set are written at the size FL Studio gives
// them, filled with zeros.
// The channel: a sampler (type 0) in the empty and the sampler template, the audio clip channel
// (type 4), the "3x Osc" synth (type 2, with its plugin events 201, 212 and 213), or the tempo
// automation channel (type 5, whose event 234 holds two points).
#include "Core/Encoders/FlStudio/FlStudioEvents.h"
#include "Core/Encoders/FlStudio/FlStudioLimits.h"
#include "Core/Bytes/LittleEndian.h"
#include "../embedded-templates.h"

#include <bit>
#include <initializer_list>
#include <utility>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

namespace
{
using tonvikExport::FlEvent;
using Bytes = std::vector<std::uint8_t>;

constexpr int ticksPerQuarter = 96;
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

void add (std::vector<FlEvent>& events, std::initializer_list<std::pair<std::uint8_t, std::uint32_t>> numbers)
{
    for (const auto& [id, value] : numbers)
        events.push_back (number (id, value));
}

/** The events FL Studio writes between a channel's colour and its display group. */
void channelSettings (std::vector<FlEvent>& block)
{
    add (block, { { 0, 1 } });
    block.push_back (data (209, Bytes (20, 0)));
    add (block, { { 138, 0x00800080 }, { 139, 0x00010000 }, { 89, 0 }, { 97, 0x80 }, { 69, 0x80 }, { 86, 0x100 },
                  { 71, 0x400 }, { 83, 0 }, { 74, 0 }, { 75, 0 }, { 76, 0 }, { 85, 0x800 }, { 131, 0x00800000 },
                  { 70, 0 } });
    // The mixer track the channel plays into; the routing sets it.
    add (block, { { 22, 0 } });
    block.push_back (channelLevels());
    block.push_back (data (229, Bytes (20, 0)));
    block.push_back (data (221, Bytes (9, 0)));
    block.push_back (data (215, Bytes (158, 0)));
    add (block, { { 132, 0 }, { 144, 0 }, { 145, 0 } });
}

/** The events FL Studio writes behind a channel's display group. */
void channelEnd (std::vector<FlEvent>& block)
{
    add (block, { { 32, 0 } });
    for (int i = 0; i < 2; ++i)
        block.push_back (data (228, Bytes (16, 0)));
    for (int i = 0; i < 5; ++i)
        block.push_back (data (218, Bytes (68, 0)));
    add (block, { { 143, 10 }, { 20, 0 } });
}

std::vector<FlEvent> channelBlock (Kind kind)
{
    std::vector<FlEvent> block;
    block.push_back (number (64, 0));
    const auto plain = [&] (std::uint32_t type, const char* name)
    {
        block.push_back (number (21, type));
        block.push_back (text (201, ""));
        block.push_back (data (212, Bytes (52, 0)));
        block.push_back (text (203, name));
        block.push_back (number (155, 0));
        block.push_back (number (128, channelColor));
    };
    switch (kind)
    {
        case Kind::sampler:
            plain (0, "Sampler");
            break;
        case Kind::audio:
            plain (4, "Audio Clip");
            break;
        case Kind::synth:
        {
            block.push_back (number (21, 2));
            block.push_back (text (201, "3x Osc"));
            // Byte 16 bit 0 set: the encoder clears it in every channel it makes from here.
            Bytes flags (52, 0);
            flags[16] = 1;
            block.push_back (data (212, std::move (flags)));
            block.push_back (text (203, "3x Osc"));
            block.push_back (number (155, 0));
            block.push_back (number (128, channelColor));
            block.push_back (data (213, Bytes (32, 0)));
            break;
        }
        case Kind::tempo:
        {
            plain (5, "Tempo");
            channelSettings (block);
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
            channelEnd (block);
            return block;
        }
    }
    channelSettings (block);
    channelEnd (block);
    if (kind != Kind::synth)
        block.push_back (text (196, ""));
    return block;
}

/** One playlist row as FL Studio 20.8 describes it: its number from 1, the default colour,
    enabled, full height; byte 46 marks a row inside a group. */
Bytes playlistRow (int row)
{
    Bytes info;
    tonvik::put32 (info, static_cast<std::uint32_t> (row + 1));
    tonvik::put32 (info, channelColor);
    tonvik::put32 (info, 0);
    info.push_back (1);
    tonvik::put32 (info, std::bit_cast<std::uint32_t> (1.0f));
    tonvik::put32 (info, static_cast<std::uint32_t> (-16));
    info.push_back (0);
    for (const std::uint32_t value : { 0u, 0u, 5u, 0u, 1u, 0u })
        tonvik::put32 (info, value);
    info.resize (54, 0);
    info.resize (62, 0xFF);
    info.push_back (1);
    info.resize (66, 0);
    return info;
}

/** A mixer track's flags; the master's differ from an insert's. */
Bytes mixerFlags (int track)
{
    Bytes flags (12, 0);
    flags[4] = track == 0 ? 0x0C : 0x4C;
    return flags;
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
    const std::string version = tonvikExport::flSavedVersion;
    Bytes versionText (version.begin(), version.end());
    versionText.push_back (0);
    events.push_back (data (199, std::move (versionText)));
    add (events, { { 159, 2576 }, { 28, 1 }, { 37, 1 } });
    events.push_back (text (200, ""));
    add (events, { { 156, 120000 }, { 67, 1 }, { 9, 0 }, { 11, 0 }, { 80, 0 }, { 17, 4 }, { 18, 4 }, { 35, 1 },
                   { 23, 0 }, { 30, 1 }, { 10, 0 } });
    for (const std::uint8_t id : { 194, 206, 207, 202, 195 })
        events.push_back (text (id, ""));
    Bytes created;
    putDouble (created, 0.0);
    putDouble (created, 0.0);
    events.push_back (data (237, std::move (created)));
    events.push_back (text (231, "Unsorted"));
    add (events, { { 146, 0xFFFFFFFF } });
    events.push_back (data (216, {}));
    if (kind == Kind::tempo)
    {
        // The automation clip's link: bytes 2-3 its channel, 8 the parameter it moves (the
        // writer sets it), 10-11 that parameter's owner, here 0x4000, the project itself.
        Bytes link (20, 0);
        link[11] = 0x40;
        events.push_back (data (227, std::move (link)));
    }
    for (auto& event : channelBlock (kind))
        events.push_back (std::move (event));

    events.push_back (number (99, 0));
    events.push_back (text (241, "Arrangement"));
    add (events, { { 36, 0 } });
    events.push_back (data (233, {}));
    for (int row = 0; row < tonvikExport::flPlaylistRows; ++row)
        events.push_back (data (238, playlistRow (row)));
    add (events, { { 100, 0 }, { 29, 1 }, { 39, 1 }, { 40, 0 }, { 31, 0 }, { 38, 3 } });

    for (int track = 0; track < mixerTracks; ++track)
    {
        events.push_back (data (236, mixerFlags (track)));
        for (int slot = 0; slot < slotsPerMixerTrack; ++slot)
            events.push_back (number (98, static_cast<std::uint32_t> (slot)));
        // The master sends nowhere, every other mixer track to the master.
        events.push_back (data (235, track == 0 ? Bytes {} : Bytes { 1 }));
        add (events, { { 154, 0xFFFFFFFF }, { 147, track == 0 ? 0u : 0xFFFFFFFFu } });
    }
    events.push_back (data (225, mixerParameters()));
    add (events, { { 133, 0 } });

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
