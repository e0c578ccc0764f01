#pragma once

// Studio One songs built in code: a small UBJSON writer for note, bend and automation entries,
// and a song archive made of the XML documents a song holds, each given as the text inside its
// outer element. The defaults are a song as Studio One 5 saves it: byte-order marks, "x:id"
// attributes, one constant tempo of 120 bpm in 4/4 and a key entry without a scale.

#include "Core/ArchiveFixtures.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tonvik::test::studioone
{
inline void putBigEndian (Bytes& out, std::uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back (static_cast<std::uint8_t> (value >> (8 * i)));
}

inline Bytes ubLength (std::size_t length)
{
    Bytes out { 'l' };
    putBigEndian (out, length, 4);
    return out;
}

inline Bytes ubInt (std::int64_t value)
{
    Bytes out { 'L' };
    putBigEndian (out, static_cast<std::uint64_t> (value), 8);
    return out;
}

inline Bytes ubNum (double value)
{
    std::uint64_t bits = 0;
    std::memcpy (&bits, &value, sizeof bits);
    Bytes out { 'D' };
    putBigEndian (out, bits, 8);
    return out;
}

inline Bytes ubStr (std::string_view text)
{
    Bytes out { 'S' };
    appendBytes (out, ubLength (text.size()));
    appendBytes (out, bytesOf (text));
    return out;
}

inline Bytes ubArr (const std::vector<Bytes>& items)
{
    Bytes out { '[' };
    for (const auto& item : items)
        appendBytes (out, item);
    out.push_back (']');
    return out;
}

inline Bytes ubObj (const std::vector<std::pair<std::string, Bytes>>& members)
{
    Bytes out { '{' };
    for (const auto& [key, value] : members)
    {
        appendBytes (out, ubLength (key.size()));
        appendBytes (out, bytesOf (key));
        appendBytes (out, value);
    }
    out.push_back ('}');
    return out;
}

inline Bytes ubNote (double start, double length, int pitch, double velocity = 0.8)
{
    return ubObj ({ { "start", ubNum (start) }, { "length", ubNum (length) }, { "pitch", ubInt (pitch) }, { "velocity", ubNum (velocity) } });
}

/** A UBJSON note file in musical time. */
inline Bytes noteFile (const std::vector<Bytes>& notes, const std::vector<Bytes>& envelopes = {})
{
    std::vector<std::pair<std::string, Bytes>> members { { "timeFormat", ubInt (2) }, { "events", ubArr (notes) } };
    if (! envelopes.empty())
        members.push_back ({ "envelopes", ubArr (envelopes) });
    return ubObj (members);
}

/** An envelope of "Control/" + number with (start, value) points. */
inline Bytes envelope (int number, const std::vector<std::pair<double, double>>& points)
{
    std::vector<Bytes> events;
    for (const auto& [start, value] : points)
        events.push_back (ubObj ({ { "start", ubNum (start) }, { "value", ubNum (value) } }));
    return ubObj ({ { "identity", ubStr ("Control/" + std::to_string (number)) }, { "events", ubArr (events) } });
}

/** Data with an "events" array of `count` points, as bend and automation entries hold. */
inline Bytes eventsEntry (int count)
{
    std::vector<Bytes> events;
    for (int i = 0; i < count; ++i)
        events.push_back (ubObj ({ { "start", ubNum (i) }, { "value", ubNum (0.5) } }));
    return ubObj ({ { "events", ubArr (events) } });
}

inline const std::string byteOrderMark = "\xEF\xBB\xBF";

inline std::string tempoMap (const std::string& segments = "<TempoMapSegment x:id=\"s\" tempo=\"0.5\" curveType=\"0\"/>")
{
    return "<TempoMap x:id=\"tempoMap\">" + segments + "</TempoMap>";
}

inline std::string signatureMap (const std::string& segments = "<TimeSignatureMapSegment numerator=\"4\" denominator=\"4\"/>")
{
    return "<TimeSignatureMap x:id=\"timeSignatureMap\">" + segments + "</TimeSignatureMap>";
}

inline std::string keyMap (const std::string& entries = "<KeySignatureMapSegment root=\"0\" scale=\"\"/>")
{
    return "<KeySignatureMap x:id=\"keySignatureMap\">" + entries + "</KeySignatureMap>";
}

struct Song
{
    std::string generator = "Studio One/5.3.0.65413";
    std::string timeContext = tempoMap() + signatureMap() + keyMap();
    std::string tracks;     ///< children of the Tracks list
    std::string rootExtra;  ///< further children of Root
    std::string songExtra;  ///< children of the document element beside Root
    std::string mediaPool;  ///< children of the media pool
    std::string trackDevices; ///< musictrackdevice.xml content; absent when empty
    std::string mixer;        ///< audiomixer.xml content; absent when empty
    std::string synths;       ///< audiosynthfolder.xml content; absent when empty
    std::vector<ZipFixtureEntry> entries; ///< note files, bend data, presets...
    bool withRoot = true;
};

inline std::string songXml (const Song& song)
{
    std::string root = song.withRoot ? "<Attributes x:id=\"Root\" name=\"Song\"><Attributes x:id=\"timeContext\">" + song.timeContext
                                           + "</Attributes><List x:id=\"Tracks\">" + song.tracks + "</List>" + song.rootExtra + "</Attributes>"
                                     : std::string();
    return byteOrderMark + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Song x:id=\"song\">" + root + song.songExtra + "</Song>";
}

/** The song archive; entries stored and deflated by turns, with a directory entry among them. */
inline Bytes songBytes (const Song& song)
{
    ZipFixture zip;
    const auto add = [&zip] (std::string name, const std::string& text, std::uint16_t method)
    { zip.entries.push_back ({ std::move (name), bytesOf (text), method }); };
    add ("metainfo.xml",
         byteOrderMark + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MetaInformation><Attribute id=\"Document:Title\" value=\"x\"/>"
             + "<Attribute id=\"Document:Generator\" value=\"" + song.generator + "\"/></MetaInformation>",
         0);
    add ("Song/", "", 0);
    add ("Song/song.xml", songXml (song), 8);
    add ("Song/mediapool.xml", byteOrderMark + "<MediaPool x:id=\"pool\">" + song.mediaPool + "</MediaPool>", 0);
    if (! song.trackDevices.empty())
        add ("Devices/musictrackdevice.xml", "<MusicTrackDevice>" + song.trackDevices + "</MusicTrackDevice>", 8);
    if (! song.mixer.empty())
        add ("Devices/audiomixer.xml", "<AudioMixer>" + song.mixer + "</AudioMixer>", 8);
    if (! song.synths.empty())
        add ("Devices/audiosynthfolder.xml", "<AudioSynthFolder>" + song.synths + "</AudioSynthFolder>", 0);
    for (const auto& entry : song.entries)
        zip.entries.push_back (entry);
    return buildZip (zip);
}

inline ZipFixtureEntry entry (std::string name, Bytes content)
{
    return { std::move (name), std::move (content), 8 };
}

inline std::string uid (const std::string& xid, const std::string& value)
{
    return "<UID x:id=\"" + xid + "\" uid=\"" + value + "\"/>";
}

/** A music track whose Events list holds `events`. */
inline std::string musicTrack (const std::string& name, const std::string& channel, const std::string& events, const std::string& extra = {})
{
    return "<MediaTrack name=\"" + name + "\" mediaType=\"Music\"" + extra + ">" + (channel.empty() ? "" : uid ("channelID", channel))
         + "<List x:id=\"Events\">" + events + "</List></MediaTrack>";
}

inline std::string audioTrack (const std::string& name, const std::string& channel, const std::string& events, const std::string& extra = {})
{
    return "<MediaTrack name=\"" + name + "\" mediaType=\"Audio\" tempoFollow=\"2\"" + extra + ">"
         + (channel.empty() ? "" : uid ("channelID", channel)) + "<List x:id=\"Events\">" + events + "</List></MediaTrack>";
}

/** A music part playing the note file of media clip `clip`. */
inline std::string musicPart (const std::string& clip, const std::string& attributes = "start=\"0\" length=\"4\"")
{
    return "<MusicPart " + attributes + " timeFormat=\"2\" clipID=\"" + clip + "\"/>";
}

/** The media-pool entry of a music clip whose note data is the entry `entryName`. */
inline std::string musicClip (const std::string& clip, const std::string& entryName)
{
    return "<MusicClip mediaID=\"" + clip + "\"><Url x:id=\"dataPath\" url=\"media:///" + entryName + "\"/></MusicClip>";
}

/** A media-pool audio clip of 1 s at 44.1 kHz in stereo, with the given extra children. */
inline std::string audioClip (const std::string& clip, const std::string& url, const std::string& children = {},
                              const std::string& format = "frameCount=\"44100\" sampleRate=\"44100\" numChannels=\"2\"")
{
    return "<AudioClip mediaID=\"" + clip + "\"><Url x:id=\"path\" url=\"" + url + "\"/><AudioFormat x:id=\"format\" " + format + "/>"
         + children + "</AudioClip>";
}

/** A bend element pointing at the bend entry `name`. */
inline std::string bendMarkers (const std::string& name)
{
    return "<Url x:id=\"bendMarkers\" url=\"media://" + name + "\"/>";
}

/** The Studio One 5 song of a single audio track "normal file" feeding the main channel, with
    four one-second events in seconds, each on its own file, and an empty bend entry per clip. */
inline Song studioOneFiveSong (int bentClips = 0)
{
    Song song;
    std::string events;
    for (int i = 0; i < 4; ++i)
    {
        const auto id = std::to_string (i);
        events += "<AudioEvent name=\"Take " + id + "\" clipID=\"{C" + id + "}\" start=\"" + std::to_string (2 * i)
                + "\" length=\"1\" offset=\"0\" timeFormat=\"0\"/>";
        song.mediaPool += audioClip ("{C" + id + "}", "file:///C:/Users/me/Songs/Take%20" + id + ".wav", bendMarkers ((i % 2 == 0 ? "/Bends/bend" : "Bends/bend") + id + ".bend"));
        song.entries.push_back (entry ("Bends/bend" + id + ".bend", eventsEntry (i < bentClips ? 1 : 0)));
    }
    song.tracks = audioTrack ("normal file", "{T}", events);
    song.mixer = "<AudioTrackChannel label=\"normal file\" gain=\"1\">" + uid ("uniqueID", "{T}")
               + "<Connection x:id=\"destination\" objectID=\"{M}/Input\"/></AudioTrackChannel>"
               + "<AudioOutputChannel label=\"Main\" gain=\"1\">" + uid ("uniqueID", "{M}") + "</AudioOutputChannel>";
    return song;
}
} // namespace tonvik::test::studioone
