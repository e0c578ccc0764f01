#!/usr/bin/env python3
"""Writes the three property lists every exported Logic Pro package carries unchanged.

    tools/make-logic-plists.py [FOLDER]     (default: Resources/Logic beside this script)

The files are generated, never edited by hand: change this script and run it again.
  LogicDisplayState.bin          Alternatives/000/DisplayState.plist: display data version 1, four
                                 visible screen frames, one screenset in slot 1
  LogicDisplayStateArchive.bin   Alternatives/000/DisplayStateArchive: the same display data as a
                                 keyed archive (version 1)
  LogicProjectInformation.bin    Resources/ProjectInformation.plist: bundle version 2.0, no project
                                 folder, saved from Logic Pro, asset flags 73, and alternative 0
                                 named by the project-name placeholder
All three are binary property lists; the output is the same bytes on every run. MetaData.plist,
the project's summary, is the writer's own: it states what each package holds.
"""

import pathlib
import plistlib
import sys

SCREEN_FRAMES = [
    "{{0, 0}, {1440, 900}}",
    "{{0, 0}, {1440, 900}}",
    "{{0, 0}, {1440, 900}}",
    "{{0, 0}, {1440, 900}}",
]


def display_data():
    return {
        "DisplayDataVersion": 1,
        "VisibleScreenFrames": list(SCREEN_FRAMES),
        "Screensets": {"1": {"Name": "Screenset 1", "Slot": 1}},
        "CurrentScreenset": 1,
    }


def keyed_archive(root):
    """An NSKeyedArchiver-style archive of plain dictionaries, arrays, texts and numbers."""
    objects = ["$null"]

    def archive(value):
        if isinstance(value, dict):
            index = len(objects)
            objects.append(None)
            keys = [archive(key) for key in value]
            values = [archive(item) for item in value.values()]
            objects[index] = {"NS.keys": keys, "NS.objects": values, "$class": archive_class("NSDictionary")}
            return plistlib.UID(index)
        if isinstance(value, list):
            index = len(objects)
            objects.append(None)
            items = [archive(item) for item in value]
            objects[index] = {"NS.objects": items, "$class": archive_class("NSArray")}
            return plistlib.UID(index)
        objects.append(value)
        return plistlib.UID(len(objects) - 1)

    classes = {}

    def archive_class(name):
        if name not in classes:
            objects.append({"$classname": name, "$classes": [name, "NSObject"]})
            classes[name] = plistlib.UID(len(objects) - 1)
        return classes[name]

    top = archive(root)
    return {"$version": 100000, "$archiver": "NSKeyedArchiver", "$top": {"root": top}, "$objects": objects}


def project_information():
    return {
        "BundleVersion": "2.0",
        "HasProjectFolder": False,
        "LastSavedFrom": "Logic Pro",
        "AssetFlags": 73,
        "VariantNames": {"0": "PROJECTNAME"},
    }


def binary(value):
    return plistlib.dumps(value, fmt=plistlib.FMT_BINARY, sort_keys=False)


def main():
    folder = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "Resources" / "Logic"
    folder.mkdir(parents=True, exist_ok=True)
    files = {
        "LogicDisplayState.bin": binary(display_data()),
        "LogicDisplayStateArchive.bin": binary(keyed_archive(display_data())),
        "LogicProjectInformation.bin": binary(project_information()),
    }
    for name, data in files.items():
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
