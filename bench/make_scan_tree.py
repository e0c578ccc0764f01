#!/usr/bin/env python3
"""Makes a folder tree of generated DAWproject files for the scan benchmark and tool runs.

    make_scan_tree.py FOLDER [COUNT]

COUNT (default 2000) projects go into artist/album folders of 20 projects each, every one a
small but complete archive: a tempo, two tracks and a notes clip. The same arguments always
give the same bytes, so a second run over an existing tree changes nothing.
"""
import os
import sys
import zipfile

PER_FOLDER = 20
FOLDERS_PER_ARTIST = 10

PROJECT = """<?xml version="1.0" encoding="UTF-8"?>
<Project version="1.0">
  <Application name="Tonvik Bench" version="1.0"/>
  <Transport>
    <Tempo unit="bpm" value="{tempo}" id="t0"/>
    <TimeSignature numerator="4" denominator="4" id="t1"/>
  </Transport>
  <Structure>
    <Track contentType="notes" id="tr1" name="Keys {n}"><Channel role="regular" id="ch1"/></Track>
    <Track contentType="notes" id="tr2" name="Bass {n}"><Channel role="regular" id="ch2"/></Track>
  </Structure>
  <Arrangement id="a1">
    <Lanes timeUnit="beats" id="l0">
      <Lanes track="tr1" id="l1">
        <Clips id="c0">
          <Clip time="0" duration="4" playStart="0">
            <Notes id="n0">{notes}</Notes>
          </Clip>
        </Clips>
      </Lanes>
    </Lanes>
  </Arrangement>
</Project>
"""


def project_xml(n):
    notes = "".join(
        '<Note time="{}" duration="0.5" channel="0" key="{}" vel="0.8" rel="0.8"/>'.format(i * 0.5, 48 + (n + i * 7) % 24)
        for i in range(8))
    return PROJECT.format(tempo=90 + n % 60, n=n, notes=notes)


def write(path, n):
    # A fixed time stamp inside the archive keeps its bytes the same from run to run.
    info = zipfile.ZipInfo("project.xml", date_time=(2024, 1, 1, 0, 0, 0))
    info.compress_type = zipfile.ZIP_DEFLATED
    data = project_xml(n).encode("utf-8")
    if os.path.exists(path):
        with zipfile.ZipFile(path) as existing:
            if existing.namelist() == ["project.xml"] and existing.read("project.xml") == data:
                return
    with zipfile.ZipFile(path, "w") as archive:
        archive.writestr(info, data)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    root = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) == 3 else 2000
    for n in range(count):
        folder = n // PER_FOLDER
        album = os.path.join(root, "Artist {:03d}".format(folder // FOLDERS_PER_ARTIST), "Album {:03d}".format(folder))
        os.makedirs(album, exist_ok=True)
        write(os.path.join(album, "Song {:05d}.dawproject".format(n)), n)


if __name__ == "__main__":
    main()
