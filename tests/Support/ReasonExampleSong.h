#pragma once

#include "Support/ReasonSongWriter.h"

/*  A small song with what a Reason song usually holds: the song info at 120 BPM in 4/4, three
    tracks (a note clip with two notes, a track without clips, an audio clip that plays a mono
    recording of two seconds kept inside the song) and a device behind each track, the third a
    disk channel at unity volume and centre pan. */
namespace tonvik::test::reason
{
inline Bytes exampleBody()
{
    const auto noteTrack = form ("TRFM", { chunk ("TRDC", trackDevice (10)),
                                           lane (0x59, { noteClipChunk (clipHead (0, 61440, "A", false, 30720),
                                                                        { { 0, 7680, 60, 127 }, { 15360, 7680, 64, 0 } }) }) });
    const auto emptyTrack = form ("TRFM", { chunk ("TRDC", trackDevice (11)), lane (0x59, {}) });
    const auto audioTrack = form ("TRFM", { chunk ("TRDC", trackDevice (12)), recordingChunk (1, 2, "Bass (Imported)", 120000),
                                            lane (0x5C, { audioClipChunk (clipHead (0, 61440), 0, "Bass", 1) }) });
    return join ({ bodyHead ("RS1300"), chunk ("SNGI", songInfo (120000, 4, 4)),
                   form ("RACK", { device (10, "Lead", "Subtractor"), device (11, "Pad", "Malstrom"),
                                   device (12, "Bass", "X15 Main Mixer Disk Channel",
                                           { chunk ("PARM", numberedParameters ({ { 6, 734 }, { 7, 0 } })) }) }),
                   form ("TTCT", { noteTrack, emptyTrack, audioTrack }) });
}

/** Two seconds at 44,100 Hz, mono: 88,200 frames. */
inline Stream exampleRecording()
{
    return Stream { 2, audioStream (1, 44100, 88200) };
}

inline Bytes exampleSong()
{
    return simpleSong (exampleBody(), { { "PROGRAMVERSION", "11.3.0" } }, { exampleRecording() });
}
} // namespace tonvik::test::reason
