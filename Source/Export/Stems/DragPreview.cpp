/*
 * Builds what a drag preview shows: title, badge, a line of detail, and a waveform or note
 * picture. fromFile sends a MIDI file through notesOf, whose notes and length then feed pictureOf
 * and midiFileDetail; other files are read as audio, with the waveform supplied by the caller.
 * fromMidiData makes the same kind of picture from notes already at hand, without opening the
 * file. Whatever cannot be read or worked out is left empty, while title and badge are still set.
 */
#include "Export/Stems/DragPreview.h"

#include "Core/Music/Ticks.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace DragPreview
{
namespace
{
constexpr double pictureTicksPerQuarter = 960.0;
const double tickLimit = 9223372036854775808.0; // 2^63

juce::String joined (const juce::StringArray& parts)
{
    return parts.joinIntoString ("  ");
}

juce::String secondsText (double seconds)
{
    // SECONDS is a placeholder inside the translated text, so each language can put the number
    // where it belongs.
    return TRANS ("SECONDS s").replace ("SECONDS", numberText (seconds, 1));
}

juce::String audioDetail (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        return {};

    // Each part is added only when its value is usable: 441000 samples at 44100 Hz and 16 bit give
    // 10 s, 44.1 kHz and 16 bit.
    juce::StringArray parts;
    const double rate = reader->sampleRate;
    if (rate > 0.0 && reader->lengthInSamples > 0)
        parts.add (secondsText ((double) reader->lengthInSamples / rate));
    if (rate > 0.0)
        parts.add (rate >= 1000.0 ? numberText (rate / 1000.0, 1) + " kHz" : numberText (rate, 0) + " Hz");
    if (reader->bitsPerSample != 0)
        parts.add (juce::String ((int) reader->bitsPerSample) + " bit");
    return joined (parts);
}

struct Edge
{
    double tick = 0.0;
    int track = 0;
    bool on = false;
    int channel = 1;
    int pitch = 0;
    int velocity = 0;
};

struct Span
{
    double start = 0.0;
    double end = 0.0;
    bool ended = false;
    bool dropped = false;
    int channel = 1;
    int pitch = 0;
    int velocity = 0;
};

std::optional<std::int64_t> pictureTick (double tick, int ticksPerQuarter)
{
    // At 480 ticks per quarter, tick 720 becomes 1440.
    const double converted = std::round (tick * pictureTicksPerQuarter / ticksPerQuarter);
    // Casting a double beyond the 64-bit range is undefined, so such ticks, infinity and NaN are
    // turned away first.
    if (! std::isfinite (converted) || converted >= tickLimit || converted <= -tickLimit)
        return std::nullopt;
    return (std::int64_t) converted;
}

/** The notes of a MIDI file at 960 per quarter; re-struck notes that still sound are left
    out with the note they cut. */
std::vector<tonvik::UsedNote> notesOf (const juce::MidiFile& midi, int ticksPerQuarter, std::int64_t& length)
{
    std::vector<Edge> edges;
    for (int t = 0; t < midi.getNumTracks(); ++t)
    {
        const auto* track = midi.getTrack (t);
        for (const auto* holder : *track)
        {
            const auto& m = holder->message;
            const double tick = m.getTimeStamp();
            if (! std::isfinite (tick) || tick < 0.0 || ! (m.isNoteOn (true) || m.isNoteOff (true)))
                continue;
            // isNoteOn() is false for a note on with velocity 0, which MIDI uses as a note end, so
            // such a message becomes an end here.
            edges.push_back ({ tick, t, m.isNoteOn(), m.getChannel(), m.getNoteNumber(), m.getVelocity() });
        }
    }
    // At one tick a note ends before the next one starts.
    std::stable_sort (edges.begin(), edges.end(), [] (const Edge& a, const Edge& b)
                      { return a.tick != b.tick ? a.tick < b.tick : (! a.on && b.on); });

    std::vector<Span> spans;
    // Holds indices, since push_back may move the spans. The track is not part of the key: the
    // same channel and pitch on two tracks count as one sounding note.
    std::map<std::pair<int, int>, size_t> open;
    for (const auto& edge : edges)
    {
        const auto key = std::make_pair (edge.channel, edge.pitch);
        const auto found = open.find (key);
        if (edge.on)
        {
            Span span { edge.tick, 0.0, false, false, edge.channel, edge.pitch, edge.velocity };
            if (found != open.end())
            {
                // Pitch 60 struck at 0 and again at 480 with no end between them drops both notes.
                // The next end closes the second one, and a strike after that counts again.
                spans[found->second].dropped = true;
                span.dropped = true;
            }
            spans.push_back (span);
            open[key] = spans.size() - 1;
        }
        else if (found != open.end())
        {
            spans[found->second].end = edge.tick;
            spans[found->second].ended = true;
            open.erase (found);
        }
    }

    std::vector<tonvik::UsedNote> notes;
    length = 0;
    for (const auto& span : spans)
    {
        // Notes that never end or have no length are not drawn.
        if (span.dropped || ! span.ended || ! (span.end > span.start))
            continue;
        const auto start = pictureTick (span.start, ticksPerQuarter);
        const auto end = pictureTick (span.end, ticksPerQuarter);
        // Rounding can swallow a very short note: at 9600 ticks per quarter, 0 to 4 becomes 0 to
        // 0.
        if (! start || ! end || *end <= *start)
            continue;
        tonvik::UsedNote note;
        note.time = *start;
        note.duration = *end - *start;
        note.key = span.pitch;
        note.channel = span.channel;
        // Velocity is handed on as text from 0 to 1: 64 becomes "0.503937".
        note.vel = juce::String (span.velocity / 127.0, 6).toStdString();
        notes.push_back (note);
        // The length is the end of the last note kept, not the end of the track, so trailing
        // silence does not count.
        length = std::max (length, *end);
    }
    return notes;
}

std::optional<NotePictureView> pictureOf (const std::vector<tonvik::UsedNote>& notes, std::int64_t lengthTicks)
{
    if (notes.empty() || lengthTicks <= 0)
        return std::nullopt;
    const auto thumbnail = tonvik::usedNoteThumbnail (notes, lengthTicks);
    if (! thumbnail.known)
        return std::nullopt;
    return notePictureFromThumbnail (thumbnail.value, lengthTicks);
}

juce::String midiFileDetail (const juce::MidiFile& midi, int ticksPerQuarter, std::int64_t length)
{
    if (length < 1)
        return {};
    juce::MidiMessageSequence tempos;
    midi.findAllTempoEvents (tempos);
    if (tempos.getNumEvents() == 0)
        return {};

    juce::MidiMessageSequence kept;
    for (const auto* holder : tempos)
    {
        // A tempo event that gives zero or no finite time per quarter would spoil the division and
        // the timing below.
        const double secondsPerQuarter = holder->message.getTempoSecondsPerQuarterNote();
        if (std::isfinite (secondsPerQuarter) && secondsPerQuarter > 0.0)
            kept.addEvent (holder->message);
    }
    if (kept.getNumEvents() == 0)
        return {};

    juce::StringArray parts;
    // With several tempo events no single number fits, so only the duration is shown. One event of
    // 0.5 s per quarter gives 120 BPM.
    if (kept.getNumEvents() == 1)
        parts.add (numberText (60.0 / kept.getEventPointer (0)->message.getTempoSecondsPerQuarterNote(), 1) + " BPM");

    // Timed against the kept tempo events only, the way a player of the file would.
    juce::MidiFile timing;
    timing.setTicksPerQuarterNote (ticksPerQuarter);
    timing.addTrack (kept);
    // Back from 960 per quarter to the file's own ticks: a length of 1920 at 480 per quarter is
    // 960, which lasts 1 s at 120 BPM.
    const double fileTicks = (double) ticksPerQuarter * (double) length / pictureTicksPerQuarter;
    juce::MidiMessageSequence probe;
    // The pitch and velocity do not matter. JUCE converts the times of messages in tracks, so one
    // message placed at the end reads back as the duration.
    probe.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), fileTicks);
    timing.addTrack (probe);
    timing.convertTimestampTicksToSeconds();
    // addTrack copies, so the converted time is in the file's track 1 and not in probe; track 0
    // holds the tempos.
    const double seconds = timing.getTrack (1)->getEventPointer (0)->message.getTimeStamp();
    if (std::isfinite (seconds) && seconds >= 0.0)
        parts.add (secondsText (seconds));
    return joined (parts);
}
} // namespace

juce::String formatForFile (const juce::File& file)
{
    auto extension = file.getFileExtension();
    while (extension.startsWithChar ('.'))
        extension = extension.substring (1);
    extension = extension.toUpperCase();
    return extension == "MID" ? juce::String ("MIDI") : extension;
}

juce::String numberText (double value, int decimals)
{
    if (decimals <= 0)
        return juce::String ((juce::int64) std::llround (value));
    auto text = juce::String (value, decimals);
    // Whole numbers lose their zero: 119.96 with one decimal is first "120.0", then "120".
    if (decimals > 0 && text.endsWith (".0"))
        text = text.dropLastCharacters (2);
    return text;
}

DragPreviewData fromFile (const juce::File& file, const std::vector<WavePoint>& wave)
{
    DragPreviewData preview;
    preview.title = file.getFileName();
    preview.badge = formatForFile (file);

    // JUCE ignores case here, so ".MID" takes the MIDI path as well.
    if (! file.hasFileExtension ("mid"))
    {
        preview.detail = audioDetail (file);
        preview.wave = wave;
        return preview;
    }

    preview.badge = "MIDI";
    juce::FileInputStream stream (file);
    juce::MidiFile midi;
    // false stops JUCE from adding note ends of its own. It would end a re-struck note at the
    // second strike, and notesOf could no longer tell that the two overlapped.
    if (! stream.openedOk() || ! midi.readFrom (stream, false))
        return preview;
    const int ticksPerQuarter = midi.getTimeFormat();
    if (ticksPerQuarter <= 0)
        return preview; // a timecode file

    std::int64_t length = 0;
    const auto notes = notesOf (midi, ticksPerQuarter, length);
    if (const auto picture = pictureOf (notes, length))
        preview.notes = *picture;
    preview.detail = midiFileDetail (midi, ticksPerQuarter, length);
    return preview;
}

DragPreviewData fromMidiData (const juce::File& file, const std::vector<tonvik::UsedNote>& notes,
                              std::int64_t lengthTicks, std::optional<double> tempo)
{
    DragPreviewData preview;
    preview.title = file.getFileName();
    preview.badge = formatForFile (file);
    if (const auto picture = pictureOf (notes, lengthTicks))
        preview.notes = *picture;

    if (tempo && std::isfinite (*tempo) && *tempo > 0.0)
    {
        juce::StringArray parts { numberText (*tempo, 1) + " BPM" };
        // The time is computed from six decimals while the label shows one: 98.76 reads as 98.8
        // BPM but is timed as 98.760000.
        const auto seconds = tonvik::ticksToSeconds (lengthTicks, juce::String (*tempo, 6).toStdString());
        if (seconds.known && std::isfinite (seconds.value) && seconds.value >= 0.0)
            parts.add (secondsText (seconds.value));
        preview.detail = joined (parts);
    }
    return preview;
}

NotePictureView notePictureFromThumbnail (const tonvik::NoteThumbnail& thumbnail, std::int64_t lengthTicks)
{
    NotePictureView picture;
    for (const auto& note : thumbnail.notes)
    {
        NoteBoxView box { note.x, note.y, note.width, note.height, std::nullopt };
        // A note without a velocity keeps an empty level, which differs from a level of 0.
        if (note.hasVelocity)
            box.level = (float) note.velocity / 127.0f;
        picture.notes.push_back (box);
    }
    // At least an octave of rows, so few pitches do not fill the whole height: 60 to 64 gets 12
    // rows, 48 to 72 gets 25.
    picture.pitchRows = std::max (12, thumbnail.highestPitch - thumbnail.lowestPitch + 1);
    // The share of the width that one quarter note takes: 0.25 for 3840 ticks.
    if (lengthTicks > 0)
        picture.beatFraction = pictureTicksPerQuarter / (double) lengthTicks;
    return picture;
}
} // namespace DragPreview
