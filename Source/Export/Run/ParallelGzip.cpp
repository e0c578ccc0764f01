#include "Export/Run/ParallelGzip.h"

#include <algorithm>
#include <system_error>

namespace
{
// Packing runs behind the writing: this many pieces ahead at most, so a large text never
// sits whole in memory.
constexpr std::size_t maxWaiting = 16;
constexpr unsigned maxWorkers = 3;

void appendLe32 (std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back ((std::uint8_t) (value >> shift));
}
} // namespace

ParallelGzip::ParallelGzip (juce::OutputStream& out, int packLevel) : destination (out), level (packLevel)
{
    // No name, no time; extra flags for the fastest or the best level, as zlib writes them;
    // made on Unix.
    const std::uint8_t header[] = { 0x1f, 0x8b, 8, 0, 0, 0, 0, 0, (std::uint8_t) (level == 1 ? 4 : level == 9 ? 2 : 0), 3 };
    ok = destination.write (header, sizeof (header));
    spare.reserve (maxWaiting + 2);

    const auto wanted = std::max (1u, std::min (maxWorkers, std::thread::hardware_concurrency()));
    for (unsigned i = 0; i < wanted; ++i)
    {
        try
        {
            workers.emplace_back ([this] { run(); });
        }
        catch (const std::system_error&)
        {
            // Fewer threads: those there are do the work, or hand() packs each piece itself.
            break;
        }
    }
}

ParallelGzip::~ParallelGzip()
{
    finish();
}

std::string ParallelGzip::hand (std::string piece)
{
    Job job;
    job.dictionary = tail;
    // The 32 KB before the next piece, for its dictionary.
    if (piece.size() >= parallelDeflate::dictionaryBytes)
        tail.assign (piece, piece.size() - parallelDeflate::dictionaryBytes, std::string::npos);
    else
        tail = (tail + piece).substr ((tail.size() + piece.size()) > parallelDeflate::dictionaryBytes
                                          ? tail.size() + piece.size() - parallelDeflate::dictionaryBytes
                                          : 0);
    job.text = std::move (piece);

    std::unique_lock lock (mutex);
    job.index = handed++;
    if (workers.empty())
    {
        lock.unlock();
        pack (std::move (job));
        return {};
    }
    changed.wait (lock, [this] { return waiting.size() < maxWaiting; });
    waiting.push_back (std::move (job));
    changed.notify_all();

    if (spare.empty())
        return {};
    auto buffer = std::move (spare.back());
    spare.pop_back();
    return buffer;
}

bool ParallelGzip::finish()
{
    {
        std::unique_lock lock (mutex);
        if (ended)
            return ok;
        ended = true;
    }

    // The empty piece that ends the deflate stream.
    Job last;
    last.last = true;
    {
        std::unique_lock lock (mutex);
        last.index = handed++;
    }
    if (workers.empty())
    {
        pack (std::move (last));
    }
    else
    {
        std::unique_lock lock (mutex);
        waiting.push_back (std::move (last));
        changed.notify_all();
        changed.wait (lock, [this] { return written == handed || ! ok; });
        done = true;
        changed.notify_all();
    }
    for (auto& worker : workers)
        worker.join();
    workers.clear();

    std::vector<std::uint8_t> trailer;
    appendLe32 (trailer, crc);
    appendLe32 (trailer, (std::uint32_t) length);
    const std::unique_lock lock (mutex);
    ok = ok && written == handed && destination.write (trailer.data(), trailer.size());
    return ok;
}

void ParallelGzip::run()
{
    std::unique_lock lock (mutex);
    for (;;)
    {
        changed.wait (lock, [this] { return done || ! waiting.empty(); });
        if (waiting.empty())
            return;
        auto job = std::move (waiting.front());
        waiting.pop_front();
        changed.notify_all();
        lock.unlock();
        pack (std::move (job));
        lock.lock();
    }
}

void ParallelGzip::pack (Job job)
{
    auto packed = parallelDeflate::packPiece (reinterpret_cast<const std::uint8_t*> (job.dictionary.data()), job.dictionary.size(),
                                              reinterpret_cast<const std::uint8_t*> (job.text.data()), job.text.size(), level, job.last);

    const std::unique_lock lock (mutex);
    if (packed.bytes.empty())
        ok = false;
    ready.emplace (job.index, std::move (packed));
    job.text.clear();
    if (! job.last)
        spare.push_back (std::move (job.text));
    writeReady();
    changed.notify_all();
}

void ParallelGzip::writeReady()
{
    // Under the lock: the destination takes the pieces in the order they were handed over.
    for (auto next = ready.find (written); next != ready.end(); next = ready.find (written))
    {
        const auto& piece = next->second;
        ok = ok && destination.write (piece.bytes.data(), piece.bytes.size());
        crc = parallelDeflate::crcWith (crc, piece);
        length += piece.length;
        ready.erase (next);
        ++written;
    }
}
