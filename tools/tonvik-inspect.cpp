// Looks into files the way the library reads them, one JSON line per file.
//   tonvik-inspect --audio FILE...          audio header facts, or the reason they are unknown
//   tonvik-inspect --legacy-pcm FILE OUT    an old-encoded WAV (mu-law, MS-ADPCM) decoded to 16-bit PCM
#include "Core/AudioHeaders.h"
#include "Core/JsonValue.h"
#include "Core/OldWavDecoding.h"
#include "Scan/SampleHead.h"

#include <juce_core/juce_core.h>

#include <iostream>
#include <string>
#include <vector>

namespace
{
constexpr int exitAllRead = 0;
constexpr int exitSomeFailed = 1;
constexpr int exitWrongArguments = 2;

juce::File fileOfArgument (const std::string& argument)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (ProjectScan::pathKey (argument));
}

int printAudioHeaders (const std::vector<std::string>& files)
{
    int status = exitAllRead;
    for (const auto& name : files)
    {
        tonvik::AudioHeader header;
        const auto reason = ProjectScan::readHeadFromFile (fileOfArgument (name), header);
        std::string line = "{\"file\":" + tonvik::jsonString (name);
        if (reason.empty())
        {
            line += ",\"frames\":" + std::to_string (header.frames) + ",\"sampleRate\":" + std::to_string (header.sampleRate)
                  + ",\"channels\":" + std::to_string (header.channels) + ",\"bits\":" + std::to_string (header.bitsPerSample)
                  + ",\"encoding\":" + tonvik::jsonString (header.encoding) + ",\"reason\":null}";
        }
        else
        {
            line += ",\"frames\":null,\"sampleRate\":null,\"channels\":null,\"bits\":null,\"encoding\":null,\"reason\":"
                  + tonvik::jsonString (reason) + "}";
            status = exitSomeFailed;
        }
        std::cout << line << '\n';
    }
    return status;
}

int writeLegacyPcm (const std::string& source, const std::string& target)
{
    juce::MemoryBlock bytes;
    if (! fileOfArgument (source).loadFileAsData (bytes))
    {
        std::cerr << "not readable: " << source << '\n';
        return exitSomeFailed;
    }
    const auto* data = static_cast<const std::uint8_t*> (bytes.getData());
    tonvik::WavLegacyLayout layout;
    std::vector<std::uint8_t> pcm;
    auto error = tonvik::wavLegacyLayoutOf (data, bytes.getSize(), layout);
    if (error.empty())
        error = tonvik::wavLegacyToPcm (data, layout, pcm);
    if (! error.empty())
    {
        std::cerr << source << ": " << error << '\n';
        return exitSomeFailed;
    }
    if (! fileOfArgument (target).replaceWithData (pcm.data(), pcm.size()))
    {
        std::cerr << "not written: " << target << '\n';
        return exitSomeFailed;
    }
    return exitAllRead;
}

int usage()
{
    std::cerr << "usage: tonvik-inspect --audio FILE...\n"
                 "       tonvik-inspect --legacy-pcm FILE OUT.wav\n";
    return exitWrongArguments;
}
} // namespace

int main (int argc, char** argv)
{
    const std::vector<std::string> arguments (argv + 1, argv + argc);
    if (arguments.size() >= 2 && arguments[0] == "--audio")
        return printAudioHeaders ({ arguments.begin() + 1, arguments.end() });
    if (arguments.size() == 3 && arguments[0] == "--legacy-pcm")
        return writeLegacyPcm (arguments[1], arguments[2]);
    return usage();
}
