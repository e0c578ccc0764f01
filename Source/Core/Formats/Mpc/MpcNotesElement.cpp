/*
 * Turns notes into a "Notes" element that carries its data as a shared NoteRecords list. The
 * writer fills one record set at a time and stores each velocity text in it once, for reuse by
 * later notes. These stored texts belong to the current set, so the cache is emptied whenever the
 * set is handed over or cleared.
 */
#include "Core/Formats/Mpc/MpcNotesElement.h"

#include "Core/Music/MidiValues.h"

#include <string_view>

namespace tonvik::mpc
{
NotesElementWriter::NotesElementWriter (std::int32_t division) : division (division), records (std::make_shared<NoteRecords>()) {}

void NotesElementWriter::add (std::uint32_t tick, std::int32_t length, std::int32_t key, std::int32_t velocity)
{
    const auto text = velocityText (velocity);
    auto& record = records->notes.emplace_back();
    // Times are written in quarter notes: tick 240 at division 96 gives 2.5.
    record.setNumber (NoteField::time, static_cast<double> (tick) / division, NoteValueForm::positional);
    record.setNumber (NoteField::duration, static_cast<double> (static_cast<std::uint32_t> (length)) / division,
                      NoteValueForm::positional);
    record.setWhole (NoteField::key, key);
    records->setStoredText (record, NoteField::vel, text);
}

XmlNode NotesElementWriter::take()
{
    // Room taken ahead for a guess of the notes is not kept for the life of the tree.
    auto& notes = records->notes;
    // With room for 100 notes, 40 notes shrink the storage and 50 do not.
    if (notes.capacity() / 2 > notes.size())
        notes.shrink_to_fit();
    auto element = xmlElement ("Notes");
    element.noteRecords.list = std::move (records);
    records = std::make_shared<NoteRecords>();
    velocities.fill (std::nullopt);
    return element;
}

void NotesElementWriter::startAgain()
{
    records->notes.clear();
    records->texts.clear();
    velocities.fill (std::nullopt);
}

StoredNoteText NotesElementWriter::storeVelocity (std::size_t index)
{
    // Index 128 stands for every velocity outside 0 to 127; they share one empty text.
    return records->store (index < 128 ? std::string_view (midi7NormalizedText (static_cast<std::int32_t> (index))) : std::string_view());
}

XmlNode notesNode (const std::vector<Note>& notes, std::int32_t division)
{
    NotesElementWriter writer (division);
    writer.reserve (notes.size());
    for (const auto& note : notes)
        writer.add (note.tick, note.length, note.key, note.velocity);
    return writer.take();
}
} // namespace tonvik::mpc
