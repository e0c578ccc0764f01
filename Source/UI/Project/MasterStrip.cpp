/*
 * Shows a master waveform, an arrangement preview or a bare choose button, depending on the state
 * it holds. setMaster stores that state and derives buttons, tooltip and layout from it;
 * setPlayback and setPreviewPicture add the playhead, the text and the preview. resized works out
 * the picture rectangle, and painting, hovering and seeking read it back, so a change that affects
 * its size has to lay out before it repaints. Clicks leave through the callbacks; the strip itself
 * starts no playback and picks no file.
 */
#include "UI/Project/MasterStrip.h"

#include "Library/Places/UpperCase.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Pictures/ClipPicture.h"
#include "UI/Pictures/MiniArrangement.h"

#include <cmath>

namespace
{
constexpr int playSize = 26;
const juce::Colour waveBase (0xFF78440E);
const juce::Colour waveBright (0xFFB86A20);

// The states with something to play: they show the play button and shrink the choose button to its
// icon.
bool playable (ProjectMasterView::State state)
{
    return state == ProjectMasterView::Found || state == ProjectMasterView::Preview;
}
} // namespace

//==============================================================================
MasterStrip::PlayButton::PlayButton() : juce::Button ("master")
{
    // A click on the button leaves the keyboard focus where it was.
    setMouseClickGrabsKeyboardFocus (false);
    setTitle (TRANS ("Play master"));
}

// Stores the flags without repainting; setPlayback repaints the button afterwards.
void MasterStrip::PlayButton::setFlags (bool isPlaying, bool isLoading)
{
    playing = isPlaying;
    loading = isLoading;
}

// The looks are tested in the order loading, playing, idle, so a button flagged both loading and
// playing shows the busy ring.
void MasterStrip::PlayButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    // The half-pixel shift and the size less one give a 26 px button a 25 px circle from 1 to 26.
    // The glyphs are placed from its centre, 13.5.
    const auto area = getLocalBounds().toFloat().translated (0.5f, 0.5f).withSizeKeepingCentre (
        (float) getWidth() - 1.0f, (float) getHeight() - 1.0f);
    const auto centre = area.getCentre();
    if (loading)
    {
        g.setColour (Palette::raised);
        g.fillEllipse (area);
        const auto ring = area.reduced (1.0f);
        g.setColour (Palette::outline);
        g.drawEllipse (ring, 2.0f);
        juce::Path arc;
        // JUCE measures arc angles clockwise from twelve o'clock, so 0 to half pi is the upper
        // right quarter. The angles are fixed, so the ring does not turn.
        arc.addCentredArc (centre.x, centre.y, ring.getWidth() / 2.0f, ring.getHeight() / 2.0f, 0.0f, 0.0f,
                           juce::MathConstants<float>::halfPi, true);
        g.setColour (Palette::accent);
        g.strokePath (arc, juce::PathStrokeType (2.0f));
        g.fillRoundedRectangle (juce::Rectangle<float> (6.0f, 6.0f).withCentre (centre), 1.0f);
        return;
    }
    if (playing)
    {
        g.setColour (Palette::accent);
        g.fillEllipse (area);
        g.setColour (Palette::onAccent);
        g.fillRoundedRectangle (juce::Rectangle<float> (8.0f, 8.0f).withCentre (centre), 1.0f);
        return;
    }
    g.setColour (Palette::raised);
    g.fillEllipse (area);
    g.setColour (highlighted ? Palette::outlineStrong : Palette::outline);
    g.drawEllipse (area, 1.0f);
    juce::Path triangle;
    triangle.addTriangle (centre.x - 3.5f, centre.y - 5.0f, centre.x - 3.5f, centre.y + 5.0f, centre.x + 5.5f, centre.y);
    g.setColour (Palette::accent);
    g.fillPath (triangle);
}

//==============================================================================
MasterStrip::MasterStrip() : choose (TRANS ("No master - choose..."), TonvikButton::Tier::Quiet)
{
    choose.setNarrow (true);
    choose.setGlyph (TonvikButton::Glyph::Audio);
    // onPlay is looked up at click time, so the owner may set or replace it after construction.
    // Calling an empty std::function would throw, hence the test.
    play.onClick = [this]
    {
        if (onPlay)
            onPlay();
    };
    choose.onClick = [this]
    {
        if (onChooseMaster)
            onChooseMaster();
    };
    // Both buttons are added hidden; setMaster decides which of them show.
    addChildComponent (play);
    addChildComponent (choose);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // Sends a default view down the normal path, so visibility, texts and layout agree with the
    // state before the owner reports a master.
    setMaster ({});
}

MasterStrip::~MasterStrip() = default;

void MasterStrip::setMaster (const ProjectMasterView& shown)
{
    master = shown;
    updateTooltip();
    const auto state = master.state;
    play.setVisible (playable (state));
    // Compares by the declared order of the states, so adding or moving an enumerator can change
    // when the button shows.
    choose.setVisible (state >= ProjectMasterView::Found);

    const auto text = state == ProjectMasterView::FolderUnreadable ? TRANS ("Folder not readable - choose...")
                    : state == ProjectMasterView::Preview          ? TRANS ("Choose master...")
                                                                   : TRANS ("No master - choose...");
    // Found took the last branch above, whose wording does not fit it, so it gets its own title
    // here.
    const auto title = state == ProjectMasterView::Found ? TRANS ("Choose master file...") : text;
    choose.setName (title);
    choose.setTitle (title);
    // The icon form has no words, so its title moves to the tooltip; the worded form shows the
    // title itself and clears the tooltip.
    if (iconChoice())
    {
        choose.setTooltip (title);
        choose.setButtonText ({});
    }
    else
    {
        choose.setTooltip ({});
        choose.setButtonText (title);
    }
    // Called directly because the strip's own size has not changed. It has to follow the button
    // text, since the layout asks the button for its preferred width.
    resized();
    repaint();
}

// The play button's wording follows the state of the latest setMaster, so report a new state
// before the playback that belongs to it.
void MasterStrip::setPlayback (bool playing, bool loading, std::optional<double> position, const juce::String& text)
{
    playbackText = text;
    updateTooltip();
    play.setFlags (playing, loading);
    // This local hides the preview picture member for the rest of the method.
    const bool preview = master.state == ProjectMasterView::Preview;
    play.setTitle (playing || loading ? (preview ? TRANS ("Stop preview") : TRANS ("Stop master"))
                                      : (preview ? TRANS ("Play preview") : TRANS ("Play master")));
    playhead = position;
    play.repaint();
    repaint();
}

// Lays out again because in state Preview the picture rectangle stays empty until there is a
// preview with a length.
void MasterStrip::setPreviewPicture (SharedMiniArrangement picture)
{
    preview = std::move (picture);
    resized();
    repaint();
}

SharedMiniArrangement MasterStrip::previewPicture() const
{
    return master.state == ProjectMasterView::Preview && preview != nullptr && preview->lengthTicks > 0 ? preview : nullptr;
}

// In state Found a non-empty result makes paint draw text in place of the waveform, so the
// master's own note gives way once there are points. In state Preview the result reaches the
// tooltip but not the picture.
juce::String MasterStrip::shownNote() const
{
    if (playbackText.isNotEmpty())
        return playbackText;
    return master.points.empty() ? master.note : juce::String();
}

bool MasterStrip::iconChoice() const noexcept
{
    return playable (master.state);
}

bool MasterStrip::hasUsablePreview() const noexcept
{
    return preview != nullptr && preview->lengthTicks >= 1;
}

// A found master takes presses even while a note covers its waveform; a preview needs a length for
// a fraction of it to mean anything.
bool MasterStrip::takesPresses() const noexcept
{
    return master.state == ProjectMasterView::Found || (master.state == ProjectMasterView::Preview && hasUsablePreview());
}

void MasterStrip::updateTooltip()
{
    const auto note = shownNote();
    setTooltip (note.isEmpty() ? master.label : master.label + "\n" + note);
}

void MasterStrip::resized()
{
    // Cleared first, so the early return below and a preview without a length leave an empty
    // rectangle. That contains no point and so takes no hover or press.
    picture = {};
    const auto bounds = getLocalBounds();
    const int x = bounds.getX(), w = bounds.getWidth(), h = bounds.getHeight();
    const int buttonHeight = TonvikButton::height (true);
    if (! playable (master.state))
    {
        choose.setBounds (x, bounds.getY() + (h - buttonHeight) / 2, juce::jmin (choose.preferredWidth(), w), buttonHeight);
        return;
    }
    // A strip narrower than 26 px keeps the button at full size and cuts both sides equally: at 20
    // px wide, it starts at -3.
    const int s = juce::jmin (w, playSize);
    play.setBounds (x - (playSize - s) / 2, bounds.getY() + (h - playSize) / 2, playSize, playSize);
    // The width left goes to the gap, then the choose button, then the picture, so the picture
    // shrinks first. At 300 px with a 30 px choose button, play ends at 26, the picture runs from
    // 34 to 266 and the button starts at 270.
    const int g = juce::jmin (w - s, 8);
    int c = w - s - g;
    const int pw = choose.preferredWidth();
    const int a = juce::jmin (c, pw);
    // The shift (a - pw) / 2 is zero when the button fits and otherwise centres it on the space it
    // was given.
    choose.setBounds (x + w - a + (a - pw) / 2, bounds.getY() + (h - buttonHeight) / 2, pw, buttonHeight);
    c -= a;
    const int g2 = juce::jmin (c, 4);
    if (master.state == ProjectMasterView::Found || hasUsablePreview())
        picture = { x + s + g, bounds.getY(), c - g2, h };
}

void MasterStrip::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    switch (master.state)
    {
        case ProjectMasterView::Looking:
            g.setFont (TonvikLookAndFeel::font (12.0f, false));
            g.setColour (Palette::textFaint);
            g.drawFittedText (TRANS ("Looking for a master..."), bounds, juce::Justification::centredLeft, 1);
            return;

        case ProjectMasterView::Preview:
            if (! hasUsablePreview())
            {
                // Fills the space the picture would take: with the choose button at 270 the text
                // starts at 34 and is 232 wide. With the button at 38 or less the width is 0.
                const int cx = choose.getX();
                g.setFont (TonvikLookAndFeel::font (11.0f, false));
                g.setColour (Palette::textMuted);
                g.drawFittedText (TRANS ("Preview"), { juce::jmin (cx, 38) - 4, bounds.getY(), juce::jmax (cx, 38) - 38, bounds.getHeight() },
                                  juce::Justification::centredLeft, 1);
                return;
            }
            // hasUsablePreview has ruled out a null preview before this dereference.
            MiniArrangement::paint (g, picture, *preview, playhead);
            paintPlayheadAndHover (g);
            paintTag (g);
            return;

        case ProjectMasterView::Found:
        {
            g.setColour (Palette::inset);
            g.fillRoundedRectangle (picture.toFloat(), 4.0f);
            // A note returns early, so the playhead, hover line and tag are not drawn over the
            // text.
            if (const auto note = shownNote(); note.isNotEmpty())
            {
                g.setFont (TonvikLookAndFeel::font (12.0f, false));
                g.setColour (Palette::textFaint);
                g.drawFittedText (note, { picture.getX() + 8, picture.getY(), juce::jmax (0, picture.getWidth() - 16), picture.getHeight() },
                                  juce::Justification::centredLeft, 1);
                return;
            }
            ClipPicture::paintWaveform (g, picture, master.points, waveBase, waveBright);
            paintPlayheadAndHover (g);
            paintTag (g);
            return;
        }

        case ProjectMasterView::NotLookedUp:
        case ProjectMasterView::NoneFound:
        case ProjectMasterView::FolderUnreadable:
            return;
    }
}

void MasterStrip::paintPlayheadAndHover (juce::Graphics& g) const
{
    if (playhead)
        ClipPicture::paintPlayhead (g, picture, *playhead);
    // hover is an x position in the strip, not in the picture; -1 means no line.
    if (hover >= 0)
    {
        g.setColour (Palette::textFaint);
        g.fillRect (hover, picture.getY(), 1, picture.getHeight());
    }
}

void MasterStrip::paintTag (juce::Graphics& g) const
{
    const auto text = TonvikLocalisation::upperCase (master.state == ProjectMasterView::Found ? TRANS ("Master") : TRANS ("Preview"));
    const auto font = TonvikLookAndFeel::font (9.0f, false);
    // Gives the text 5 px on both sides, but keeps the tag 4 px clear of the picture's ends.
    const int tw = juce::jmin (TextMeasure::width (text, font) + 10, picture.getWidth() - 8);
    const juce::Rectangle<int> tag (picture.getX() + 4, picture.getY() + 3, tw, 13);
    g.setColour (Palette::inset.withAlpha (0.85f));
    g.fillRoundedRectangle (tag.toFloat(), 3.0f);
    g.setFont (font);
    g.setColour (Palette::textSecondary);
    g.drawText (text, tag, juce::Justification::centred, false);
}

void MasterStrip::mouseMove (const juce::MouseEvent& event)
{
    // A move within the same pixel column repaints nothing; a move off the picture gives -1 and
    // removes the line.
    const int x = picture.contains (event.getPosition()) ? event.x : -1;
    if (x != hover)
    {
        hover = x;
        repaint (picture);
    }
}

void MasterStrip::mouseExit (const juce::MouseEvent&)
{
    hover = -1;
    repaint (picture);
}

void MasterStrip::mouseDown (const juce::MouseEvent& event)
{
    // The press is passed on as a fraction of the picture, so the receiver needs no pixel sizes.
    if (takesPresses() && picture.contains (event.getPosition()) && onSeek)
        onSeek (ClipPicture::fractionAt (picture, event.x));
}
