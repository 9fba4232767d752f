"""Builds level scene files from short Python descriptions.

A level is a list of pieces: stretches of ground given by their top outline, pits with their death
zones, enemies with their turn markers, pads, switches and doors, platforms on paths, stars, flags.
`Level.write()` emits the scene JSON in the same shape as the hand-written levels, one object per
line, so the files stay readable and reviewable.
"""

import json
import os

SKIN = "terrain/ground.skins.json"
HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.normpath(os.path.join(HERE, "..", "..", "content", "scenes"))


def _num(v):
    """Rounds coordinates so that the files hold short numbers."""
    if isinstance(v, float):
        r = round(v, 3)
        return int(r) if r == int(r) else r
    return v


def _clean(obj):
    if isinstance(obj, dict):
        return {k: _clean(v) for k, v in obj.items()}
    if isinstance(obj, (list, tuple)):
        return [_clean(v) for v in obj]
    return _num(obj)


class Level:
    def __init__(self, scene, levelnumber, comment, xmax, ymax=20, skin=0, collection=SKIN,
                 backdrop="prefabs/backdrop.prefab.json", music=None):
        """`collection` is the skins file of the level's ground, `backdrop` the prefab behind it and
        `music` the world's tune (a WorldMusic object switches the surviving music to it)."""
        self.scene = scene
        self.comment = comment
        self.skin = skin
        self.collection = collection
        self.objects = []
        self.counts = {}
        self.add({"prefab": "prefabs/maincamera.prefab.json", "id": "maincamera",
                  "components": [{"type": "CameraFollow2D", "useBounds": True, "boundsMin": [-4, 2],
                                  "boundsMax": [xmax, ymax]}]})
        self.add({"prefab": backdrop, "id": "backdrop", "parent": "#maincamera"})
        if music:
            # Started straight into this level, its own music copy survives with this world's tune.
            self.add({"prefab": "prefabs/gpmusic.prefab.json", "id": "gpmusic",
                      "components": [{"type": "AudioSource", "clip": music}]})
            self.add({"id": "worldmusic", "name": "WorldMusic", "components": [{"type": "WorldMusic", "clip": music}]})
        else:
            self.add({"prefab": "prefabs/gpmusic.prefab.json", "id": "gpmusic"})
        self.add({"prefab": "prefabs/fade.prefab.json", "id": "fade"})
        self.add({"prefab": "prefabs/camdisable.prefab.json", "id": "camdisable"})
        self.add({"prefab": "prefabs/gamemanger.prefab.json", "id": "gm",
                  "components": [{"type": "GameManger", "levelnumber": levelnumber, "camdisable": "#camdisable"}]})
        self.add({"prefab": "prefabs/ball.prefab.json", "transform": {"position": [0, 0.5]}, "id": "ball"})

    # -- plumbing -------------------------------------------------------------------------------
    def add(self, obj):
        self.objects.append(_clean(obj))
        return obj.get("id")

    def newid(self, stem):
        n = self.counts.get(stem, 0) + 1
        self.counts[stem] = n
        return f"{stem}{n}"

    def prefab(self, name, x, y, stem=None, rotation=None, components=None, overrides=None):
        obj = {"prefab": f"prefabs/{name}.prefab.json", "transform": {"position": [x, y]},
               "id": self.newid(stem or name)}
        if rotation is not None:
            obj["transform"]["rotation"] = rotation
        if components:
            obj["components"] = components
        if overrides:
            obj["overrides"] = overrides
        self.add(obj)
        return obj["id"]

    # -- ground ---------------------------------------------------------------------------------
    def ground(self, comment, top, bottom=-12, name=None):
        """A ground block under the outline `top` (points left to right, first and last the edges)."""
        gid = self.newid("ground")
        ring = [[top[0][0], bottom], [top[-1][0], bottom]] + [list(p) for p in reversed(top)]
        self.add({"id": gid, "name": name or gid.capitalize(), "layer": "Ground", "comment": comment,
                  "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer"},
                                 {"type": "KelTerrain", "_collection": self.collection, "_skinIndex": self.skin,
                                  "Smooth": False, "_colliderType": "Collider_2D", "Vertices": ring}]})
        return gid

    def block(self, comment, x0, x1, y0, y1):
        """A floating block of ground (a ledge or a ceiling), its corners given."""
        return self.ground(comment, [(x0, y1), (x1, y1)], bottom=y0)

    def startwall(self, x1):
        """The wall behind the start and the floor up to x1."""
        return self.ground("the wall behind the start and the first stretch", [(-14, 7), (-10, 7), (-10, 0), (x1, 0)])

    def endwall(self, x0, y=0):
        return self.ground("the last stretch and the wall behind the finish",
                           [(x0, y), (x0 + 20, y), (x0 + 20, y + 9), (x0 + 24, y + 9)])

    def ledge(self, x, y, w, comment=None):
        """A plank of width w whose top is at y, centred on x (the 3-unit plank, scaled with its collider)."""
        lid = self.newid("ledge")
        obj = {"id": lid, "name": lid.capitalize(), "layer": "Ground",
               "transform": {"position": [x, y - 0.25], "scale": [w / 3, 1]},
               "components": [{"type": "SpriteRenderer", "sprite": {"texture": "art/objects/platform.png", "pixelsPerUnit": 128},
                               "sortingOrder": 3},
                              {"type": "BoxCollider2D", "size": [3, 0.5], "friction": 0.6}]}
        if comment:
            obj["comment"] = comment
        self.add(obj)
        return lid

    def crumble(self, plank, x, y, delay):
        """A trigger at x that removes `plank` `delay` seconds after the ball passes it."""
        return self.add({"id": self.newid("crumble"), "name": "Crumble", "layer": "Trigger",
                         "transform": {"position": [x, y + 1.5]},
                         "components": [{"type": "BoxCollider2D", "size": [0.6, 3], "isTrigger": True},
                                        {"type": "destroyother", "myobject": f"#{plank}", "dealy": delay}]})

    def pit(self, x0, x1, y=-8):
        """A death zone across the gap between x0 and x1."""
        return self.prefab("deathzone", (x0 + x1) / 2, y, stem="pit",
                           components=[{"type": "BoxCollider2D", "size": [x1 - x0 + 2, 2]}])

    # -- pickups --------------------------------------------------------------------------------
    def star(self, x, y):
        return self.prefab("star_small", x, y, stem="star")

    def stars(self, x0, x1, y, n):
        """n small stars evenly along a line."""
        for i in range(n):
            t = i / (n - 1) if n > 1 else 0.5
            self.star(x0 + (x1 - x0) * t, y if not isinstance(y, tuple) else y[0] + (y[1] - y[0]) * t)

    def arc(self, x0, x1, y, h, n):
        """n small stars on a jump's arc of height h above y."""
        for i in range(n):
            t = i / (n - 1)
            self.star(x0 + (x1 - x0) * t, y + 4 * h * t * (1 - t))

    def bigstar(self, x, y):
        return self.prefab("star_big", x, y, stem="bigstar")

    # -- enemies --------------------------------------------------------------------------------
    def slider(self, x, left, right, y=0, force=None):
        self.prefab("marker_l", left, y + 1, stem="left")
        self.prefab("marker_r", right, y + 1, stem="right")
        comps = [{"type": "zombiemovement", "moveforce": force}] if force else None
        return self.prefab("enemy_slide", x, y + 0.5, stem="zombie", components=comps)

    def roller(self, x, left, timer=None, right=None, y=0):
        if left is not None:
            self.prefab("marker_l", left, y + 1, stem="left")
        if right is not None:
            self.prefab("marker_r", right, y + 1, stem="right")
        if timer is not None:
            self.prefab("timercircle", timer, y + 0.9, stem="timer")
        return self.prefab("enemy_roll", x, y + 0.5, stem="roller")

    def cube(self, x, left, right, stomps, y=0):
        self.prefab("marker_l", left, y + 1, stem="left")
        self.prefab("marker_r", right, y + 1, stem="right")
        return self.prefab("enemy_colour", x, y + 0.5, stem="cube",
                           components=[{"type": "cubezombie4", "jumpcounter": stomps}])

    # -- level objects --------------------------------------------------------------------------
    def pad(self, x, y, force, rotation=0, inc=0):
        comps = [{"type": "addforceangle", "y": force, "Iy": inc}]
        return self.prefab("launchpad", x, y + 0.2, stem="pad", rotation=rotation or None, components=comps)

    def _door(self, kind, x, y, dx, dy, rise, stem):
        door = [dx, dy + 1]
        return self.prefab(kind, x, y, stem=stem, overrides={
            "door": {"transform": {"position": door}},
            "dooropen": {"transform": {"position": [dx, dy + 1 + rise]}},
            "doorclosed": {"transform": {"position": door}}})

    def switchdoor(self, x, y, dx, dy=0, rise=2.2):
        """A one-shot switch at (x, y) and its door dx, dy away (its foot on the ground there)."""
        return self._door("switchdoor", x, y, dx, dy, rise, "gate")

    def platedoor(self, x, y, dx, dy=0, rise=2.1):
        """A pressure plate at (x, y) and the door it holds open, dx, dy away."""
        return self._door("platedoor", x, y, dx, dy, rise, "lock")

    def doorway(self, x, y):
        """A wall from two units above y up out of reach, so that the door at x closes the gap below."""
        return self.block("the wall over a doorway", x - 0.25, x + 0.25, y + 2, y + 16)

    def box(self, x, y):
        return self.prefab("box", x, y + 0.45, stem="crate")

    def bomb(self, x, y):
        return self.prefab("bomb", x, y + 0.45, stem="bomb")

    def platform(self, points, speed, loop=False, zone=None):
        """A moving platform on a path through `points`; with `zone` (x, y) it waits until the
        ball enters that start zone."""
        ids = [self.prefab("pathpoint", px, py, stem="point") for px, py in points]
        pid = self.newid("path")
        self.add({"id": pid, "name": pid.capitalize(),
                  "components": [{"type": "MovementPath", "PathType": "loop" if loop else "linear",
                                  "PathSequence": [f"#{i}" for i in ids]}]})
        follow = {"type": "FollowPath", "MyPath": f"#{pid}", "Speed": speed}
        if zone:
            follow["enabled"] = False
        plat = self.prefab("movingplatform", points[0][0], points[0][1], stem="platform", components=[follow])
        if zone:
            self.prefab("pathactive", zone[0], zone[1], stem="zone", components=[{"type": "pathactive", "fp": f"#{plat}"}])
        return plat

    # -- flags ----------------------------------------------------------------------------------
    def checkpoint1(self, x, y=0):
        return self.prefab("checkpoint1", x, y)

    def checkpoint2(self, x, y=0):
        return self.prefab("checkpoint2", x, y)

    def finish(self, x, y=0):
        return self.prefab("finish", x, y)

    # -- output ---------------------------------------------------------------------------------
    def text(self):
        lines = ['{"version": 1,', f' "comment": {json.dumps(self.comment)},', ' "objects": [']
        body = [f"    {json.dumps(o, separators=(', ', ': '))}" for o in self.objects]
        lines.append(",\n".join(body))
        lines.append("  ]}")
        return "\n".join(lines) + "\n"

    def write(self, folder=SCENES):
        path = os.path.join(folder, f"{self.scene}.scene.json")
        with open(path, "w") as f:
            f.write(self.text())
        return path
