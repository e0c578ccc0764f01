/*
 * Turns a list of notes into rectangles relative to a small piano-roll picture. Both public
 * functions filter their own kind of note into `Drawn` entries, count the unreadable and silent
 * ones, and share `draw` for the layout. They differ in what spans the width: a given clip length
 * at which notes are cut, or the end of the latest drawn note. `draw` needs at least one note and
 * a positive length, and both callers make sure of that first.
 */
#include "Core/Analysis/Notes/NotePicture.h"

#include "Core/Music/MidiValues.h"
#include "Core/Music/Ticks.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace tonvik
{
namespace
{
    constexpr double minimumWidth = 0.008;
    constexpr std::int32_t minimumRows = 12;

    struct Drawn
    {
        std::int64_t start = 0;
        std::int64_t duration = 0;
        std::int32_t pitch = 0;
        // Points at the velocity inside the caller's note, so an entry must not outlive the input
        // list. `draw` dereferences it, so it has to be set.
        const std::optional<NoteValue>* velocity = nullptr;
    };

    Value<NoteThumbnail> noDrawnNote (std::int64_t unreadable, std::int64_t silent)
    {
        // The silent reason needs a silent note and no unreadable one, so an empty list gives the
        // other reason.
        return Value<NoteThumbnail>::none (unreadable == 0 && silent > 0 ? "keine klingende Note"
                                                                         : "keine lesbare Note");
    }

    // Lays out the drawn notes; `visibleTicks` gives the part of a note that lies in the picture.
    template <typename VisibleTicks>
    Value<NoteThumbnail> draw (const std::vector<Drawn>& drawn, std::int64_t lengthTicks,
                               std::int64_t unreadable, std::int64_t silent, VisibleTicks visibleTicks)
    {
        NoteThumbnail picture;
        picture.lengthTicks = lengthTicks;
        picture.unreadableNotes = unreadable;
        picture.silentNotes = silent;

        const auto [lowest, highest] = std::minmax_element (drawn.begin(), drawn.end(),
            [] (const Drawn& a, const Drawn& b) { return a.pitch < b.pitch; });
        picture.lowestPitch = lowest->pitch;
        picture.highestPitch = highest->pitch;

        // Pitches 60 to 64 span 5 rows of 12, so the margin is 3.5: pitch 64 gets y 3.5 / 12, and
        // pitch 60 ends at 8.5 / 12, with 3.5 rows left below.
        const auto span = picture.highestPitch - picture.lowestPitch + 1;
        const auto rows = std::max (span, minimumRows);
        const auto margin = (rows - span) * 0.5;
        const auto length = static_cast<double> (lengthTicks);

        picture.notes.reserve (drawn.size());
        for (const auto& note : drawn)
        {
            ThumbnailNote t;
            t.x = static_cast<double> (note.start) / length;
            t.y = (picture.highestPitch - note.pitch + margin) / rows;
            // In a length of 1000 ticks, a note of 2 ticks would be 0.002 wide and is raised to
            // 0.008; its x stays at the true start.
            t.width = std::max (static_cast<double> (visibleTicks (note)) / length, minimumWidth);
            t.height = 1.0 / rows;

            if (const auto v = noteVelocityToMidi (*note.velocity); v.known)
            {
                t.velocity = v.value;
                t.hasVelocity = true;
            }
            picture.notes.push_back (t);
        }

        return Value<NoteThumbnail>::of (std::move (picture), Origin::computed);
    }

    // Only a whole plain number counts as a pitch: "60", not "60.0", "+60" or " 60".
    std::optional<std::int32_t> readPitch (std::string_view text) noexcept
    {
        // Three digits at most keep the sum below 1000, so it cannot overflow. Leading zeros pass:
        // "007" reads as 7.
        if (text.empty() || text.size() > 3)
            return std::nullopt;

        std::int32_t value = 0;
        for (const auto c : text)
        {
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + (c - '0');
        }
        if (value > 127)
            return std::nullopt;
        return value;
    }

    std::optional<std::int32_t> readPitch (const NoteValue& key)
    {
        if (key.form() == NoteValueForm::text)
            return readPitch (key.keptText());

        // The range is tested on the wide number, before the cast narrows it.
        const auto value = key.wholeNumber();
        if (! value || *value < 0 || *value > 127)
            return std::nullopt;
        return static_cast<std::int32_t> (*value);
    }
} // namespace

Value<NoteThumbnail> usedNoteThumbnail (const std::vector<UsedNote>& notes, std::int64_t clipLength)
{
    if (clipLength < 1)
        return Value<NoteThumbnail>::none ("keine positive Cliplaenge");

    std::vector<Drawn> drawn;
    std::int64_t unreadable = 0, silent = 0;
    for (const auto& note : notes)
    {
        // The order of the tests matters: a note of zero duration with a bad key or time counts as
        // unreadable, not silent. A sound note starting at or after the clip's end is neither
        // drawn nor counted.
        if (note.time < 0 || note.duration < 0 || note.key < 0 || note.key > 127)
            ++unreadable;
        else if (note.duration == 0)
            ++silent;
        else if (note.time < clipLength)
            drawn.push_back ({ note.time, note.duration, note.key, &note.vel });
    }

    if (drawn.empty())
        return noDrawnNote (unreadable, silent);

    // The start lies below the clip's length, so the difference is positive, and no sum of start
    // and duration is formed that could overflow. In a clip of 1000, a note at 900 lasting 300
    // shows 100 ticks.
    return draw (drawn, clipLength, unreadable, silent,
                 [clipLength] (const Drawn& n) { return std::min (clipLength - n.start, n.duration); });
}

Value<NoteThumbnail> noteThumbnail (const std::vector<Note>& notes)
{
    std::vector<Drawn> drawn;
    std::int64_t unreadable = 0, silent = 0;
    std::int64_t end = 0;
    for (const auto& note : notes)
    {
        const auto start = beatsToTicks (note.time);
        const auto duration = beatsToTicks (note.duration);
        const auto pitch = readPitch (note.key);
        if (! start.known || ! duration.known || start.value < 0 || duration.value < 0 || ! pitch)
        {
            ++unreadable;
            continue;
        }
        // Silent notes leave before the end is raised, so a late one does not stretch the picture.
        if (duration.value == 0)
        {
            ++silent;
            continue;
        }

        drawn.push_back ({ start.value, duration.value, *pitch, &note.vel });
        // Both lie below 2^53, so the end cannot overflow.
        end = std::max (end, start.value + duration.value);
    }

    if (drawn.empty())
        return noDrawnNote (unreadable, silent);

    return draw (drawn, end, unreadable, silent, [] (const Drawn& n) { return n.duration; });
}
} // namespace tonvik
