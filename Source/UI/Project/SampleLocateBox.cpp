/*
 * Offers the candidates found for a missing sample, or a file chosen by hand. The state sits in
 * shown and the selected and playing indexes; setCandidates() replaces the results, and rebuild()
 * makes the rows anew and resizes the box. parts() works out the layout for both resized() and
 * paint(), which keeps them in step. Rows hand their clicks to the box, which then sets the flags
 * of the rows. use() and chooseFile() mark the box as acted on; destroyed without that mark, it
 * reports a dismissal.
 */
#include "UI/Project/SampleLocateBox.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TextWrap.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Project/SamplesTexts.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/PlaceholderText.h"

#include <cmath>

namespace
{
constexpr int inset = 14, partWidth = 532;
constexpr int emptyListHeight = 86, buttonGap = 8, hintGap = 10;
const juce::String ellipsis = juce::String::fromUTF8 ("\xe2\x80\xa6");

juce::Font plain (float size) { return TonvikLookAndFeel::font (size, false); }

// Rounds up so that the last line is not cut. A result of 0 makes parts() leave no room for the
// text.
int layoutHeight (const juce::AttributedString& text, int width)
{
    if (text.getText().isEmpty() || width <= 0)
        return 0;
    juce::TextLayout layout;
    TextWrap::layOut (layout, text, (float) width);
    return (int) std::ceil (layout.getHeight());
}

void dashedRoundedFrame (juce::Graphics& g, juce::Rectangle<float> area)
{
    juce::Path frame, dashed;
    frame.addRoundedRectangle (area, 5.0f);
    const float dashes[] = { 3.0f, 3.0f };
    // The dashes come out as closed shapes, so they are filled and not stroked. The 2 is the
    // number of entries in dashes: 3 px on, 3 px off.
    juce::PathStrokeType (1.0f).createDashedStroke (dashed, frame, dashes, 2);
    g.setColour (Palette::outlineStrong);
    g.fillPath (dashed);
}
} // namespace

// Cuts text at its start, which keeps the innermost folder of a path readable. Gives an empty
// string when not even the ellipsis fits.
juce::String shortenedFromStart (const juce::String& text, const juce::Font& font, int width)
{
    const auto fits = [&] (const juce::String& t) { return font.getStringWidthFloat (t) <= (float) width; };
    if (fits (text))
        return text;
    if (! fits (ellipsis))
        return {};
    // The tail only shrinks as its start moves right, so the first start that fits is found by halving.
    int low = 1, high = text.length();
    // A tail starting at high always fits: at the full length it is empty, and the bare ellipsis
    // was checked above. Starts below low are known not to fit. If tails of a 12-character text
    // fit from 5 on, the range goes 1..12, 1..6, 4..6, 4..5 and ends at 5.
    while (low < high)
    {
        const int middle = (low + high) / 2;
        if (fits (ellipsis + text.substring (middle)))
            high = middle;
        else
            low = middle + 1;
    }
    return ellipsis + text.substring (low);
}

//==============================================================================
SampleLocateBox::SampleLocateBox (const LocateBoxView& view)
    : shown (view),
      chooseCaption (TRANS ("Choose file..."), TonvikButton::Tier::Secondary),
      cancelCaption (TRANS ("Cancel"), TonvikButton::Tier::Secondary),
      useCaption (TRANS ("Use this file"), TonvikButton::Tier::Primary)
{
    for (auto* button : { &chooseCaption, &cancelCaption, &useCaption })
    {
        button->setNarrow (true);
        addAndMakeVisible (*button);
    }
    chooseCaption.onClick = [this] { chooseFile(); };
    cancelCaption.onClick = [this] { close(); };
    useCaption.onClick = [this] { use(); };

    list.setScrollBarsShown (true, false);
    // The false keeps the viewport from deleting listContent, which is a member of this box.
    list.setViewedComponent (&listContent, false);
    // Added hidden; rebuild() shows the list once there are rows.
    addChildComponent (list);

    // paint() draws this title as the heading, and screen readers get it as the box's name.
    setTitle (withPlaceholders (TRANS ("Locate SAMPLE"), { { "SAMPLE", shown.name } }));
    rebuild();
}

SampleLocateBox::~SampleLocateBox()
{
    // Cancel closes the box without setting acted, so it ends here as a dismissal.
    if (! acted && onDismissed)
        onDismissed();
}

// Gives null for any index outside the rows, so -1 can stand for none and callers can use this as
// a range check.
SampleLocateBox::Row* SampleLocateBox::row (int index) const
{
    return index >= 0 && index < (int) rows.size() ? rows[(size_t) index].get() : nullptr;
}

// Also true during a search, so the Use button is in place before results arrive; if there are
// none, rebuild() hides it.
bool SampleLocateBox::showsList() const
{
    return shown.searching || ! shown.candidates.empty();
}

void SampleLocateBox::setCandidates (const std::vector<LocateCandidateView>& candidates, bool incomplete)
{
    shown.candidates = candidates;
    shown.searching = false;
    shown.incomplete = incomplete;
    // Both indexes point into the old candidates and would mark unrelated rows in the new list.
    selected = playing = -1;
    rebuild();
}

// The index is not checked: one that matches no row, such as -1, leaves no row marked as playing.
void SampleLocateBox::setPlaying (int candidate)
{
    playing = candidate;
    refreshRows();
}

void SampleLocateBox::select (int candidate)
{
    selected = row (candidate) != nullptr ? candidate : -1;
    refreshRows();
}

void SampleLocateBox::playCandidate (int candidate)
{
    // Selecting first makes the candidate being heard the one that use() would take. A bad index
    // clears the selection, and nothing is played.
    select (candidate);
    if (selected >= 0 && onPlay)
        onPlay (selected);
}

void SampleLocateBox::use()
{
    if (selected < 0)
        return;
    // Must be set before the box closes, or the destructor would report a dismissal on top of the
    // choice.
    acted = true;
    if (onUse)
        onUse (selected);
    close();
}

void SampleLocateBox::chooseFile()
{
    acted = true;
    if (onChooseFile)
        onChooseFile();
    close();
}

void SampleLocateBox::close()
{
    // Does nothing outside a call-out. dismiss() only posts a message, so the box still exists
    // when the click handler returns.
    if (auto* callOut = findParentComponentOfClass<juce::CallOutBox>())
        callOut->dismiss();
}

void SampleLocateBox::refreshRows()
{
    useCaption.setEnabled (selected >= 0);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->setFlags ((int) i == selected, (int) i == playing);
}

void SampleLocateBox::rebuild()
{
    // Destroying a row also takes it out of listContent.
    rows.clear();
    for (size_t i = 0; i < shown.candidates.size(); ++i)
    {
        rows.push_back (std::make_unique<Row> (*this, (int) i, shown.candidates[i]));
        listContent.addAndMakeVisible (*rows.back());
    }
    if (row (selected) == nullptr)
        selected = -1;
    refreshRows();

    // With no list to pick from, choosing a file becomes the main action.
    chooseCaption.setTier (showsList() ? TonvikButton::Tier::Secondary : TonvikButton::Tier::Primary);
    useCaption.setVisible (showsList());
    list.setVisible (! rows.empty());

    // parts() counts the rows and wraps the texts, so the height is right only once the rows
    // exist.
    setSize (width, parts().buttons.getBottom() + 12);
    // setSize() calls resized() only when the size changes. Two candidates replaced by two others
    // can keep the same height, and the new rows would then be left without bounds.
    resized();
    repaint();
}

//==============================================================================
SampleLocateBox::Parts SampleLocateBox::parts() const
{
    // Stacks the blocks from the top, with y as the next free line; an absent note or hint keeps
    // an empty rectangle and takes no room. Without note or hint, a 30 px sub text at 34 puts the
    // list at 74. An empty list of 86 px ends at 160, with the separator at 170 and the buttons at
    // 181.
    Parts p;
    p.title = { inset, 12, partWidth, 20 };

    int y = 34;
    const int noteHeight = TextMeasure::wrappedHeight (shown.note, plain (12.0f), partWidth);
    if (noteHeight > 0)
    {
        p.note = { inset, y, partWidth, noteHeight };
        y += noteHeight + 4;
    }

    const int subHeight = layoutHeight (subText(), partWidth);
    p.sub = { inset, y, partWidth, subHeight };
    if (subHeight > 0)
        y += subHeight + 10;

    if (shown.incomplete && ! shown.searching)
    {
        p.hint = { inset, y, partWidth, 16 };
        y += 22;
    }

    // A search needs one row's height for its message. Found rows grow the box up to visibleRows;
    // beyond that the list scrolls.
    const int listHeight = shown.searching     ? rowHeight
                         : rows.empty()        ? emptyListHeight
                                               : rowHeight * juce::jmin ((int) rows.size(), visibleRows);
    p.list = { inset, y, partWidth, listHeight };
    p.separator = { inset, p.list.getBottom() + 10, partWidth, 1 };
    p.buttons = { inset, p.list.getBottom() + 21, partWidth, TonvikButton::height (true) };
    return p;
}

juce::AttributedString SampleLocateBox::subText() const
{
    juce::AttributedString text;
    text.setWordWrap (juce::AttributedString::byWord);
    const auto sentence = TRANS ("The project expects it at PATH.");
    // The sentence is split around the placeholder so that the path can have its own font and
    // colour. A translation without PATH is shown as it is, without the path.
    const int at = sentence.indexOf ("PATH");
    if (at < 0)
        text.append (sentence, plain (12.0f), Palette::textMuted);
    else
    {
        text.append (sentence.substring (0, at), plain (12.0f), Palette::textMuted);
        text.append (shown.expectedPath, TonvikLookAndFeel::font (12.0f, true), Palette::textSecondary);
        text.append (sentence.substring (at + 4), plain (12.0f), Palette::textMuted);
    }

    // The count is given only after a search and only with sample folders set, as there is nothing
    // to report on otherwise.
    if (! shown.searching && shown.hasSampleFolders)
    {
        const auto count = shown.candidates.size();
        const auto found = count == 0 ? TRANS ("No file with this name is in your sample folders.")
                                      : countedText ((std::int64_t) count, "1 file with this name is in your sample folders. Listen and check it.",
                                                     "COUNT files with this name are in your sample folders. Listen and pick the right one.");
        text.append (" " + found, plain (12.0f), Palette::textMuted);
    }
    return text;
}

juce::String SampleLocateBox::footHint() const
{
    if (showsList())
        return TRANS ("You can also drag a file from your file manager onto the row.");
    if (shown.hasSampleFolders)
        return TRANS ("Tonvik will then look in the same folder for the other missing samples of this project.");
    return TRANS ("Tip: add your sample folders in Settings > Samples, and Tonvik will find many samples by itself.");
}

void SampleLocateBox::resized()
{
    const auto p = parts();
    list.setBounds (p.list);
    // The scroll bar's width is taken off the rows only when there are more than fit, so it does
    // not cover their right end.
    const int contentWidth = p.list.getWidth() - ((int) rows.size() > visibleRows ? list.getScrollBarThickness() : 0);
    listContent.setSize (contentWidth, rowHeight * (int) rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->setBounds (0, (int) i * rowHeight, contentWidth, rowHeight);

    auto buttons = p.buttons;
    if (showsList())
    {
        // Buttons take their width off the strip from the right: Use, then Cancel, then Choose at
        // the far left. Each is capped at what remains, so in a narrow strip they shrink and do
        // not overlap.
        useCaption.setBounds (buttons.removeFromRight (juce::jmin (useCaption.preferredWidth(), buttons.getWidth())));
        buttons.removeFromRight (juce::jmin (buttonGap, buttons.getWidth()));
        cancelCaption.setBounds (buttons.removeFromRight (juce::jmin (cancelCaption.preferredWidth(), buttons.getWidth())));
        buttons.removeFromRight (juce::jmin (buttonGap, buttons.getWidth()));
        chooseCaption.setBounds (buttons.removeFromLeft (juce::jmin (chooseCaption.preferredWidth(), buttons.getWidth())));
        return;
    }
    cancelCaption.setBounds (buttons.removeFromRight (juce::jmin (cancelCaption.preferredWidth(), buttons.getWidth())));
    const int chooseWidth = juce::jmin (chooseCaption.preferredWidth(), p.list.getWidth());
    // Without a list the button sits inside the dashed frame: at 86 px high, 86 * 3 / 4 is 64,
    // less 16 puts it 48 px below the frame's top, under the text in the upper half.
    chooseCaption.setBounds (p.list.getCentreX() - chooseWidth / 2, p.list.getY() + p.list.getHeight() * 3 / 4 - 12 - 4,
                             chooseWidth, TonvikButton::height (true));
}

void SampleLocateBox::paint (juce::Graphics& g)
{
    const auto p = parts();
    g.setColour (Palette::text);
    g.setFont (TonvikLookAndFeel::font (14.0f, true));
    g.drawText (getTitle(), p.title, juce::Justification::centredLeft, true);

    if (! p.note.isEmpty())
        TextMeasure::drawWrapped (g, shown.note, plain (12.0f), Palette::warning, p.note);
    if (! p.sub.isEmpty())
    {
        juce::TextLayout layout;
        // Must wrap the same text at the same width as layoutHeight() did for parts(), or it would
        // not match the height kept for it.
        TextWrap::layOut (layout, subText(), (float) p.sub.getWidth());
        layout.draw (g, p.sub.toFloat());
    }

    if (! p.hint.isEmpty())
    {
        g.setColour (Palette::warning);
        g.setFont (plain (11.0f));
        g.drawText (TRANS ("Some sample folders could not be read completely."), p.hint, juce::Justification::centredLeft, true);
    }

    if (shown.searching)
    {
        g.setColour (Palette::textMuted);
        g.setFont (plain (11.0f));
        g.drawText (TRANS ("Searching..."), p.list, juce::Justification::centredLeft, true);
    }
    else if (rows.empty())
    {
        dashedRoundedFrame (g, p.list.toFloat().reduced (0.5f));
        g.setColour (Palette::textMuted);
        g.setFont (plain (12.0f));
        g.drawText (TRANS ("Choose the file, or drag it from your file manager onto the row."),
                    p.list.withHeight (p.list.getHeight() / 2).translated (0, 6), juce::Justification::centred, true);
    }

    g.setColour (Palette::outline);
    g.fillRect (p.separator);

    // With a list the hint starts after the Choose button. Without one that button is up in the
    // frame, so the hint starts at the left edge. Both limits come from bounds set in resized().
    const int left = showsList() ? chooseCaption.getRight() + hintGap : p.buttons.getX();
    const int right = cancelCaption.getX() - hintGap;
    g.setColour (Palette::textMuted);
    g.setFont (plain (10.0f));
    g.drawFittedText (footHint(), { left, p.buttons.getY(), juce::jmax (right - left, 0), p.buttons.getHeight() },
                      juce::Justification::centredLeft, 2, 0.9f);
}

//==============================================================================
SampleLocateBox::Row::Row (SampleLocateBox& box, int rowIndex, const LocateCandidateView& shownCandidate)
    : owner (box), index (rowIndex), candidate (shownCandidate)
{
    setTitle (candidate.fileName + " " + candidate.folder);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // Repaints the row as the mouse enters and leaves; the hover wash in paint() depends on it.
    setRepaintsOnMouseActivity (true);
}

void SampleLocateBox::Row::setFlags (bool isSelectedNow, bool isPlayingNow)
{
    // refreshRows() calls this on all rows, and the check limits repainting to those that changed.
    if (isSelectedNow == selectedFlag && isPlayingNow == playingFlag)
        return;
    selectedFlag = isSelectedNow;
    playingFlag = isPlayingNow;
    repaint();
}

juce::Rectangle<int> SampleLocateBox::Row::playArea() const
{
    // The click area is the 22 px circle with 4 px added on each side. In a row 44 px high the
    // circle starts at 11 and the area spans 7 to 37. paint() works out the same top, so the two
    // must change together.
    const int top = (getHeight() - 22) / 2;
    return { 4, top - 4, 30, 30 };
}

void SampleLocateBox::Row::mouseUp (const juce::MouseEvent& e)
{
    if (playArea().contains (e.getPosition()))
        owner.playCandidate (index);
    else
        owner.select (index);
}

void SampleLocateBox::Row::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const auto frame = juce::Rectangle<float> (0.5f, 0.5f, (float) w - 1.0f, (float) h - 1.0f);
    if (selectedFlag)
    {
        g.setColour (Palette::accentTint);
        g.fillRoundedRectangle (frame, 5.0f);
        g.setColour (Palette::accent);
        g.drawRoundedRectangle (frame, 5.0f, 1.0f);
    }
    else if (isMouseOver (true))
    {
        g.setColour (Palette::hoverWash);
        g.fillRoundedRectangle (frame, 5.0f);
    }

    const float cy = (float) ((h - 22) / 2) + 0.5f;
    g.setColour (selectedFlag ? Palette::accent : Palette::outlineStrong);
    g.drawEllipse (8.5f, cy, 21.0f, 21.0f, 1.0f);
    g.setColour (selectedFlag ? Palette::accent : Palette::textSecondary);
    if (playingFlag)
        g.fillRect (15.5f, cy + 7.0f, 7.0f, 7.0f);
    else
    {
        juce::Path triangle;
        triangle.addTriangle (16.0f, cy + 6.0f, 16.0f, cy + 15.0f, 23.5f, cy + 10.5f);
        g.fillPath (triangle);
    }

    const int inner = juce::jmax (w - 16, 0);
    // The text starts at 40 in a row of normal width, clear of the play circle; a very narrow row
    // moves it left.
    const int left = juce::jmin (inner, 32) + 8;
    const int textHeight = juce::jmax (h - 6, 0), top = 3;
    const auto small = plain (11.0f);
    int right = w - 8;
    int room = juce::jmax (right - left, 0);

    // The minimum widths of 78 and 64 keep the columns aligned from row to row. In a 532 px row,
    // room starts at 484; with short texts the columns take 142 and the gap 10, which leaves 332
    // for the name and folder.
    const int modifiedW = juce::jmin (juce::jmax (TextMeasure::width (candidate.modifiedText, small) + 4, 78), room);
    const int sizeW = juce::jmin (juce::jmax (TextMeasure::width (candidate.sizeText, small) + 4, 64), room - modifiedW);
    g.setColour (Palette::textMuted);
    g.setFont (small);
    g.drawText (candidate.modifiedText, right - modifiedW, top, modifiedW, textHeight, juce::Justification::centredRight, true);
    right -= modifiedW;
    g.drawText (candidate.sizeText, right - sizeW, top, sizeW, textHeight, juce::Justification::centredRight, true);
    room -= modifiedW + sizeW;
    room -= juce::jmin (10, room);

    // The folder was already cut at its start to fit, so drawText() adds no ellipsis of its own.
    // It takes the lower half and the file name the upper one.
    g.drawText (shortenedFromStart (candidate.folder, small, room), left, top + textHeight / 2, room,
                textHeight - textHeight / 2, juce::Justification::centredLeft, false);
    g.setColour (Palette::text);
    g.setFont (plain (12.0f));
    g.drawText (candidate.fileName, left, top, room, textHeight / 2, juce::Justification::centredLeft, true);
}
