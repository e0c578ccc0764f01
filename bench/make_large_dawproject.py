#!/usr/bin/env python3
"""Writes one large DAWproject of generated notes, as a bare project.xml and as an archive, for
comparing tools/tonvik-inspect with other XML readers and for its peak memory.

    make_large_dawproject.py NOTES FOLDER

Ten tracks of clips of 50 notes each, written as the project_reading benchmark writes them
(about 99 bytes of XML per note); NOTES is rounded down to whole clips, at least one per track.
Prints the notes written and the size of project.xml.
"""
import os
import sys
import zipfile

TRACKS = 10
NOTES_PER_CLIP = 50


def project_xml(notes):
    clips = max(1, notes // (TRACKS * NOTES_PER_CLIP))
    parts = ['<?xml version="1.0" encoding="UTF-8"?>\n<Project version="1.0">\n  <Application name="Bench" version="1"/>\n'
             '  <Transport><Tempo id="tempo" unit="bpm" value="120"/>'
             '<TimeSignature id="sig" numerator="4" denominator="4"/></Transport>\n  <Structure>\n']
    for t in range(TRACKS):
        parts.append(f'    <Track contentType="notes" id="t{t}" name="Track {t}"><Channel id="c{t}" role="regular">'
                     f'<Volume id="v{t}" unit="linear" value="0.8"/></Channel></Track>\n')
    parts.append('  </Structure>\n  <Arrangement id="a">\n    <Lanes timeUnit="beats" id="l">\n')
    for t in range(TRACKS):
        parts.append(f'      <Lanes track="t{t}">\n        <Clips>\n')
        for c in range(clips):
            parts.append(f'          <Clip time="{c * 4}" duration="4" name="Clip {c}">\n            <Notes>\n')
            for n in range(NOTES_PER_CLIP):
                parts.append(f'              <Note time="{n % 16}.25" duration="0.25" channel="0" key="{36 + (n + c) % 48}"'
                             ' vel="0.787402" rel="0.5"/>\n')
            parts.append('            </Notes>\n          </Clip>\n')
        parts.append('        </Clips>\n      </Lanes>\n')
    parts.append('    </Lanes>\n  </Arrangement>\n</Project>\n')
    return ''.join(parts), clips * TRACKS * NOTES_PER_CLIP


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    xml, written = project_xml(int(sys.argv[1]))
    folder = sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, 'project.xml'), 'w') as out:
        out.write(xml)
    with zipfile.ZipFile(os.path.join(folder, 'project.dawproject'), 'w', zipfile.ZIP_DEFLATED) as archive:
        archive.writestr('project.xml', xml)
        archive.writestr('metadata.xml', '<MetaData><Title>Bench</Title></MetaData>')
    print(written, len(xml))


if __name__ == '__main__':
    main()
