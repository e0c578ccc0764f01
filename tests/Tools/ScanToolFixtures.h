#pragma once

#include "App/TonvikLocalisation.h"
#include "Scan/SampleFixtures.h"
#include "Scan/ScanFixtures.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace tonvik::test
{
/** Points the tools started meanwhile at a fresh data folder of their own, made at once
    unless the tools are to make it. */
class OwnDataFolder
{
public:
    explicit OwnDataFolder (const juce::File& folder, bool made = true)
        : before (juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {}))
    {
        if (made)
            folder.createDirectory();
        ::setenv ("XDG_DATA_HOME", folder.getFullPathName().toRawUTF8(), 1);
    }
    ~OwnDataFolder() { ::setenv ("XDG_DATA_HOME", before.toRawUTF8(), 1); }

private:
    juce::String before;
};

/** Gives the tools started meanwhile a system language of their own: `lang` as LANG, with
    LC_ALL and LC_MESSAGES, which would outrank it, unset. */
class OwnSystemLanguage
{
public:
    explicit OwnSystemLanguage (const char* lang)
    {
        for (const char* name : names)
            before.push_back (std::getenv (name) != nullptr ? std::optional<std::string> (std::getenv (name)) : std::nullopt);
        ::unsetenv ("LC_ALL");
        ::unsetenv ("LC_MESSAGES");
        ::setenv ("LANG", lang, 1);
    }
    ~OwnSystemLanguage()
    {
        for (std::size_t i = 0; i < std::size (names); ++i)
            if (before[i])
                ::setenv (names[i], before[i]->c_str(), 1);
            else
                ::unsetenv (names[i]);
    }

private:
    static constexpr const char* names[] = { "LC_ALL", "LC_MESSAGES", "LANG" };
    std::vector<std::optional<std::string>> before;
};

/** The translations of a shipped language as the current ones, for as long as it lives. */
struct InstalledLanguage
{
    explicit InstalledLanguage (const char* code)
    {
        juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (TonvikLocalisation::translationFor (code), false));
    }
    ~InstalledLanguage() { juce::LocalisedStrings::setCurrentMappings (nullptr); }
};

/** A DAWproject with notes and two audio clips: one whose take lies at `take`, one whose take
    is gone, so that the library holds samples, missing samples and their uses. */
inline juce::File writeProjectWithTakes (const juce::File& file, const juce::File& take, const std::string& trackName)
{
    const std::string audio = R"(<Clip time="0" duration="4"><Audio duration="0.1" channels="1" sampleRate="44100">)";
    const std::string xml =
        R"(<Project version="1.0"><Application name="Test" version="1"/>)"
        R"(<Transport><Tempo id="t0" unit="bpm" value="120"/><TimeSignature id="t1" numerator="4" denominator="4"/></Transport>)"
        R"(<Structure><Track id="tr1" name=")" + trackName + R"(" contentType="audio"/>)"
        R"(<Track id="tr2" name="Keys" contentType="notes"/></Structure>)"
        R"(<Arrangement id="a1"><Lanes timeUnit="beats" id="l0"><Lanes track="tr1" id="l1"><Clips id="c0">)"
        + audio + R"(<File path=")" + take.getFullPathName().toStdString() + R"(" external="true"/></Audio></Clip>)"
        + audio + R"(<File path="/Users/somebody/Old Place/)" + trackName + R"(.wav" external="true"/></Audio></Clip>)"
        R"(</Clips></Lanes><Lanes track="tr2" id="l2"><Clips id="c1"><Clip time="0" duration="4"><Notes id="n1">)"
        R"(<Note time="0" duration="1" channel="0" key="60" vel="0.8"/><Note time="1" duration="1" channel="0" key="64" vel="0.5"/>)"
        R"(</Notes></Clip></Clips></Lanes></Lanes></Arrangement></Project>)";
    const auto zip = buildZip ({ { { "project.xml", bytesOf (xml) } } });
    file.getParentDirectory().createDirectory();
    file.replaceWithData (zip.data(), zip.size());
    return file;
}

/** A mono take of one second of sound, whose probe computes its sound features; written
    (with its folders) at `file`. */
inline juce::File writeTake (const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    const auto wav = sineWav (1, 44100);
    file.replaceWithData (wav.data(), wav.size());
    return file;
}
} // namespace tonvik::test
