#include "Library/Queries/Arrangement/SoundingNotesDecoder.h"

#include "Core/Bytes/ThreadName.h"
#include "Library/Queries/Arrangement/SoundingNotesRead.h"
#include "Library/Writing/UsedNotePackets.h"

#include <system_error>

namespace TonvikQueries
{
SoundingNotesDecoder::~SoundingNotesDecoder()
{
    {
        const std::lock_guard guard (lock);
        finishing = true;
        // No job is taken any more; the one the helper may be decoding stays in place until it
        // is done, as clearing the lists here would pull it from under the helper.
        nextJob = jobs.size();
    }
    wake.notify_all();
    if (helper.joinable())
        helper.join();
}

std::size_t SoundingNotesDecoder::add (std::span<const std::uint8_t> notes, std::optional<std::span<const std::uint8_t>> expressions)
{
    Job job;
    job.notes.assign (notes.begin(), notes.end());
    if (expressions.has_value())
        job.expressions.emplace (expressions->begin(), expressions->end());

    std::size_t index = 0;
    bool wakeHelper = false;
    {
        const std::lock_guard guard (lock);
        jobs.push_back (std::move (job));
        results.emplace_back();
        index = jobs.size() - 1;
        // Woken for a few clips at a time: a wake per clip cost the reading more than it gained.
        wakeHelper = helperWaiting && jobs.size() - nextJob >= jobsPerWake;
    }

    if (helper.joinable())
    {
        if (wakeHelper)
            wake.notify_one();
        return index;
    }
    try
    {
        helper = std::thread ([this]
        {
            tonvik::nameThisThread ("Export notes");
            tonvikExport::VelocityTexts velocities;
            work (velocities, true);
        });
    }
    catch (const std::system_error&)
    {
        // Without a helper, finish() decodes every clip itself.
    }
    return index;
}

std::deque<SoundingNotesDecoder::Decoded>& SoundingNotesDecoder::finish()
{
    {
        const std::lock_guard guard (lock);
        finishing = true;
    }
    wake.notify_all();
    tonvikExport::VelocityTexts velocities;
    work (velocities, false);
    if (helper.joinable())
        helper.join();
    return results;
}

void SoundingNotesDecoder::work (tonvikExport::VelocityTexts& velocities, bool isHelper)
{
    std::unique_lock guard (lock);
    for (;;)
    {
        if (nextJob < jobs.size())
        {
            // Elements of a deque stay in place while more are added at its end.
            auto& job = jobs[nextJob];
            auto& result = results[nextJob];
            ++nextJob;
            guard.unlock();
            decode (job, velocities, result);
            guard.lock();
            continue;
        }
        if (! isHelper || finishing)
            return;
        helperWaiting = true;
        wake.wait (guard);
        helperWaiting = false;
    }
}

void SoundingNotesDecoder::decode (Job& job, tonvikExport::VelocityTexts& velocities, Decoded& into)
{
    into.notesError = readSoundingNotes (job.notes.data(), job.notes.size(), velocities, into.notes);
    if (into.notesError.empty() && job.expressions.has_value())
    {
        into.expressionsStored = true;
        into.expressionsError = tonvik::unpackUsedExpressions (job.expressions->data(), job.expressions->size(),
                                                               into.notes.size(), into.expressions);
    }
    // The copies are let go by whichever thread decoded them, not all at once by the load.
    std::vector<std::uint8_t>().swap (job.notes);
    job.expressions.reset();
}
} // namespace TonvikQueries
