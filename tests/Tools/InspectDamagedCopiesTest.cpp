// Damaged copies of real projects, made here from the shared files: each is read with a note
// that says what was damaged, and keeps what the intact file has, its plugins above all.

#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Support/TestSupport.h"
#include "Tools/InspectLine.h"
#include "Tools/InspectRun.h"
#include "Tools/ScanToolFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace
{
using namespace tonvik::test;

/** Name, format and channel of each device of a --devices line. */
std::vector<std::string> devicesOf (const tonvik::JsonValue& line)
{
    std::vector<std::string> devices;
    if (const auto* list = line.member ("devices"); list != nullptr)
        for (const auto& device : list->items)
        {
            std::string row;
            for (const char* field : { "name", "format", "channel" })
            {
                const auto* value = device.member (field);
                const auto* text = value != nullptr ? tonvik::jsonString (value) : nullptr;
                row += std::string (text != nullptr ? *text : "-") + "|";
            }
            devices.push_back (row);
        }
    return devices;
}

/** The codes and details of the findings of a summary line. */
std::vector<std::string> findingsOf (const tonvik::JsonValue& line)
{
    std::vector<std::string> findings;
    if (const auto* list = line.member ("findings"); list != nullptr)
        for (const auto& finding : list->items)
        {
            const auto* code = tonvik::jsonString (finding.member ("code"));
            const auto* detail = finding.member ("detail") != nullptr ? tonvik::jsonString (finding.member ("detail")) : nullptr;
            findings.push_back ((code != nullptr ? *code : "?") + ":" + (detail != nullptr ? *detail : ""));
        }
    return findings;
}

void setByte (juce::MemoryBlock& bytes, std::size_t at, std::uint8_t value)
{
    static_cast<std::uint8_t*> (bytes.getData())[at] = value;
}
} // namespace

TEST (InspectDamagedCopies, EachIsReadWithANoteOnWhatWasDamagedAndKeepsItsPlugins)
{
    const struct
    {
        const char* file;
        std::function<void (juce::MemoryBlock&)> damage;
        /** What the intact file's devices become: the same, or the damaged one as it is kept. */
        std::function<std::vector<std::string> (std::vector<std::string>)> devices;
        std::vector<std::string> newFindings;
    } cases[] = {
        { "flstudio-flp/pyflp-multi-channel.flp",
          [] (juce::MemoryBlock& bytes)
          {
              for (std::size_t i = 18; i < 22; ++i)
                  setByte (bytes, i, i == 18 ? 87 : 0);
          },
          [] (std::vector<std::string> intact) { return intact; }, { "fl_datenlaenge_zu_kurz:115413" } },
        { "cubase-cpr/fgimian-Example Project (Cubase 5 64-bit).cpr",
          // Bytes 28,672 to 32,767 zeroed, over the start of the instrument's run.
          [] (juce::MemoryBlock& bytes) { std::memset (static_cast<char*> (bytes.getData()) + 28672, 0, 4096); },
          [] (std::vector<std::string> intact)
          {
              // The instrument's name and place went with the start of its run; its identifier spells it.
              for (auto& device : intact)
                  if (device.starts_with ("Sylenth1|"))
                      device = "sylenth1|unknown|Acid Bass|";
              return intact;
          },
          { "cubase_plugin_daten_beschaedigt:sylenth1" } },
        { "mixcraft/cymatic-soul-rhodes-project.mx8", [] (juce::MemoryBlock& bytes) { setByte (bytes, 83052, 0x80); },
          [] (std::vector<std::string> intact) { return intact; }, { "mixcraft_geraeteliste_beschaedigt:" } },
    };
    const auto folder = juce::File (freshFolder ("damaged-copies").string());
    const OwnDataFolder data (folder.getChildFile ("data"));
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        const auto shared = juce::File (TONVIK_FIXTURES_DIR).getChildFile (c.file);
        if (! shared.existsAsFile())
        {
            std::cout << "the shared file is not here, its case is left out: " << shared.getFullPathName() << "\n";
            continue;
        }
        juce::MemoryBlock bytes;
        ASSERT_TRUE (shared.loadFileAsData (bytes));
        c.damage (bytes);
        const auto copy = folder.getChildFile ("damaged " + shared.getFileName());
        ASSERT_TRUE (copy.replaceWithData (bytes.getData(), bytes.getSize()));

        const auto intact = inspectLine ({ shared.getFullPathName() });
        const auto damaged = inspectLine ({ copy.getFullPathName() });
        EXPECT_EQ (tonvik::jsonInteger (damaged.member ("tracks")), tonvik::jsonInteger (intact.member ("tracks")));
        EXPECT_EQ (tonvik::jsonInteger (damaged.member ("notes")), tonvik::jsonInteger (intact.member ("notes")));
        EXPECT_EQ (devicesOf (inspectLine ({ "--devices", copy.getFullPathName() })), c.devices (devicesOf (inspectLine ({ "--devices", shared.getFullPathName() }))));
        auto expected = findingsOf (intact);
        expected.insert (expected.begin(), c.newFindings.begin(), c.newFindings.end());
        auto found = findingsOf (damaged);
        std::sort (expected.begin(), expected.end());
        std::sort (found.begin(), found.end());
        EXPECT_EQ (found, expected);
    }
}
