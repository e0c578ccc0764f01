#pragma once

#include "Core/Analysis/Notes/UsedExpressions.h"
#include "Core/Encoders/Plan/SoundingNotes.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace TonvikQueries
{
/** Decodes the stored sounding notes and expressions of a load's clips on a thread of its own
    ("Export notes") while the load goes on reading rows: decoding a clip costs about as much
    as reading all of its rows. Packets are copied in, so the rows may move on at once. What
    the helper has not reached when the load asks for the results is decoded on the calling
    thread, so a busy processor never makes the load slower than decoding it all there.

    Used by one loading thread; the helper touches only the queued copies and their results. */
class SoundingNotesDecoder
{
public:
    /** What one clip's packets gave, as the export load reads them. */
    struct Decoded
    {
        /** Empty when the notes read; readSoundingNotes' text otherwise, and then nothing else is set. */
        std::string notesError;
        std::vector<tonvikExport::SoundingNote> notes;

        /** With an expressions packet: its error text, or the expressions (entries carrying only
            their `rel` and expressions). */
        bool expressionsStored = false;
        std::string expressionsError;
        tonvik::UsedExpressions expressions;
    };

    SoundingNotesDecoder() = default;
    ~SoundingNotesDecoder();

    SoundingNotesDecoder (const SoundingNotesDecoder&) = delete;
    SoundingNotesDecoder& operator= (const SoundingNotesDecoder&) = delete;

    /** Queues one clip's notes packet and its expressions packet (none when the clip has
        none), both copied; returns the clip's number among the results. */
    std::size_t add (std::span<const std::uint8_t> notes, std::optional<std::span<const std::uint8_t>> expressions);

    /** Decodes what is still queued, waits for the helper and returns every clip's result in
        the order added. Nothing may be added afterwards. */
    std::deque<Decoded>& finish();

private:
    struct Job
    {
        std::vector<std::uint8_t> notes;
        std::optional<std::vector<std::uint8_t>> expressions;
    };

    /** Takes queued jobs until none is left (or, for the helper, until told to stop). */
    void work (tonvikExport::VelocityTexts& velocities, bool helper);

    /** Queued clips that wake a waiting helper. */
    static constexpr std::size_t jobsPerWake = 8;

    /** Decodes the job and lets its copies go. */
    static void decode (Job& job, tonvikExport::VelocityTexts& velocities, Decoded& into);

    std::mutex lock;
    std::condition_variable wake;
    std::deque<Job> jobs;
    std::deque<Decoded> results;
    std::size_t nextJob = 0;
    bool finishing = false;
    bool helperWaiting = false;
    std::thread helper;
};
} // namespace TonvikQueries
