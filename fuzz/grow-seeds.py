#!/usr/bin/env python3
"""Makes seeds the size of real projects out of the small hand-made ones in fuzz/seeds, for the
targets whose own seeds are all small, so that scripts/fuzz sets -max_len to what a real file
of the format needs. Each grown seed keeps the shape of its source: the elements, array items,
events or lines it repeats are ones the source already holds, and archives store their entries
uncompressed so that the file is as large as its content.

    grow-seeds.py SEEDS OUT      writes OUT/<target>/<name> for every target below
"""
import gzip
import io
import json
import re
import struct
import sys
import zipfile
from collections import Counter
from pathlib import Path

# Large enough for a song of some minutes in any of these formats, well below libFuzzer's
# 1 MiB cap in scripts/fuzz.
GOAL = 300 * 1024


def grown_xml(text, goal=GOAL):
    """Repeats every occurrence of the most frequent self-closing element until the text is
    `goal` bytes long; the document stays well formed."""
    tags = Counter(re.findall(r"<([A-Za-z_][\w:.-]*)\b[^<>]*/>", text))
    if not tags:
        return text
    tag = tags.most_common(1)[0][0]
    pattern = re.compile(r"<" + re.escape(tag) + r"\b[^<>]*/>")
    copies = 1
    result = text
    while len(result.encode()) < goal:
        copies *= 2
        result = pattern.sub(lambda m: m.group(0) * copies, text)
    return result


def longest_list(value):
    """The list inside a JSON value with the most items whose items are objects, else any."""
    best = None

    def visit(node):
        nonlocal best
        if isinstance(node, list):
            objects = all(isinstance(item, dict) for item in node)
            key = (objects, len(node))
            if node and (best is None or key > best[0]):
                best = (key, node)
            for item in node:
                visit(item)
        elif isinstance(node, dict):
            for item in node.values():
                visit(item)

    visit(value)
    return best[1] if best else None


def grown_json(text, goal=GOAL):
    document = json.loads(text)
    items = longest_list(document)
    if items is None:
        return text
    original = list(items)
    while len(json.dumps(document, separators=(",", ":")).encode()) < goal:
        items.extend(original)
    return json.dumps(document, separators=(",", ":"))


def grown_zip(data, goal=GOAL):
    """The same archive with its largest XML entry that holds empty elements grown, or else its
    largest MIDI file, every entry stored."""
    source = zipfile.ZipFile(io.BytesIO(data))
    entries = [(info, source.read(info)) for info in source.infolist()]
    xml = [i for i, (_, content) in enumerate(entries) if content.lstrip()[:1] == b"<" and b"/>" in content]
    midi = [i for i, (_, content) in enumerate(entries) if content[:4] == b"MThd"]
    largest = lambda found: max(found, key=lambda i: len(entries[i][1]))
    if xml:
        info, content = entries[largest(xml)]
        entries[largest(xml)] = (info, grown_xml(content.decode("utf-8"), goal).encode("utf-8"))
    elif midi:
        info, content = entries[largest(midi)]
        entries[largest(midi)] = (info, grown_midi(content, goal))
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as target:
        for info, content in entries:
            copy = zipfile.ZipInfo(info.filename, info.date_time)
            copy.external_attr = info.external_attr
            target.writestr(copy, content)
    return out.getvalue()


def grown_mpc3(text, goal=GOAL):
    """An MPC 3 project file: its header lines and the grown JSON in one gzip stream, stored
    without compression."""
    header = "ACVS\n3.3.0.0\nSerialisableProjectData\njson\nLinux\n"
    content = (header + grown_json(text, goal)).encode("utf-8")
    out = io.BytesIO()
    with gzip.GzipFile(fileobj=out, mode="wb", compresslevel=0, mtime=0) as stream:
        stream.write(content)
    return out.getvalue()


def grown_midi(data, goal=GOAL):
    """A standard MIDI file whose first track plays its events again and again."""
    chunks = []
    at = 14
    while at + 8 <= len(data):
        kind, size = data[at:at + 4], struct.unpack(">I", data[at + 4:at + 8])[0]
        chunks.append((kind, data[at + 8:at + 8 + size]))
        at += 8 + size
    tracks = [i for i, (kind, _) in enumerate(chunks) if kind == b"MTrk"]
    # The first track with more than its end marker; its events end with "FF 2F 00".
    for i in tracks:
        events = chunks[i][1]
        if len(events) > 4 and events.endswith(b"\xff\x2f\x00"):
            body, end = events[:-4], events[-4:]
            repeated = body
            while len(repeated) + len(data) < goal:
                repeated += body
            chunks[i] = (b"MTrk", repeated + end)
            break
    return data[:14] + b"".join(kind + struct.pack(">I", len(body)) + body for kind, body in chunks)


def grown_lines(text, goal=GOAL):
    lines = text.splitlines(keepends=True)
    result = text
    while len(result.encode()) < goal:
        result += "".join(lines)
    return result


def base64_text(_, goal=GOAL):
    import base64
    import random
    generator = random.Random(139)
    raw = bytes(generator.getrandbits(8) for _ in range(goal * 3 // 4))
    encoded = base64.encodebytes(raw).decode("ascii")
    return encoded


def performer_document(_, goal=GOAL):
    """A document as the tests write one: the leading byte 8, then filler."""
    return b"\x08" + b"\x41" * (goal - 1)


TEXT = {"xml": grown_xml, "json": grown_json, "lines": grown_lines, "base64": base64_text}
BINARY = {"zip": grown_zip, "mpc3": grown_mpc3, "midi": grown_midi, "performer": performer_document}

# target, the seed it grows (below fuzz/seeds), how, the grown file's name
TABLE = [
    ("tracktion_edit", "tracktion_edit/features.tracktionedit", "xml", "grown.tracktionedit"),
    ("road_tracktion", "tracktion_edit/features.tracktionedit", "xml", "grown.tracktionedit"),
    ("dawproject_check", "dawproject_check/arrangement.xml", "xml", "grown.xml"),
    ("model_conversion", "model_conversion/project.xml", "xml", "grown.xml"),
    ("used_notes", "used_notes/looped.xml", "xml", "grown.xml"),
    ("xml_reader", "xml_reader/project.xml", "xml", "grown.xml"),
    ("json_reader", "mpc3_project/project.json", "json", "grown.json"),
    ("mpc3_project", "mpc3_project/project.json", "json", "grown.json"),
    ("morningdaw_project", "morningdaw_project/studio.mdproject", "json", "grown.mdproject"),
    ("road_morningdaw", "morningdaw_project/studio.mdproject", "json", "grown.mdproject"),
    ("studioone_song", "studioone_song/Song.song", "zip", "grown.song"),
    ("studioone_plugin_states", "studioone_plugin_states/Song.song", "zip", "grown.song"),
    ("road_studioone", "studioone_song/Song.song", "zip", "grown.song"),
    ("mpc_archive", "mpc_archive/song.xpa", "zip", "grown.xpa"),
    ("road_mpc", "mpc3_project/project.json", "mpc3", "grown.xpj"),
    ("mpc_sequence", "mpc_sequence/chorus.sxq", "midi", "grown.sxq"),
    ("reaper_midi", "reaper_midi/events.txt", "lines", "grown.txt"),
    ("base64_text", "base64_text/standard.txt", "base64", "grown.txt"),
    ("road_digital_performer", "road_digital_performer/document.dp", "performer", "grown.dp"),
]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    seeds, out = Path(sys.argv[1]), Path(sys.argv[2])
    for target, source, how, name in TABLE:
        folder = out / target
        folder.mkdir(parents=True, exist_ok=True)
        if how in TEXT:
            (folder / name).write_text(TEXT[how]((seeds / source).read_text(encoding="utf-8")), encoding="utf-8")
        else:
            (folder / name).write_bytes(BINARY[how]((seeds / source).read_bytes()))


if __name__ == "__main__":
    main()
