#include "Export/DawProject/DawProjectArrangement.h"

#include "Core/Encoders/Plan/TempoPoints.h"
#include "Export/DawProject/DawProjectStructure.h"
#include "Export/Run/ExportPlanFacts.h"
#include "Export/Run/XmlChildren.h"
#include "Library/Database/QueryHelpers.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace
{
using exportPlanFacts::isWritableNote;
using exportPlanFacts::noteEnd;

constexpr const char* releaseVelocity = "0.787402";
constexpr double maxSampleRate = 2147483647.0;
constexpr double wholeRateTolerance = 0.000000001;

/** A clip length that is not written: the clip has no end. */
constexpr double noDuration = std::numeric_limits<double>::quiet_NaN();

using NoteList = std::vector<const tonvikExport::Note*>;

// Attribute names made once: an identifier made from a text looks it up in a shared pool
// under a lock, which a project of many thousand notes would do for every attribute.
const juce::Identifier timeAttribute ("time");
const juce::Identifier durationAttribute ("duration");
const juce::Identifier channelAttribute ("channel");
const juce::Identifier keyAttribute ("key");
const juce::Identifier velocityAttribute ("vel");
const juce::Identifier releaseAttribute ("rel");
const juce::Identifier numeratorAttribute ("numerator");
const juce::Identifier denominatorAttribute ("denominator");

/** Number texts of note times and lengths, which repeat throughout a project (grid positions),
    kept for one document so their digits are searched once. The cap keeps a project of
    unusual times from growing it without end. */
class NumberTexts
{
public:
    juce::String of (double value)
    {
        if (const auto found = texts.find (value); found != texts.end())
            return found->second;

        auto text = dawProjectNumber (value);

        if (texts.size() < maxTexts)
            texts.emplace (value, text);

        return text;
    }

private:
    static constexpr std::size_t maxTexts = 65536;
    std::unordered_map<double, juce::String> texts;
};

/** The text of velocity / 127 for each valid velocity, worked out once: finding the shortest
    digits of such a fraction is the dearest step of writing a note. */
const juce::String& velocityText (std::int32_t velocity)
{
    static const auto texts = []
    {
        std::array<juce::String, 128> all;

        for (std::size_t v = 0; v < all.size(); ++v)
            all[v] = dawProjectNumber (static_cast<double> (v) / 127.0);

        return all;
    }();
    return texts[static_cast<std::size_t> (velocity)];
}

/** The earliest start (the first of equal starts wins) and the latest end of a non-empty list. */
std::pair<double, double> spanOf (const NoteList& notes)
{
    auto start = notes.front()->start;
    auto end = noteEnd (*notes.front());

    for (const auto* note : notes)
    {
        start = std::min (start, note->start);
        end = std::max (end, noteEnd (*note));
    }

    return { start, end };
}

void appendNotes (juce::XmlElement& clip, const NoteList& notes, double clipTime, NumberTexts& numbers, DawProjectWriterIds& ids,
                  DawProjectWriteResult& result)
{
    auto* list = clip.createNewChildElement ("Notes");
    list->setAttribute ("id", ids.take());

    XmlChildren elements;
    for (const auto* note : notes)
    {
        auto& element = elements.add ("Note");
        element.setAttribute (timeAttribute, numbers.of (note->start - clipTime));
        element.setAttribute (durationAttribute, numbers.of (note->length));
        element.setAttribute (channelAttribute, note->channel);
        element.setAttribute (keyAttribute, note->pitch);
        element.setAttribute (velocityAttribute, velocityText (note->velocity));
        element.setAttribute (releaseAttribute, releaseVelocity);
        ++result.notesWritten;
    }
    elements.appendTo (*list);
}

void writeNotes (juce::XmlElement& clips, const NoteList& notes, double time, double duration, bool disabled,
                 const std::string& name, const std::string& color, NumberTexts& numbers, DawProjectWriterIds& ids,
                 DawProjectWriteResult& result)
{
    if (notes.empty())
        return;

    auto* clip = clips.createNewChildElement ("Clip");
    clip->setAttribute ("time", dawProjectNumber (time));

    if (! std::isnan (duration))
        clip->setAttribute ("duration", dawProjectNumber (duration));

    clip->setAttribute ("enable", disabled ? "false" : "true");

    if (! name.empty())
        clip->setAttribute ("name", QueryHelpers::utf8 (name));

    if (! color.empty())
        clip->setAttribute ("color", QueryHelpers::utf8 (color));

    appendNotes (*clip, notes, time, numbers, ids, result);
}

/** Notes of the list whose muted flag is as asked, in list order. */
NoteList withMute (const NoteList& notes, bool muted)
{
    NoteList chosen;

    for (const auto* note : notes)
        if (note->muted == muted)
            chosen.push_back (note);

    return chosen;
}

/** Writes the earliest-to-latest clip of a section-less list: unmuted notes first, muted after. */
void writeUnsectionedPasses (juce::XmlElement& clips, const NoteList& notes, const std::string& name, bool nameAlways,
                             NumberTexts& numbers, DawProjectWriterIds& ids, DawProjectWriteResult& result)
{
    for (const auto muted : { false, true })
    {
        const auto pass = withMute (notes, muted);

        if (pass.empty())
            continue;

        const auto [start, end] = spanOf (pass);

        if (! nameAlways)
        {
            writeNotes (clips, pass, start, end - start, muted, name, {}, numbers, ids, result);
            continue;
        }

        // A track without sections names its clip even with an empty name, and gives the length last.
        auto* clip = clips.createNewChildElement ("Clip");
        clip->setAttribute ("time", dawProjectNumber (start));
        clip->setAttribute ("enable", muted ? "false" : "true");
        clip->setAttribute ("name", QueryHelpers::utf8 (name));
        appendNotes (*clip, pass, start, numbers, ids, result);
        clip->setAttribute ("duration", dawProjectNumber (end - start));
    }
}

bool isValidSection (const tonvikExport::MidiSection& section)
{
    if (! std::isfinite (section.start) || section.start < 0 || ! std::isfinite (section.end))
        return false;

    return section.end < 0 || section.end > section.start;
}

void writeNoteClips (juce::XmlElement& clips, const tonvikExport::Track& track, NumberTexts& numbers, DawProjectWriterIds& ids,
                     DawProjectWriteResult& result)
{
    NoteList valid;

    for (const auto& note : track.notes)
    {
        if (isWritableNote (note))
            valid.push_back (&note);
        else
            addOmitted (result, track.name, TRANS ("Note has an invalid position, pitch, length or velocity").toStdString());
    }

    if (track.midiSections.empty())
    {
        writeUnsectionedPasses (clips, valid, track.name, true, numbers, ids, result);
        return;
    }

    const auto sectionCount = static_cast<std::int32_t> (track.midiSections.size());

    for (std::int32_t i = 0; i < sectionCount; ++i)
    {
        const auto& section = track.midiSections[static_cast<std::size_t> (i)];
        NoteList inSection;

        for (const auto* note : valid)
            if (note->section == i)
                inSection.push_back (note);

        const auto unmuted = withMute (inSection, false);
        const auto muted = withMute (inSection, true);

        if (! isValidSection (section))
        {
            for (std::size_t n = 0; n < unmuted.size() + muted.size(); ++n)
                addOmitted (result, track.name, TRANS ("MIDI section has an invalid position or length").toStdString());

            continue;
        }

        const auto duration = section.end >= 0 ? section.end - section.start : noDuration;
        writeNotes (clips, unmuted, section.start, duration, false, section.name, section.color, numbers, ids, result);
        writeNotes (clips, muted, section.start, duration, true, section.name, section.color, numbers, ids, result);
    }

    NoteList outside;

    for (const auto* note : valid)
    {
        if (note->section < -1 || note->section >= sectionCount)
            addOmitted (result, track.name, TRANS ("Note refers to a missing MIDI section").toStdString());
        else if (note->section == -1)
            outside.push_back (note);
    }

    writeUnsectionedPasses (clips, outside, track.name, false, numbers, ids, result);
}

bool hasValidNumbers (const tonvikExport::AudioSection& section)
{
    return std::isfinite (section.start) && std::isfinite (section.end) && std::isfinite (section.sampleStart)
        && std::isfinite (section.sampleEnd) && section.start >= 0 && section.end > section.start && section.sampleStart >= 0
        && section.sampleEnd > section.sampleStart;
}

/** The File element's target: the archive path of an embedded copy or the path on disk. False
    when the file should be embedded but cannot be opened. */
bool fillFile (juce::XmlElement& fileElement, const juce::File& sample, const juce::String& audioId, DawProjectSampleMode sampleMode,
               const juce::File& projectFolder, DawProjectArchive& archive)
{
    const auto fullPath = sample.getFullPathName();

    if (sampleMode == DawProjectSampleMode::Reference)
    {
        // A sample the export put beside the project sits in the folder that is renamed when
        // the export is published: only a path relative to the project file stays valid.
        fileElement.setAttribute ("path", sample.isAChildOf (projectFolder) ? sample.getRelativePathFrom (projectFolder) : fullPath);
        fileElement.setAttribute ("external", "true");
        return true;
    }

    auto archivePath = archive.embeddedPathOf (fullPath);

    if (archivePath.isEmpty())
    {
        auto stream = std::make_unique<juce::FileInputStream> (sample);

        if (! stream->openedOk())
            return false;

        archivePath = "audio/sample_" + audioId + sample.getFileExtension();
        archive.addEntry (std::move (stream), 0, archivePath, sample.getLastModificationTime());
        archive.rememberEmbedded (fullPath, archivePath);
    }

    fileElement.setAttribute ("path", archivePath);
    fileElement.setAttribute ("external", "false");
    return true;
}

void writeAudioClips (juce::XmlElement& clips, const tonvikExport::Track& track, DawProjectSampleMode sampleMode,
                      const juce::File& projectFolder, juce::AudioFormatManager& formats, DawProjectArchive& archive, DawProjectWriterIds& ids,
                      DawProjectWriteResult& result)
{
    // The files the written clips keep beside the ones they play, once each.
    std::vector<std::string> keptFiles;

    for (const auto& section : track.audioSections)
    {
        const auto& path = section.samplePath;
        const auto invalid = [&] { addOmitted (result, path, TRANS ("Audio section has invalid numbers or its sample file is missing").toStdString()); };

        // A stage before the writer gave up on this section and said why.
        if (! section.skipReason.empty())
        {
            addOmitted (result, path, section.skipReason);
            continue;
        }

        const auto pathText = QueryHelpers::utf8 (path);

        if (! hasValidNumbers (section) || ! juce::File::isAbsolutePath (pathText) || ! juce::File (pathText).existsAsFile())
        {
            invalid();
            continue;
        }

        const juce::File sample (pathText);
        int channels = 0;
        double rate = 0;
        std::int64_t length = 0;
        bool opened = false;

        if (std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (sample)); reader != nullptr)
        {
            opened = true;
            channels = static_cast<int> (reader->numChannels);
            rate = reader->sampleRate;
            length = reader->lengthInSamples;
        }

        const auto check = opened ? checkDawProjectSample (channels, rate, length, section.sampleEnd) : DawProjectSampleCheck::unreadable;

        if (check == DawProjectSampleCheck::unreadable)
        {
            addOmitted (result, path, TRANS ("Sample format could not be read").toStdString());
            continue;
        }

        if (check == DawProjectSampleCheck::unfit)
        {
            invalid();
            continue;
        }

        const auto span = section.end - section.start;

        if (! std::isfinite (span) || span <= 0)
        {
            addOmitted (result, path, TRANS ("Audio section has invalid beat positions").toStdString());
            continue;
        }

        auto* clip = clips.createNewChildElement ("Clip");
        clip->setAttribute ("time", dawProjectNumber (section.start));
        clip->setAttribute ("duration", dawProjectNumber (span));
        clip->setAttribute ("playStart", "0");
        clip->setAttribute ("contentTimeUnit", "beats");
        clip->setAttribute ("enable", track.muted || section.muted ? "false" : "true");
        clip->setAttribute ("name", sample.getFileNameWithoutExtension());

        auto* warps = clip->createNewChildElement ("Warps");
        warps->setAttribute ("timeUnit", "beats");
        warps->setAttribute ("contentTimeUnit", "seconds");
        auto* audio = warps->createNewChildElement ("Audio");
        const auto audioId = ids.take();
        audio->setAttribute ("id", audioId);
        audio->setAttribute ("duration", dawProjectNumber (static_cast<double> (length) / rate));
        audio->setAttribute ("channels", channels);
        audio->setAttribute ("sampleRate", static_cast<int> (std::llround (rate)));

        if (! fillFile (*audio->createNewChildElement ("File"), sample, audioId, sampleMode, projectFolder, archive))
        {
            // No clip may point at a file the archive does not hold.
            clips.removeChildElement (clip, true);
            addOmitted (result, path, TRANS ("The sample file cannot be read reliably").toStdString());
            continue;
        }

        auto* first = warps->createNewChildElement ("Warp");
        first->setAttribute ("time", "0");
        first->setAttribute ("contentTime", dawProjectNumber (section.sampleStart));
        auto* last = warps->createNewChildElement ("Warp");
        last->setAttribute ("time", dawProjectNumber (span));
        last->setAttribute ("contentTime", dawProjectNumber (section.sampleEnd));
        ++result.audioClipsWritten;
        if (! section.keptPath.empty() && std::find (keptFiles.begin(), keptFiles.end(), section.keptPath) == keptFiles.end())
            keptFiles.push_back (section.keptPath);
    }

    // A file a written clip keeps beside the one it plays travels in the archive, played by no clip.
    if (sampleMode != DawProjectSampleMode::Embed)
        return;
    for (const auto& kept : keptFiles)
    {
        const auto pathText = QueryHelpers::utf8 (kept);
        juce::XmlElement unplaced ("File");
        if (! juce::File::isAbsolutePath (pathText) || ! juce::File (pathText).existsAsFile())
            addOmitted (result, kept, TRANS ("The sample file is missing or its path is not absolute").toStdString());
        else if (! fillFile (unplaced, juce::File (pathText), ids.take(), sampleMode, projectFolder, archive))
            addOmitted (result, kept, TRANS ("The sample file cannot be read reliably").toStdString());
    }
}
} // namespace

DawProjectSampleCheck checkDawProjectSample (int channels, double sampleRate, std::int64_t lengthInSamples, double contentEnd)
{
    if (channels <= 0 || ! std::isfinite (sampleRate) || sampleRate <= 0 || sampleRate > maxSampleRate || lengthInSamples < 1)
        return DawProjectSampleCheck::unreadable;

    const auto rounded = std::round (sampleRate);

    if (rounded < 1 || std::abs (rounded - sampleRate) > wholeRateTolerance
        || static_cast<double> (lengthInSamples) / sampleRate < contentEnd)
        return DawProjectSampleCheck::unfit;

    return DawProjectSampleCheck::usable;
}

namespace
{
void addPointText (xmlText::AttributeLine& line, std::string_view name, const tonvikExport::PointText& text)
{
    if (text.own != nullptr)
        line.addPlain (name, *text.own);
    else
        line.addNumber (name, *text.number);
}

/** One point of the tempo automation, as the element of its attributes would be written. */
void appendRealPoint (std::string& out, int indentation, const tonvikExport::PointText& time, const tonvikExport::PointText& value,
                      bool ramp)
{
    auto line = xmlText::openTag (out, indentation, "RealPoint");
    addPointText (line, "time", time);
    addPointText (line, "value", value);
    line.addPlain ("interpolation", ramp ? "linear" : "hold");
    out += "/>";
}
} // namespace

juce::XmlElement& writeArrangementHead (juce::XmlElement& project, const tonvikExport::Plan& plan, const juce::String& tempoId,
                                        const juce::String& signatureId, DawProjectWriterIds& ids, DawProjectWriteResult& result,
                                        xmlText::LateChildren& late)
{
    auto* arrangement = project.createNewChildElement ("Arrangement");
    auto* lanes = arrangement->createNewChildElement ("Lanes");
    lanes->setAttribute ("id", ids.take());
    lanes->setAttribute ("timeUnit", "beats");

    if (! plan.markers.empty())
    {
        auto* markers = arrangement->createNewChildElement ("Markers");

        for (const auto& marker : plan.markers)
        {
            if (! std::isfinite (marker.beat) || marker.beat < 0)
            {
                addOmitted (result, marker.name, TRANS ("Marker has an invalid position").toStdString());
                continue;
            }

            auto* element = markers->createNewChildElement ("Marker");
            element->setAttribute ("time", dawProjectNumber (marker.beat));
            element->setAttribute ("name", QueryHelpers::utf8 (marker.name));
        }
    }

    // Kept for the text, written after the tree is made.
    const auto points = std::make_shared<const tonvikExport::TempoRampSplitResult> (
        tonvikExport::tempoPointsForTarget (plan.tempoChanges, plan.baseTempo, tonvikExport::TempoRampTarget::linearInBeats));
    addTempoRampRemarks (*points, result);

    std::vector<const tonvik::TempoChange*> signaturePoints;
    bool anyTempo = false;

    for (std::size_t i = 0; i < points->size(); ++i)
    {
        const auto& point = points->point (i);
        if (point.kind == "tempo")
            anyTempo = true;
        else if (point.kind == "signature")
            signaturePoints.push_back (&point);
    }

    if (anyTempo)
    {
        auto* automation = arrangement->createNewChildElement ("TempoAutomation");
        automation->setAttribute ("unit", "bpm");
        automation->setAttribute ("timeUnit", "beats");
        automation->createNewChildElement ("Target")->setAttribute ("parameter", tempoId);
        late[automation] = [points] (xmlText::ChildLines& lines)
        {
            for (std::size_t i = 0; i < points->size(); ++i)
            {
                const auto& point = points->point (i);
                if (point.kind != "tempo")
                    continue;
                const auto time = tonvikExport::timeOf (*points, i);
                const auto tempo = tonvikExport::tempoOf (*points, i);
                if (time.exists() && tempo.exists())
                    appendRealPoint (lines.out, lines.next(), time, tempo, point.form == "ramp");
            }
        };
    }

    if (! signaturePoints.empty())
    {
        auto* automation = arrangement->createNewChildElement ("TimeSignatureAutomation");
        automation->setAttribute ("timeUnit", "beats");
        automation->createNewChildElement ("Target")->setAttribute ("parameter", signatureId);

        XmlChildren elements;
        for (const auto* point : signaturePoints)
        {
            if (! point->time || point->numerator <= 0 || point->denominator <= 0)
                continue;

            auto& element = elements.add ("TimeSignaturePoint");
            element.setAttribute (timeAttribute, QueryHelpers::utf8 (*point->time));
            element.setAttribute (numeratorAttribute, point->numerator);
            element.setAttribute (denominatorAttribute, point->denominator);
        }
        elements.appendTo (*automation);
    }

    return *lanes;
}

void writeTrackLanes (juce::XmlElement& topLanes, const tonvikExport::Plan& plan, const std::vector<juce::String>& trackIds,
                      const std::vector<bool>& isGroup, DawProjectSampleMode sampleMode, const juce::File& projectFolder,
                      DawProjectArchive& archive, DawProjectWriterIds& ids, DawProjectWriteResult& result)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    NumberTexts numbers;

    for (std::size_t i = 0; i < plan.tracks.size(); ++i)
    {
        auto* lanes = topLanes.createNewChildElement ("Lanes");
        lanes->setAttribute ("id", ids.take());
        lanes->setAttribute ("track", trackIds[i]);
        auto* clips = lanes->createNewChildElement ("Clips");
        clips->setAttribute ("id", ids.take());

        if (isGroup[i])
            continue;

        writeNoteClips (*clips, plan.tracks[i], numbers, ids, result);
        writeAudioClips (*clips, plan.tracks[i], sampleMode, projectFolder, formats, archive, ids, result);
    }
}
