/*
 * Builds the plans that the encoder tests start from and reads back the files they get. flPlan,
 * flTrack and flNote make a plan from few arguments; eventsOf splits a written file into events,
 * from which eventsWithId, ids and valueOf take what a test compares. The functions are inline so
 * that several test files can include them.
 */
#pragma once

#include "Core/Encoders/FlStudio/FlStudioEvents.h"
#include "Core/Encoders/FlStudio/FlStudioProject.h"
#include "Core/Bytes/LittleEndian.h"
#include "FlStudioTemplateData.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace tonvik::test
{
using Bytes = std::vector<std::uint8_t>;

inline Bytes embedded (const char* data, int size)
{
    return { reinterpret_cast<const std::uint8_t*> (data), reinterpret_cast<const std::uint8_t*> (data) + size };
}

/** The templates the program embeds. */
inline const tonvikExport::FlTemplates& flTemplates()
{
    // Built once on first use and then shared, so a test that changes a template works on a copy.
    // The order must follow the members of FlTemplates: the initialisers have one type, so a swap
    // would still compile.
    static const tonvikExport::FlTemplates templates {
        embedded (TonvikBinary::FlStudioEmpty_bin, TonvikBinary::FlStudioEmpty_binSize),
        embedded (TonvikBinary::FlStudioAudio_bin, TonvikBinary::FlStudioAudio_binSize),
        embedded (TonvikBinary::FlStudioSampler_bin, TonvikBinary::FlStudioSampler_binSize),
        embedded (TonvikBinary::FlStudioSynth_bin, TonvikBinary::FlStudioSynth_binSize),
        embedded (TonvikBinary::FlStudioTempo_bin, TonvikBinary::FlStudioTempo_binSize),
    };
    return templates;
}

/** "T3" from "T" and 3. */
inline std::string numbered (std::string prefix, int n)
{
    prefix += std::to_string (n);
    return prefix;
}

/** A complete plan at 120 BPM in 4/4 with the given tracks. */
inline tonvikExport::Plan flPlan (std::vector<tonvikExport::Track> tracks = {})
{
    tonvikExport::Plan plan;
    // The encoder refuses a plan that is not complete or lacks a tempo or denominator, so these
    // are set for tests that are about something else.
    plan.complete = true;
    plan.baseTempo = 120;
    plan.numerator = 4;
    plan.denominator = 4;
    plan.tracks = std::move (tracks);
    return plan;
}

inline tonvikExport::Note flNote (double start, double length, int pitch, int section = -1, int velocity = 100)
{
    tonvikExport::Note note;
    note.start = start;
    note.length = length;
    note.pitch = pitch;
    note.velocity = velocity;
    note.section = section;
    return note;
}

inline tonvikExport::Track flTrack (std::string name, std::vector<tonvikExport::Note> notes = {}, std::string id = {})
{
    tonvikExport::Track track;
    // The id must be set before name is moved from in the next line.
    track.id = id.empty() ? name : std::move (id);
    track.name = std::move (name);
    track.notes = std::move (notes);
    return track;
}

/** The events of a file the encoder made; fails the test on a split error. */
inline std::vector<tonvikExport::FlEvent> eventsOf (const Bytes& file)
{
    auto split = tonvikExport::splitFlEvents (file);
    // EXPECT is used because ASSERT macros cannot return from a function that gives back a value;
    // the test goes on with the events it got.
    EXPECT_EQ (split.error, "");
    return std::move (split.events);
}

// The pointers lead into events, so the list must stay alive and unchanged while they are used.
inline std::vector<const tonvikExport::FlEvent*> eventsWithId (const std::vector<tonvikExport::FlEvent>& events, std::uint8_t id)
{
    std::vector<const tonvikExport::FlEvent*> found;
    for (const auto& event : events)
        if (event.id == id)
            found.push_back (&event);
    return found;
}

inline std::vector<std::uint8_t> ids (const std::vector<tonvikExport::FlEvent>& events)
{
    std::vector<std::uint8_t> list;
    for (const auto& event : events)
        list.push_back (event.id);
    return list;
}

/** The little-endian number of up to four payload bytes. */
inline std::uint32_t valueOf (const tonvikExport::FlEvent& event)
{
    std::uint32_t value = 0;
    // A payload of 0x00 0x03 gives 0x0300 = 768, and an empty one gives 0. The cast comes before
    // the shift so that a high fourth byte does not run into the sign bit of an int.
    for (std::size_t i = 0; i < event.payload.size() && i < 4; ++i)
        value |= static_cast<std::uint32_t> (event.payload[i]) << (8 * i);
    return value;
}

// Uses the encoder's own conversion, so comparing with it checks which name was written where, not
// the conversion itself.
inline Bytes utf16 (const std::string& text)
{
    Bytes bytes;
    tonvikExport::appendFlUtf16 (bytes, text);
    return bytes;
}

// Nothing checks the range: at + 4 must not go past the end of bytes.
inline std::uint32_t u32At (const Bytes& bytes, std::size_t at)
{
    return readLe32 (bytes.data() + at);
}

inline float floatAt (const Bytes& bytes, std::size_t at)
{
    return std::bit_cast<float> (u32At (bytes, at));
}

inline double doubleAt (const Bytes& bytes, std::size_t at)
{
    return std::bit_cast<double> (readLe64 (bytes.data() + at));
}

/** Whether the list holds an omitted entry with this item and reason. */
inline bool lists (const std::vector<tonvikExport::Omitted>& omitted, const std::string& item, const std::string& reason)
{
    // The third field of an entry is not compared; a test that cares about it, or about the number
    // of entries, compares the whole list.
    for (const auto& o : omitted)
        if (o.item == item && o.reason == reason)
            return true;
    return false;
}
} // namespace tonvik::test
