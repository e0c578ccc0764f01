#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tonvik::test
{
namespace
{
fs::path& home()
{
    static fs::path folder;
    return folder;
}

fs::path fixturesBase()
{
    if (const char* fromEnvironment = std::getenv ("TONVIK_FIXTURES"))
        return fromEnvironment;
    return TONVIK_FIXTURES_DIR;
}
} // namespace

void prepareTestHome()
{
    std::string pattern = (fs::temp_directory_path() / "tonvik-test-XXXXXX").string();
    if (mkdtemp (pattern.data()) == nullptr)
        throw std::runtime_error ("cannot make a temporary home folder");
    // By its real path, as the scans of plugin folders give theirs.
    home() = fs::canonical (pattern);
    fs::create_directories (home() / ".local/share");
    fs::create_directories (home() / ".config");
    setenv ("HOME", home().c_str(), 1);
    setenv ("XDG_DATA_HOME", (home() / ".local/share").c_str(), 1);
    setenv ("XDG_CONFIG_HOME", (home() / ".config").c_str(), 1);
    // The plugin folders all users share are looked for inside the home too, and no search
    // path of the machine's leads out of it: a test sees only the plugins it puts there.
    setenv ("TONVIK_PLUGIN_MACHINE_ROOT", machinePluginRoot().c_str(), 1);
    unsetenv ("CLAP_PATH");
}

void removeTestHome()
{
    if (! home().empty() && std::getenv ("TONVIK_KEEP_TEST_HOME") == nullptr)
    {
        std::error_code ignored;
        fs::remove_all (home(), ignored);
    }
}

fs::path homeFolder() { return home(); }

fs::path machinePluginRoot() { return home() / "machine"; }

fs::path freshFolder (const std::string& hint)
{
    static std::atomic<int> counter { 0 };
    auto folder = home() / "work" / (hint + "-" + std::to_string (++counter));
    fs::create_directories (folder);
    return folder;
}

fs::path sharedFixtures (const std::string& subfolder)
{
    const auto base = fixturesBase();
    auto folder = subfolder.empty() ? base : base / subfolder;
    std::error_code error;
    if (! fs::is_directory (folder, error))
    {
        // CI always has the fixtures beside its clone, and a machine that has their folder must
        // have every one: there a missing fixture is a broken run, not a reason to skip.
        const char* ci = std::getenv ("CI");
        if (ci != nullptr && std::string (ci) == "true")
            ADD_FAILURE() << "shared fixture folder " << folder << " is missing, and CI=true needs it";
        else if (fs::is_directory (base, error))
            ADD_FAILURE() << "shared fixture folder " << folder << " is missing beside the others in " << base;
        return {};
    }
    // Canonical: the code under test names files by their resolved path, without "..".
    auto resolved = fs::canonical (folder, error);
    return error ? folder : resolved;
}

std::vector<unsigned char> readBytes (const fs::path& file)
{
    std::ifstream in (file, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

void writeBytes (const fs::path& file, const std::vector<unsigned char>& bytes)
{
    fs::create_directories (file.parent_path());
    std::ofstream out (file, std::ios::binary);
    out.write (reinterpret_cast<const char*> (bytes.data()), (std::streamsize) bytes.size());
}

void writeText (const fs::path& file, const std::string& text)
{
    writeBytes (file, std::vector<unsigned char> (text.begin(), text.end()));
}

void copyBuilt (const fs::path& built, const fs::path& file)
{
    fs::create_directories (file.parent_path());
    fs::copy_file (built, file);
}
} // namespace tonvik::test
