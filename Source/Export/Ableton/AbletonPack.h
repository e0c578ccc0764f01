#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

/** One note of a clip, kept out of the element tree until the text is written: as elements
    with their attributes, the notes of a large set are most of its allocations. */
struct AbletonNoteEvent
{
    double time = 0;
    double duration = 0;
    std::int32_t velocity = 0;
    bool enabled = true;
    int id = 0;
};

/** One key track of a clip: a copy of the clip's key track prototype with this id, key and notes. */
struct AbletonKeyTrack
{
    int id = 0;
    std::int32_t pitch = 0;
    std::vector<AbletonNoteEvent> notes;
};

struct AbletonKeyTracks
{
    std::shared_ptr<const juce::XmlElement> prototype;
    std::vector<AbletonKeyTrack> keys;
};

/** The key tracks of each clip's "KeyTracks" element, written after its children. */
using AbletonNoteEvents = std::unordered_map<const juce::XmlElement*, AbletonKeyTracks>;

/** One "FloatEvent" of an automation envelope, kept out of the element tree as the notes are:
    a tempo course split into steps is tens of thousands of them. */
struct AbletonFloatEvent
{
    int id = 0;
    double time = 0;
    double value = 0;
};

/** The float events of each envelope's "Events" element, written after its children. */
using AbletonFloatEvents = std::unordered_map<const juce::XmlElement*, std::vector<AbletonFloatEvent>>;

/** The document's text exactly as XmlElement::toString gives it with its default format,
    had each element of `notes` its key tracks and each element of `events` its float events
    as children. */
std::string abletonDocumentText (const juce::XmlElement& document, const AbletonNoteEvents& notes = {},
                                 const AbletonFloatEvents& events = {});

/** Writes the document's text (as abletonDocumentText gives it) gzip-packed to "<file>.tmp"
    beside `file` and moves it over `file`. A leftover temporary file is replaced; on any
    failure it is deleted again and `file` is untouched. The document is freed as soon as its
    text is written, while the packing still runs. Returns the error, which names the file when
    it could not be written; empty on success. */
juce::String writeAbletonPack (std::unique_ptr<juce::XmlElement> document, const AbletonNoteEvents& notes, const juce::File& file,
                               const AbletonFloatEvents& events = {});
