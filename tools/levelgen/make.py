"""Writes the first world's scene files; with --pilot EXE also drafts each level's timeline.

    python3 tools/levelgen/make.py [--pilot build/default/app/tumblewick] [SCENE...]
"""

import argparse
import os

import pilot
import world1

REPLAYS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content",
                                        "replays"))

if __name__ == "__main__":
    ap = argparse.ArgumentParser()
    ap.add_argument("--pilot", metavar="EXE")
    ap.add_argument("scenes", nargs="*")
    a = ap.parse_args()
    for make in world1.LEVELS:
        level, route = make()
        if a.scenes and level.scene not in a.scenes:
            continue
        print("wrote", level.write())
        if a.pilot:
            out = os.path.join(REPLAYS, f"{level.scene}.input.json")
            pilot.write(out, pilot.build(a.pilot, level.scene, route))
            print("wrote", out)
