#pragma once

#include "LiveSetFixtures.h"

#include <string>

namespace tonvik::test
{
/** One Live clip element, built by chained setters; an empty text leaves the element or
    attribute out. By default: Time 8, CurrentStart 8, CurrentEnd 12, Disabled false. */
struct ClipText
{
    std::string timeText = "8", startText = "8", endText = "12", disabledText = "false";
    std::string loopText;  ///< the inner elements of "Loop"
    std::string innerText; ///< anything else inside the clip

    ClipText time (std::string v) const { auto c = *this; c.timeText = std::move (v); return c; }
    ClipText start (std::string v) const { auto c = *this; c.startText = std::move (v); return c; }
    ClipText end (std::string v) const { auto c = *this; c.endText = std::move (v); return c; }
    ClipText disabled (std::string v) const { auto c = *this; c.disabledText = std::move (v); return c; }
    ClipText loop (std::string v) const { auto c = *this; c.loopText = std::move (v); return c; }
    ClipText inner (std::string v) const { auto c = *this; c.innerText = std::move (v); return c; }

    /** Time and CurrentStart at `position`, CurrentEnd at `position + length`. */
    ClipText span (const std::string& position, const std::string& endPosition) const { return time (position).start (position).end (endPosition); }

    std::string text (const std::string& kind = "MidiClip") const
    {
        std::string out = "<" + kind + (timeText.empty() ? "" : " Time=\"" + timeText + "\"") + ">";
        if (! startText.empty())
            out += "<CurrentStart Value=\"" + startText + "\"/>";
        if (! endText.empty())
            out += "<CurrentEnd Value=\"" + endText + "\"/>";
        if (! disabledText.empty())
            out += "<Disabled Value=\"" + disabledText + "\"/>";
        if (! loopText.empty())
            out += "<Loop>" + loopText + "</Loop>";
        return out + innerText + "</" + kind + ">";
    }
};

inline std::string loopOf (const std::string& on, const std::string& start, const std::string& end, const std::string& relative = {})
{
    auto out = "<LoopOn Value=\"" + on + "\"/><LoopStart Value=\"" + start + "\"/><LoopEnd Value=\"" + end + "\"/>";
    if (! relative.empty())
        out += "<StartRelative Value=\"" + relative + "\"/>";
    return out;
}

/** One key track with notes; each note is the attribute text of a MidiNoteEvent. */
inline std::string keyTrack (const std::string& key, const std::vector<std::string>& notes)
{
    std::string out = "<KeyTrack>" + (key.empty() ? std::string() : "<MidiKey Value=\"" + key + "\"/>") + "<Notes>";
    for (const auto& note : notes)
        out += "<MidiNoteEvent " + note + "/>";
    return out + "</Notes></KeyTrack>";
}

inline std::string notesOf (const std::vector<std::string>& keyTracks)
{
    std::string out = "<Notes><KeyTracks>";
    for (const auto& keyTrack : keyTracks)
        out += keyTrack;
    return out + "</KeyTracks></Notes>";
}

/** A note event with all the attributes Live 11 writes. */
inline std::string note (const std::string& time, const std::string& duration, const std::string& velocity, const std::string& more = {})
{
    return "Time=\"" + time + "\" Duration=\"" + duration + "\" Velocity=\"" + velocity
         + "\" IsEnabled=\"true\" Probability=\"1\" VelocityDeviation=\"0\"" + (more.empty() ? "" : " " + more);
}

/** A clip envelope aimed at `pointee`, with FloatEvents given as attribute texts. */
inline std::string clipEnvelope (const std::string& pointee, const std::vector<std::string>& events)
{
    std::string out = "<ClipEnvelope><EnvelopeTarget><PointeeId Value=\"" + pointee + "\"/></EnvelopeTarget><Automation><Events>";
    for (const auto& event : events)
        out += "<FloatEvent " + event + "/>";
    return out + "</Events></Automation></ClipEnvelope>";
}

inline std::string envelopesOf (const std::string& envelopes)
{
    return "<Envelopes><Envelopes>" + envelopes + "</Envelopes></Envelopes>";
}
} // namespace tonvik::test

namespace tonvik::test
{
/** A MIDI track with arrangement clips, session slots and anything else in its sequencer;
    `more` goes into the track, `chain` into its device chain before the sequencer. */
inline std::string midiTrack (const std::string& id, const std::vector<std::string>& clips, const std::string& slots = {},
                              const std::string& sequencer = {}, const std::string& more = {}, const std::string& chain = {},
                              const std::string& group = "-1")
{
    std::string arranged;
    for (const auto& clip : clips)
        arranged += clip;
    return track ("MidiTrack", id, more + "<DeviceChain>" + chain + "<MainSequencer><ClipTimeable><ArrangerAutomation><Events>" + arranged
                                       + "</Events></ArrangerAutomation></ClipTimeable>"
                                       + (slots.empty() ? std::string() : "<ClipSlotList>" + slots + "</ClipSlotList>") + sequencer
                                       + "</MainSequencer></DeviceChain>", group);
}

/** One session slot; an empty clip text gives an empty slot. */
inline std::string slot (const std::string& id, const std::string& clip = {})
{
    return "<ClipSlot" + (id.empty() ? std::string() : " Id=\"" + id + "\"") + "><ClipSlot><Value>" + clip + "</Value></ClipSlot></ClipSlot>";
}

inline std::string midiClip (const std::string& position, const std::string& end, const std::string& notes = {})
{
    return ClipText().span (position, end).inner (notes).text();
}
} // namespace tonvik::test
