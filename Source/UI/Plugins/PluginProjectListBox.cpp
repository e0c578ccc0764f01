/*
 * Fills a dialog card with a read-only text list, a row of buttons above it and a note line below.
 * Text arrives through setText() or setError(), which both go through showText() to store it and
 * then set which buttons are enabled. Clicks on the two action buttons and the choice pair are
 * passed to callbacks, while a copy is handled here and starts a timer that later undoes the
 * confirmation. Captions decide the widths, so a caption change outside resized() needs a new
 * layout, as setOptions() does.
 */
#include "UI/Plugins/PluginProjectListBox.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Widgets/TonvikDialog.h"
#include "ViewModel/CountedText.h"

namespace
{
/** The button's preferred width with a caption, its own caption kept. */
int widthWith (TonvikButton& button, const juce::String& caption)
{
    // The caption is put back because resized() can run while the button reads "Copied".
    const auto kept = button.getButtonText();
    button.setButtonText (caption);
    const int width = button.preferredWidth();
    button.setButtonText (kept);
    return width;
}

// Measured as selected whatever the current state, so that a click on a choice can't change the
// layout.
int selectedWidth (TonvikButton& button)
{
    const bool kept = button.isSelected();
    button.setSelected (true);
    const int width = button.preferredWidth();
    button.setSelected (kept);
    return width;
}

// Hands out up to want pixels and subtracts them from left, never going below zero: with left 5
// and want 8 it returns 5 and leaves 0.
int take (int& left, int want)
{
    const int got = juce::jlimit (0, juce::jmax (0, left), want);
    left -= got;
    return got;
}
} // namespace

PluginProjectListBox::PluginProjectListBox()
    : firstButton ({}, TonvikButton::Tier::Secondary), secondButton ({}, TonvikButton::Tier::Secondary),
      copyButton (TRANS ("Copy"), TonvikButton::Tier::Secondary), firstChoiceButton ({}, TonvikButton::Tier::Secondary),
      secondChoiceButton ({}, TonvikButton::Tier::Secondary)
{
    options.firstAction = TRANS ("Open as web page");
    options.secondAction = TRANS ("Save as text file...");
    options.note = TRANS ("Paths point to where the project was when Tonvik read it.");
    firstButton.setButtonText (options.firstAction);
    secondButton.setButtonText (options.secondAction);

    // No word wrap, so a long path stays on one line and is scrolled sideways.
    area.setMultiLine (true, false);
    area.setReadOnly (true);
    area.setScrollbarsShown (true);
    area.setCaretVisible (false);
    area.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 11.5f, juce::Font::plain));
    area.setColour (juce::TextEditor::backgroundColourId, Palette::inset);
    area.setColour (juce::TextEditor::outlineColourId, Palette::outline);
    area.setColour (juce::TextEditor::focusedOutlineColourId, Palette::outline);
    area.setColour (juce::TextEditor::textColourId, Palette::textSecondary);
    // The placeholder goes only into the editor; shownText() stays empty until showText() runs.
    area.setText (TRANS ("Loading..."), juce::dontSendNotification);
    area.onEscapeKey = [this] { TonvikDialog::escapeFrom (this); };

    // Nothing can be opened, saved or copied until updateButtons() finds a usable text.
    for (auto* button : { &firstButton, &secondButton, &copyButton })
        button->setEnabled (false);
    firstButton.onClick = [this]
    {
        // Calling an empty std::function throws, hence the test before each callback.
        if (onFirstAction)
            onFirstAction();
    };
    secondButton.onClick = [this]
    {
        if (onSecondAction)
            onSecondAction();
    };
    copyButton.onClick = [this] { copyText(); };
    firstChoiceButton.onClick = [this]
    {
        // Selected before the callback, so secondChosen() already gives the new answer inside
        // onChoice.
        setChoice (false);
        if (onChoice)
            onChoice (false);
    };
    secondChoiceButton.onClick = [this]
    {
        setChoice (true);
        if (onChoice)
            onChoice (true);
    };

    addAndMakeVisible (area);
    addAndMakeVisible (firstButton);
    addAndMakeVisible (secondButton);
    addAndMakeVisible (copyButton);
    // Added hidden; setOptions() shows the pair once both captions are set.
    addChildComponent (firstChoiceButton);
    addChildComponent (secondChoiceButton);
    // Comes last because it triggers resized(), which measures the captions set above.
    setSize (400, 400);
}

PluginProjectListBox::~PluginProjectListBox()
{
    stopTimer();
}

juce::String PluginProjectListBox::heading (const juce::String& name)
{
    // The name goes in after translation, so a translation can place it anywhere in the sentence.
    return TRANS ("Projects with NAME").replace ("NAME", name);
}

juce::String PluginProjectListBox::subtitle (int projects, int tracks)
{
    return countedText (projects, "1 project", "COUNT projects") + ", " + countedText (tracks, "1 track", "COUNT tracks");
}

void PluginProjectListBox::setOptions (Options newOptions)
{
    // Replaces all five texts at once: a field the caller leaves empty clears the default from the
    // constructor.
    options = std::move (newOptions);
    firstButton.setButtonText (options.firstAction);
    secondButton.setButtonText (options.secondAction);
    hasChoice = options.firstChoice.isNotEmpty() && options.secondChoice.isNotEmpty();
    firstChoiceButton.setButtonText (options.firstChoice);
    secondChoiceButton.setButtonText (options.secondChoice);
    firstChoiceButton.setVisible (hasChoice);
    secondChoiceButton.setVisible (hasChoice);
    // The size is unchanged, so JUCE won't lay out by itself although the new captions have other
    // widths.
    resized();
    repaint();
}

void PluginProjectListBox::setChoice (bool second)
{
    firstChoiceButton.setSelected (! second);
    secondChoiceButton.setSelected (second);
}

void PluginProjectListBox::showText (const juce::String& shown, bool error)
{
    text = shown;
    // Records that a text was delivered, even an empty one, and so enables the buttons unless it
    // is an error.
    hasText = true;
    isError = error;
    area.setText (shown, juce::dontSendNotification);
    area.moveCaretToTop (false);
    updateButtons();
}

void PluginProjectListBox::setText (const juce::String& shown)
{
    showText (shown, false);
}

void PluginProjectListBox::setError (const juce::String& shown)
{
    showText (shown, true);
}

void PluginProjectListBox::updateButtons()
{
    const bool usable = hasText && ! isError;
    firstButton.setEnabled (usable);
    secondButton.setEnabled (usable);
    copyButton.setEnabled (usable);
}

void PluginProjectListBox::copyText()
{
    juce::SystemClipboard::copyTextToClipboard (text);
    copiedShown = true;
    copyButton.setButtonText (TRANS ("Copied"));
    copyButton.setColour (juce::TextButton::textColourOffId, Palette::success);
    repaint();
    // A second click while "Copied" shows restarts the full wait.
    startTimer (copiedMs);
}

void PluginProjectListBox::timerCallback()
{
    // A juce::Timer repeats until stopped, and the caption needs resetting only once.
    stopTimer();
    copiedShown = false;
    copyButton.setButtonText (TRANS ("Copy"));
    copyButton.setColour (juce::TextButton::textColourOffId, Palette::text);
    repaint();
}

void PluginProjectListBox::paint (juce::Graphics& g)
{
    g.setColour (Palette::textFaint);
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.drawText (options.note, noteArea, juce::Justification::centredLeft, true);
}

// Draws the tick here because the copy button is a child and would cover anything drawn in
// paint().
void PluginProjectListBox::paintOverChildren (juce::Graphics& g)
{
    if (! copiedShown)
        return;
    const auto at = copyButton.getPosition().toFloat();
    juce::Path tick;
    tick.startNewSubPath (at.x + 8.0f, at.y + 14.0f);
    tick.lineTo (at.x + 12.0f, at.y + 18.0f);
    tick.lineTo (at.x + 19.0f, at.y + 9.0f);
    g.setColour (Palette::success);
    g.strokePath (tick, juce::PathStrokeType (1.7f));
}

void PluginProjectListBox::resized()
{
    const int x = 0, y = 0, w = getWidth(), h = getHeight();
    const int N = TonvikButton::height (false), R = juce::jmin (h, N);

    // Wide enough for either caption, so the button keeps its width when it confirms. The extra 22
    // px hold the tick, which spans x 8 to 19.
    const int C = juce::jmax (widthWith (copyButton, TRANS ("Copy")), widthWith (copyButton, TRANS ("Copied")) + 22);
    const int F = firstButton.preferredWidth(), S = secondButton.preferredWidth();
    const int G = C + F + S + 16;

    int groupX = 0, groupY = y, groupWidth = G, buttonHeight = N;
    if (hasChoice)
    {
        int left = w;
        const int first = take (left, selectedWidth (firstChoiceButton));
        firstChoiceButton.setBounds (x, y, first, R);
        const int gap = take (left, 8);
        const int second = take (left, selectedWidth (secondChoiceButton));
        secondChoiceButton.setBounds (x + first + gap, y, second, R);
        const int secondEnd = x + first + gap + second;
        const int room = juce::jmax (0, left - 8);
        // The action group is right-aligned in what the choices leave. With w 500, choices of 80
        // and 70 and G 300, secondEnd is 158, room 334 and groupX 200, so the group ends at 500.
        groupWidth = juce::jmin (room, G);
        groupX = secondEnd + 8 + (room - groupWidth);
        buttonHeight = R;
    }
    else
    {
        // Without choices the group is centred at full size; if G exceeds w, groupX turns negative
        // and both ends overflow equally.
        groupX = x + (w - G) / 2;
        groupY = y + (R - N) / 2;
    }

    // Widths are handed out from the left, so in a tight group the copy button shrinks first.
    int left = groupWidth, at = groupX;
    const int firstWidth = take (left, F);
    firstButton.setBounds (at, groupY, firstWidth, buttonHeight);
    at += firstWidth + take (left, 8);
    const int secondWidth = take (left, S);
    secondButton.setBounds (at, groupY, secondWidth, buttonHeight);
    at += secondWidth + take (left, 8);
    copyButton.setBounds (at, groupY, take (left, C), buttonHeight);

    // Height goes to the gap, then the note, and the list gets the remainder less 10 px above the
    // note. With h 400 and R 30, the list spans 40 to 372 and the note 382 to 400.
    int rest = juce::jmax (0, h - R);
    const int gap = take (rest, 10);
    const int note = take (rest, 18);
    noteArea = { x, y + h - note, w, note };
    area.setBounds (x, y + R + gap, w, rest - juce::jmin (rest, 10));
}
