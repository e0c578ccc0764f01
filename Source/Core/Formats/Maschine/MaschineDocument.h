#pragma once

#include "Core/Formats/Maschine/MaschineValues.h"
#include "Core/Music/ProjectDevice.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** Ticks at 960 a beat from the pattern start. */
struct MaschineNote
{
    std::int64_t start = 0;
    std::int64_t length = 0;
    std::int32_t key = 0;
    std::int32_t velocity = 0;
};

struct MaschineAudioEvent
{
    std::int64_t start = 0;
    std::int64_t sampleStart = 0;
    std::int64_t sampleEnd = 0;
    /** Object number of the audio sample played. */
    std::int64_t sample = 0;
};

struct MaschinePattern
{
    struct Slot
    {
        std::int64_t sound = 0;
        /** The note list played; none where the archive gives -1. */
        std::optional<std::int64_t> list;
    };

    std::int64_t id = 0;
    std::string name;
    /** Ticks, 1 to 100000000. */
    std::int64_t length = 0;
    std::array<Slot, 16> slots {};
};

struct MaschineScene
{
    std::int64_t id = 0;
    std::string name;
    std::vector<std::int64_t> patterns;
};

struct MaschineSection
{
    std::optional<std::int64_t> scene;
    std::int64_t length = 0;
};

struct MaschineSound
{
    std::int64_t id = 0;
    std::optional<std::string> name;
    /** Sample paths of the sound's region, in payload order, each once. */
    std::vector<std::string> samples;
    /** Raw fader and pan values; archives of version 20 only. */
    std::optional<double> volume;
    std::optional<double> pan;
};

struct MaschineAudioSample
{
    std::int64_t sound = 0;
    std::string path;
    /** Length in beats; 0 when not read. */
    double beats = 0;
    bool playable = false;
};

struct MaschineGroup
{
    std::vector<std::int64_t> sounds;
    std::optional<std::string> name;
    std::optional<double> volume;
    std::optional<double> pan;
};

struct MaschinePlugin
{
    /** The sound whose span holds the plugin. */
    std::int64_t owner = 0;
    /** Reference of the host object. */
    std::optional<std::int64_t> slot;
    ProjectDevice device;
    /** Where the saved settings lie in the payload; 0 and 0 for none. */
    std::uint64_t stateStart = 0;
    std::uint64_t stateLength = 0;
};

struct MaschineDocument
{
    std::string version;
    std::uint64_t payloadOffset = 0;
    maschine::Head head;
    std::int64_t unreadableNotes = 0;
    std::vector<MaschinePattern> patterns;
    std::map<std::int64_t, std::vector<MaschineNote>> notes;
    std::map<std::int64_t, std::vector<MaschineAudioEvent>> audioEvents;
    std::map<std::int64_t, MaschineAudioSample> audioSamples;
    std::map<std::int64_t, MaschineSound> sounds;
    std::vector<MaschinePlugin> plugins;
    std::vector<MaschineGroup> groups;
    /** Engaged in every document the reader returns. */
    std::optional<std::vector<MaschineScene>> scenes;
    std::optional<std::vector<MaschineSection>> sections;
};
} // namespace tonvik
