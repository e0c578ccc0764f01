#include "Core/AudioFixtures.h"
#include "Core/JsonReader.h"
#include "Core/JsonValue.h"
#include "Library/TonvikDatabase.h"
#include "Scan/ScanFixtures.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace
{
using namespace tonvik::test;

/** The tool's last line, read as JSON; a null value when it is none. */
tonvik::JsonValue summaryOf (const std::string& output)
{
    auto text = juce::String (output).trim();
    text = text.fromLastOccurrenceOf ("\n", false, false);
    auto read = tonvik::readJson (text.toRawUTF8(), text.getNumBytesAsUTF8());
    EXPECT_TRUE (read.value) << read.error << ": " << output;
    return read.value ? std::move (*read.value) : tonvik::JsonValue();
}

std::int64_t field (const tonvik::JsonValue& summary, const char* name)
{
    return tonvik::jsonInteger (summary.member (name)).value_or (-1);
}

/** The data folder the tool uses: the test process's XDG_DATA_HOME, which the child inherits. */
juce::File libraryFile()
{
    return TonvikPaths().dataFolder.getChildFile ("tonvik.db");
}

TEST (ScanTool, ScansAFolderIntoTheLibraryAndReportsWhatItDid)
{
    const auto music = juce::File (freshFolder ("music").string());
    writeDawProject (music.getChildFile ("a.dawproject"));
    writeDawProject (music.getChildFile ("Album/b.dawproject"));
    const auto bad = music.getChildFile ("Album/bad.dawproject");
    ASSERT_TRUE (bad.replaceWithText ("no archive"));
    const auto samples = juce::File (freshFolder ("samples").string());

    auto [output, exitCode] = runTool (TONVIK_SCAN, { "--sample-folders", samples.getFullPathName(), "--", music.getFullPathName() });
    EXPECT_EQ (exitCode, 0) << "an unreadable file is a result";
    auto summary = summaryOf (output);
    EXPECT_EQ (field (summary, "found"), 3);
    EXPECT_EQ (field (summary, "read"), 2);
    EXPECT_EQ (field (summary, "failed"), 1);
    EXPECT_EQ (field (summary, "unchanged"), 0);
    EXPECT_EQ (field (summary, "missing"), 0);
    EXPECT_EQ (field (summary, "missingSamples"), 0);
    EXPECT_TRUE (tonvik::jsonNumber (summary.member ("seconds")).has_value());
    const auto* failures = summary.member ("failures");
    ASSERT_NE (failures, nullptr);
    ASSERT_EQ (failures->items.size(), 1u);
    EXPECT_EQ (*tonvik::jsonString (failures->items[0].member ("file")), bad.getFullPathName().toStdString());
    EXPECT_FALSE (tonvik::jsonString (failures->items[0].member ("reason"))->empty());

    {
        TonvikDatabase reader;
        ASSERT_TRUE (reader.open (libraryFile(), TonvikDatabase::Role::Reader)) << reader.lastError;
        TonvikDatabase::Statement setting (reader, "SELECT value FROM app_config WHERE key = 'sample_folders'");
        ASSERT_EQ (sqlite3_step (setting.stmt), SQLITE_ROW);
        EXPECT_EQ (juce::String::fromUTF8 (reinterpret_cast<const char*> (sqlite3_column_text (setting.stmt, 0))),
                   samples.getFullPathName());
    }

    std::tie (output, exitCode) = runTool (TONVIK_SCAN, { music.getFullPathName() });
    summary = summaryOf (output);
    EXPECT_EQ (field (summary, "read"), 0);
    EXPECT_EQ (field (summary, "unchanged"), 2);
    EXPECT_EQ (field (summary, "failed"), 1);

    std::tie (output, exitCode) = runTool (TONVIK_SCAN, { "--again", music.getFullPathName() });
    EXPECT_EQ (field (summaryOf (output), "read"), 2);

    ASSERT_TRUE (music.getChildFile ("a.dawproject").deleteFile());
    std::tie (output, exitCode) = runTool (TONVIK_SCAN, { music.getFullPathName() });
    EXPECT_EQ (field (summaryOf (output), "missing"), 1);
}

TEST (ScanTool, SampleFoldersFindTheSamplesAProjectLostTrackOf)
{
    // The project names a take where it no longer is; the take now lies in a sample folder.
    const auto music = juce::File (freshFolder ("music").string());
    const auto samples = juce::File (freshFolder ("samples").string());
    const auto take = samples.getChildFile ("Moved/take.wav");
    ASSERT_TRUE (take.getParentDirectory().createDirectory());
    const auto wav = pcmWav ({ .channels = 1 }, 4410);
    ASSERT_TRUE (take.replaceWithData (wav.data(), wav.size()));
    const std::string xml =
        R"(<Project version="1.0"><Application name="Test" version="1"/>)"
        R"(<Transport><Tempo id="t0" unit="bpm" value="120"/><TimeSignature id="t1" numerator="4" denominator="4"/></Transport>)"
        R"(<Structure><Track id="tr1" name="Audio" contentType="audio"/></Structure>)"
        R"(<Arrangement id="a1"><Lanes timeUnit="beats" id="l0"><Lanes track="tr1" id="l1"><Clips id="c0">)"
        R"(<Clip time="0" duration="4"><Audio duration="0.1" channels="1" sampleRate="44100">)"
        R"(<File path="/Users/somebody/Old Place/take.wav" external="true"/></Audio></Clip>)"
        R"(</Clips></Lanes></Lanes></Arrangement></Project>)";
    const auto zip = buildZip ({ { { "project.xml", bytesOf (xml) } } });
    ASSERT_TRUE (music.getChildFile ("song.dawproject").replaceWithData (zip.data(), zip.size()));

    auto [output, exitCode] = runTool (TONVIK_SCAN, { music.getFullPathName() });
    EXPECT_EQ (exitCode, 0);
    EXPECT_EQ (field (summaryOf (output), "read"), 1);
    EXPECT_EQ (field (summaryOf (output), "missingSamples"), 1);

    std::tie (output, exitCode) = runTool (TONVIK_SCAN, { "--again", "--sample-folders", samples.getFullPathName(), "--",
                                                          music.getFullPathName() });
    EXPECT_EQ (exitCode, 0);
    EXPECT_EQ (field (summaryOf (output), "read"), 1);
    EXPECT_EQ (field (summaryOf (output), "missingSamples"), 0);
}

TEST (ScanTool, AScanThatCannotRunOrWrongArgumentsExitWithOne)
{
    const auto absent = juce::File (freshFolder ("gone").string()).getChildFile ("absent");
    auto [output, exitCode] = runTool (TONVIK_SCAN, { absent.getFullPathName() });
    EXPECT_EQ (exitCode, 1);
    EXPECT_EQ (field (summaryOf (output), "found"), 0);

    for (const auto& arguments : { juce::StringArray(), juce::StringArray { "--again" }, juce::StringArray { "--fast", "/tmp" } })
    {
        std::tie (output, exitCode) = runTool (TONVIK_SCAN, arguments);
        EXPECT_EQ (exitCode, 1) << arguments.joinIntoString (" ");
        EXPECT_TRUE (output.empty());
    }
}
} // namespace
