/*
 * Opens a temporary library and puts the main window's controller on it, for tests that navigate
 * between projects. A test stores projects and import folders first, then calls open(), then looks
 * at the view. Database changes go through the library's write queue, and the helpers pump
 * messages until their job has reported back.
 */
#pragma once

#include "AppTestSupport.h"

#include "App/MainContent.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/ImportFolders.h"
#include "Library/Writing/ProjectWriter.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace tonvik::test
{
/** A library of a few projects in two import folders, with the window's controller on it. */
class NavigationFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        music = juce::File (freshFolder ("music").string());
        opened = std::make_unique<OpenLibrary>();
        library = &opened->library;
        ASSERT_TRUE (library->isOpen());
    }

    void TearDown() override
    {
        // The controller holds a reference to the library, so it has to go first.
        content.reset();
        opened.reset();
    }

    /** Runs a job on the write queue and waits for it. */
    void write (WriteQueue::Job job)
    {
        // Both are written by the completion callback, which the pumping below delivers. A job
        // reports failure through a non-empty text, so an empty one means success.
        bool done = false;
        juce::String failure;
        library->writeQueue()->post (std::move (job), [&] (bool ok, const juce::String& error) {
            done = true;
            if (! ok)
                failure = error;
        }, WriteQueue::Safety::UserData);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return done; }));
        ASSERT_EQ (failure, "");
    }

    juce::String store (const juce::String& relativePath, const juce::String& format)
    {
        return opened->storeProject (music.getChildFile (relativePath), format);
    }

    void importFolder (const juce::String& relativePath)
    {
        const auto folder = music.getChildFile (relativePath);
        folder.createDirectory();
        write ([folder] (TonvikDatabase& db) { return ImportFolders::addOrTouch (db, folder, 1700000000000); });
    }

    void open()
    {
        content = std::make_unique<MainContent> (*library, false);
        content->setSize (1280, 800);
    }

    /** A setting once the writes posted so far are done. */
    juce::String setting (const juce::String& key)
    {
        // An empty job posted last serves as a barrier: once it is done, the writes queued before
        // it are done too.
        write ([] (TonvikDatabase&) { return juce::String(); });
        return AppConfig (*library).readText (key);
    }

    template <typename... Uids>
    static juce::StringArray uids (const Uids&... list)
    {
        juce::StringArray all;
        (all.add (list), ...);
        return all;
    }

    // The uids in the order the table shows them, so sorting and filtering can be compared as one
    // list.
    juce::StringArray tableUids()
    {
        juce::StringArray uids;
        for (const auto& row : content->libraryViewForTest().projectTable().shownRows())
            uids.add (row.uid);
        return uids;
    }

    LibraryView& view() { return content->libraryViewForTest(); }

    juce::File music;
    std::unique_ptr<OpenLibrary> opened;
    // Points into opened and owns nothing; it is set in SetUp and is not valid after TearDown.
    TonvikLibrary* library = nullptr;
    std::unique_ptr<MainContent> content;
};

} // namespace tonvik::test
