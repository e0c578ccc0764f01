/*
 * Builds the rows of the MIDI tab, one for each entry of the stored clip library. For each clip
 * the length and key are checked first, because the substitute name, the picture, the drag state
 * and the length cell depend on them. A cell carries its text, a tooltip that says where the value
 * comes from, and a known flag that is false for substitutes. The instrument column is filled
 * last, over the finished rows, and again when a plugin scan arrives.
 */
#include "ViewModel/Project/MidiRows.h"

#include "Core/Analysis/Notes/KeyFits.h"
#include "Core/Analysis/Notes/NotePicture.h"
#include "Core/Music/Ticks.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/Project/ClipInstrumentCells.h"
#include "ViewModel/Project/ClipTexts.h"
#include "ViewModel/KeyNameText.h"
#include "ViewModel/Project/PageCalcs.h"
#include "ViewModel/PatternPictures.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/Project/ProjectPageModel.h"
#include "ViewModel/ShownNumber.h"
#include "ViewModel/StoredText.h"

namespace
{
// Automation is tested before the missing tempo, so an automated project gets a text that mentions
// both facts. Without automation, an unreadable tempo gives the 120 text and a readable one the
// plain play text.
juce::String playTooltipFor (const TonvikQueries::ProjectMetaRow& meta)
{
    // A stored tempo is not enough: it must also convert to beats per minute, else it counts as
    // unknown.
    const bool readable = meta.tempo && tonvik::tempoBpm (*meta.tempo).known;
    if (meta.tempoAutomated)
        return readable ? TRANS ("The project tempo varies. Playing at the starting tempo")
                        : TRANS ("The project tempo varies and the starting tempo is unknown. Playing at 120 beats per minute");
    if (! readable)
        return TRANS ("The project tempo is unknown. Playing at 120 beats per minute");
    return TRANS ("Play this clip");
}

// The picture of the notes as they sound, with a line for each kind of note it could not draw.
void drawSoundingNotes (ClipRowView& row, const tonvik::NoteThumbnail& thumbnail, std::int64_t length,
                        std::optional<std::int64_t> barLength)
{
    // The thumbnail's boxes are copied one to one, so the final size is known beforehand.
    row.notes.notes.reserve (thumbnail.notes.size());
    for (const auto& box : thumbnail.notes)
    {
        // The level starts empty and stays so for a note without velocity, which keeps it distinct
        // from a note of velocity 0.
        NoteBoxView view { box.x, box.y, box.width, box.height, std::nullopt };
        // Scales the velocity to a fraction: 127 gives 1.0 and 64 about 0.5.
        if (box.hasVelocity)
            view.level = (float) box.velocity / 127.0f;
        row.notes.notes.push_back (view);
    }
    // Both end pitches count, hence the 1: pitches 36 to 60 give 25 rows. A clip on a single pitch
    // would give 1 row and is raised to 12.
    row.notes.pitchRows = std::max (12, (int) (thumbnail.highestPitch - thumbnail.lowestPitch + 1));
    // Guards the divisions below; with a length of zero or less both fractions keep their
    // defaults.
    if (length > 0)
    {
        // The share of the picture's width one bar takes: a clip of four bars gives 0.25. Without
        // a bar length only the beats are set.
        if (barLength)
            row.notes.barFraction = (double) *barLength / (double) length;
        row.notes.beatFraction = (double) tonvik::ticksPerBeat / (double) length;
    }

    auto tooltip = TRANS ("as it sounds in the song, with loops");
    if (thumbnail.unreadableNotes > 0)
        tooltip << "\n" << countedText (thumbnail.unreadableNotes, "COUNT note is not readable", "COUNT notes are not readable");
    if (thumbnail.silentNotes > 0)
        tooltip << "\n"
                << countedText (thumbnail.silentNotes, "COUNT note has no length and does not sound",
                                "COUNT notes have no length and do not sound");
    row.cells[ClipRowView::pictureColumn].tooltip = tooltip;
}
} // namespace

// Rebuilds all rows from the stored project. An empty barLength leaves the bar fraction unset;
// songKey only serves clips that have no key of their own.
void ProjectViewModel::setClips (const TonvikQueries::ProjectViewRows& rows, std::optional<std::int64_t> barLength,
                                 const tonvik::Value<std::string>& songKey)
{
    clipRows.clear();
    clipRows.reserve (rows.clipLibrary.size());
    const auto fromFile = TRANS ("from the project file");
    const auto fromNotes = TRANS ("computed from the notes");
    const auto noSoundingNotes = TRANS ("No sounding notes are stored for this clip");
    const auto dragMidi = TRANS ("Drag MIDI clip");
    const auto playTooltip = playTooltipFor (rows.meta);

    // Whether a calculation was recorded holds for the whole project, so it is looked up once and
    // then handed to the check of every clip.
    const bool lengthRecorded = hasCalc (rows.calcs, PageCalcs::usedLength.name);
    const bool keyRecorded = hasCalc (rows.calcs, PageCalcs::key.name);
    const auto lengthLabel = PageCalcs::usedLength.label();
    const auto keyLabel = PageCalcs::key.label();
    const auto barOffset = rows.meta.barOffset.value_or (0);

    for (const auto& clip : rows.clipLibrary)
    {
        // From here on the checked length and key are used instead of the clip's stored fields, so
        // that an unknown value carries its reason.
        const auto length = ClipTexts::checked (clip.usedTicks, lengthRecorded, lengthLabel);
        const auto key = ClipTexts::checked (clip.key, keyRecorded, keyLabel);

        // A stored but empty name counts as no name, for tracks and clips alike.
        const bool trackFromFile = clip.trackName && ! clip.trackName->empty();
        const auto trackName = trackFromFile ? storedText (*clip.trackName) : ClipTexts::numberedTrackName (clip.trackPosition);
        const bool nameFromFile = clip.name && ! clip.name->empty();
        // The substitute is made from trackName, which may itself be a numbered substitute, so the
        // track name must be settled first.
        const auto clipName = nameFromFile ? storedText (*clip.name)
                                           : ClipTexts::substituteName (trackName, ClipTexts::startTicks (clip.time, clip.timeUnit),
                                                                        length, barLength, barOffset);

        ClipRowView row;
        row.name = clipName;

        auto& picture = row.cells[ClipRowView::pictureColumn];
        // The sounding picture needs both the notes and the length they are drawn against. If
        // either is unknown, the thumbnail carries only a reason, which the last branch below
        // passes to the tooltip.
        const bool notesAndLength = clip.usedNotes.known && length.known;
        const auto thumbnail = notesAndLength ? tonvik::usedNoteThumbnail (clip.usedNotes.value, length.value)
                                              : tonvik::Value<tonvik::NoteThumbnail>::none ("keine klingenden Noten gespeichert");
        if (thumbnail.known)
            drawSoundingNotes (row, thumbnail.value, length.value, barLength);
        else if (auto pattern = clip.patternNotes.known ? patternPicture (clip.patternNotes.value) : NotePictureView();
                 ! pattern.notes.empty())
        {
            // Second choice: the pattern's own notes. Neither bar nor beat fractions are set here,
            // as no clip length is available to measure them against.
            row.notes = std::move (pattern);
            picture.tooltip = TRANS ("Notes as stored in the pattern. The pattern length is unknown, so the picture ends at the last note");
        }
        else
        {
            picture.text = TRANS ("unknown");
            picture.tooltip = picture.text + "\n" + ClipTexts::noteReason (clip.pictureReason, thumbnail.reason);
        }

        auto& nameCell = row.cells[ClipRowView::nameColumn];
        nameCell.text = clipName;
        nameCell.tooltip = clipName + "\n" + (nameFromFile ? fromFile : TRANS ("no clip name in the project file"));
        nameCell.known = nameFromFile;

        auto& trackCell = row.cells[ClipRowView::trackColumn];
        trackCell.text = trackName;
        trackCell.tooltip = trackName + "\n" + (trackFromFile ? fromFile : TRANS ("no track name in the project file"));
        trackCell.known = trackFromFile;

        auto& keyCell = row.cells[ClipRowView::keyColumn];
        keyCell = ClipTexts::cellFor (shownKeyName (key.value), key.known, key.reason, fromNotes);
        // A clip without its own key borrows the song's, but only if its notes are known and fit
        // that key. The cell stays marked as not known because the key was not found for the clip
        // itself.
        if (! key.known && songKey.known && clip.usedNotes.known && tonvik::fitsSongKey (clip.usedNotes.value, songKey.value))
        {
            const auto songKeyText = shownKeyName (storedText (songKey.value));
            keyCell.text = withPlaceholders (TRANS ("Song: KEY"), { { "KEY", songKeyText } });
            keyCell.tooltip = withPlaceholders (TRANS ("The song is in KEY, and this clip's notes fit its scale."), { { "KEY", songKeyText } })
                              + "\n" + withPlaceholders (TRANS ("The clip itself has no key: REASON"), { { "REASON", key.reason } });
            keyCell.known = false;
        }

        auto& lengthCell = row.cells[ClipRowView::lengthColumn];
        if (! length.known)
            lengthCell = ClipTexts::cellFor ({}, false, length.reason, fromNotes);
        else if (length.value < 0)
        {
            // A negative length still gets its text, but it is marked as not known and sets no
            // number.
            lengthCell.text = ClipTexts::lengthText (length, barLength);
            lengthCell.tooltip = lengthCell.text + "\n" + fromNotes;
            lengthCell.known = false;
        }
        else
        {
            lengthCell = ClipTexts::knownCell (ClipTexts::lengthText (length, barLength), fromNotes);
            // The number holds plain ticks, independent of how the text words the length.
            lengthCell.number = (double) length.value;
        }

        auto& usesCell = row.cells[ClipRowView::usesColumn];
        usesCell.text = TRANS ("COUNTx").replace ("COUNT", ShownNumber::count (clip.copies));
        usesCell.tooltip = usesCell.text + "\n"
                           + (clip.fingerprint.known ? TRANS ("clips with the same fingerprint are counted together")
                                                     : TRANS ("no fingerprint, this clip is not compared to others"));
        usesCell.number = (double) clip.copies;

        row.clipId = clip.clipId;
        row.trackId = clip.trackId;
        row.canPlay = true;
        row.playTooltip = playTooltip;
        // Dragging needs sounding notes, a known length and at least one note. A row that only
        // shows its pattern picture therefore cannot be dragged.
        row.canDrag = notesAndLength && ! clip.usedNotes.value.empty();
        row.dragTooltip = row.canDrag ? dragMidi : noSoundingNotes;

        clipRows.push_back (std::move (row));
    }

    // Installation is decided once a plugin scan arrives (setPluginScan).
    applyClipInstrumentCells (rows.devices, nullptr, rows.meta.sourceFormat, clipRows);
}
