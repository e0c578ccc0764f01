// Gzip and zip-entry inflation against zlib's own loops on the same data. The readers should
// reach at least 0.9 of zlib's speed: their checks and limits must cost next to nothing.
#include "Core/Bytes/GzipReader.h"
#include "Core/Bytes/ZipReader.h"

#include "../tests/Core/ArchiveFixtures.h"

#include "BenchGoals.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <memory>
#include <random>
#include <string>

namespace
{
using tonvik::test::Bytes;

/** About 32 MiB of project-like XML: repetitive tags, varied numbers, as DAW files are. */
const Bytes& projectText()
{
    // Built once, on first use, and shared by all benchmarks here. The generator has a fixed seed
    // and its sequence is set by the C++ standard, so each run compresses the same text.
    static const Bytes text = []
    {
        std::mt19937 random (7);
        std::string out;
        // One MiB more than the loop's limit: the loop may overshoot by one line and the closing
        // tags follow, and neither makes the string grow again.
        out.reserve (33 << 20);
        out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Ableton><LiveSet><Tracks>\n";
        while (out.size() < (32u << 20))
        {
            out += "<MidiNoteEvent Time=\"" + std::to_string (random() % 100000) + "." + std::to_string (random() % 1000)
                 + "\" Duration=\"0." + std::to_string (random() % 1000) + "\" Velocity=\"" + std::to_string (random() % 128)
                 + "\" OffVelocity=\"64\" IsEnabled=\"true\" NoteId=\"" + std::to_string (random() % 50000) + "\" />\n";
        }
        out += "</Tracks></LiveSet></Ableton>\n";
        return Bytes (out.begin(), out.end());
    }();
    return text;
}

// Compresses the data in one call. The window bits also choose the wrapper: MAX_WBITS alone gives
// a zlib stream, and 16 more gives a gzip file.
Bytes compressWithWindowBits (const Bytes& data, int windowBits)
{
    z_stream zs {};
    deflateInit2 (&zs, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size the output can take with these settings, so a single
    // deflate call with Z_FINISH has room for everything. It needs the stream set up first.
    Bytes out (deflateBound (&zs, data.size()));
    // zlib's field is a pointer to writable bytes by default, though deflate only reads from it.
    zs.next_in = const_cast<Bytef*> (data.data());
    zs.avail_in = static_cast<uInt> (data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt> (out.size());
    deflate (&zs, Z_FINISH);
    // Cuts the buffer from the bound to the bytes written. The total is read before deflateEnd
    // releases the stream.
    out.resize (zs.total_out);
    deflateEnd (&zs);
    return out;
}

const Bytes& gzipFile()
{
    static const Bytes data = compressWithWindowBits (projectText(), 16 + MAX_WBITS);
    return data;
}

const Bytes& zlibStream()
{
    static const Bytes data = compressWithWindowBits (projectText(), MAX_WBITS);
    return data;
}

// The project is the second entry, so the reader has to find it by name and cannot simply take the
// first.
const Bytes& zipArchive()
{
    static const Bytes data = []
    {
        tonvik::test::ZipFixture fixture;
        fixture.entries = { { .name = "metadata.xml", .content = tonvik::test::bytesOf ("<MetaData/>") },
                            { .name = "project.xml", .content = projectText() } };
        return tonvik::test::buildZip (fixture);
    }();
    return data;
}

void report (benchmark::State& state)
{
    // Counts the unpacked bytes, not the packed ones, so the throughput of all four benchmarks is
    // in the same unit.
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (projectText().size()));
}

/** zlib's own loop keeps its time for the reader measured against it after. */
void keepZlibTime (benchmark::State& state, double startedMs, const std::string& kind)
{
    tonvik::bench::remember (kind, tonvik::bench::msPerIteration (startedMs, state.iterations()));
    report (state);
}

// Reports the reader's speed as a share of zlib's, from the times per pass: if zlib took 45 ms and
// the reader 50 ms, the result is 0.9 and just reaches the goal.
void compareWithZlib (benchmark::State& state, double startedMs, const std::string& kind, const std::string& what)
{
    // If no time was kept under this kind, for instance because a filter left out zlib's
    // benchmark, there is nothing to compare with and only the throughput is reported.
    if (const auto zlib = tonvik::bench::recalled (kind))
        tonvik::bench::reportAtLeast (what, *zlib / tonvik::bench::msPerIteration (startedMs, state.iterations()), 0.9, "x",
                                      "the speed of zlib's own loop");
    report (state);
}

void zlibGzipInflateLoop (benchmark::State& state)
{
    const auto& in = gzipFile();
    const auto size = projectText().size();
    // Both inputs are fetched above this line, because the first use of each builds it and would
    // otherwise fall into the measured time.
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        // new without parentheses leaves the bytes unset, so a pass pays for the allocation but
        // not for clearing 32 MiB that inflate overwrites anyway.
        std::unique_ptr<Bytef[]> out (new Bytef[size]);
        z_stream zs {};
        inflateInit2 (&zs, 16 + MAX_WBITS);
        zs.next_in = const_cast<Bytef*> (in.data());
        zs.avail_in = static_cast<uInt> (in.size());
        zs.next_out = out.get();
        zs.avail_out = static_cast<uInt> (size);
        int status = Z_OK;
        // Z_OK means that the stream has not ended yet. The loop stops at Z_STREAM_END or at any
        // error, including Z_BUF_ERROR when no progress is possible, so cut-off input cannot keep
        // it running.
        while (status == Z_OK)
            status = inflate (&zs, Z_NO_FLUSH);
        inflateEnd (&zs);
        if (status != Z_STREAM_END)
            state.SkipWithError ("zlib failed");
        benchmark::DoNotOptimize (out.get());
    }
    keepZlibTime (state, started, "gzip");
}

void unpackGzip (benchmark::State& state)
{
    const auto& in = gzipFile();
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        // The qualified name is needed: without it the call would mean this benchmark, which has
        // the same name as the reader.
        auto result = tonvik::unpackGzip (in.data(), in.size());
        if (! result.bytes)
            state.SkipWithError (result.error.c_str());
        benchmark::DoNotOptimize (result.bytes->data());
    }
    compareWithZlib (state, started, "gzip", "gzip inflation");
}

// The yardstick for zip entries. uncompress accepts only data in the zlib wrapper, so it gets the
// same text as a zlib stream instead of the archive.
void zlibUncompress (benchmark::State& state)
{
    const auto& in = zlibStream();
    const auto size = projectText().size();
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        std::unique_ptr<Bytef[]> out (new Bytef[size]);
        // Goes in as the room in the buffer and comes back as the length written, so it has to be
        // set anew in each pass.
        uLongf outLength = size;
        if (uncompress (out.get(), &outLength, in.data(), in.size()) != Z_OK)
            state.SkipWithError ("zlib failed");
        benchmark::DoNotOptimize (out.get());
    }
    keepZlibTime (state, started, "zip");
}

void readZipEntry (benchmark::State& state)
{
    const auto& in = zipArchive();
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        auto result = tonvik::readZipEntry (in.data(), in.size(), "project.xml");
        if (! result.bytes)
            state.SkipWithError (result.error.c_str());
        benchmark::DoNotOptimize (result.bytes->data());
    }
    compareWithZlib (state, started, "zip", "zip entry inflation");
}
} // namespace

// The library runs benchmarks in the order of their registration. Each zlib loop must stand before
// the reader of its kind, or the reader finds no time to compare with.
BENCHMARK (zlibGzipInflateLoop)->Unit (benchmark::kMillisecond);
BENCHMARK (unpackGzip)->Unit (benchmark::kMillisecond);
BENCHMARK (zlibUncompress)->Unit (benchmark::kMillisecond);
BENCHMARK (readZipEntry)->Unit (benchmark::kMillisecond);
