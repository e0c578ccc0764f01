/*
 * Turns stored notes into the boxes, row count and beat grid that a picture draws. The demo
 * variant builds on the plain pattern picture and replaces only its beat spacing, because its
 * length comes in seconds.
 */
#include "ViewModel/PatternPictures.h"

#include "Core/Analysis/Notes/NotePicture.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/Ticks.h"

NotePictureView patternPicture (const std::vector<tonvik::Note>& notes)
{
    NotePictureView picture;
    const auto thumbnail = tonvik::noteThumbnail (notes);
    if (! thumbnail.known)
        return picture;

    picture.notes.reserve (thumbnail.value.notes.size());
    for (const auto& box : thumbnail.value.notes)
    {
        NoteBoxView view { box.x, box.y, box.width, box.height, std::nullopt };
        // The level stays unset for a box without velocity, which keeps it apart from a velocity
        // of 0.
        if (box.hasVelocity)
            view.level = (float) box.velocity / 127.0f;
        picture.notes.push_back (view);
    }

    const auto span = (std::int64_t) thumbnail.value.highestPitch - thumbnail.value.lowestPitch;
    // Pitches 60 to 72 give a span of 12 and so 13 rows, both ends counted; 60 to 71 get 12.
    picture.pitchRows = span < 12 ? 12 : (int) (span + 1);
    if (thumbnail.value.lengthTicks > 0)
        picture.beatFraction = (double) tonvik::ticksPerBeat / (double) thumbnail.value.lengthTicks;
    return picture;
}

NotePictureView demoPhrasePicture (const std::vector<tonvik::Note>& notes, double seconds, std::string_view tempo)
{
    auto picture = patternPicture (notes);
    auto bpm = tonvik::readFiniteDouble (tempo).value_or (0.0);
    if (! (bpm > 0.0))
        bpm = 120.0;
    // At 120 BPM, 8 seconds are 16 beats, so a beat takes 1/16 of the width.
    const auto beats = bpm * seconds / 60.0;
    if (beats > 0.0)
        picture.beatFraction = 1.0 / beats;
    return picture;
}
