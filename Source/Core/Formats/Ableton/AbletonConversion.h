#pragma once

#include "Core/Formats/Ableton/Samples/SampleReference.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Music/ProjectDevice.h"
#include "Core/Music/ProjectSamples.h"
#include "Core/Music/Value.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** Where a Live set says it comes from. */
struct AbletonSource
{
    /** The root's "Creator", e.g. "Ableton Live 10.1.7"; empty when missing. */
    std::string creator;

    /** "MinorVersion/SchemaChangeCount", each part only when present and not empty. */
    std::string version;

    bool operator== (const AbletonSource&) const = default;
};

/** The result of converting one Live set. A failed conversion carries its error and nothing
    else: what the passes gathered before the failure is dropped. */
struct AbletonConversion
{
    /** The DAWproject-shaped "Project" element; absent when the conversion failed. */
    std::optional<XmlNode> project;

    /** In the order in which the passes added them. */
    std::vector<ImportFinding> findings;

    AbletonSource source;

    /** Audio files referenced by audio clips. */
    std::vector<SampleReference> samples;

    /** Audio files referenced inside instruments, one to one with `instrumentSamples`. */
    std::vector<SampleReference> instrumentSampleRefs;
    std::vector<InstrumentSample> instrumentSamples;

    /** Built-in devices and plugins of all tracks. */
    std::vector<ProjectDevice> devices;

    /** The key the set declares, e.g. "D minor". */
    Value<std::string> key = Value<std::string>::none ("keine Tonart im Set");

    /** Empty on success; an English reason otherwise. */
    std::string error;
};

/** Converts a Live set tree (root element "Ableton") into the DAWproject-shaped tree with its
    findings, sample references (audio clips and instruments), devices and declared key. `setPath` is the set's path in slash form. Pure; never
    throws for bad input: every refusal is the `error` text. */
AbletonConversion convertAbleton (const XmlNode& root, const std::string& setPath);

/** The first pass of convertAbleton: root checks, application, tracks, transport, arrangement
    skeleton and scenes. Fills `project`, `findings` and `source`, or `error`. */
AbletonConversion convertAbletonStructure (const XmlNode& root);

/** The key the set declares, or why it has none; may append "ableton_leiter_nicht_dur_moll". */
Value<std::string> declaredKey (const XmlNode& root, std::vector<ImportFinding>& findings);

/** Stable-sorts the children of "Project" into Application, Transport, Structure, Arrangement,
    Scenes. Returns an error text naming the first child that has no place there, empty when
    every child has one (the children are then sorted). */
std::string sortProjectChildren (XmlNode& project);
} // namespace tonvik
