/*
 * Runs an audio setup against an offline device and a settings library, comparing what the setup
 * reports with what it writes back. A test stores its values first and then builds the setup with
 * offlineSetup, because the choices are already readable before a device is open. The device
 * starts with open() or with one of the choose calls, and the status, notice and stored texts are
 * checked after that. Calls that can fail return an error text, and an empty one means success. A
 * change made by the device itself arrives through the message loop, so that test pumps messages
 * before it looks.
 */
#include "Audio/AudioTestSupport.h"
#include "Support/LogCapture.h"

namespace
{
using tonvik::test::offlineDevice;
using tonvik::test::offlineSetup;

struct AudioSetupTest : ::testing::Test
{
    // A fatal failure in SetUp keeps the test body from running, so no test works on settings that
    // did not open.
    void SetUp() override { ASSERT_EQ (settings.opened, ""); }

    tonvik::test::SettingsLibrary settings;
};
} // namespace

TEST_F (AudioSetupTest, NothingStoredOpensTheDefaultDeviceAndStoresWhatRuns)
{
    auto setup = offlineSetup (settings.config);
    EXPECT_EQ (setup->status(), "No audio device is open yet.");
    EXPECT_FALSE (setup->isOpen()) << "construction opens nothing";
    EXPECT_FLOAT_EQ (setup->volume(), 0.8f);

    EXPECT_EQ (setup->open(), "");
    ASSERT_NE (offlineDevice (*setup), nullptr);
    EXPECT_EQ (offlineDevice (*setup)->getName(), "Offline output");
    // The latency is the buffer length: 512 / 48000 s = 10.67 ms, shown with one decimal.
    EXPECT_EQ (setup->status(), "48000 Hz, 512 samples, 10.7 ms");
    // JUCE takes ownership of the mappings. The translated key is the template with its RATE, SIZE
    // and LATENCY placeholders, so the numbers are filled in after translation. The decimal comma
    // is not in the mapping; it follows from the language.
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (
        "language: German\n\"RATE Hz, SIZE samples, LATENCY ms\" = \"RATE Hz, SIZE Samples, LATENCY ms\"\n", false));
    EXPECT_EQ (setup->status(), "48000 Hz, 512 Samples, 10,7 ms") << "in the user's language and number form";
    // The mappings are global to the process and would leak German texts into later tests. The
    // checks above are non-fatal, so this line is reached even when one fails.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    EXPECT_EQ (setup->notice(), "");
    EXPECT_EQ (settings.stored ("audio_sample_rate"), "48000");
    EXPECT_EQ (settings.stored ("audio_buffer_size"), "512");
    // The name stays empty although a device is running: the stored choice remains the default,
    // not the device that happened to serve as it.
    EXPECT_EQ (settings.stored ("audio_output_device"), "");
    EXPECT_EQ (setup->outputDeviceNames(), juce::StringArray ("Offline output"));
}

TEST_F (AudioSetupTest, StoredValuesCountOnlyAsPlainNumbers)
{
    struct Case
    {
        const char *rate, *buffer, *volume;
        double chosenRate;
        int chosenBuffer;
        float chosenVolume;
    };
    // A rate may have a fraction, but "512.0" is no whole buffer size and gives 0. Signs,
    // exponents, a second point and a number too big for an int count as nothing stored: 0 for
    // rate and size, 0.8 for the volume. "0." still reads as 0, while "." has no digit and falls
    // back. A readable volume is clamped, so 1.7 becomes 1.0.
    const Case cases[] = {
        { "48000.5", "512.0", "1.7", 48000.5, 0, 1.0f },
        { "44100", "256", "0.25", 44100.0, 256, 0.25f },
        { "-44100", "-256", "abc", 0.0, 0, 0.8f },
        { "4.4e4", "2e2", ".", 0.0, 0, 0.8f },
        { "44.1.0", "99999999999", "0.", 0.0, 0, 0.0f },
        { "", "", "", 0.0, 0, 0.8f },
    };
    for (const auto& c : cases)
    {
        settings.store ("audio_sample_rate", c.rate);
        settings.store ("audio_buffer_size", c.buffer);
        settings.store ("synth_volume", c.volume);
        // Built anew for each case, after the stores, so that it reads this case's values. No
        // device is opened, so these are the parsed choices and not what a device made of them.
        const auto setup = offlineSetup (settings.config);
        EXPECT_EQ (setup->chosenSampleRate(), c.chosenRate) << c.rate;
        EXPECT_EQ (setup->chosenBufferSize(), c.chosenBuffer) << c.buffer;
        EXPECT_FLOAT_EQ (setup->volume(), c.chosenVolume) << c.volume;
    }
}

TEST_F (AudioSetupTest, AStoredRateAndSizeAreAskedForAndWhatRunsIsStored)
{
    settings.store ("audio_sample_rate", "44100");
    settings.store ("audio_buffer_size", "256");
    auto setup = offlineSetup (settings.config);
    EXPECT_EQ (setup->open(), "");
    EXPECT_EQ (setup->status(), "44100 Hz, 256 samples, 5.8 ms");

    // A rate the device does not offer runs at what it does, and that is what gets stored.
    settings.store ("audio_sample_rate", "96000");
    auto other = offlineSetup (settings.config);
    EXPECT_EQ (other->open(), "");
    EXPECT_EQ (other->chosenSampleRate(), 48000.0);
    EXPECT_EQ (settings.stored ("audio_sample_rate"), "48000");
}

TEST_F (AudioSetupTest, AMissingSavedDeviceGivesWayToTheDefaultWithANotice)
{
    settings.store ("audio_output_device", "Unplugged interface");
    auto setup = offlineSetup (settings.config);
    // Until open() looks for the device, the missing name stands as the choice. Opening then
    // clears it both in the setup and in the settings, so the next start does not look for it
    // again.
    EXPECT_EQ (setup->chosenDevice(), "Unplugged interface");
    EXPECT_EQ (setup->open(), "");
    EXPECT_EQ (offlineDevice (*setup)->getName(), "Offline output");
    EXPECT_EQ (setup->chosenDevice(), "");
    EXPECT_EQ (setup->notice(), "The saved audio device is no longer available. Using the system default.");
    EXPECT_EQ (settings.stored ("audio_output_device"), "");

    EXPECT_EQ (setup->chooseDevice ("Offline output"), "");
    EXPECT_EQ (setup->notice(), "") << "a choice of the user ends the notice";
}

TEST_F (AudioSetupTest, AFailedOpenIsKeptUntilTheUserChoosesAgain)
{
    OfflineAudioDeviceType* type = nullptr;
    // The empty list leaves the device type without outputs. The pointer lets the test add one
    // later, as if a device were plugged in.
    auto setup = offlineSetup (settings.config, &type, {});
    EXPECT_EQ (setup->open(), "No audio output device is available");
    EXPECT_EQ (setup->status(), "No audio output device is available");
    EXPECT_TRUE (setup->availableSampleRates().isEmpty());

    type->setOutputNames ({ "Offline output" });
    EXPECT_EQ (setup->open(), "No audio output device is available") << "no second try by itself";
    EXPECT_FALSE (setup->isOpen());

    // An explicit choice drops the remembered failure and opens the device itself, without a call
    // to open().
    EXPECT_EQ (setup->chooseDevice ("Offline output"), "");
    EXPECT_TRUE (setup->isOpen());
    EXPECT_EQ (setup->open(), "");
}

TEST_F (AudioSetupTest, ChoosingWhatIsChosenChangesNothing)
{
    auto setup = offlineSetup (settings.config, nullptr, { "Offline output", "Offline output 2" });
    int changes = 0;
    // Set before open(), so the count of 0 further down also shows that opening does not count as
    // a change.
    setup->onBeforeChange = [&] { ++changes; };
    ASSERT_EQ (setup->open(), "");

    EXPECT_EQ (setup->chooseDevice (""), "");
    EXPECT_EQ (setup->chooseSampleRate (48000.0 * (1.0 + 1.0e-16)), "");
    EXPECT_EQ (setup->chooseBufferSize (512), "");
    EXPECT_EQ (changes, 0);

    EXPECT_EQ (setup->chooseSampleRate (44100.0), "");
    EXPECT_EQ (setup->chooseBufferSize (1024), "");
    EXPECT_EQ (setup->chooseDevice ("Offline output 2"), "");
    // One call for each of the three real changes. Switching the device keeps the rate and size
    // chosen before it: 1024 / 44100 s = 23.2 ms.
    EXPECT_EQ (changes, 3);
    EXPECT_EQ (offlineDevice (*setup)->getName(), "Offline output 2");
    EXPECT_EQ (setup->status(), "44100 Hz, 1024 samples, 23.2 ms");
    EXPECT_EQ (settings.stored ("audio_output_device"), "Offline output 2");
    EXPECT_EQ (settings.stored ("audio_sample_rate"), "44100");
    EXPECT_EQ (settings.stored ("audio_buffer_size"), "1024");
}

TEST_F (AudioSetupTest, WhatTheDeviceOffersIsKnownBeforeItOpens)
{
    auto setup = offlineSetup (settings.config);
    EXPECT_EQ (setup->availableSampleRates(), juce::Array<double> ({ 44100.0, 48000.0 }));
    EXPECT_EQ (setup->availableBufferSizes().getFirst(), 32);
    EXPECT_EQ (setup->availableBufferSizes().getLast(), 4096);
    EXPECT_FALSE (setup->isOpen());
}

TEST_F (AudioSetupTest, ADeviceChangingItsRateByItselfIsLoggedOnceAndStored)
{
    auto setup = offlineSetup (settings.config);
    int stateChanges = 0;
    setup->onDeviceStateChange = [&] { ++stateChanges; };
    ASSERT_EQ (setup->open(), "");
    // Lets notifications left over from opening arrive before the counter is reset, so that only
    // the device's own change is counted below.
    tonvik::test::pumpMessagesFor (30);
    stateChanges = 0;

    tonvik::test::LogCapture log;
    offlineDevice (*setup)->changeRateBySelf (44100.0);
    tonvik::test::pumpMessagesFor (50);
    EXPECT_EQ (log.count ("Audio | device runs at 44100 Hz, asked for 48000"), 1) << log.lines().joinIntoString ("\n");
    EXPECT_EQ (setup->chosenSampleRate(), 44100.0);
    EXPECT_EQ (settings.stored ("audio_sample_rate"), "44100");
    EXPECT_EQ (stateChanges, 1);

    // A second round of messages shows that taking over the new rate does not set off another
    // report.
    tonvik::test::pumpMessagesFor (50);
    EXPECT_EQ (log.count ("Audio | device runs at"), 1);
}

TEST_F (AudioSetupTest, TheVolumeIsClampedAndStoredWithThreeDecimals)
{
    auto setup = offlineSetup (settings.config);
    const std::pair<float, const char*> cases[] = { { 0.8f, "0.800" }, { 1.5f, "1.000" }, { -0.2f, "0.000" }, { 0.3333f, "0.333" } };
    for (const auto& [value, text] : cases)
    {
        setup->setVolume (value);
        // The audio thread gets the clamped value at full precision; only the stored text is
        // rounded, so 0.3333 plays as 0.3333 and is stored as "0.333".
        EXPECT_EQ (setup->volumeForAudioThread(), juce::jlimit (0.0f, 1.0f, value));
        EXPECT_EQ (settings.stored ("synth_volume"), text) << value;
    }
}
