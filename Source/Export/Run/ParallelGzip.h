#pragma once

#include "Export/Run/ParallelDeflate.h"

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/** A gzip stream written to a destination from pieces of text handed over in order, each
    packed on one of a few threads of its own while the next ones are made (the pieces of
    parallelDeflate). The destination is written from one thread at a time, in order. */
class ParallelGzip
{
public:
    /** `level` 1 to 9. */
    ParallelGzip (juce::OutputStream& destination, int level);

    /** Waits for what was handed over, as finish() does. */
    ~ParallelGzip();

    ParallelGzip (const ParallelGzip&) = delete;
    ParallelGzip& operator= (const ParallelGzip&) = delete;

    /** Takes the next piece and gives back an empty buffer for the one after it; waits while
        too many are still to be packed. */
    std::string hand (std::string piece);

    /** Packs and writes what is left and ends the stream; false when a piece could not be
        packed or a write failed. Once only. */
    bool finish();

private:
    struct Job
    {
        std::size_t index = 0;
        std::string text;
        std::string dictionary;
        bool last = false;
    };

    void run();
    void pack (Job job);
    void writeReady();

    juce::OutputStream& destination;
    const int level;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> waiting;
    std::map<std::size_t, parallelDeflate::Piece> ready;
    std::vector<std::string> spare;
    std::string tail;
    std::size_t handed = 0;
    std::size_t written = 0;
    std::uint32_t crc = 0;
    std::uint64_t length = 0;
    bool ended = false;
    bool done = false;
    bool ok = true;
    std::vector<std::thread> workers;
};
