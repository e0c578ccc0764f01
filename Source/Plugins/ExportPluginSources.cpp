/*
 * Fills an export plan with the plugin states stored in a project's source. The format key picks
 * the way: bundle formats go to loaders of their own, while a format of the table is read whole,
 * compared with the project's checksum and passed to its reader. loadExportPluginSources reports a
 * failure as false, and prepareExportPluginSources turns that into a notice and a count, so that
 * an export can go on without plugins.
 */
#include "Plugins/ExportPluginSources.h"

#include "Core/DawProjectPluginStates.h"
#include "Core/Formats/Ableton/LivePluginStates.h"
#include "Core/Formats/Audition/AuditionDevices.h"
#include "Core/Formats/Bitwig/PluginStates.h"
#include "Core/Formats/Cubase/CubaseDevices.h"
#include "Core/Formats/DigitalPerformer/DpPluginStates.h"
#include "Core/Formats/FlStudio/FlPluginStates.h"
#include "Core/Formats/Maschine/MaschineExportStates.h"
#include "Core/Formats/MorningDaw/MdPluginStates.h"
#include "Core/Formats/Reaper/ReaperPluginStates.h"
#include "Core/Formats/Reason/ReasonPluginStates.h"
#include "Core/Formats/Renoise/RenoisePluginStates.h"
#include "Core/Formats/Sonar/SonarPluginStates.h"
#include "Core/Formats/StudioOne/StudioOnePluginStates.h"
#include "Core/Formats/Tracktion/TracktionPluginStateReader.h"
#include "Core/PluginStates/ExportStateFillers.h"
#include "Core/Sha256.h"
#include "Plugins/ExportLogicSource.h"
#include "Plugins/ExportLunaSource.h"
#include "Scan/RegularFile.h"

#include <algorithm>
#include <array>

namespace tonvik
{
namespace
{
using StatesReader = std::vector<ExportPluginState> (*) (const std::uint8_t*, std::size_t);

// Unwraps the states from the reader's larger result, so that it fits the signature the table
// needs.
std::vector<ExportPluginState> dawProjectStates (const std::uint8_t* bytes, std::size_t size)
{
    return readDawProjectPluginStates (bytes, size).states;
}

struct WholeFileSource
{
    std::string_view key;
    StatesReader read;
};

// Every format read from one whole file; "logic", "garageband" and "luna" are bundles.
constexpr std::array<WholeFileSource, 16> wholeFileSources { {
    { "ableton", readAbletonPluginStates },
    { "bitwig", readBitwigPluginStates },
    { "dawproject", dawProjectStates },
    { "reaper", readReaperPluginStates },
    { "renoise", readRenoisePluginStates },
    { "maschine", readMaschinePluginStates },
    { "tracktion", readTracktionPluginStates },
    { "sonar", readSonarPluginStates },
    { "reason", readReasonPluginStates },
    { "audition", readAuditionPluginStates },
    { "cubase", readCubasePluginStates },
    { "nuendo", readCubasePluginStates },
    { "flstudio", readFlStudioPluginStates },
    { "studioone", readStudioOnePluginStates },
    { "morningdaw", readMorningDawPluginStates },
    { "digitalperformer", readDigitalPerformerPluginStates },
} };

// The result points into the constant table and so stays valid for the whole run; null means that
// the key has no row.
const WholeFileSource* wholeFileSourceOf (std::string_view key)
{
    const auto found = std::find_if (wholeFileSources.begin(), wholeFileSources.end(), [key] (const auto& s) { return s.key == key; });
    return found != wholeFileSources.end() ? &*found : nullptr;
}

bool isBundleSource (std::string_view key)
{
    return key == "logic" || key == "garageband" || key == "luna";
}
} // namespace

// readExportSound and forExport ask this as well, so a new row in the table changes their answers
// too.
bool isPluginExportSource (std::string_view formatKey)
{
    return isBundleSource (formatKey) || wholeFileSourceOf (formatKey) != nullptr;
}

// After false, `bytes` may hold a buffer that is only partly filled; use it only after true.
bool readPluginSourceFile (const juce::File& file, std::vector<std::uint8_t>& bytes)
{
    auto opened = openRegularFile (file);
    if (opened.stream == nullptr)
        return false;
    const auto size = opened.stream->getTotalLength();
    // The sign is tested before the cast, which would turn -1 into a huge number. The limit comes
    // before the resize, so a file that is too large never costs its memory.
    if (size < 0 || static_cast<std::uint64_t> (size) > maxPluginSourceFileBytes)
        return false;
    bytes.resize (static_cast<std::size_t> (size));
    // A stream reads at most an int's worth at a time.
    constexpr std::size_t piece = 1 << 30;
    // A file of 1,500,000,000 bytes would take two reads, of 1,073,741,824 and 426,258,176 bytes.
    // An empty file skips the loop and succeeds with no bytes. A read that falls short fails the
    // whole file.
    for (std::size_t done = 0; done < bytes.size();)
    {
        const auto want = static_cast<int> (std::min (bytes.size() - done, piece));
        if (opened.stream->read (bytes.data() + done, want) != want)
            return false;
        done += static_cast<std::size_t> (want);
    }
    return true;
}

bool loadExportPluginSources (const Project& project, tonvikExport::Plan& plan)
{
    const std::string_view key = project.sourceFormat;
    // A format without readable plugin states is no failure: the plan stays as it is and no notice
    // is added.
    if (! isPluginExportSource (key))
        return true;

    // These loaders get the project instead of bytes, and the checksum comparison below is not
    // reached for them.
    if (key == "logic" || key == "garageband" || key == "luna")
    {
        if (! (key == "luna" ? loadLunaPluginStates (project, plan) : loadLogicPluginStates (project, plan)))
            return false;
        noteTracklessPlugins (plan);
        return true;
    }

    std::vector<std::uint8_t> bytes;
    if (! readPluginSourceFile (juce::File (juce::String::fromUTF8 (project.path.c_str())), bytes))
        return false;
    // A missing checksum counts as a mismatch. The hash is taken from the same bytes that are
    // parsed next, so a change to the file after reading cannot slip in between.
    if (project.sourceChecksum.empty() || sha256Hex (bytes.data(), bytes.size()) != project.sourceChecksum)
        return false;

    // The look-up cannot give null here: the key passed isPluginExportSource and the bundle keys
    // have returned. A key added to isBundleSource but not to the branch above would break this.
    plan.pluginStates = wholeFileSourceOf (key)->read (bytes.data(), bytes.size());
    noteTracklessPlugins (plan);
    return true;
}

void prepareExportPluginSources (const Project& project, tonvikExport::Plan& plan)
{
    if (loadExportPluginSources (project, plan))
        return;
    plan.notices.push_back (TRANS ("Source project changed or is unavailable; plugins were omitted").toStdString());
    // With nothing read, the number of devices stored with the project stands in for the states
    // that are missing.
    plan.omittedPluginDevices = project.storedDeviceCount;
}

void noteTracklessPlugins (tonvikExport::Plan& plan)
{
    // Counts only states that have no track and carry exactly this reason, and leaves them in the
    // plan. Two of them give a notice ending in "omitted: 2". Each call appends, so a second call
    // on the same plan would repeat the notice.
    const auto count = std::count_if (plan.pluginStates.begin(), plan.pluginStates.end(), [] (const ExportPluginState& state)
                                      { return state.trackKey.empty() && state.reason == notOnSingleTrackReason; });
    if (count > 0)
        plan.notices.push_back (
            TRANS ("Plugins not on a single track were omitted: COUNT").replace ("COUNT", juce::String (static_cast<juce::int64> (count))).toStdString());
}
} // namespace tonvik
