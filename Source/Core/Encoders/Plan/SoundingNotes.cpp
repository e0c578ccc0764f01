/*
 * Fills the velocity cache on a miss, and converts an analysed note to its compact form through
 * that cache.
 */
#include "Core/Encoders/Plan/SoundingNotes.h"

#include "Core/Music/MidiValues.h"

namespace tonvikExport
{
std::optional<std::uint8_t> VelocityTexts::lookUp (std::string_view text)
{
    auto found = known.find (text);
    if (found == known.end())
    {
        const auto midi = tonvik::velocityToMidi (text);
        std::optional<std::uint8_t> velocity;
        // A text without a usable velocity is stored as none, so its repeats are not parsed again.
        if (midi.known && midi.value >= 1 && midi.value <= 127)
            velocity = (std::uint8_t) midi.value;
        found = known.emplace (std::string (text), velocity).first;
    }
    // Elements of an unordered map stay in place while others are added.
    last = &*found;
    return found->second;
}

SoundingNote soundingNoteOf (const tonvik::UsedNote& note, VelocityTexts& velocities)
{
    std::optional<std::string_view> velocity;
    std::string velocityText;
    if (note.vel.has_value())
    {
        // The copy is declared outside this block so that the view is still valid in
        // setSoundingNote.
        velocityText = note.vel->text();
        velocity = velocityText;
    }
    SoundingNote sounding;
    setSoundingNote (sounding, note.time, note.duration, note.key, note.channel, velocity, velocities);
    return sounding;
}
} // namespace tonvikExport
