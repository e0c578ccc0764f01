// The header of every real audio file in the shared fixtures, read as a scan reads it, pinned.
// The lengths agree with what ffmpeg decodes wherever it decodes the file (see
// tests/audio_heads_vs_ffmpeg.py for the comparison and the few reasoned exceptions).
#include "Core/AudioFiles/AudioHeaders.h"
#include "Core/AudioFiles/OldWavDecoding.h"
#include "Scan/Samples/SampleHead.h"

#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace
{
// One expected result. A file is found by folder and name together, so equal names in two folders
// would not clash.
struct Pinned
{
    const char* folder;
    const char* file;

    /** "format encoding frames channels rate bits", or the reason, with {path} for the file's path. */
    const char* expected;
};

// The format is told by the content, not the name: lmms-kick04.ogg is a WAV holding Vorbis, and
// SinedPink.aiff is an AIFC. Vorbis and MP3 have no fixed sample width, so their bits are 0.
// Frames count samples per channel: the 164736 of mutagen-silence-44-s.mp3 are 143 MPEG frames of
// 1152 samples each. A refused file pins its whole reason, as in the WAV with blockAlign 4, where
// 3 channels of 24 bits need 3 * 3 = 9 bytes.
const Pinned pinned[] = {
    { "audio-wav", "cpython-pluck-pcm16.wav", "wav pcm 3307 2 11025 16" },
    { "audio-wav", "cpython-pluck-pcm24.wav", "wav pcm 3307 2 11025 24" },
    { "audio-wav", "cpython-pluck-pcm32.wav", "wav pcm 3307 2 11025 32" },
    { "audio-wav", "cpython-pluck-pcm8.wav", "wav pcm 3307 2 11025 8" },
    { "audio-wav", "enigma-boing.wav", "wav ms-adpcm 2861 1 8000 4" },
    { "audio-wav", "enigma-drip.wav", "wav mu-law 719 1 8000 8" },
    { "audio-wav", "enigma-st-laser.wav", "wav ms-adpcm 2179 1 8012 4" },
    { "audio-wav", "enigma-st-metal.wav", "wav ms-adpcm 2440 1 11025 4" },
    { "audio-wav", "holotz-HCBeginLevel.wav", "wav ms-adpcm 33075 1 22050 4" },
    { "audio-wav", "holotz-HCObjectAcquired.wav", "wav ms-adpcm 23262 2 22050 4" },
    { "audio-wav", "lmms-kick04.ogg", "wav vorbis 28051 1 44100 0" },
    { "audio-wav", "mutagen-silence-2s-PCM-16000-08-ID3v23.wav", "wav pcm 32000 2 16000 8" },
    { "audio-wav", "mutagen-silence-2s-PCM-16000-08-notags.wav", "wav pcm 32000 2 16000 8" },
    { "audio-wav", "pachi-stageready.wav", "wav ms-adpcm 8352 1 11025 4" },
    { "audio-wav", "puredata-voice2.wav", "wav pcm 39075 1 44100 16" },
    { "audio-wav", "scipy-test-44100Hz-2ch-32bit-float-be.wav", "Audio: weder RIFF/WAVE noch FORM/AIFF(AIFC)" },
    { "audio-wav", "scipy-test-44100Hz-2ch-32bit-float-le.wav", "wav ieee-float 441 2 44100 32" },
    { "audio-wav", "scipy-test-44100Hz-be-1ch-4bytes.wav", "Audio: weder RIFF/WAVE noch FORM/AIFF(AIFC)" },
    { "audio-wav", "scipy-test-44100Hz-le-1ch-4bytes-early-eof-no-data.wav", "WAV: data-Chunk fehlt" },
    { "audio-wav", "scipy-test-44100Hz-le-1ch-4bytes-early-eof.wav", "wav pcm 236 1 44100 32" },
    { "audio-wav", "scipy-test-44100Hz-le-1ch-4bytes-incomplete-chunk.wav", "WAV: fmt-Chunk fehlt" },
    { "audio-wav", "scipy-test-44100Hz-le-1ch-4bytes.wav", "wav pcm 4410 1 44100 32" },
    { "audio-wav", "scipy-test-48000Hz-2ch-64bit-float-le-wavex.wav", "wav ieee-float 480 2 48000 64" },
    { "audio-wav", "scipy-test-8000Hz-be-3ch-5S-24bit.wav", "Audio: weder RIFF/WAVE noch FORM/AIFF(AIFC)" },
    { "audio-wav", "scipy-test-8000Hz-le-1ch-10S-20bit-extra.wav", "WAV: PCM mit 20 Bits pro Sample wird nicht unterstuetzt" },
    { "audio-wav", "scipy-test-8000Hz-le-1ch-1byte-ulaw.wav", "wav mu-law 9 1 8000 8" },
    { "audio-wav", "scipy-test-8000Hz-le-2ch-1byteu.wav", "wav pcm 800 2 8000 8" },
    { "audio-wav", "scipy-test-8000Hz-le-3ch-5S-24bit-inconsistent.wav", "WAV: blockAlign 4, erwartet 9 fuer 3 Kanaele und 24 Bits" },
    { "audio-wav", "scipy-test-8000Hz-le-3ch-5S-24bit.wav", "wav pcm 5 3 8000 24" },
    { "audio-wav", "scipy-test-8000Hz-le-3ch-5S-36bit.wav", "WAV: PCM mit 36 Bits pro Sample wird nicht unterstuetzt" },
    { "audio-wav", "scipy-test-8000Hz-le-3ch-5S-45bit.wav", "WAV: PCM mit 45 Bits pro Sample wird nicht unterstuetzt" },
    { "audio-wav", "scipy-test-8000Hz-le-3ch-5S-53bit.wav", "WAV: PCM mit 53 Bits pro Sample wird nicht unterstuetzt" },
    { "audio-wav", "scipy-test-8000Hz-le-3ch-5S-64bit.wav", "wav pcm 5 3 8000 64" },
    { "audio-wav", "scipy-test-8000Hz-le-4ch-9S-12bit.wav", "WAV: PCM mit 12 Bits pro Sample wird nicht unterstuetzt" },
    { "audio-wav", "scipy-test-8000Hz-le-5ch-9S-5bit.wav", "WAV: PCM mit 5 Bits pro Sample wird nicht unterstuetzt" },
    { "audio-aiff", "cpython-Sine-1000Hz-300ms.aif", "aiff pcm 14400 2 48000 16" },
    { "audio-aiff", "cpython-pluck-alaw.aifc", "aifc unknown 3307 2 11025 8" },
    { "audio-aiff", "cpython-pluck-pcm16.aiff", "aiff pcm 3307 2 11025 16" },
    { "audio-aiff", "cpython-pluck-pcm24.aiff", "aiff pcm 3307 2 11025 24" },
    { "audio-aiff", "cpython-pluck-pcm32.aiff", "aiff pcm 3307 2 11025 32" },
    { "audio-aiff", "cpython-pluck-pcm8.aiff", "aiff pcm 3307 2 11025 8" },
    { "audio-aiff", "cpython-pluck-ulaw.aifc", "aifc unknown 3307 2 11025 8" },
    { "audio-aiff", "cpython-sndhdr.aifc", "aifc pcm 5 2 44100 16" },
    { "audio-aiff", "cpython-sndhdr.aiff", "aiff pcm 5 2 44100 16" },
    { "audio-aiff", "mutagen-11k-1ch-2s-silence.aif", "aiff pcm 22050 1 11025 16" },
    { "audio-aiff", "mutagen-48k-2ch-s16-silence.aif", "aiff pcm 4800 2 48000 16" },
    { "audio-aiff", "mutagen-8k-4ch-1s-silence.aif", "aiff pcm 8000 4 8000 16" },
    { "audio-aiff", "mutagen-with-id3.aif", "aiff pcm 8000 1 8000 16" },
    { "audio-aiff", "puredata-bell.aiff", "aiff pcm 155944 1 44100 16" },
    { "audio-aiff", "supercollider-SinedPink.aiff", "aifc ieee-float 1003 2 44100 32" },
    { "audio-aiff", "supercollider-a11wlk01-44_1.aiff", "aiff pcm 107520 1 44100 16" },
    { "audio-flac", "faulty-06 - missing streaminfo metadata block.flac", "FLAC: STREAMINFO fehlt oder hat falsche Laenge" },
    { "audio-flac", "faulty-07 - other metadata blocks preceding streaminfo metadata block.flac", "FLAC: STREAMINFO fehlt oder hat falsche Laenge" },
    { "audio-flac", "faulty-10 - invalid vorbis comment metadata block.flac", "flac flac 119279 1 24000 16" },
    { "audio-flac", "faulty-11 - incorrect metadata block length.flac", "flac flac 64559 1 24000 16" },
    { "audio-flac", "lmms-fmsine2.flac", "flac flac 28741 1 96000 24" },
    { "audio-flac", "lmms-saw1.flac", "flac flac 221 1 96000 24" },
    { "audio-flac", "mutagen-106-invalid-streaminfo.flac", "FLAC: STREAMINFO fehlt oder hat falsche Laenge" },
    { "audio-flac", "mutagen-52-overwritten-metadata.flac", "flac flac 10434060 2 44100 16" },
    { "audio-flac", "mutagen-52-too-short-block-size.flac", "flac flac 8943480 2 44100 16" },
    { "audio-flac", "mutagen-flac_application.flac", "flac flac 12067524 2 44100 16" },
    { "audio-flac", "mutagen-no-tags.flac", "flac flac 162496 2 44100 16" },
    { "audio-flac", "mutagen-ooming-header.flac", "flac flac 6135740 2 44100 16" },
    { "audio-flac", "mutagen-silence-44-s.flac", "flac flac 162496 2 44100 16" },
    { "audio-flac", "mutagen-variable-block.flac", "flac flac 11540088 2 44100 16" },
    { "audio-flac", "subset-14 - wasted bits.flac", "flac flac 218101 2 44100 16" },
    { "audio-flac", "subset-21 - samplerate 22050Hz.flac", "flac flac 109266 2 22050 16" },
    { "audio-flac", "subset-22 - 12 bit per sample.flac", "flac flac 218666 2 44100 12" },
    { "audio-flac", "subset-23 - 8 bit per sample.flac", "flac flac 339973 2 44100 8" },
    { "audio-flac", "subset-38 - 3 channels (3.0).flac", "flac flac 168210 3 44100 16" },
    { "audio-flac", "subset-43 - 8 channels (7.1).flac", "flac flac 438530 8 44100 16" },
    { "audio-flac", "subset-47 - only STREAMINFO.flac", "flac flac 232608 2 48000 16" },
    { "audio-flac", "subset-60 - mono audio.flac", "flac flac 227247 1 44100 16" },
    { "audio-flac", "uncommon-04 - changing bitdepth.flac", "FLAC: Abtastrate oder Framezahl unbekannt" },
    { "audio-mp3", "mutagen-97-unknown-23-update.mp3", "mp3 mp3 164736 2 44100 0" },
    { "audio-mp3", "mutagen-apev2-lyricsv2.mp3", "MP3: Laenge ohne Xing-Kopf nicht belegt" },
    { "audio-mp3", "mutagen-audacious-trailing-id32-id31.mp3", "MP3: Laenge ohne Xing-Kopf nicht belegt" },
    { "audio-mp3", "mutagen-bad-TYER-frame.mp3", "mp3 mp3 41472 2 44100 0" },
    { "audio-mp3", "mutagen-bad-xing.mp3", "MP3: erster Rahmen ungueltig" },
    { "audio-mp3", "mutagen-emptyfile.mp3", "Datei nicht lesbar: {path}" },
    { "audio-mp3", "mutagen-id3v1v2-combined.mp3", "mp3 mp3 5760 2 44100 0" },
    { "audio-mp3", "mutagen-id3v22-test.mp3", "mp3 mp3 5760 2 44100 0" },
    { "audio-mp3", "mutagen-lame-peak.mp3", "mp3 mp3 2717 2 44100 0" },
    { "audio-mp3", "mutagen-lame.mp3", "mp3 mp3 2717 2 44100 0" },
    { "audio-mp3", "mutagen-lame397v9short.mp3", "MP3: Framezahl nach Vorlauf und Nachlauf ungueltig" },
    { "audio-mp3", "mutagen-no-tags.mp3", "mp3 mp3 2435 2 44100 0" },
    { "audio-mp3", "mutagen-silence-44-s-mpeg2.mp3", "mp3 mp3 88433 2 24000 0" },
    { "audio-mp3", "mutagen-silence-44-s-mpeg25.mp3", "mp3 mp3 44217 2 12000 0" },
    { "audio-mp3", "mutagen-silence-44-s-v1.mp3", "mp3 mp3 164736 2 44100 0" },
    { "audio-mp3", "mutagen-silence-44-s.mp3", "mp3 mp3 164736 2 44100 0" },
    { "audio-mp3", "mutagen-too-short.mp3", "mp3 mp3 1152 2 44100 0" },
    { "audio-mp3", "mutagen-vbri.mp3", "mp3 mp3 19584 2 44100 0" },
    { "audio-mp3", "mutagen-xing.mp3", "mp3 mp3 89856 2 44100 0" },
    { "audio-mp3", "opendaw-Funkwow_Bass.mp3", "mp3 mp3 198144 1 44100 0" },
    { "audio-ogg", "freedesktop-audio-channel-front-left.oga", "ogg vorbis 71042 1 48000 0" },
    { "audio-ogg", "freedesktop-bell.oga", "ogg vorbis 6151 2 44100 0" },
    { "audio-ogg", "freedesktop-complete.oga", "ogg vorbis 48022 2 44100 0" },
    { "audio-ogg", "freedesktop-dialog-information.oga", "ogg vorbis 2674 2 44100 0" },
    { "audio-ogg", "lmms-chroma_sound_effect01.ogg", "ogg vorbis 64341 1 44100 0" },
    { "audio-ogg", "mutagen-empty.ogg", "ogg vorbis 162496 2 44100 0" },
    { "audio-ogg", "mutagen-multipage-setup.ogg", "ogg vorbis 182080 2 44100 0" },
    { "audio-ogg", "mutagen-multipagecomment.ogg", "ogg vorbis 162496 2 44100 0" },
};

// Turns a header into the same text as the rows of the table. Order and single spaces must stay as
// they are, since the texts are compared as a whole; a new field here means a change in every row
// that pins a header.
std::string describe (const tonvik::AudioHeader& h)
{
    return h.format + " " + h.encoding + " " + std::to_string (h.frames) + " " + std::to_string (h.channels) + " "
         + std::to_string (h.sampleRate) + " " + std::to_string (h.bitsPerSample);
}

// Fills in the path of the file, which depends on the machine and so cannot stand in the table.
// Takes the text by value, so the row itself stays as it is.
std::string withPath (std::string text, const std::string& path)
{
    // The 6 is the length of the marker "{path}". Only the first marker is replaced, and a text
    // without one comes back unchanged, which is why every row can go through here.
    if (const auto at = text.find ("{path}"); at != std::string::npos)
        text.replace (at, 6, path);
    return text;
}

// The parameter is the name of a fixture folder, so each folder runs and fails as a test of its
// own.
class AudioFixtureTable : public testing::TestWithParam<std::string>
{
};

TEST_P (AudioFixtureTable, EveryFileGivesItsHeaderOrItsReason)
{
    // Also declares folder, the path that the loop below goes through.
    TONVIK_REQUIRE_FIXTURES (folder, GetParam());

    std::map<std::string, std::string> expected;
    // GetParam() is a std::string, so the comparison is by text and not by the address of the
    // literal. The map then holds the rows of this folder alone.
    for (const auto& row : pinned)
        if (row.folder == GetParam())
            expected[row.file] = row.expected;

    // Driven by the files on disk, in whatever order the system lists them: a file added to the
    // folder needs a row in the table before the test passes again.
    for (const auto& entry : std::filesystem::directory_iterator (folder))
    {
        const auto name = entry.path().filename().string();
        // The note that lies beside the audio files is no audio and has no row.
        if (name == "SOURCES.md")
            continue;
        const auto path = entry.path().string();
        const auto row = expected.find (name);
        // Has to end the test rather than just report, because row is dereferenced a few lines
        // down.
        ASSERT_NE (row, expected.end()) << "no pinned result for " << name;

        tonvik::AudioHeader header;
        // An empty reason means success and a filled header; any other text is the reason for the
        // refusal.
        const auto reason = ProjectScan::readHeadFromFile (juce::File (path), header);
        // Compares either the header or the reason with the one expected text, so a file that is
        // suddenly accepted fails just as one that is suddenly refused. The path is put in for
        // rows such as the empty MP3, whose reason names the file.
        EXPECT_EQ (reason.empty() ? describe (header) : reason, withPath (row->second, path)) << name;

        // Read whole from memory, the file gives the same answer as by the growing read.
        const auto bytes = tonvik::test::readBytes (entry.path());
        // An empty file is left out: its pinned reason names the path, which a read from memory
        // does not know.
        if (! bytes.empty())
        {
            // A fresh header, so nothing left from the first read can make the two agree.
            tonvik::AudioHeader whole;
            const auto wholeReason = tonvik::readAudioHeader (bytes.data(), bytes.size(), whole);
            EXPECT_EQ (wholeReason, reason) << name;
            // Compared after a refusal as well, so both ways of reading must leave the same values
            // in the header even when they give up.
            EXPECT_EQ (describe (whole), describe (header)) << name;
        }

        // The old encodings decode to exactly frames x channels 16-bit samples.
        if (reason.empty() && (header.encoding == "mu-law" || header.encoding == "ms-adpcm"))
        {
            // Filled by the first call and needed by the second, so both are ASSERTs: without a
            // valid layout there is nothing to decode, and without an image no size to check.
            tonvik::WavLegacyLayout layout;
            std::vector<std::uint8_t> image;
            ASSERT_EQ (tonvik::wavLegacyLayoutOf (bytes.data(), bytes.size(), layout), "") << name;
            ASSERT_EQ (tonvik::wavLegacyToPcm (bytes.data(), layout, image), "") << name;
            // Two bytes for each sample of each channel, and 44 bytes besides. For enigma-drip.wav
            // that is 44 + 719 * 1 * 2 = 1482, for the stereo holotz-HCObjectAcquired.wav 44 +
            // 23262 * 2 * 2 = 93092. A decoder that drops or repeats part of a block shows up
            // here, even though the samples themselves are not compared.
            EXPECT_EQ (image.size(), 44 + header.frames * static_cast<std::uint64_t> (header.channels) * 2) << name;
        }
    }
}

// A folder is tested only if it is listed here, whatever rows the table has for it. The name
// function cuts off the six characters of "audio-", so "audio-flac" runs as "flac"; this is needed
// as well as shorter, since GoogleTest does not allow a hyphen in the name of a parameterized
// test.
INSTANTIATE_TEST_SUITE_P (SharedFixtures, AudioFixtureTable,
                          testing::Values ("audio-wav", "audio-aiff", "audio-flac", "audio-mp3", "audio-ogg"),
                          [] (const auto& info) { return info.param.substr (6); });
} // namespace
