#pragma once

#include "Core/Music/ArrangementLanes.h"
#include "Core/AudioFiles/ExternalAudio.h"
#include "Core/Model/Project.h"
#include "Core/Data/XmlNode.h"
#include "Core/Data/XmlReader.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include <cstdint>
#include <string>

namespace tonvik::test
{
/** A checkable converted tree of `application` with one audio track of `clips` empty clips,
    one bar apart, under "Arrangement"/"Lanes"/"Clips": lane 0, clip i. */
inline XmlNode audioTree (const std::string& application, std::size_t clips)
{
    std::string xml = R"(<Project version="1.0"><Application name=")" + application + R"(" version=""/><Transport/>)"
                      R"(<Structure><Track id="t1" contentType="audio" name="Audio"><Channel role="regular" id="c1"/></Track></Structure>)"
                      R"(<Arrangement><Lanes timeUnit="beats"><Clips track="t1">)";
    for (std::size_t i = 0; i < clips; ++i)
        xml += "<Clip time=\"" + std::to_string (i * 4) + "\" duration=\"4\"/>";
    xml += "</Clips></Lanes></Arrangement></Project>";
    return *readXml (std::string_view (xml)).root;
}

/** What a content reader's audio step would do to a tree of audioTree: clip i gets the audio
    of resolution i when that has a path (with a stand-in header when it has none), and the
    last clip gets `extraPath` when its own resolution has no path. */
template <typename Resolutions>
void attachFoundAudio (XmlNode& tree, const Resolutions& resolutions, const std::string& extraPath)
{
    const AudioHeader anyHeader { "wav", "pcm", 1, 1, 44100, 16 };
    for (std::size_t i = 0; i < resolutions.size(); ++i)
        if (! resolutions[i].path.empty())
            arrangementClip (tree, 0, i)->children.push_back (externalAudioElement (resolutions[i].path, resolutions[i].header.value_or (anyHeader)));
    if (! extraPath.empty() && ! resolutions.empty() && resolutions.back().path.empty())
        arrangementClip (tree, 0, resolutions.size() - 1)->children.push_back (externalAudioElement (extraPath, anyHeader));
}

/** The analysis the project holds for a sample path, or null. */
inline const SampleAnalysis* analysisOf (const Project& project, const std::string& path)
{
    for (const auto& [samplePath, analysis] : project.sampleAnalyses)
        if (samplePath == path)
            return &analysis;
    return nullptr;
}

/** A choice made by hand. */
inline SampleChoice choiceFor (std::int64_t id, std::string lookupPath, std::string chosenPath, std::string scope = {})
{
    SampleChoice choice;
    choice.id = id;
    choice.scope = std::move (scope);
    choice.lookupPath = std::move (lookupPath);
    choice.chosenPath = std::move (chosenPath);
    choice.rule = SampleChoice::byHand;
    return choice;
}
} // namespace tonvik::test
