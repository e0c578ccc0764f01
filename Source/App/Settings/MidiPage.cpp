/*
 * Joins the MIDI choices held in MidiSetup to three setting rows and a status line. A choice in
 * either list goes to MidiSetup first, and refresh() then reads everything back, so the page shows
 * what the setup holds and not what was clicked. The test tone runs through the shared ClipPlayer
 * and reports a failure in a balloon at its button. resized() stores the rectangles that paint()
 * draws the section header and the status text into.
 */
#include "App/Settings/MidiPage.h"

#include "App/Settings/SettingsLayout.h"
#include "App/Settings/TestToneButton.h"
#include "Audio/Midi/MidiChoice.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"

MidiPage::MidiPage (MidiSetup& midiSetup, ClipPlayer& clipPlayer, bool synth)
    : midi (midiSetup), player (clipPlayer), synthAvailable (synth), target (TRANS ("Where the notes go")),
      device (TRANS ("MIDI output device")), test (TRANS ("Play"), TonvikButton::Tier::Secondary)
{
    struct RowText
    {
        const char* label;
        const char* explanation;
        juce::Component* control;
    };
    // The table keeps the untranslated texts; TRANS is applied in the loop. Its order fixes the
    // row numbers used elsewhere: refresh() disables rows[1] as the device row, and resized() puts
    // the status line between rows 1 and 2.
    const RowText texts[rowCount] = {
        { "Where the notes go", "Built-in sound generator or a MIDI device.", &target },
        { "MIDI output device", "The device that receives the notes.", &device },
        { "Play a test tone", "Plays a short chord, the same way a clip is played.", &test },
    };
    for (int i = 0; i < rowCount; ++i)
    {
        rows[i].setLabel (TRANS (texts[i].label));
        rows[i].setExplanation (TRANS (texts[i].explanation));
        rows[i].setBottomBorder (false);
        rows[i].setControl (texts[i].control, SettingsLayout::controlWidth, SettingsLayout::controlHeight);
        addAndMakeVisible (rows[i]);
    }
    target.onChange = [this] (int index) { chooseTarget (index); };
    device.onChange = [this] (int index) { chooseDevice (index); };
    test.onClick = [this] { toggleTestTone(); };
    refresh();
}

void MidiPage::refresh()
{
    const bool toDevice = midi.target() == tonvikMidi::Target::midi;
    target.setItems ({ TRANS ("Built-in sound generator"), TRANS ("MIDI device") }, toDevice ? 1 : 0);
    target.setItemEnabled (0, synthAvailable);

    const auto devices = midi.outputDevices();
    // Device k of the list is choice k + 1, so the third device (k = 2) selects choice 3. Choice 0
    // stays selected when no listed device has the stored identifier.
    int at = 0;
    for (int k = 0; k < devices.size(); ++k)
        if (devices[k].identifier == midi.chosenIdentifier())
        {
            at = k + 1;
            break;
        }
    device.setItems (tonvikMidi::deviceChoices (devices), at);

    // With the sound generator as target on a system that has none, the page's own message
    // replaces the setup's notice.
    const auto notice = (toDevice || synthAvailable) ? midi.notice()
                                                     : TRANS ("This system has no built-in sound generator Tonvik can use");
    const auto description = midi.chosenDescription();
    // Joins the two with a space only when both have text; otherwise the one that has text stands
    // alone.
    status = notice.isEmpty() ? description : (description.isEmpty() ? notice : notice + " " + description);

    rows[1].setEnabled (toDevice);
    updateTestButton();
    repaint();
}

void MidiPage::chooseTarget (int index)
{
    if (index != 0 && index != 1)
        return;
    midi.chooseTarget (index == 1 ? tonvikMidi::Target::midi : tonvikMidi::Target::synth);
    refresh();
}

void MidiPage::chooseDevice (int index)
{
    midi.chooseDevice (tonvikMidi::identifierForChoice (midi.outputDevices(), index));
    refresh();
}

void MidiPage::toggleTestTone()
{
    // An empty result means the toggle worked. The button and onAudioChanged are updated either
    // way.
    if (const auto notice = TestTone::toggle (player); notice.isNotEmpty())
    {
        testNotice.notePress (test);
        testNotice.show (notice);
    }
    updateTestButton();
    if (onAudioChanged)
        onAudioChanged();
}

void MidiPage::updateTestButton()
{
    TestTone::showState (test, player);
}

void MidiPage::paint (juce::Graphics& g)
{
    g.fillAll (Palette::raised);
    SettingsLayout::drawTitle (g, SettingsLayout::contentArea (getLocalBounds()), TRANS ("MIDI"),
                               TRANS ("Where the notes go, and to which device."));
    SettingsLayout::drawSectionHeader (g, outputBand, TRANS ("Output"));
    g.setColour (Palette::textMuted);
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.drawText (status, statusLine, juce::Justification::centredLeft, true);
}

void MidiPage::resized()
{
    using namespace SettingsLayout;
    auto area = contentArea (getLocalBounds());
    take (area, titleBlock);
    outputBand = take (area, headerBand);
    take (area, headerGap);
    rows[0].setBounds (take (area, rowHeight));
    rows[1].setBounds (take (area, rowHeight));
    // This 22 pixel strip pushes the test row down, and paint() draws the status into it.
    statusLine = take (area, 22);
    rows[2].setBounds (take (area, rowHeight));
}
