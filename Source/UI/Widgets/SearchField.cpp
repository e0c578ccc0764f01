/*
 * Joins a text editor, three icon buttons and a tag chip into one search box and turns edits, keys
 * and clicks into calls of the owner's callbacks. An edit reaches textChanged, which reports the
 * text at once, starts the settle timer or marks the text as pending until Return. Committing is a
 * separate path that compares the trimmed text with lastCommitted, so losing focus does not hand
 * over the same search again. Changes of text, tag, help or size end in updateButtons, which
 * places the children and sets the editor's border around them.
 */
#include "UI/Widgets/SearchField.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <cmath>

namespace
{
juce::PathStrokeType roundStroke (float width)
{
    return juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}
} // namespace

//==============================================================================
SearchField::IconButton::IconButton (const juce::String& name, Kind k)
    : juce::Button (name), kind (k)
{
    setTitle (name);
    setTooltip (name);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // A click must leave the focus in the editor: losing it would run onFocusLost, which ends the
    // settle wait and commits the text.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

// The coordinates are fixed for the 20 by 20 px that updateButtons gives a shown button; nothing
// scales with the size.
void SearchField::IconButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    g.setColour (highlighted ? Palette::text : Palette::textMuted);
    juce::Path p;
    switch (kind)
    {
        case Kind::Clear:
            p.startNewSubPath (6.5f, 6.5f);
            p.lineTo (13.5f, 13.5f);
            p.startNewSubPath (13.5f, 6.5f);
            p.lineTo (6.5f, 13.5f);
            g.strokePath (p, roundStroke (1.5f));
            return;
        case Kind::Recent:
            p.addEllipse (4.5f, 4.5f, 11.0f, 11.0f);
            p.startNewSubPath (10.0f, 6.8f);
            p.lineTo (10.0f, 10.0f);
            p.lineTo (12.3f, 11.4f);
            g.strokePath (p, roundStroke (1.4f));
            return;
        case Kind::Help:
            p.startNewSubPath (7.3f, 7.0f);
            p.cubicTo (7.3f, 4.0f, 12.8f, 4.1f, 12.8f, 7.3f);
            p.cubicTo (12.8f, 9.0f, 10.0f, 9.2f, 10.0f, 11.3f);
            g.strokePath (p, roundStroke (1.4f));
            g.fillEllipse (9.2f, 13.3f, 1.6f, 1.6f);
            return;
    }
}

//==============================================================================
SearchField::Tag::Tag()
{
    setTooltip (TRANS ("Back to normal search"));
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void SearchField::Tag::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void SearchField::Tag::paint (juce::Graphics& g)
{
    const auto box = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (Palette::accentTint);
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (Palette::accentDeep);
    g.drawRoundedRectangle (box, 3.0f, 1.0f);

    g.setColour (Palette::accentBright);
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.drawFittedText (text, 6, 0, juce::jmax (0, getWidth() - 32), getHeight(), juce::Justification::centredLeft, 1);

    // The cross covers 10.5 to 17.5 px from the right edge, inside the 20 px that mouseUp tests,
    // so move the two together.
    const float cx = (float) getWidth() - 14.0f, cy = (float) getHeight() * 0.5f;
    juce::Path cross;
    cross.startNewSubPath (cx - 3.5f, cy - 3.5f);
    cross.lineTo (cx + 3.5f, cy + 3.5f);
    cross.startNewSubPath (cx + 3.5f, cy - 3.5f);
    cross.lineTo (cx - 3.5f, cy + 3.5f);
    g.strokePath (cross, roundStroke (1.5f));
}

void SearchField::Tag::mouseUp (const juce::MouseEvent& e)
{
    if (e.x >= getWidth() - 20 && onClose)
        onClose();
}

//==============================================================================
SearchField::SearchField (const juce::String& placeholderText)
    : placeholder (placeholderText),
      clearButton (TRANS ("Clear search (Esc)"), IconButton::Kind::Clear),
      historyButton (TRANS ("Recent searches"), IconButton::Kind::Recent),
      helpButton (TRANS ("Search help"), IconButton::Kind::Help)
{
    editor.setTextToShowWhenEmpty (placeholder, Palette::textFaint);
    editor.onTextChange = [this] { textChanged(); };
    editor.onReturnKey = [this] { returnPressed(); };
    editor.onEscapeKey = [this] { escapePressed(); };
    editor.onFocusLost = [this]
    {
        // The waiting search runs before the commit, so onSearch gets the text first. In
        // Return-only mode an unsearched text stays pending and is neither searched nor committed
        // here.
        searchSettledNow();
        commitSearch (false);
    };
    editor.addKeyListener (this);
    settle.elapsed = [this]
    {
        if (onSearch)
            onSearch (editor.getText());
    };

    clearButton.onClick = [this]
    {
        editor.setText ({}, true);
        editor.grabKeyboardFocus();
    };
    historyButton.onClick = [this] { showHistory(); };
    tag.onClose = [this]
    {
        if (onTagClosed)
            onTagClosed();
    };

    // The editor fills the whole field, so it is added first and the buttons and the tag lie above
    // it.
    addAndMakeVisible (editor);
    addAndMakeVisible (clearButton);
    addAndMakeVisible (historyButton);
    addAndMakeVisible (helpButton);
    addChildComponent (tag);
    helpButton.setVisible (false);
    updateButtons();
}

SearchField::~SearchField()
{
    editor.removeKeyListener (this);
}

void SearchField::setHelpText (const juce::String& text)
{
    helpText = text;
    editor.setTooltip (text);
    helpButton.setTooltip (text);
    helpButton.setVisible (text.isNotEmpty());
    updateButtons();
}

void SearchField::setTag (const juce::String& text)
{
    tag.setText (text);
    tag.setVisible (text.isNotEmpty());
    editor.setTextToShowWhenEmpty (text.isNotEmpty() ? TRANS ("Search within similar") : placeholder,
                                   Palette::textFaint);
    updateButtons();
    tag.repaint();
}

void SearchField::setRecentSearches (const juce::StringArray& list) { recent = list; }
void SearchField::setSearchWhileTyping (bool on) { searchWhileTyping = on; }
void SearchField::setSettleTime (int milliseconds) { settleMs = juce::jmax (0, milliseconds); }

// A running timer is the sign that a search is due; without the check, Return would repeat a
// search already made.
void SearchField::searchSettledNow()
{
    if (! settle.isTimerRunning())
        return;
    settle.stopTimer();
    settle.elapsed();
}

// The first 8 px are already in the border that updateButtons sets when there is no tag, so 28
// adds 20 here and 8 or less adds nothing.
void SearchField::setLeftInset (int pixels)
{
    // The framework draws the placeholder at the editor's indent, not inside its border, so the
    // room goes into the indent: placeholder and text both stay clear of the owner's glyph.
    editor.setIndents (TonvikTextField::leftTextIndent + juce::jmax (0, pixels - defaultInset), TonvikTextField::topTextIndent);
}

// textChanged does not run for a silent change, so its bookkeeping is done here. A timer left
// running would still report the new text to onSearch.
void SearchField::setTextSilently (const juce::String& text)
{
    editor.setText (text, false);
    settle.stopTimer();
    pending = false;
    updateButtons();
}

void SearchField::chooseRecent (int index)
{
    if (! juce::isPositiveAndBelow (index, recent.size()))
        return;
    // A copy, not a reference: the callbacks below may replace the list through setRecentSearches.
    const auto text = recent[index];
    if (searchWhileTyping)
    {
        editor.setText (text, true);
    }
    else
    {
        // In this mode a notified change would just mark the text as pending, so it is set
        // silently and searched directly.
        editor.setText (text, false);
        updateButtons();
        pending = false;
        if (onSearch)
            onSearch (text);
    }
    lastCommitted = text;
    if (onCommit)
        onCommit (text);
}

void SearchField::clearRecent()
{
    // The text still in the field counts as committed; otherwise the next focus loss would hand it
    // over for the list just cleared.
    lastCommitted = editor.getText().trim();
    if (onClearRecent)
        onClearRecent();
}

void SearchField::reportText()
{
    pending = false;
    if (onSearch)
        onSearch (editor.getText());
}

// Force, used by Return, skips the repeat and pending checks, but a blank text is dropped either
// way. Without force, "jazz " after a committed "jazz" trims to the same text and is not committed
// again.
void SearchField::commitSearch (bool force)
{
    const auto text = editor.getText().trim();
    if (text.isEmpty())
        return;
    // A text typed in Return-only mode but never searched is not worth remembering.
    if (force || (text != lastCommitted && ! pending))
    {
        lastCommitted = text;
        if (onCommit)
            onCommit (text);
    }
}

// Ids start at 1 because a menu result of 0 means dismissed. With three searches, 1 to 3 pick a
// search and 4 clears the list.
juce::PopupMenu SearchField::buildHistoryMenu() const
{
    juce::PopupMenu menu;
    if (recent.isEmpty())
    {
        menu.addItem (1, TRANS ("No recent searches"), false);
        return menu;
    }
    for (int i = 0; i < recent.size(); ++i)
        menu.addItem (i + 1, recent[i]);
    menu.addSeparator();
    menu.addItem (recent.size() + 1, TRANS ("Clear recent searches"));
    return menu;
}

void SearchField::showHistory()
{
    // Committing first lets the owner add the current text before the list is counted and the menu
    // is built.
    commitSearch (false);
    const int count = recent.size();
    // The result comes after this call has returned, when the field may be gone. The count travels
    // with it because the clear item's id depends on the list as shown.
    juce::Component::SafePointer<SearchField> self (this);
    buildHistoryMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&historyButton),
                                      [self, count] (int result)
                                      {
                                          if (self != nullptr)
                                              self->applyHistoryResult (result, count);
                                      });
}

// Decodes the ids of buildHistoryMenu: with a count of 3, result 2 picks index 1 and result 4
// clears. For an empty list, id 1 would equal count + 1 and read as clear, hence the count test.
void SearchField::applyHistoryResult (int result, int count)
{
    if (result == 0 || count == 0)
        return;
    if (result == count + 1)
        clearRecent();
    else
        chooseRecent (result - 1);
}

void SearchField::textChanged()
{
    updateButtons();
    const auto text = editor.getText();
    if (! searchWhileTyping && text.isNotEmpty())
    {
        pending = true;
        return;
    }
    pending = false;
    if (settleMs > 0 && text.isNotEmpty())
    {
        // Each change restarts the countdown: with 300 ms, keys at 0, 200 and 400 ms give one
        // search at about 700 ms.
        settle.startTimer (settleMs);
        return;
    }
    // An emptied field gets here in both modes; a wait left over from the previous text would
    // search a second time.
    settle.stopTimer();
    if (onSearch)
        onSearch (text);
}

void SearchField::returnPressed()
{
    searchSettledNow();
    if (! searchWhileTyping)
    {
        pending = false;
        if (onSearch)
            onSearch (editor.getText());
    }
    commitSearch (true);
}

// One press does one thing: the text goes first, and closing the tag takes another press on the
// empty field.
void SearchField::escapePressed()
{
    if (editor.getText().isNotEmpty())
        editor.setText ({}, true);
    else if (tag.isVisible() && onTagClosed)
        onTagClosed();
}

bool SearchField::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // The icon buttons take no focus, so the history is opened from the keyboard here.
    if (key == juce::KeyPress (juce::KeyPress::downKey))
    {
        showHistory();
        return true;
    }
    return false;
}

void SearchField::resized()
{
    editor.setBounds (getLocalBounds());
    updateButtons();
}

// Works from the right edge in steps of 22 px, a 20 px button and a 2 px gap. In a 300 px field
// with text and help, clear is at 274, recent at 252 and help at 230; the right border is 48 + 22
// = 70, so the text stops where help begins. Without text, recent takes the clear button's place.
void SearchField::updateButtons()
{
    const auto r = editor.getBounds();
    const bool hasText = editor.getText().isNotEmpty();
    const int buttonY = r.getY() + r.getHeight() / 2 - 10;

    clearButton.setVisible (hasText);
    clearButton.setBounds (r.getRight() - 26, buttonY, 20, 20);
    historyButton.setBounds (r.getRight() - (hasText ? 48 : 26), buttonY, 20, 20);
    if (helpButton.isVisible())
        helpButton.setBounds (historyButton.getX() - 22, buttonY, 20, 20);
    else
        helpButton.setBounds ({});

    leftIndent = defaultInset;
    if (tag.getText().isNotEmpty())
    {
        // The cap at half the field leaves room to type. A 70 px text gives a 98 px tag from 4 to
        // 102, and the left border ends 6 px later, at 108.
        const int textWidth = (int) std::ceil (TonvikLookAndFeel::font (11.0f, false).getStringWidthFloat (tag.getText()));
        const int tagWidth = juce::jmin (textWidth + 28, r.getWidth() / 2);
        tag.setBounds (r.getX() + 4, r.getY() + r.getHeight() / 2 - 10, tagWidth, 20);
        leftIndent = tagWidth < 1 ? defaultInset : tagWidth + 10;
    }
    else
    {
        tag.setBounds (tag.getBounds().withWidth (0));
    }

    const int right = (hasText ? 48 : 26) + (helpButton.isVisible() ? 22 : 0);
    editor.setBorder (juce::BorderSize<int> (1, leftIndent, 1, right));
    repaint();
}

// Drawn over the children because the editor covers the whole field and would hide the frame. The
// separators fall in the 2 px gaps between the buttons.
void SearchField::paintOverChildren (juce::Graphics& g)
{
    auto group = historyButton.getBounds();
    if (clearButton.isVisible())
        group = group.getUnion (clearButton.getBounds());
    if (helpButton.isVisible())
        group = group.getUnion (helpButton.getBounds());
    group = group.expanded (1);

    g.setColour (Palette::outline);
    g.drawRoundedRectangle (group.toFloat(), 3.0f, 1.0f);
    const float top = (float) group.getY() + 3.0f;
    const float height = (float) group.getHeight() - 6.0f;
    if (clearButton.isVisible())
        g.fillRect ((float) clearButton.getX() - 2.0f, top, 1.0f, height);
    if (helpButton.isVisible())
        g.fillRect ((float) historyButton.getX() - 2.0f, top, 1.0f, height);
}
