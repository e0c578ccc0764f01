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
import plistlib
import re
import struct
import sys
import zipfile
from collections import Counter
from pathlib import Path

# Large enough for a song of some minutes in any of these formats, well below libFuzzer's
# 1 MiB cap in scripts/fuzz.
GOAL = 300 * 1024


def grown_xml(text, goal=GOAL, tag=""):
    """Repeats every occurrence of the self-closing element `tag` (else the most frequent one)
    until the text is `goal` bytes long; the document stays well formed."""
    tags = Counter(re.findall(r"<([A-Za-z_][\w:.-]*)\b[^<>]*/>", text))
    if not tags:
        return text
    tag = tag or tags.most_common(1)[0][0]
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


def grown_ubjson(data, goal=GOAL):
    """A UBJSON value whose array with the most items holds them again and again."""
    ints = {b"i": 1, b"U": 1, b"I": 2, b"l": 4, b"L": 8}
    arrays = []

    def number(at):
        marker = data[at:at + 1]
        size = ints[marker]
        return int.from_bytes(data[at + 1:at + 1 + size], "big", signed=marker != b"U"), at + 1 + size

    def value(at):
        marker = data[at:at + 1]
        if marker in ints:
            return number(at)[1]
        if marker in (b"Z", b"T", b"F", b"N"):
            return at + 1
        if marker in (b"d", b"D"):
            return at + 1 + (4 if marker == b"d" else 8)
        if marker == b"C":
            return at + 2
        if marker == b"S":
            length, at = number(at + 1)
            return at + length
        if marker == b"[":
            at += 1
            items = []
            while data[at:at + 1] != b"]":
                end = value(at)
                items.append((at, end))
                at = end
            arrays.append(items)
            return at + 1
        if marker == b"{":
            at += 1
            while data[at:at + 1] != b"}":
                length, at = number(at)
                at = value(at + length)
            return at + 1
        raise ValueError("UBJSON marker %r" % marker)

    value(0)
    if not arrays:
        return data
    items = max(arrays, key=len)
    start, end = items[0][0], items[-1][1]
    body = data[start:end]
    repeated = body
    while len(data) + len(repeated) - len(body) < goal:
        repeated += body
    return data[:start] + repeated + data[end:]


def grown_value_tree(data, goal=GOAL):
    """A binary value tree whose node with the most children holds them again and again. Counts
    are compressed integers: a byte giving how many little-endian bytes follow."""
    nodes = []

    def count(at):
        size = data[at] & 0x7F
        return int.from_bytes(data[at + 1:at + 1 + size], "little"), at, at + 1 + size

    def text(at):
        return data.index(b"\0", at) + 1

    def node(at):
        at = text(at)
        properties, _, at = count(at)
        for _ in range(properties):
            size, _, at = count(text(at))
            at += size
        children, counted, at = count(at)
        first = at
        for _ in range(children):
            at = node(at)
        nodes.append((children, counted, first, at))
        return at

    node(0)
    children, counted, first, end = max(nodes)
    if children == 0:
        return data
    body = data[first:end]
    copies = max(1, (goal - len(data)) // len(body) + 1)
    total = children * (copies + 1)
    number = total.to_bytes((total.bit_length() + 7) // 8, "little")
    return data[:counted] + bytes([len(number)]) + number + data[first:end] * (copies + 1) + data[end:]


def grown_vst3_preset(data, goal=GOAL):
    """A VST3 preset whose component state is `goal` bytes long; the other chunks as they were."""
    listed = struct.unpack("<q", data[40:48])[0]
    count = struct.unpack("<i", data[listed + 4:listed + 8])[0]
    chunks = []
    for i in range(count):
        entry = listed + 8 + i * 20
        chunk_id = data[entry:entry + 4]
        offset, size = struct.unpack("<qq", data[entry + 4:entry + 20])
        content = data[offset:offset + size]
        if chunk_id == b"Comp":
            content = (content * (goal // max(1, len(content)) + 1))[:goal]
        chunks.append((chunk_id, content))
    body = b"".join(content for _, content in chunks)
    header = data[:40] + struct.pack("<q", 48 + len(body))
    entries = b""
    offset = 48
    for chunk_id, content in chunks:
        entries += chunk_id + struct.pack("<qq", offset, len(content))
        offset += len(content)
    return header + body + b"List" + struct.pack("<i", len(chunks)) + entries


def grown_plist(data, goal=GOAL):
    """The same property list, binary or XML as it came, with its longest array grown."""
    value = plistlib.loads(data)
    binary = data.startswith(b"bplist")
    form = plistlib.FMT_BINARY if binary else plistlib.FMT_XML
    items = longest_list(value)
    if items is None:
        return data
    original = list(items)
    while len(plistlib.dumps(value, fmt=form)) < goal:
        items.extend(original * max(1, len(items) // len(original)))
    return plistlib.dumps(value, fmt=form)


def grown_note_list(data, goal=GOAL):
    """The name as it was, then its note bytes again and again (the target reads notes up to a
    limit, whatever their number)."""
    name_end = data.index(b"\\") + 2
    notes = data[name_end:]
    return data[:name_end] + notes * (goal // len(notes) + 1)


def logic_template_cover(_, goal=GOAL):
    """Picks the first template and lays zeros over it from its start: the template unchanged,
    but every byte of it within the mutator's reach."""
    return bytes(6) + bytes(goal)


def grown_tracktion_catalogue(data, goal=GOAL):
    """A Tracktion project catalogue with the seed's properties and as many wave items as fill
    `goal` bytes, each its own id and file."""
    index_start, properties = struct.unpack("<I", data[8:12])[0], struct.unpack("<I", data[16:20])[0]
    at = 20
    for _ in range(properties):
        at = data.index(b"\0", at) + 1
        at += 4 + struct.unpack("<I", data[at:at + 4])[0]
    head = data[20:at]
    items = []
    size = 20 + len(head) + 4
    while size < goal:
        number = len(items) + 1
        item = b"first\0wave\0third\0Audio\\Take %d.wav\0" % number + struct.pack("<d", number / 4)
        items.append(item)
        size += len(item) + 8
    index_start = 20 + len(head) + sum(len(item) for item in items)
    index = struct.pack("<I", len(items))
    offset = 20 + len(head)
    for number, item in enumerate(items, 1):
        index += struct.pack("<II", number, offset)
        offset += len(item)
    header = data[:8] + struct.pack("<III", index_start, index_start + len(index), properties)
    return header + head + b"".join(items) + index


def acid_archive(data, goal=GOAL):
    """An ACID project archive: the grown project stored in a ZIP file."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as target:
        target.writestr("Project.acd", acid_padded(data, goal))
    return out.getvalue()


def with_unknown_chunk(data, size_at, size_bytes, chunk):
    """The file with `chunk` appended inside its top container, whose size field is mended."""
    grown = data + chunk
    total = int.from_bytes(data[size_at:size_at + size_bytes], "little") + len(chunk)
    return grown[:size_at] + total.to_bytes(size_bytes, "little") + grown[size_at + size_bytes:]


def cool_edit_padded(data, goal=GOAL):
    """A Cool Edit session carrying a chunk of a kind no reader knows, as later versions write."""
    return with_unknown_chunk(data, 8, 4, b"xtra" + struct.pack("<I", goal) + bytes(goal))


def acid_padded(data, goal=GOAL):
    """An ACID project carrying a chunk of a kind no reader knows (a GUID of its own)."""
    size = 24 + goal
    return with_unknown_chunk(data, 16, 8, bytes(range(16)) + struct.pack("<Q", size) + bytes(goal))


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
BINARY = {
    "zip": grown_zip, "mpc3": grown_mpc3, "midi": grown_midi, "performer": performer_document,
    "ubjson": grown_ubjson, "value_tree": grown_value_tree, "vst3_preset": grown_vst3_preset, "plist": grown_plist,
    "note_list": grown_note_list, "logic_template": logic_template_cover, "cool_edit": cool_edit_padded, "acid": acid_padded, "acid_archive": acid_archive,
    "tracktion_catalogue": grown_tracktion_catalogue,
}

# target, the seed it grows (below fuzz/seeds), how, the grown file's name
TABLE = [
    # An edit grows by its notes: thousands of plugins are no project anyone makes.
    ("tracktion_edit", "tracktion_edit/features.tracktionedit", "xml:NOTE", "grown.tracktionedit"),
    ("road_tracktion", "tracktion_edit/features.tracktionedit", "xml:NOTE", "grown.tracktionedit"),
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
    ("studioone_ubjson", "studioone_ubjson/notes.ubj", "ubjson", "grown.ubj"),
    ("tracktion_value_tree", "tracktion_value_tree/edit.bin", "value_tree", "grown.bin"),
    ("plugin_presets", "plugin_presets/three.vstpreset", "vst3_preset", "grown.vstpreset"),
    ("binary_plist", "binary_plist/project-information.plist", "plist", "grown.plist"),
    ("plist_xml", "binary_plist/project-information.plist", "plist", "grown.plist"),
    ("plugin_bundle_files", "plugin_bundle_files/Info-binary.plist", "plist", "grown-binary.plist"),
    ("plugin_bundle_files", "plugin_bundle_files/Info.plist", "plist", "grown.plist"),
    ("analysis_notes", "analysis_notes/name_0", "note_list", "grown"),
    ("logic_editors", "logic_editors/template_0", "logic_template", "grown"),
    ("tracktion_project_file", "tracktion_project_file/Song.tracktion", "tracktion_catalogue", "grown.tracktion"),
    ("cooledit_session", "cooledit_session/session.ses", "cool_edit", "grown.ses"),
    ("road_audition_old", "cooledit_session/session.ses", "cool_edit", "grown.ses"),
    ("acid_project", "acid_project/drums_and_keys.acd", "acid", "grown.acd"),
    ("road_acid", "acid_project/drums_and_keys.acd", "acid", "grown.acd"),
    ("road_acid_zip", "acid_project/drums_and_keys.acd", "acid_archive", "grown.acd-zip"),
]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    seeds, out = Path(sys.argv[1]), Path(sys.argv[2])
    for target, source, how, name in TABLE:
        folder = out / target
        folder.mkdir(parents=True, exist_ok=True)
        how, _, tag = how.partition(":")
        if tag:
            (folder / name).write_text(grown_xml((seeds / source).read_text(encoding="utf-8"), tag=tag), encoding="utf-8")
        elif how in TEXT:
            (folder / name).write_text(TEXT[how]((seeds / source).read_text(encoding="utf-8")), encoding="utf-8")
        else:
            (folder / name).write_bytes(BINARY[how]((seeds / source).read_bytes()))


if __name__ == "__main__":
    main()
