#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace tonvikAudio
{
/** Renders a block's sound generators in lanes side by side: run() hands out lanes 0 to
    count - 1, each to the first thread that claims it, the caller's own thread or one of
    count - 1 helper threads started with the lanes (real-time where the system allows,
    asleep between blocks). Lanes are handed out longest first by what they took the run
    before: the caller claims the longest at once, so waking a helper does not add to it,
    and when done every lane no helper has claimed yet, so a helper that wakes late never
    holds up the block.

    No two threads run the same lane at once, and a lane's run of one block happens before
    its run of the next, whichever threads they are on. Helpers take the caller's
    floating-point mode, so what they render does not depend on the thread. run() neither
    allocates nor locks. Threads: construction and destruction on one thread while no run()
    is under way; run() from one thread at a time. */
class VoiceRenderLanes
{
public:
    /** At least one lane; one lane starts no thread. */
    explicit VoiceRenderLanes (int lanes);

    /** Stops and joins the helper threads. */
    ~VoiceRenderLanes();

    int count() const noexcept { return lanes; }

    /** Calls job (lane) once for every lane and returns when all have returned. */
    template <typename Job>
    void run (Job& job) noexcept
    {
        runJob ([] (void* j, int lane) noexcept { (*static_cast<Job*> (j)) (lane); }, &job);
    }

private:
    using JobFunction = void (*) (void*, int) noexcept;

    void runJob (JobFunction function, void* context) noexcept;
    bool claimAndRun() noexcept;
    void runLane (int lane) noexcept;
    void help() noexcept;

    const int lanes;
    std::vector<std::thread> helpers;

    /** The lanes in the order they are handed out, and what each took the run before: the
        caller writes the order before a run, the lanes their times during it. */
    std::vector<int> order;
    std::vector<std::int64_t> tookNanoseconds;

    /** The round in the upper half, the next lane to claim in the lower: a claim left over
        from an earlier round cannot succeed. */
    std::atomic<std::uint64_t> tickets { 0 };
    std::atomic<std::uint32_t> round { 0 };
    std::atomic<int> finished { 0 };
    std::atomic<bool> stopping { false };
    JobFunction jobFunction = nullptr;
    void* jobContext = nullptr;
    std::uint32_t floatingPointMode = 0;

    VoiceRenderLanes (const VoiceRenderLanes&) = delete;
    VoiceRenderLanes& operator= (const VoiceRenderLanes&) = delete;
};
} // namespace tonvikAudio
