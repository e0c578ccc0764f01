/*
 * Turns a packet into export notes in one pass: walkSoundingNotes hands each record to a callback
 * that appends it in the export form, so no list of full records is built in between.
 */
#include "Library/Queries/Arrangement/SoundingNotesRead.h"

#include "Library/Writing/SoundingNoteRecords.h"

namespace TonvikQueries
{
std::string readSoundingNotes (const std::uint8_t* bytes, std::size_t length, tonvikExport::VelocityTexts& velocities,
                               std::vector<tonvikExport::SoundingNote>& notes)
{
    notes.clear();
    auto error = tonvik::walkSoundingNotes (bytes, length, [&] (std::size_t room) { notes.reserve (room); },
                                            [&] (std::uint32_t, const tonvik::SoundingNoteRecord& record)
                                            {
                                                std::optional<std::string_view> velocity;
                                                // An empty velocity text goes on as no value, which
                                                // keeps it distinct from a present text.
                                                if (! record.vel.empty())
                                                    velocity = record.vel;
                                                tonvikExport::setSoundingNote (notes.emplace_back(), record.time,
                                                                               record.duration, record.key,
                                                                               record.channel, velocity, velocities);
                                            });
    // Drops whatever was appended before the error: should the walk stop at a third record, the
    // two notes before it go too.
    if (! error.empty())
        notes.clear();
    return error;
}
} // namespace TonvikQueries
