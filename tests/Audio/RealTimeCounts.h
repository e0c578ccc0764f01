#pragma once

#include <cstdint>

/** What the calling thread asks of the allocator and of mutexes, to show that audio callbacks
    do neither. The test program replaces the malloc family (so operator new is seen too) and
    pthread_mutex_lock; FluidSynth's own calls are counted apart. */
namespace tonvik::test
{
struct RealTimeCounts
{
    std::int64_t allocations = 0;
    std::int64_t locks = 0;

    bool operator== (const RealTimeCounts&) const = default;
};

/** Counts on the calling thread while it lives. */
class RealTimeCounting
{
public:
    RealTimeCounting();
    ~RealTimeCounting();

    /** Calls outside FluidSynth's functions so far. */
    RealTimeCounts ours() const;

    /** Calls made inside FluidSynth's functions so far. */
    RealTimeCounts soundGenerator() const;
};
} // namespace tonvik::test
