#pragma once

// Renoise songs written in code: the parts of "Song.xml" a test names, as text, and the
// ".xrns" archive around it.

#include "Core/ArchiveFixtures.h"
#include "Core/Formats/Renoise/RenoiseSong.h"
#include "Core/Data/XmlReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tonvik::test
{
inline std::string element (const std::string& name, const std::string& inner) { return "<" + name + ">" + inner + "</" + name + ">"; }

/** A note column: note text, then instrument, volume and delay cells when not empty. */
inline std::string noteColumn (const std::string& note, const std::string& instrument = "", const std::string& volume = "",
                               const std::string& delay = "")
{
    std::string inner = element ("Note", note);
    if (! instrument.empty())
        inner += element ("Instrument", instrument);
    if (! volume.empty())
        inner += element ("Volume", volume);
    if (! delay.empty())
        inner += element ("Delay", delay);
    return element ("NoteColumn", inner);
}

inline std::string effectColumn (const std::string& number, const std::string& value = "00")
{
    return element ("EffectColumn", element ("Value", value) + element ("Number", number));
}

/** A line: `index` is written as given, so tests can give texts that do not read. */
inline std::string line (const std::string& index, const std::string& noteColumns, const std::string& effectColumns = "")
{
    std::string inner = element ("NoteColumns", noteColumns);
    if (! effectColumns.empty())
        inner += element ("EffectColumns", effectColumns);
    return "<Line index=\"" + index + "\">" + inner + "</Line>";
}

inline std::string patternTrack (const std::string& lines, const std::string& alias = "-1")
{
    return element ("PatternTrack", element ("Lines", lines) + element ("AliasPatternIndex", alias));
}

inline std::string pattern (const std::string& numberOfLines, const std::string& tracks, const std::string& name = "")
{
    return element ("Pattern", element ("NumberOfLines", numberOfLines) + (name.empty() ? "" : element ("Name", name)) + element ("Tracks", tracks));
}

/** A sequence entry of the current layout. */
inline std::string entry (const std::string& pattern, const std::vector<int>& muted = {}, bool sectionStart = false,
                          const std::string& sectionName = "")
{
    std::string mutes;
    for (const auto track : muted)
        mutes += element ("MutedTrack", std::to_string (track));
    return element ("SequenceEntry", element ("Pattern", pattern) + element ("IsSectionStart", sectionStart ? "true" : "false")
                                         + element ("SectionName", sectionName) + (muted.empty() ? "" : element ("MutedTracks", mutes)));
}

inline std::string sequence (const std::string& entries) { return element ("PatternSequence", element ("SequenceEntries", entries)); }

inline std::string sequencerTrack (const std::string& name, const std::string& more = "")
{
    return element ("SequencerTrack", element ("Name", name) + more);
}

inline std::string globalSongData (const std::string& lpb = "4", const std::string& more = "")
{
    return element ("GlobalSongData", element ("BeatsPerMin", "125") + (lpb.empty() ? "" : element ("LinesPerBeat", lpb))
                                          + element ("SignatureNumerator", "4") + element ("SignatureDenominator", "4") + more);
}

/** The parts of one song; each is a complete element text or empty. */
struct SongSpec
{
    int docVersion = 63;
    std::string globals = globalSongData();
    std::string instruments {};
    std::string tracks = element ("Tracks", sequencerTrack ("Track 01") + element ("SequencerMasterTrack", element ("Name", "Master")));
    std::string patterns {};
    std::string sequence {};
};

inline std::string songText (const SongSpec& spec, const std::string& version = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><RenoiseSong doc_version=\"" + (version.empty() ? std::to_string (spec.docVersion) : version)
         + "\">" + spec.globals + spec.instruments + spec.tracks
         + (spec.patterns.empty() ? "" : element ("PatternPool", element ("Patterns", spec.patterns))) + spec.sequence + "</RenoiseSong>";
}

/** The song as the reader would hand it over, without the reader's own steps. */
inline RenoiseSong songOf (const SongSpec& spec)
{
    auto read = readXml (songText (spec));
    EXPECT_TRUE (read.root) << (read.errors.empty() ? "" : read.errors.front());
    RenoiseSong song;
    if (read.root)
        song.root = std::move (*read.root);
    song.docVersion = spec.docVersion;
    return song;
}

/** A ".xrns" archive of a "Song.xml" and further entries. */
inline Bytes xrnsOf (const std::string& songXml, std::vector<ZipFixtureEntry> more = {})
{
    ZipFixture zip;
    zip.entries.push_back ({ "Song.xml", bytesOf (songXml) });
    for (auto& entry : more)
        zip.entries.push_back (std::move (entry));
    return buildZip (zip);
}

/** Each element's attributes as "name=value" words, for short comparisons. */
inline std::vector<std::string> attributesOf (const std::vector<XmlNode>& notes)
{
    std::vector<std::string> texts;
    for (const auto& note : notes)
    {
        std::string text;
        for (const auto& [name, value] : note.attributes)
            text += (text.empty() ? "" : " ") + name + "=" + value;
        texts.push_back (text);
    }
    return texts;
}
} // namespace tonvik::test
