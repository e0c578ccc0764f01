#pragma once

#include "AppTestSupport.h"
#include "Audio/FakeMidiPorts.h"
#include "Support/LogCapture.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"

#include "App/MainContent.h"
#include "Audio/Devices/OfflineAudioDeviceType.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <map>
#include <memory>

namespace tonvik::test
{
/** The main window's controller on a library of its own, playing on the offline audio device
    or, with the "midi" target, into fake MIDI ports that record what they are sent. */
struct ControllerFixture : ::testing::Test
{
    void SetUp() override
    {
        TONVIK_REQUIRE_DISPLAY();
        ports.devices.add (juce::MidiDeviceInfo ("Piano", "piano"));
    }

    void TearDown() override
    {
        content.reset();
        pumpMessagesFor (20);
    }

    MainContent& make()
    {
        MainContent::Options options;
        options.audioDeviceTypes = [names = audioDevices]
        {
            AudioSetup::DeviceTypes types;
            types.push_back (std::make_unique<OfflineAudioDeviceType> (names));
            return types;
        };
        options.clock = ports.clock();
        options.midiPorts = &ports;
        options.pluginChildProgram = pluginChildProgram;
        content = std::make_unique<MainContent> (lib.library, false, options);
        return *content;
    }

    /** Every stored setting, once the queue has written what was posted. */
    std::map<juce::String, juce::String> storedSettings()
    {
        EXPECT_TRUE (waitUntilWritten (lib.library));
        std::map<juce::String, juce::String> settings;
        TonvikDatabase::Statement statement (lib.library.reader(), "SELECT key, value FROM app_config");
        while (statement.stmt != nullptr && sqlite3_step (statement.stmt) == SQLITE_ROW)
        {
            const auto* value = (const char*) sqlite3_column_text (statement.stmt, 1);
            settings[juce::String::fromUTF8 ((const char*) sqlite3_column_text (statement.stmt, 0))]
                = value != nullptr ? juce::String::fromUTF8 (value) : juce::String();
        }
        return settings;
    }

    juce::String stored (const juce::String& key)
    {
        EXPECT_TRUE (waitUntilWritten (lib.library));
        return lib.config.readText (key);
    }

    /** The offline output devices make() offers; none is a machine without a sound card. */
    juce::StringArray audioDevices { OfflineAudioDeviceType::defaultDeviceName };
    /** The program whose child modes load plugins; the test program, which has none, unless set. */
    juce::File pluginChildProgram;
    OpenLibrary lib;
    FakeMidiPorts ports;
    LogCapture log;
    std::unique_ptr<MainContent> content;
};
} // namespace tonvik::test
