/*
 * Draws one track row and turns its clicks and drags into callbacks; the row itself plays and
 * renders nothing. The owner answers through the setters, which store the new state, start or stop
 * the 30 Hz timer and repaint. Play, the two grips and the look tile are child components, while
 * the row paints the tiles behind the grips and the ring around Play. Grips and tile are absent
 * until showDragGrips() and showLookTile() create them, and layout and painting depend on which
 * exist. The height comes from heightFor(), which the owner must ask again when the message or
 * width changes.
 */
#include "UI/ExportSounds/ExportSoundTrackRow.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Motion/ProgressBorder.h"
#include "UI/Pictures/ClipPicture.h"
#include "UI/ExportSounds/FormatTag.h"
#include "UI/ExportSounds/MatchHighlight.h"

#include <cmath>

namespace
{
// A message starts at 56, and heightFor() adds 64 to its height: 56 above it and 8 below.
constexpr int plainHeight = 60, nameX = 42, messageTop = 56;

juce::TextLayout messageLayout (const juce::String& text, int width, juce::Colour colour)
{
    // 54 is the 42 px left of the text plus 12 px on the right. The floor of 94 keeps at least 40
    // px to wrap in. messageBounds() repeats this sum and must stay in step with it.
    return TextMeasure::wrappedLayout (text, TonvikLookAndFeel::font (11.0f, false), colour, juce::jmax (94, width) - 54);
}

// Used on the clock as the phase of a one-second cycle: 12.25 gives 0.25.
double fractionOf (double seconds)
{
    double whole = 0.0;
    return std::modf (seconds, &whole);
}

juce::String checkMark()
{
    return juce::String::charToString ((juce::juce_wchar) 0x2713);
}

juce::String lookTooltip()
{
    return TRANS ("Show the plugin window with the sound saved in this project");
}
} // namespace

ExportSoundTrackRow::ExportSoundTrackRow (juce::String trackName, ExportPreviewKind kind, NotePictureView notes,
                                          juce::String label, bool canSelect, bool isSelected, juce::String why,
                                          std::function<void()> clicked)
    : onClick (std::move (clicked)), name (std::move (trackName)), pictureLabel (std::move (label)), reason (std::move (why)),
      picture (std::move (notes)), previewKind (kind), selectable (canSelect), selected (isSelected)
{
    play.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    play.setEnabled (selectable && previewKind != ExportPreviewKind::none);
    // The button only asks. What it shows changes when the owner answers with setPreview(), so a
    // Play that fails to start leaves it on Play.
    play.onClick = [this]
    {
        if (playing)
        {
            if (onStop)
                onStop();
        }
        else if (onPlay)
        {
            onPlay();
        }
    };
    addAndMakeVisible (play);
    motionTimer.tick = [this]
    {
        // Repainting comes before the test, so the last state of the fading bars is still drawn
        // when the timer stops.
        repaint();
        if (isIdle() && motion.settled (BarMotion::now()))
            motionTimer.stopTimer();
    };
}

ExportSoundTrackRow::~ExportSoundTrackRow()
{
    // The tick uses this row's members, so it is stopped before they are destroyed.
    motionTimer.stopTimer();
}

// Must run after each change to playing, progress or busyText, which decide isIdle(). A running
// timer is left alone because starting it again resets its countdown, and frequent updates could
// then hold back the ticks.
void ExportSoundTrackRow::updateMotionTimer()
{
    if (! isIdle())
    {
        if (! motionTimer.isTimerRunning())
            motionTimer.startTimerHz (30);
    }
    else if (motion.settled (BarMotion::now()))
    {
        motionTimer.stopTimer();
    }
    else if (! motionTimer.isTimerRunning())
    {
        // The passed bars still fade after a stop.
        motionTimer.startTimerHz (30);
    }
}

// The text goes to busyText or statusText and the other is cleared, so the two are never both set.
// The motion is updated before updateMotionTimer(), which asks it whether bars still have to fade.
void ExportSoundTrackRow::setPreview (const juce::String& text, bool isPlaying, double newPosition)
{
    const double now = BarMotion::now();
    const double clamped = juce::jlimit (0.0, 1.0, newPosition);
    if (! isPlaying)
    {
        motion.stop (now);
        statusText = text;
        busyText.clear();
    }
    else
    {
        // previewSeconds is read here, so a newly known length reaches the bars with the next call
        // made while playing.
        motion.play (1, clamped, previewSeconds, now);
        busyText = text;
        statusText.clear();
    }
    playing = isPlaying;
    position = clamped;
    updateMotionTimer();
    // The button keeps its own playing flag, and refreshTooltip() reads it, so it is set first.
    play.playing = playing;
    play.refreshTooltip();
    play.repaint();
    repaint();
}

// Moves the bar lighting only; position, which paint() uses for the playhead, stays as
// setPreview() left it.
void ExportSoundTrackRow::jumpMotionTo (double newPosition, double nowSeconds)
{
    motion.jumpTo (newPosition, nowSeconds);
    repaint();
}

// Empty means no rendering. 0.0 does count as rendering: it keeps the timer running, and the audio
// tile shows a moving mark until the fraction rises.
void ExportSoundTrackRow::setRenderProgress (std::optional<double> fraction)
{
    progress = fraction;
    updateMotionTimer();
    repaint();
}

// Readiness is no part of isIdle(), so the timer needs no update here.
void ExportSoundTrackRow::setWholeTrackReady (bool ready)
{
    wholeTrackReady = ready;
    repaint();
}

void ExportSoundTrackRow::setSelected (bool isSelected)
{
    selected = isSelected;
    repaint();
}

void ExportSoundTrackRow::showDragGrips()
{
    if (audio != nullptr)
        return;
    audio = std::make_unique<DragGripCell>();
    midi = std::make_unique<DragGripCell>();
    // Dragging needs a selectable track with notes of its own; demo notes do not count.
    audioDraggable = midiDraggable = selectable && previewKind == ExportPreviewKind::trackNotes;
    audio->setRow ("audio", audioDraggable);
    midi->setRow ("midi", midiDraggable);
    audio->setTooltip (audioDraggable ? TRANS ("Drag the rendered sound of this track into your DAW") : reason);
    midi->setTooltip (TRANS ("Drag the notes of this track into your DAW as a MIDI file"));
    for (auto* grip : { audio.get(), midi.get() })
    {
        grip->setRepaintsOnMouseActivity (true);
        // Added hidden; the rules further down decide which grips appear.
        addChildComponent (grip);
    }
    audio->onMouseDown = [this] (const juce::MouseEvent&)
    {
        if (onAudioGripPressed)
            onAudioGripPressed();
    };
    // The callback is looked up when the drag starts, so the owner may set onDragAudio after this
    // call.
    audio->onStartDrag = [this] (const juce::String&)
    {
        if (onDragAudio)
            onDragAudio (audio.get());
    };
    midi->onStartDrag = [this] (const juce::String&)
    {
        if (onDragMidi)
            onDragMidi (midi.get());
    };
    // A selectable track with its own notes shows both grips. With no notes it shows only the
    // audio grip, drawn as disabled. With demo notes it shows neither, and a track that is not
    // selectable loses the Play button as well.
    audio->setVisible (previewKind != ExportPreviewKind::demoNotes && selectable);
    play.setVisible (selectable);
    midi->setVisible (midiDraggable);

    if (previewKind == ExportPreviewKind::trackNotes && pictureLabel == TRANS ("First 8 bars"))
    {
        play.extraTooltip = TRANS ("Plays the first 8 bars. .wav and MIDI give the same 8 bars.");
        play.refreshTooltip();
    }
    else if (previewKind == ExportPreviewKind::demoNotes)
    {
        setTooltip (TRANS ("This track has no notes of its own. Play uses demo notes, so you can still hear the preset."));
    }
    updateMotionTimer();
    // The row's size has not changed, so no layout would follow by itself, yet the new grips need
    // their places.
    resized();
    repaint();
}

void ExportSoundTrackRow::setAudioTooltip (const juce::String& text)
{
    if (audio != nullptr)
        audio->setTooltip (text);
}

// Replaces the text on both grips, including one set earlier by setAudioTooltip(). Both setters do
// nothing before showDragGrips().
void ExportSoundTrackRow::setDragTooltip (const juce::String& text)
{
    if (audio != nullptr)
        audio->setTooltip (text);
    if (midi != nullptr)
        midi->setTooltip (text);
}

void ExportSoundTrackRow::showLookTile (bool available)
{
    if (look != nullptr)
        return;
    look = std::make_unique<PluginLookTile>();
    look->setRepaintsOnMouseActivity (true);
    look->setTooltip (available ? lookTooltip() : reason);
    look->setState (available ? PluginLookTile::State::idle : PluginLookTile::State::unavailable);
    look->onClick = [this]
    {
        if (onShowLook)
            onShowLook();
    };
    addAndMakeVisible (*look);
    resized();
    repaint();
}

void ExportSoundTrackRow::setLookThumbnail (const juce::Image& image)
{
    if (look != nullptr)
        look->setThumbnail (image);
}

void ExportSoundTrackRow::setLookState (PluginLookTile::State state)
{
    // An unavailable tile keeps its state and the tooltip that gives the reason.
    if (look == nullptr || look->getState() == PluginLookTile::State::unavailable)
        return;
    look->setState (state);
    look->setTooltip (state == PluginLookTile::State::making ? TRANS ("Making a picture of the plugin window. Click to stop.")
                                                             : lookTooltip());
}

// The order is the priority: the reason a track cannot be selected hides a preview status, and a
// status hides the note about missing notes.
juce::String ExportSoundTrackRow::message() const
{
    if (! selectable)
        return reason;
    if (statusText.isNotEmpty())
        return statusText;
    if (previewKind == ExportPreviewKind::none)
        return TRANS ("This track has no notes to play");
    return {};
}

int ExportSoundTrackRow::heightFor (int width) const
{
    const auto text = message();
    if (text.isEmpty())
        return plainHeight;
    // A list lays out every row on each change; wrapping a message is the costly part.
    if (text != measured.text || width != measured.width)
        measured = { text, width, (int) std::ceil (messageLayout (text, width, Palette::textMuted).getHeight()) };
    return measured.height + 64;
}

juce::Rectangle<int> ExportSoundTrackRow::noteArea() const
{
    const int x = juce::jmin (178, getWidth() / 2);
    // The right margin leaves room for what stands there: the check mark, the two grips, or the
    // grips and the look tile. At a width of 600 the picture starts at 178 and is 392, 318 or 272
    // px wide.
    const int right = audio == nullptr ? 30 : look == nullptr ? 104 : 150;
    return { x, 9, juce::jmax (0, getWidth() - x - right), 42 };
}

juce::Rectangle<int> ExportSoundTrackRow::messageBounds() const
{
    const auto text = message();
    if (text.isEmpty())
        return {};
    // Taking 64 off again leaves the bare height of the wrapped text. The early return matters,
    // since without a message heightFor() is 60 and the result would be negative.
    return { nameX, messageTop, juce::jmax (94, getWidth()) - 54, heightFor (getWidth()) - 64 };
}

juce::Rectangle<int> ExportSoundTrackRow::gripTile (const juce::Component& grip) const
{
    // The grip component is only 29 px high; the remaining 15 px below it hold the label that
    // paintGrip() draws.
    return { grip.getX(), grip.getY(), grip.getWidth(), 44 };
}

void ExportSoundTrackRow::mouseUp (const juce::MouseEvent& e)
{
    if (e.mouseWasDraggedSinceMouseDown() || ! selectable)
        return;
    const auto notes = noteArea();
    const auto at = e.getPosition();
    // The y limits match noteArea(), which covers 9 to 50.
    const bool seek = at.x >= notes.getX() && at.x < notes.getRight() && at.y >= 9 && at.y <= 50
                   && previewKind != ExportPreviewKind::none && (bool) onSeek;
    // A click in the note picture does both: it reports the click first, then the seek. With the
    // picture at 178 and 392 px wide, x = 374 gives 196 / 392 = 0.5.
    if (onClick)
        onClick();
    if (seek && onSeek)
        onSeek (juce::jlimit (0.0, 1.0, (double) (at.x - notes.getX()) / (double) juce::jmax (1, notes.getWidth())));
}

void ExportSoundTrackRow::resized()
{
    const int W = getWidth();
    play.setBounds (7, 16, 28, 28);
    // showDragGrips() creates both grips together, so testing one is enough. Tiles are 40 px wide
    // with 6 px between them, counted from the right edge; noteArea() has margins that fit these
    // numbers.
    if (audio != nullptr)
    {
        midi->setBounds (W - 48, 8, 40, 29);
        audio->setBounds (W - 94, 8, 40, 29);
    }
    if (look != nullptr)
        look->setBounds (W - 140, 8, 40, 44);
}

void ExportSoundTrackRow::paintBusyRing (juce::Graphics& g, double now) const
{
    const auto centre = play.getBounds().toFloat().getCentre();
    // The button is 28 px wide, so a radius of 16 puts the ring just outside its edge.
    constexpr float radius = 16.0f;
    g.setColour (Palette::outline);
    g.drawEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius, 2.5f);

    const float halfPi = juce::MathConstants<float>::halfPi, twoPi = juce::MathConstants<float>::twoPi;
    float from = -halfPi, to = -halfPi;
    // A known fraction grows the arc from a fixed start, 0.25 being a quarter turn. Without one, a
    // quarter-turn arc goes round once a second.
    if (progress.has_value())
        to = from + (float) juce::jlimit (0.0, 1.0, *progress) * twoPi;
    else
    {
        from = (float) fractionOf (now) * twoPi - halfPi;
        to = from + halfPi;
    }
    // At a fraction of 0 the arc has no length, and only the full grey circle is shown.
    if (to <= from)
        return;
    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    g.setColour (Palette::accent);
    g.strokePath (arc, juce::PathStrokeType (2.5f));
}

void ExportSoundTrackRow::paintGrip (juce::Graphics& g, const DragGripCell& grip, bool isAudio, double now) const
{
    const auto tile = gripTile (grip);
    const auto area = tile.toFloat();
    const bool disabled = isAudio && ! audioDraggable;
    // A new render hides the ready mark until its progress is cleared, so the tile never shows
    // both.
    const bool ready = isAudio && wholeTrackReady && ! progress.has_value();
    if (disabled)
    {
        g.setColour (Palette::raised);
        g.fillRoundedRectangle (area, 5.0f);
        g.setColour (Palette::outline);
        g.drawRoundedRectangle (area.reduced (0.5f).withHeight (43.0f), 5.0f, 1.0f);
    }
    else
    {
        g.setColour (grip.isMouseOver() ? Palette::surface : Palette::inset);
        g.fillRoundedRectangle (area, 5.0f);
    }
    if (ready)
    {
        g.setColour (Palette::success);
        g.drawRoundedRectangle (area.reduced (0.5f).withHeight (43.0f), 5.0f, 1.0f);
        g.setFont (TonvikLookAndFeel::font (10.0f, true));
        const int w = juce::jmin (13, tile.getWidth());
        g.drawText (checkMark(), tile.getRight() - w, tile.getY(), w, 14, juce::Justification::centred, false);
    }
    if (isAudio && progress.has_value())
    {
        paintProgressBorder (g, area, 5.0f, 0.0, 1.0, Palette::outline, 1.5f);
        // At 0 there is no length to show yet, so an eighth of the border travels round once a
        // second as a sign of work.
        if (*progress > 0.0)
            paintProgressBorder (g, area, 5.0f, 0.0, juce::jlimit (0.0, 1.0, *progress), Palette::success, 1.5f);
        else
            paintProgressBorder (g, area, 5.0f, fractionOf (now), fractionOf (now) + 0.125, Palette::success, 1.5f);
    }
    g.setColour (disabled ? Palette::textMuted : ready ? Palette::success : Palette::textSecondary);
    g.setFont (TonvikLookAndFeel::font (10.0f, true));
    g.drawText (isAudio ? juce::String (".wav") : juce::String ("MIDI"), tile.getX(), tile.getY() + 29, tile.getWidth(), 15,
                juce::Justification::centred, false);
}

void ExportSoundTrackRow::paint (juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    // The time is read once, so the bars, ring and grip border of one frame all show the same
    // moment.
    const double now = BarMotion::now();
    const bool grips = audio != nullptr;

    if (selected)
    {
        g.setColour (Palette::accentTint);
        g.fillAll();
        g.setColour (Palette::accent);
        g.fillRect (0, 0, 2, H);
    }
    g.setColour (Palette::outline);
    g.fillRect (0, H - 1, W, 1);

    // From a width of 288 up this is 128 px. In a row 600 px wide the name runs from 42 to 170, 8
    // px short of the note picture.
    const int textWidth = juce::jmin (288, W) - 160;
    const bool secondLine = (previewKind == ExportPreviewKind::trackNotes && pictureLabel.isNotEmpty()) || formatText.isNotEmpty();
    // Without grips the name leaves room for the line at 27. With grips it moves up for a second
    // line at 33, or sits centred in the 60 px: 20 above, 20 high, 20 below.
    const int nameY = ! grips ? 6 : secondLine ? 12 : 20;
    drawPluginSoundMatch (g, name, selected ? juce::String() : matchText, { nameX, nameY, textWidth, 20 },
                          TonvikLookAndFeel::font (13.0f, true), selected ? Palette::accentBright : Palette::text);

    // The playhead is passed only while playing, but the motion also after a stop, since its bars
    // may still be fading.
    ClipPicture::paintNotePicture (g, noteArea(), picture,
                                   previewKind == ExportPreviewKind::demoNotes ? Palette::textMuted : Palette::accent,
                                   playing ? std::optional<double> (position) : std::nullopt, showMotion ? &motion : nullptr, now);

    const auto labelFont = TonvikLookAndFeel::font (11.0f, false);
    if (! grips)
    {
        // Rendering hides the ready text, and that hides the picture label. PERCENT is replaced
        // after translation, so a translation may place the number anywhere; 0.426 reads 43 %.
        const auto line = progress.has_value()
                            ? TRANS ("Rendering PERCENT %").replace ("PERCENT", juce::String (juce::roundToInt (*progress * 100.0)))
                        : wholeTrackReady ? TRANS ("Ready to drag")
                                          : pictureLabel;
        if (selectable && previewKind != ExportPreviewKind::none && line.isNotEmpty())
        {
            g.setColour (progress.has_value() ? Palette::accentBright : wholeTrackReady ? Palette::success : Palette::textMuted);
            g.setFont (labelFont);
            g.drawText (line, nameX, 27, textWidth, 18, juce::Justification::topLeft, true);
        }
    }
    else
    {
        if (previewKind == ExportPreviewKind::demoNotes)
        {
            const int from = noteArea().getRight() + 12;
            const int to = (look != nullptr ? look->getX() : W) - 8;
            g.setColour (Palette::textMuted);
            g.setFont (labelFont);
            g.drawText (pictureLabel.isNotEmpty() ? pictureLabel : TRANS ("Demo notes"), from, 9, juce::jmax (0, to - from), 42,
                        juce::Justification::centredLeft, true);
        }
        int tagWidth = 0;
        if (formatText.isNotEmpty())
        {
            // The tag starts at 42 and the label at the tag's width + 48, which leaves 6 px
            // between them.
            tagWidth = juce::roundToInt (TonvikLookAndFeel::font (9.0f, false).getStringWidthFloat (formatText)) + 10;
            drawFormatTag (g, { nameX, 33, tagWidth, 16 }, formatText);
        }
        if (previewKind == ExportPreviewKind::trackNotes && pictureLabel.isNotEmpty())
        {
            g.setColour (Palette::textMuted);
            g.setFont (labelFont);
            g.drawText (pictureLabel, tagWidth > 0 ? tagWidth + 48 : nameX, 33,
                        juce::jmax (6, juce::jmin (134, W - tagWidth - 160)) - 6, 16, juce::Justification::topLeft, true);
        }
    }

    if (const auto text = message(); text.isNotEmpty())
    {
        // Only a status left by setPreview() gets the warning colour; a reason or the note about
        // missing notes is plain information. Colour does not affect wrapping, so the height
        // measured in the muted colour still holds.
        const bool failure = selectable && statusText.isNotEmpty() && ! playing;
        messageLayout (text, W, failure ? Palette::warning : Palette::textMuted).draw (g, messageBounds().toFloat());
    }

    if (progress.has_value() || busyText.isNotEmpty())
        paintBusyRing (g, now);

    // Painted here, the tile lies under the grip, because child components are drawn after their
    // parent.
    if (audio != nullptr && audio->isVisible())
        paintGrip (g, *audio, true, now);
    if (midi != nullptr && midi->isVisible())
        paintGrip (g, *midi, false, now);

    // The mark uses the 30 px margin that noteArea() keeps free in a row without grips; with grips
    // their tiles stand there, and the tint and left bar show the selection.
    if (selected && ! grips)
    {
        g.setColour (Palette::accent);
        g.setFont (TonvikLookAndFeel::font (14.0f, false));
        g.drawText (checkMark(), W - 24, 0, 20, 60, juce::Justification::centred, false);
    }
}
