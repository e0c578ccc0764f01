#pragma once

#include "Core/Formats/Maschine/MaschineDocument.h"
#include "Core/Formats/Maschine/MaschineValues.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tonvik::maschine
{
/** Where the event classes are introduced (their full names written once, at their first
    object) and where the first note list stands. */
struct EventClasses
{
    std::int64_t listClass = 0;
    std::optional<std::int64_t> noteClass;
    std::uint64_t noteIntro = 0;
    std::optional<std::int64_t> modulationClass;
    std::uint64_t modulationIntro = 0;
    std::int64_t modulationVersion = 0;
    std::optional<std::int64_t> midiClass;
    std::uint64_t midiIntro = 0;
    std::optional<std::int64_t> audioClass;
    std::uint64_t audioIntro = 0;
    std::optional<std::int64_t> audioSampleClass;
    std::uint64_t firstList = 0;
};

struct NoteList
{
    std::int64_t id = 0;
    /** Notes dropped by the value checks. */
    std::int64_t unreadable = 0;
    std::vector<MaschineNote> notes;
    std::vector<MaschineAudioEvent> audio;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};

/** Throws Unreadable ("no notes and no audio" when neither notes nor audio are introduced). */
EventClasses eventClasses (Bytes bytes, int archiveVersion);

/** The list in which the event classes are introduced; throws Unreadable. */
NoteList firstList (Bytes bytes, int archiveVersion, const EventClasses& classes);

/** A later list at `pos`, or none; never throws Unreadable but for the read's work budget. */
std::optional<NoteList> listAt (Bytes bytes, std::uint64_t pos, int archiveVersion, const EventClasses& classes);
} // namespace tonvik::maschine
