#!/usr/bin/env python3
"""Compares the audio header probe with what ffmpeg decodes (not a CI test: it needs ffmpeg).

For every file of the shared audio fixtures, and for a few mu-law and MS-ADPCM files made here
with ffmpeg and sox:
  - where ffmpeg decodes the file and our probe gives a length, the frame count must equal the
    samples per channel that ffmpeg decodes, and rate and channels must equal ffprobe's;
  - a mu-law or MS-ADPCM file (with the standard coefficients) must decode to exactly
    frames x channels 16-bit samples, equal to ffmpeg's pcm_s16le decoding over those frames.

Usage: tests/audio_heads_vs_ffmpeg.py [BUILD_DIR]   (default: build/ beside tests/)
The fixtures are taken from $TONVIK_FIXTURES, else from ../shared/fixtures beside the checkout.
Exit code 0 when everything agrees, 1 on a disagreement, 77 when ffmpeg is not installed.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(top, "build")
inspect = os.path.join(build, "tools", "tonvik-inspect")
fixtures = os.environ.get("TONVIK_FIXTURES", os.path.join(top, "..", "shared", "fixtures"))
folders = ["audio-wav", "audio-aiff", "audio-flac", "audio-mp3", "audio-ogg"]

# Files whose header states a length that the file itself does not hold: the header is read as
# written, ffmpeg decodes what is there.
states_more_than_it_holds = {
    "mutagen-52-overwritten-metadata.flac", "mutagen-52-too-short-block-size.flac",
    "mutagen-flac_application.flac", "mutagen-variable-block.flac", "mutagen-ooming-header.flac",
    "faulty-11 - incorrect metadata block length.flac",
}

# Where ffmpeg's decoder and the length the file states part ways, and why the stated one stands.
known_differences = {
    "mutagen-id3v1v2-combined.mp3": "ffmpeg also decodes the last frame, which the file cuts short",
    "mutagen-id3v22-test.mp3": "ffmpeg also decodes the last frame, which the file cuts short",
    "mutagen-xing.mp3": "ffmpeg also decodes the last frame, which the file cuts short",
    "freedesktop-dialog-information.oga": "ffmpeg's decoder drops 128 samples the last granule counts (ffprobe agrees with us)",
    "mutagen-empty.ogg": "ffmpeg's decoder drops 128 samples the last granule counts (ffprobe agrees with us)",
    "mutagen-multipagecomment.ogg": "ffmpeg's decoder drops 128 samples the last granule counts (ffprobe agrees with us)",
}


def run(arguments, **options):
    return subprocess.run(arguments, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **options)


def probe(path):
    line = run([inspect, "--audio", path]).stdout.decode("utf-8", "replace").strip()
    return json.loads(line)


def ffprobe_stream(path):
    result = run(["ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                  "stream=sample_rate,channels,codec_name", "-of", "json", path])
    if result.returncode != 0:
        return None
    streams = json.loads(result.stdout or b"{}").get("streams", [])
    return streams[0] if streams else None


def ffmpeg_pcm(path, channels):
    result = run(["ffmpeg", "-v", "error", "-i", path, "-map", "0:a:0", "-f", "s16le", "-c:a", "pcm_s16le", "-"])
    if result.returncode != 0 or not result.stdout:
        return None
    return result.stdout


def make_legacy_files(folder):
    made = []
    sine = ["-f", "lavfi", "-i", "sine=frequency=440:sample_rate=22050:duration=0.7"]
    for name, extra in [("ffmpeg-mulaw-mono.wav", ["-c:a", "pcm_mulaw"]),
                        ("ffmpeg-mulaw-stereo.wav", ["-ac", "2", "-c:a", "pcm_mulaw"]),
                        ("ffmpeg-msadpcm-mono.wav", ["-c:a", "adpcm_ms"]),
                        ("ffmpeg-msadpcm-stereo.wav", ["-ac", "2", "-c:a", "adpcm_ms"])]:
        target = os.path.join(folder, name)
        if run(["ffmpeg", "-v", "error", "-y"] + sine + extra + [target]).returncode == 0:
            made.append(target)
    if shutil.which("sox"):
        for name, channels in [("sox-msadpcm-mono.wav", "1"), ("sox-msadpcm-stereo.wav", "2")]:
            target = os.path.join(folder, name)
            if run(["sox", "-n", "-r", "16000", "-c", channels, "-e", "ms-adpcm", target,
                    "synth", "0.45", "sine", "300-900"]).returncode == 0:
                made.append(target)
        target = os.path.join(folder, "sox-mulaw.wav")
        if run(["sox", "-n", "-r", "8000", "-c", "1", "-e", "u-law", target, "synth", "0.3", "square", "200"]).returncode == 0:
            made.append(target)
    return made


def main():
    if not shutil.which("ffmpeg") or not shutil.which("ffprobe"):
        print("ffmpeg and ffprobe are not installed: nothing compared")
        return 77
    if not os.access(inspect, os.X_OK):
        print("not built: " + inspect)
        return 1

    failures = []
    compared = refused = 0
    with tempfile.TemporaryDirectory() as scratch:
        files = []
        for folder in folders:
            path = os.path.join(fixtures, folder)
            if os.path.isdir(path):
                files += [os.path.join(path, n) for n in sorted(os.listdir(path)) if n != "SOURCES.md"]
        files += make_legacy_files(scratch)

        for path in files:
            name = os.path.basename(path)
            ours = probe(path)
            stream = ffprobe_stream(path)
            pcm = ffmpeg_pcm(path, stream["channels"]) if stream else None
            if ours["reason"] is not None:
                refused += 1
                print("refused  %-60s %s%s" % (name, ours["reason"], "" if pcm is None else "  (ffmpeg decodes it)"))
                continue
            if stream is None or pcm is None:
                print("ffmpeg can't %-56s ours: %s frames" % (name, ours["frames"]))
                continue

            channels = int(stream["channels"])
            decoded = len(pcm) // (2 * channels)
            problems = []
            if int(stream["sample_rate"]) != ours["sampleRate"]:
                problems.append("rate %s, ffprobe %s" % (ours["sampleRate"], stream["sample_rate"]))
            if channels != ours["channels"]:
                problems.append("channels %s, ffprobe %s" % (ours["channels"], channels))
            # ffmpeg decodes MS-ADPCM in whole blocks; the fact chunk says where the sound ends.
            whole_blocks = ours["encoding"] == "ms-adpcm"
            if name in states_more_than_it_holds or (whole_blocks and decoded >= ours["frames"]):
                pass
            elif decoded != ours["frames"]:
                problems.append("frames %s, ffmpeg decodes %s" % (ours["frames"], decoded))

            if ours["encoding"] in ("mu-law", "ms-adpcm"):
                image = os.path.join(scratch, "pcm.wav")
                if run([inspect, "--legacy-pcm", path, image]).returncode != 0:
                    problems.append("not decoded")
                else:
                    mine = open(image, "rb").read()[44:]
                    expected = ours["frames"] * ours["channels"] * 2
                    if len(mine) != expected:
                        problems.append("decoded %d bytes, expected %d" % (len(mine), expected))
                    elif mine != pcm[:expected]:
                        at = next(i for i in range(expected) if mine[i] != pcm[i]) // 2
                        problems.append("decoded samples differ from ffmpeg's from sample %d on" % at)

            compared += 1
            if problems and name in known_differences:
                print("known    %-60s %s: %s" % (name, "; ".join(problems), known_differences[name]))
            elif problems:
                failures.append(name)
                print("DIFFERS  %-60s %s" % (name, "; ".join(problems)))
            else:
                print("agrees   %-60s %s frames, %s Hz, %s ch" % (name, ours["frames"], ours["sampleRate"], ours["channels"]))

    print("\n%d compared, %d refused with a reason, %d differ" % (compared, refused, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
