#pragma once

#include <juce_core/juce_core.h>

#include <cstdio>
#include <string>

/** Songs whose tempo runs through many points, as the files their DAWs write: a REAPER project
    and a Live set of `tracks` MIDI tracks with `clips` clips of `notes` notes each. */
namespace benchCourses
{
/** A REAPER project under a tempo of `points` linear points, one every two seconds, between 90
    and 150 BPM; its items are twelve seconds long. */
inline std::string reaperRampCourse (int points, int tracks = 8, int clips = 32, int notes = 32)
{
    std::string text = "<REAPER_PROJECT 0.1 \"7.0/linux-x86_64\" 1700000000\nTEMPO 120 4 4\n<TEMPOENVEX\nACT 1 -1\n";
    for (int i = 0; i < points; ++i)
        text += "PT " + std::to_string (i * 2) + " " + std::to_string (90 + (i * 37) % 61) + " 0\n";
    text += ">\n";
    for (int t = 0; t < tracks; ++t)
    {
        text += "<TRACK\nNAME \"Keys " + std::to_string (t + 1) + "\"\n";
        for (int c = 0; c < clips; ++c)
        {
            text += "<ITEM\nPOSITION " + std::to_string (c * 12) + "\nLENGTH 12\n<SOURCE MIDI\nHASDATA 1 960 QN\n";
            const auto key = 36 + (t * 7 + c) % 48;
            char pitch[3];
            std::snprintf (pitch, sizeof (pitch), "%02x", key);
            for (int n = 0; n < notes; ++n)
                text += std::string ("E ") + (n == 0 ? "0" : "240") + " 90 " + pitch + " 64\nE 240 80 " + pitch + " 00\n";
            text += ">\n>\n";
        }
        text += ">\n";
    }
    return text + ">\n";
}

/** A REAPER project of one MIDI item with one note under a tempo of `points` linear points,
    one every 1.2 seconds, at 100 + (37 i mod 80) BPM: a course whose reading costs little, so
    that what the export spends on the course itself shows. */
inline std::string reaperBareCourse (int points)
{
    std::string text = "<REAPER_PROJECT 0.1 \"7.0/linux-x86_64\" 1700000000\nTEMPO 120 4 4\n<TEMPOENVEX\nACT 1 -1\n";
    char line[64];
    for (int i = 0; i < points; ++i)
    {
        std::snprintf (line, sizeof (line), "PT %.1f %d 0\n", i * 1.2, 100 + (37 * i) % 80);
        text += line;
    }
    return text + ">\n<TRACK\nNAME \"Keys\"\n<ITEM\nPOSITION 0\nLENGTH 2\n<SOURCE MIDI\nHASDATA 1 960 QN\nE 0 90 3c 64\nE 960 80 3c 00\n>\n>\n>\n>\n";
}

/** A Live set's XML under a tempo that moves through `points` automation points, one every
    bar, between 90 and 150 BPM; its clips are four bars long. */
inline std::string liveTempoSet (int tracks, int clips, int points, int notes = 32)
{
    std::string trackText;
    for (int t = 0; t < tracks; ++t)
    {
        std::string clipText;
        for (int c = 0; c < clips; ++c)
        {
            const auto start = std::to_string (c * 16);
            std::string noteText;
            for (int n = 0; n < notes; ++n)
                noteText += "<MidiNoteEvent Time=\"" + std::to_string (n * 0.5) + "\" Duration=\"0.5\" Velocity=\"100\" "
                            "IsEnabled=\"true\" Probability=\"1\" VelocityDeviation=\"0\"/>";
            clipText += "<MidiClip Time=\"" + start + "\"><CurrentStart Value=\"" + start + "\"/><CurrentEnd Value=\""
                        + std::to_string (c * 16 + 16) + "\"/><Disabled Value=\"false\"/><Notes><KeyTracks><KeyTrack><MidiKey Value=\""
                        + std::to_string (36 + (t * 7 + c) % 48) + "\"/><Notes>" + noteText + "</Notes></KeyTrack></KeyTracks></Notes></MidiClip>";
        }
        trackText += "<MidiTrack Id=\"" + std::to_string (t + 1) + "\"><TrackGroupId Value=\"-1\"/><Name><EffectiveName Value=\"Keys "
                     + std::to_string (t + 1) + "\"/></Name><DeviceChain><MainSequencer><ClipTimeable><ArrangerAutomation><Events>" + clipText
                     + "</Events></ArrangerAutomation></ClipTimeable></MainSequencer></DeviceChain></MidiTrack>";
    }
    std::string events = "<FloatEvent Id=\"0\" Time=\"-63072000\" Value=\"120\"/>";
    for (int i = 0; i < points; ++i)
        events += "<FloatEvent Id=\"" + std::to_string (i + 1) + "\" Time=\"" + std::to_string (i * 4) + "\" Value=\""
                  + std::to_string (90 + (i * 37) % 61) + "\"/>";
    return R"(<?xml version="1.0" encoding="UTF-8"?><Ableton MajorVersion="5" MinorVersion="11.0_433" )"
           R"(Creator="Ableton Live 11.3.2"><LiveSet><Tracks>)"
         + trackText
         + R"(</Tracks><MasterTrack><AutomationEnvelopes><Envelopes><AutomationEnvelope><EnvelopeTarget>)"
           R"(<PointeeId Value="8"/></EnvelopeTarget><Automation><Events>)"
         + events
         + R"(</Events></Automation></AutomationEnvelope></Envelopes></AutomationEnvelopes><DeviceChain><Mixer>)"
           R"(<Tempo><Manual Value="120"/><AutomationTarget Id="8"/></Tempo><TimeSignature><Manual Value="201"/>)"
           R"(</TimeSignature></Mixer></DeviceChain></MasterTrack></LiveSet></Ableton>)";
}

/** The set's XML packed as Live packs its sets, into the file. */
inline void writeLiveSet (const std::string& text, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::GZIPCompressorOutputStream packed (out, 6, juce::GZIPCompressorOutputStream::windowBitsGZIP);
    packed.write (text.data(), text.size());
}
} // namespace benchCourses
