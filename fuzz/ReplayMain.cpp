// The entry of a fuzz target run without libFuzzer, so that the ordinary build compiles every
// target against the current code and a test replays its seeds. Each argument is an input file
// or a folder of them (read through, in name order); an empty input goes first, as in a fuzz
// run. A crash or an abort fails the run as it would the fuzzer; exit code 2 names an argument
// that is neither file nor folder, so that a misspelt seed folder is no silent pass.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

namespace
{
const std::uint8_t noByte = 0;

bool collect (const std::filesystem::path& argument, std::vector<std::filesystem::path>& inputs)
{
    std::error_code error;
    if (std::filesystem::is_regular_file (argument, error))
    {
        inputs.push_back (argument);
        return true;
    }
    if (! std::filesystem::is_directory (argument, error))
        return false;
    for (auto it = std::filesystem::recursive_directory_iterator (argument, error);
         ! error && it != std::filesystem::recursive_directory_iterator(); it.increment (error))
        if (it->is_regular_file (error))
            inputs.push_back (it->path());
    return ! error;
}

bool replay (const std::filesystem::path& input)
{
    std::error_code error;
    const auto size = std::filesystem::file_size (input, error);
    std::ifstream stream (input, std::ios::binary);
    if (error || ! stream)
        return false;
    std::vector<std::uint8_t> bytes (static_cast<std::size_t> (size));
    if (! stream.read (reinterpret_cast<char*> (bytes.data()), static_cast<std::streamsize> (bytes.size())))
        return false;
    LLVMFuzzerTestOneInput (bytes.empty() ? &noByte : bytes.data(), bytes.size());
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i)
        if (! collect (argv[i], inputs))
        {
            std::cerr << "replay: neither an input file nor a folder of them: " << argv[i] << "\n";
            return 2;
        }
    std::sort (inputs.begin(), inputs.end());

    LLVMFuzzerTestOneInput (&noByte, 0);
    for (const auto& input : inputs)
        if (! replay (input))
        {
            std::cerr << "replay: not readable: " << input.string() << "\n";
            return 2;
        }
    std::cout << "replayed " << inputs.size() + 1 << " inputs\n";
    return 0;
}
