/*
 * Connects the controls of the audio settings with AudioSetup and the test tone with ClipPlayer. A
 * choice of device, rate or buffer size goes to the setup first, then applyChange reads everything
 * back through refresh and tells the owner, so the page shows what the setup reports and not what
 * was clicked. The volume takes a shorter path with its own callback and no refresh. resized
 * stores the bands that paint draws into.
 */
#include "App/Settings/AudioPage.h"

#include "App/Settings/SettingsLayout.h"
#include "App/Settings/TestToneButton.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/ShownNumber.h"

AudioPage::AudioPage (AudioSetup& audioSetup, ClipPlayer& clipPlayer)
    : audio (audioSetup), player (clipPlayer), device (TRANS ("Output device")), rate (TRANS ("Sample rate")),
      buffer (TRANS ("Buffer size")), test (TRANS ("Play"), TonvikButton::Tier::Secondary)
{
    device.setEmptyText (TRANS ("System default"));
    rate.setEmptyText (TRANS ("Chosen by the device"));
    buffer.setEmptyText (TRANS ("Chosen by the device"));

    volume.setSliderStyle (juce::Slider::LinearHorizontal);
    volume.setTextBoxStyle (juce::Slider::TextBoxRight, false, 52, 24);
    volume.setRange (0.0, 1.0, 0.01);
    // The framework writes the point whatever the language; the box shows and reads the user's mark.
    volume.textFromValueFunction = [] (double value) { return ShownNumber::decimal (juce::String (value, 2)); };
    // Accepts both decimal marks: "0,75" and "0.75" are read as 0.75. Text without a number gives
    // 0.
    volume.valueFromTextFunction = [] (const juce::String& text) { return text.trim().replaceCharacter (',', '.').getDoubleValue(); };
    volume.setTitle (TRANS ("Volume"));
    volume.setValue (audio.volume(), juce::dontSendNotification);
    // setValue leaves the text alone when the value does not change, so the box is rewritten
    // explicitly to use the text function set above.
    volume.updateText();

    struct RowText
    {
        const char* label;
        const char* explanation;
        juce::Component* control;
        bool line;
    };
    // The order is also the layout: resized puts the first three rows under the device header and
    // the others under the volume header. A row added or moved here needs the same change there
    // and in rowCount.
    const RowText texts[rowCount] = {
        { "Output device", "Where Tonvik sends the sound.", &device, true },
        { "Sample rate", "Higher rates cost more processor time.", &rate, true },
        { "Buffer size", "Smaller reacts faster, costs more processor time.", &buffer, false },
        { "Volume", "Volume for notes and samples.", &volume, false },
        { "Play a test tone", "Plays a short chord, the same way a clip is played.", &test, false },
    };
    for (int i = 0; i < rowCount; ++i)
    {
        rows[i].setLabel (TRANS (texts[i].label));
        rows[i].setExplanation (TRANS (texts[i].explanation));
        rows[i].setBottomBorder (texts[i].line);
        rows[i].setControl (texts[i].control, SettingsLayout::controlWidth, SettingsLayout::controlHeight);
        addAndMakeVisible (rows[i]);
    }

    device.onChange = [this] (int index) { chooseDevice (index); };
    rate.onChange = [this] (int index)
    {
        const auto rates = audio.availableSampleRates();
        // The list is fetched anew, since it can differ from the one the items were built from. An
        // index outside it changes no setting, but the page is still refreshed.
        if (juce::isPositiveAndBelow (index, rates.size()))
            audio.chooseSampleRate (rates[index]);
        applyChange();
    };
    buffer.onChange = [this] (int index)
    {
        const auto sizes = audio.availableBufferSizes();
        if (juce::isPositiveAndBelow (index, sizes.size()))
            audio.chooseBufferSize (sizes[index]);
        applyChange();
    };
    // Runs for changes made with the slider. refresh and showVolume set the value without
    // notification, so they do not write the volume back or call the owner.
    volume.onValueChange = [this]
    {
        audio.setVolume ((float) volume.getValue());
        if (onVolumeChanged)
            onVolumeChanged();
    };
    test.onClick = [this] { toggleTestTone(); };
    refresh();
}

void AudioPage::applyChange()
{
    // Refreshing comes first, so the owner's callback finds the page already showing the new
    // state.
    refresh();
    if (onAudioChanged)
        onAudioChanged();
}

void AudioPage::refresh()
{
    juce::StringArray devices { TRANS ("System default") };
    devices.addArray (audio.outputDeviceNames());
    const auto chosen = audio.chosenDevice();
    // The search starts at 1 to skip the "System default" entry, so a real device of the same name
    // is not confused with it. With entries default, A and B, a chosen B gives 2; a chosen device
    // that is no longer listed gives -1 and is shown as entry 0.
    const int at = chosen.isEmpty() ? -1 : devices.indexOf (chosen, false, 1);
    device.setItems (devices, juce::jmax (0, at));

    juce::StringArray rateTexts;
    int rateAt = -1;
    const auto rates = audio.availableSampleRates();
    for (int i = 0; i < rates.size(); ++i)
    {
        rateTexts.add (juce::String (juce::roundToInt (rates[i])) + " Hz");
        // Rates are floating point numbers, so they are compared with a tolerance. If none
        // matches, rateAt stays -1 and no listed rate is marked as chosen.
        if (juce::approximatelyEqual (rates[i], audio.chosenSampleRate()))
            rateAt = i;
    }
    rate.setItems (rateTexts, rateAt);

    juce::StringArray sizeTexts;
    const auto sizes = audio.availableBufferSizes();
    for (int size : sizes)
        sizeTexts.add (juce::String (size));
    buffer.setItems (sizeTexts, sizes.indexOf (audio.chosenBufferSize()));

    volume.setValue (audio.volume(), juce::dontSendNotification);
    volume.updateText();
    const auto notice = audio.notice();
    status = notice.isEmpty() ? audio.status() : notice + " " + audio.status();
    updateTestButton();
    repaint();
}

void AudioPage::showVolume()
{
    volume.setValue (audio.volume(), juce::dontSendNotification);
    volume.updateText();
}

void AudioPage::chooseDevice (int index)
{
    // Entry 0 is stored as an empty name, which refresh turns back into entry 0. For other entries
    // the name comes from the control's selected text and not from the index, so the control must
    // already hold the selection when this is called.
    audio.chooseDevice (index <= 0 ? juce::String() : device.selectedText());
    applyChange();
}

void AudioPage::toggleTestTone()
{
    // A non-empty result is the message to show at the button. The button state and the owner are
    // updated in either case.
    if (const auto notice = TestTone::toggle (player); notice.isNotEmpty())
    {
        testNotice.notePress (test);
        testNotice.show (notice);
    }
    updateTestButton();
    if (onAudioChanged)
        onAudioChanged();
}

void AudioPage::updateTestButton()
{
    TestTone::showState (test, player);
}

void AudioPage::paint (juce::Graphics& g)
{
    g.fillAll (Palette::raised);
    SettingsLayout::drawTitle (g, SettingsLayout::contentArea (getLocalBounds()), TRANS ("Audio"),
                               TRANS ("Output device, volume and test tone."));
    SettingsLayout::drawSectionHeader (g, deviceBand, TRANS ("Device"));
    SettingsLayout::drawSectionHeader (g, volumeBand, TRANS ("Volume and test"));
    g.setColour (Palette::textMuted);
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.drawText (status, statusLine, juce::Justification::centredLeft, true);
}

void AudioPage::resized()
{
    using namespace SettingsLayout;
    auto area = contentArea (getLocalBounds());
    take (area, titleBlock);
    deviceBand = take (area, headerBand);
    take (area, headerGap);
    for (int i = 0; i < 3; ++i)
        rows[i].setBounds (take (area, rowHeight));
    // The status line lies between the device rows and the volume header; paint writes the text
    // that refresh composed into it.
    statusLine = take (area, 22);
    take (area, 14);
    volumeBand = take (area, headerBand);
    take (area, headerGap);
    for (int i = 3; i < rowCount; ++i)
        rows[i].setBounds (take (area, rowHeight));
}
