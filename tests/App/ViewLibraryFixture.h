#pragma once

#include "AppTestSupport.h"
#include "App/Library/LibraryFeature.h"
#include "Support/LogCapture.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"
#include "Support/ViewLibrary.h"

#include "App/MainContent.h"
#include "Audio/Devices/OfflineAudioDeviceType.h"

#include <gtest/gtest.h>

#include <memory>

namespace tonvik::test
{
/** The controller on the view library, playing on the offline audio device: two versions of
    Dub Techno, My Song A with its master beside it, a missing project and P1 with its
    samples and scenes. */
struct ViewLibraryFixture : ::testing::Test
{
    void SetUp() override
    {
        TONVIK_REQUIRE_DISPLAY();
        made = makeViewLibrary (TONVIK_SCAN, TONVIK_VIEW_LIBRARY_SCRIPT);
        ASSERT_TRUE (made.error.isEmpty()) << made.error;
        paths = std::make_unique<TonvikPaths> (made.database.getParentDirectory());
        library = std::make_unique<TonvikLibrary> (*paths);
        ASSERT_EQ (library->open(), "");
    }

    void make()
    {
        MainContent::Options options;
        options.audioDeviceTypes = [names = audioDevices]
        {
            AudioSetup::DeviceTypes types;
            types.push_back (std::make_unique<OfflineAudioDeviceType> (names));
            return types;
        };
        content = std::make_unique<MainContent> (*library, false, options);
    }

    void TearDown() override
    {
        content.reset();
        pumpMessagesFor (20);
    }

    /** The offline output devices make() offers; none is a machine without a sound card. */
    juce::StringArray audioDevices { OfflineAudioDeviceType::defaultDeviceName };

    const std::vector<ProjectRowView>& shown() { return content->libraryViewForTest().projectTable().shownRows(); }

    const ProjectRowView* shownRow (const juce::String& name)
    {
        for (const auto& row : shown())
            if (row.uid == made.uids.at (name))
                return &row;
        return nullptr;
    }

    std::int64_t idOf (const juce::String& name) { return content->libraryForTest().projectIdForTest (made.uids.at (name)); }

    ViewLibrary made;
    std::unique_ptr<TonvikPaths> paths;
    std::unique_ptr<TonvikLibrary> library;
    LogCapture log;
    std::unique_ptr<MainContent> content;
};
} // namespace tonvik::test
