// Any bytes as an MPC 3 ".xpj" read as the scan reads it without the disk: the project file,
// the conversion with answers for the sample paths that differ by path (found with a header,
// found without one, missing), the project check and the model conversion. The same bytes also
// go in as the JSON of a well-formed gzip file with the right header, so the JSON and the
// conversion see them without having to get past the gzip check first.
#include "Core/Formats/Mpc/Mpc3Convert.h"
#include "Core/Formats/Mpc/Mpc3Reader.h"
#include "MpcSteps.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
std::vector<std::uint8_t> gzipped (const std::uint8_t* data, std::size_t size)
{
    static const std::string header = "ACVS\n3.3.0.0\nSerialisableProjectData\njson\nLinux\n";
    std::vector<std::uint8_t> content (header.begin(), header.end());
    content.insert (content.end(), data, data + size);
    z_stream stream {};
    if (deflateInit2 (&stream, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        std::abort();
    std::vector<std::uint8_t> out (deflateBound (&stream, static_cast<uLong> (content.size())) + 32);
    stream.next_in = content.data();
    stream.avail_in = static_cast<uInt> (content.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt> (out.size());
    if (deflate (&stream, Z_FINISH) != Z_STREAM_END)
        std::abort();
    out.resize (stream.total_out);
    deflateEnd (&stream);
    return out;
}

void readAndConvert (const std::uint8_t* data, std::size_t size)
{
    const auto read = tonvik::readMpc3 (data, size);
    if (read.project.has_value() == ! read.error.empty())
        std::abort();
    if (! read.project)
        return;
    fuzzing::checkMpcConversion (tonvik::convertMpc3 (*read.project, "/fuzz/Song_[ProjectData]", fuzzing::mpcSampleAnswer),
                                 "/fuzz/Song.xpj");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    readAndConvert (data, size);
    const auto wrapped = gzipped (data, size);
    readAndConvert (wrapped.data(), wrapped.size());
    return 0;
}
