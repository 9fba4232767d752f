"""Writes the levels of every world module (world*.py here); with --pilot EXE also drafts each level's
timeline.

    python3 tools/levelgen/make.py [--pilot build/default/app/tumblewick] [SCENE...]
"""

import argparse
import glob
import importlib
import os

import pilot

REPLAYS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content",
                                        "replays"))

if __name__ == "__main__":
    ap = argparse.ArgumentParser()
    ap.add_argument("--pilot", metavar="EXE")
    ap.add_argument("scenes", nargs="*")
    a = ap.parse_args()
    here = os.path.dirname(os.path.abspath(__file__))
    worlds = sorted(os.path.basename(p)[:-3] for p in glob.glob(os.path.join(here, "world*.py")))
    makers = [make for w in worlds for make in importlib.import_module(w).LEVELS]
    for make in makers:
        level, route = make()
        if a.scenes and level.scene not in a.scenes:
            continue
        print("wrote", level.write())
        if a.pilot:
            out = os.path.join(REPLAYS, f"{level.scene}.input.json")
            pilot.write(out, pilot.build(a.pilot, level.scene, route))
            print("wrote", out)
