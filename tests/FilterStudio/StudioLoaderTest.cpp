/*
 * Checks the thread that loads studio snapshots and hands them over by callback while the test
 * pumps messages. Each load or cancel carries a generation, and a newer one makes the work before
 * it stale. Slowed clip reads hold a load in the middle of its query, so that replacing,
 * cancelling and destroying happen at a known moment. The tests also follow when the database
 * connection is open and on which thread an old snapshot is freed.
 */
#include "Library/StudioFixture.h"
#include "Support/MessagePump.h"
#include "Support/SlowClips.h"

#include "FilterStudio/StudioLoader.h"

#include <juce_events/juce_events.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace tonvik;
using namespace tonvik::test;

namespace
{
struct Delivery
{
    std::int32_t generation = 0;
    std::shared_ptr<StudioData> snapshot;
    juce::String error;
    bool onMessageThread = false;
};

class StudioLoading : public StudioFixture
{
protected:
    void SetUp() override
    {
        StudioFixture::SetUp();
        auto p = project ("/m/many.als");
        p.calcs = currentCalcs();
        // Four hundred clips give the slowed query enough rows to be caught while still reading.
        for (int i = 0; i < 400; ++i)
        {
            p.clips.push_back (notesClip ("t1", std::nullopt, { note ("0", "1", "60") }, std::to_string (i * 4)));
            p.clipAnalyses.push_back (analysisOf (1, "fp-" + std::to_string (i)));
        }
        store (p);
    }

    // The callback writes to the fixture, so a loader must be gone before the fixture is. The list
    // has no lock and relies on delivery on the message thread, which is recorded for the first
    // test to assert.
    std::unique_ptr<StudioLoader> make (const juce::File& database)
    {
        return std::make_unique<StudioLoader> (database, [this] (std::int32_t generation, std::shared_ptr<StudioData> snapshot,
                                                                  juce::String error)
        {
            deliveries.push_back ({ generation, std::move (snapshot), error,
                                    juce::MessageManager::getInstance()->isThisTheMessageThread() });
        });
    }

    std::vector<Delivery> deliveries;
};
} // namespace

TEST_F (StudioLoading, OfTwoQuickLoadsOnlyTheSecondArrivesOnTheMessageThread)
{
    const SlowClips slowClips;
    auto loader = make (file);
    EXPECT_EQ (loader->getThreadName(), "Tonvik Filterstudio");
    EXPECT_FALSE (loader->isThreadRunning()) << "nothing starts before the first load";

    loader->load (1, true);
    // Without this wait the second load could replace the first before it began, and no running
    // query would be tested.
    ASSERT_TRUE (SlowClips::waitForRows()) << "the first load should be reading";
    SlowClips::slow = false;
    loader->load (2, false);
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! deliveries.empty(); }, 10000));
    // Leaves time for a late answer from the first load to arrive and break the count below.
    pumpMessagesFor (100);

    ASSERT_EQ (deliveries.size(), 1u);
    const auto& got = deliveries[0];
    EXPECT_EQ (got.generation, 2);
    EXPECT_EQ (got.error, "");
    EXPECT_TRUE (got.onMessageThread);
    ASSERT_NE (got.snapshot, nullptr);
    EXPECT_EQ (got.snapshot->model.rows.size(), 400u);
    EXPECT_FALSE (got.snapshot->grouped) << "built with the second load's switch";
    EXPECT_TRUE (loader->connectionOpenForTest()) << "kept open after a load that succeeded";
}

TEST_F (StudioLoading, ACancelDeliversNothingAndClosesTheConnectionUntilTheNextLoad)
{
    const SlowClips slowClips;
    auto loader = make (file);
    loader->load (1, true);
    ASSERT_TRUE (SlowClips::waitForRows());
    // Cancelling makes 2 the current generation without starting a load, so 1 is stale and 2 is
    // not.
    loader->cancel (2);
    EXPECT_TRUE (loader->stale (1));
    EXPECT_FALSE (loader->stale (2));
    ASSERT_TRUE (pumpMessagesUntil ([&loader] { return ! loader->connectionOpenForTest(); }, 5000));
    pumpMessagesFor (100);
    EXPECT_TRUE (deliveries.empty());

    // The next load must open the connection again by itself.
    SlowClips::slow = false;
    loader->load (3, true);
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! deliveries.empty(); }, 10000));
    EXPECT_EQ (deliveries[0].generation, 3);
    EXPECT_EQ (deliveries[0].error, "");
    EXPECT_TRUE (loader->connectionOpenForTest());
}

TEST_F (StudioLoading, DestroyingTheLoaderInterruptsALongQuery)
{
    const SlowClips slowClips;
    auto loader = make (file);
    loader->load (1, true);
    ASSERT_TRUE (SlowClips::waitForRows());

    const auto start = std::chrono::steady_clock::now();
    loader.reset();
    // The destructor has to interrupt the slow query; waiting for all the rows would take longer
    // than this limit.
    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::milliseconds (200));
    pumpMessagesFor (100);
    EXPECT_TRUE (deliveries.empty());
}

TEST_F (StudioLoading, ALibraryThatCannotBeOpenedGivesTheReason)
{
    // The folder does not exist, so the database cannot be opened. The failure is reported under
    // the first phase, with an empty snapshot instead of a null one.
    auto loader = make (file.getSiblingFile ("nowhere").getChildFile ("tonvik.db"));
    loader->load (7, true);
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! deliveries.empty(); }, 10000));
    EXPECT_EQ (deliveries[0].generation, 7);
    EXPECT_TRUE (deliveries[0].error.startsWith ("could not read clips | ")) << deliveries[0].error;
    EXPECT_GT (deliveries[0].error.length(), juce::String ("could not read clips | ").length()) << "with the reason";
    ASSERT_NE (deliveries[0].snapshot, nullptr);
    EXPECT_TRUE (deliveries[0].snapshot->model.rows.empty());
    EXPECT_FALSE (loader->connectionOpenForTest());
}

TEST_F (StudioLoading, ASnapshotLetGoIsFreedOnTheLoadersThread)
{
    auto loader = make (file);
    juce::Thread::ThreadID freedOn = nullptr;
    // The deleter runs wherever the last reference is dropped, so it can record that thread.
    std::shared_ptr<StudioData> old (new StudioData, [&freedOn] (StudioData* data)
    {
        freedOn = juce::Thread::getCurrentThreadId();
        delete data;
    });
    // The test moves its only reference away; a copy kept here would let the object die on the
    // wrong thread. The load that follows starts the thread, and the snapshot must be freed by the
    // time the answer arrives.
    loader->discard (std::move (old));
    loader->load (1, true);
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! deliveries.empty(); }, 10000));
    EXPECT_NE (freedOn, nullptr);
    EXPECT_NE (freedOn, juce::Thread::getCurrentThreadId());
}
