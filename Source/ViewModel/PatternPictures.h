#pragma once

#include "Core/Music/Note.h"
#include "Core/Music/NotePictureView.h"

#include <string_view>
#include <vector>

/** The note picture of stored notes whose playing length is unknown (a pattern, a session
    cell): it spans tick 0 to the end of the last note, at least twelve pitch rows. Empty (no
    boxes, 0 rows) when the notes give no picture. */
NotePictureView patternPicture (const std::vector<tonvik::Note>& notes);

/** The picture of the built-in demo phrase, whose length is given in seconds: as
    patternPicture, with the beat grid spread so that the phrase fills the width at the tempo
    (120 when the text is no number above 0). */
NotePictureView demoPhrasePicture (const std::vector<tonvik::Note>& notes, double seconds, std::string_view tempo);
