#include "UI/Import/ImportDawCatalog.h"

#include <cstring>

namespace
{
constexpr std::uint64_t read = 0, partly = 1, notTested = 2, notRead = 3;

std::array<ImportDawCatalog::Entry, ImportDawCatalog::size> makeEntries()
{
    return { {
        { "acid", "ACID Pro", ".acd .acd-zip",
          { { read, "ACID Pro 3, 7 and 11" },
            { notTested, "ACID Pro 4 to 6 and 8 to 10" },
            { notRead, "ACID 1 and ACID Pro 2 (older file format)" } },
          "Only the first tempo is read. Tempo changes are noted, not read." },
        { "ableton", "Ableton Live", ".als",
          { { read, "Live 8 to 12" },
            { partly, "Live 7 (binary format): colours and sample volume are missing" },
            { partly, "Live 5 and Live 6 beta (Mac): colours and sample volume are missing" },
            { notTested, "Live 6 release version, Live 4 and older" } },
          "Take and freeze clips are not read." },
        { "audition", "Adobe Audition, Cool Edit", ".sesx .ses",
          { { read, "Audition 4, 6, 7, 11 to 14, 22, 24, 25 and 26.5 (.sesx)" },
            { read, "Cool Edit 2000, Cool Edit Pro 2.0 and 2.1, Audition 1.0 (.ses)" },
            { partly, "Audition 2.0 (.ses): only samples" },
            { notTested, "Audition 1.5, 3.0, 5, 8 to 10 and 23" } },
          "Audition sessions (.sesx) have no MIDI, and MIDI in .ses files is not read. Tonvik reads their audio clips and samples." },
        { "bitwig", "Bitwig Studio", ".bwproject",
          { { read, "Bitwig Studio 2.2 to 6" },
            { notTested, "Bitwig Studio 1 to 2.1" } },
          "Muted notes can appear as sounding." },
        { "sonar", "Cakewalk Sonar", ".cwp .wrk",
          { { read, "Sonar and Cakewalk, file versions 12, 13, 16, 18, 22, 23, 26 and 32" },
            { read, "Cakewalk .wrk files, file versions 2.0 and 3.0" },
            { read, "Sonar and Cakewalk, file versions 10 and 11 (files from 2002 and 2003)" },
            { notTested, "Clips from file version 14, other file versions" },
            { notRead, ".cwb bundles" } },
          "Only the first tempo is read. Tempo changes are noted, not read. Linked clip copies in .wrk files are opened as separate clips." },
        { "cubase", "Cubase", ".cpr .all .arr .sng",
          { { read, "Cubase 6 to 15" },
            { read, "Cubase for Windows up to VST 5 (.all)" },
            { read, "Atari Cubase 2, Lite, 3, Score and Audio (.all, .arr)" },
            { read, "Steinberg Pro-24 III and an older Pro-24 version (.sng)" },
            { notTested, "Cubase SX 2 to Cubase 5: contents not checked" } },
          "Atari songs: groups are not expanded. Pro-24: time signature, arrange chains and pattern settings are not read." },
        { "digitalperformer", "Digital Performer", ".perf .dpdoc .dp",
          { { read, "Digital Performer 4.6 to 8 (.perf, .dpdoc, .dp): MIDI tracks and notes" },
            { read, "Digital Performer 12 (.dpdoc): MIDI tracks, notes, audio clips, plugins, mixer, tempo, time signatures and markers" },
            { partly, "Digital Performer 4.6 to 8: tempo only from 7 and 8" },
            { notTested, "Digital Performer 9, 10 and 11" },
            { partly, "Digital Performer 7 to 9: audio clips and audio files (files without a header are not read)" },
            { notRead, "Digital Performer 4.6 to 6: audio clips and audio files" },
            { notRead, "Digital Performer 4.6 to 8: plugins, markers, time signatures and chunks (sequences)" } },
          "Projects without a file extension (older Macs) are not found by the folder scan. If a project holds several sequences (chunks), all tracks with notes are shown." },
        { "kcs", "KCS", ".all .cub",
          { { read, "KCS for Atari ST and Amiga, Omega, Level II, MRS and Copyist demo songs (.all)" },
            { read, "Tiger Cub (.cub)" } },
          "KCS sequences (Open Mode) are shown as scenes without their playing order. Time signatures are not read." },
        { "flstudio", "FL Studio", ".flp",
          { { read, "FL Studio 4 to 21, 2025 and 26.1" },
            { partly, "FruityLoops 1.4 to 3: patterns and samples, no playlist" },
            { notTested, "FL Studio 2024 and 26.0" } },
          nullptr },
        { "garageband", "GarageBand", ".band",
          { { read, "GarageBand 10.3 and 10.4" },
            { notTested, "GarageBand before 10.3" } },
          "Bundles without their ProjectData file are not read completely." },
        { "logic", "Logic Pro", ".logicx .son .pat",
          { { read, "Logic Pro X (10) to 12" },
            { read, "C-Lab Notator and Creator songs and patterns (.son, .pat, Atari ST)" },
            { notRead, "Logic 9 and older (.logic, .lso)" } },
          "Notator: arrangements with more than one part, ghost tracks, loops and track settings such as transpose are not read." },
        { "luna", "LUNA", ".luna",
          { { read, "LUNA 3 (.luna)" } },
          "Older sessions from 2020 and 2021 must be opened once in LUNA 3 before import." },
        { "maschine", "Maschine", ".mxprj",
          { { read, "Maschine 2.10, 2.14, 2.17, 2.18 and 3.4 to 3.7" },
            { partly, "Maschine 2.0, 2.1, 2.3, 2.4, 2.6 and 2.7: without the song" },
            { notTested, "Other Maschine 2 and 3 versions" },
            { notRead, "Maschine 1 (.mprj)" } },
          nullptr },
        { "mixcraft", "Mixcraft", ".mx8 .mx9 .mx10",
          { { read, "Mixcraft 8, 9 and 10.6" },
            { notTested, "MIDI clips from Mixcraft 9, Mixcraft 10 before 10.6" },
            { notRead, "Mixcraft 3 to 7 (.mx3 to .mx7)" } },
          "MIDI clips across a tempo change are left out." },
        { "morningdaw", "MorningDAW", ".mdproject",
          { { read, "MorningDAW 1.4.2 and 1.7.8 (.mdproject): MIDI tracks, notes and audio clips" },
            { notTested, "Other MorningDAW versions" },
            { notRead, "Plugins, markers and time signatures" } },
          "If a project holds several songs, only one song is imported." },
        { "mpc", "MPC", ".xpj .xpa",
          { { read, "MPC 2 and 3, MPC Beats, MPC Sample and Force" } },
          "Only the first song of an MPC 2 project goes into the arrangement." },
        { "nuendo", "Nuendo", ".npr",
          { { read, "Nuendo 1, 2, 5, 7, 8 and 10 to 15" },
            { notTested, "Nuendo 5.5 and 6" } },
          nullptr },
        { "protools", "Pro Tools", ".ptx .ptxt",
          { { read, "Pro Tools 10 to 2018 and 2020 to 2026" },
            { notRead, "Pro Tools 2019 (one test session, rejected)" },
            { notRead, "Pro Tools 5 to 9 (.pts, .ptf)" } },
          "Clips with unclear positions and clip groups are left out. In Pro Tools 10, fades can appear as short clips." },
        { "reaper", "REAPER", ".rpp",
          { { read, "REAPER 0.x to 7" } },
          "Regions are not read as markers." },
        { "reason", "Reason", ".reason .reasonfree",
          { { read, "Reason 12.6, 13.1 to 13.3, 14 and 14.1, Reason Free 14.1" },
            { notTested, "Reason 12.0 to 12.5 and 13.0" },
            { notRead, "Reason 6.5 to 11 (encrypted)" },
            { notRead, "Reason 1 to 5 (.rns) and demo songs (encrypted)" } },
          "Encrypted songs are listed as not readable. Audio stored inside a song stays silent." },
        { "renoise", "Renoise", ".xrns",
          { { read, "Renoise 2.0 to 3.5" },
            { partly, "Renoise 1.9.1: tracks and samples, no notes" },
            { notRead, "Renoise 1.x songs (.rns)" } },
          "Notes that trigger phrases are left out. Songs with an LPB curve come without notes." },
        { "studioone", "Studio One", ".song",
          { { read, "Studio One 3 to 7, Fender Studio Pro 8" },
            { notTested, "MIDI notes from Studio One 4 and 6" },
            { notTested, "Studio One 1 and 2" } },
          "Patterns and launcher clips are not read." },
        { "tracker", "Tracker", ".mod .stk .nst .m15 .s3m .xm .it .mtm .mt2 .med .mmd0 .mmd1 .mmd2 .mmd3",
          { { read, "MOD (ProTracker, NoiseTracker, Soundtracker), S3M, XM, IT and MTM" },
            { read, "OctaMED MMD0 to MMD3" },
            { read, "MadTracker 2 (.mt2)" },
            { partly, "AdLib and OctaMED synth sounds: notes only, no samples" },
            { notRead, "MadTracker 2 plugin instruments and samples kept on disk" },
            { notRead, "Packed modules (.mdz, .itz, MO3) and other tracker formats" } },
          "Timing assumes four rows per beat. Glides, vibrato and other effects are not applied to notes." },
        { "tracktion", "Tracktion Waveform", ".tracktionedit .trkedit",
          { { read, "Tracktion 1.1 to 7, Waveform 8 to 14" },
            { read, "Tracktion Engine edits without a version" },
            { notRead, "Archives (.trkarch)" } },
          "Clips with uncertain positions come as a separate scene." },
        { "dawproject", "DAWproject", ".dawproject",
          { { read, "DAWproject files from any DAW" } },
          "Values a file does not state stay unknown." },
        { "c64", "Commodore 64", ".mus .str .sng .sid",
          { { partly, "PSID .sid (notes transcribed from playback)" },
            { partly, "Sidplayer .mus/.str" },
            { partly, "GoatTracker 1.53 (GTS!)" },
            { partly, "GoatTracker 2.0 (GTS2)" },
            { partly, "GoatTracker 2.x, mono and stereo (GTS3 to GTS5)" } },
          "PSID and RSID playback is transcribed into notes on a simplified C64. Notes may be wrong or missing. Voices 4 to 6 are read from .str files. With JIF, only if both files use the same tempo. .wds lyrics are not read." },
    } };
}
} // namespace

const std::array<ImportDawCatalog::Entry, ImportDawCatalog::size>& ImportDawCatalog::entries()
{
    static const auto table = makeEntries();
    return table;
}

juce::String ImportDawCatalog::displayName (const juce::String& key)
{
    const auto* bytes = key.toRawUTF8();
    for (const auto& entry : entries())
        if (std::strcmp (entry.key, bytes) == 0)
            return juce::String::fromUTF8 (entry.name);
    return {};
}

juce::String ImportDawCatalog::levelWord (std::uint64_t level)
{
    switch (level)
    {
        case 0: return TRANS ("Read");
        case 1: return TRANS ("Partly");
        case 2: return TRANS ("Not tested");
        case 3: return TRANS ("Not read");
        default: return {};
    }
}
