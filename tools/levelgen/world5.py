"""The fifth world's levels 37 to 47, the hardest of the game, and the routes that draft their timelines.

The world is a chain of volcanoes under a dusk sky: ember crust over basalt for the ground, obsidian
for islands, ledges and high ground. Each level has one idea, met first where a slip costs nothing (a
shallow trench below instead of a pit) and then over the pits; the levels grow longer and tighter
towards the last, the caldera, which runs through every object of the game.

Every level is built as a course: sections laid left to right from a cursor, each adding its ground,
objects and stars and the route steps that ride it (see pilot.py). Run make.py to write the scenes.
"""

from levelgen import Level
from world1 import G, J, L, R, S, W, X, pen

SKINS = "terrain/world5.skins.json"
BACKDROP = "prefabs/backdrop_world5.prefab.json"
MUSIC = "sounds/world5_music"
EMBER, OBSIDIAN = 0, 1
# Frames each level's timeline waits before it starts rolling. Physics steps every 0.02 s and frames are
# 1/60 s, so a scene loaded on a frame that is not a multiple of 6 steps at other moments than it does
# from a fresh start, and a tight timeline drifts off. Each level here completes on a frame that brings
# the next one in on such a multiple (completion + 121 frames), so the world plays through in one run
# exactly as each level plays alone.
START_WAIT = {}
SUNK = 0.15  # tilted pads sit this far into the ground, so that the ball rolls onto them instead of into their side
SKY = [0.24, 0.12, 0.26, 1]  # the dusk behind the volcanoes, where the backdrop does not reach


class Course:
    """A level laid out section by section from x = `x` on the ground line y = `y`."""

    def __init__(self, scene, levelnumber, comment, length, ymax=22):
        self.v = Level(scene, levelnumber, comment, xmax=length, ymax=ymax, skin=EMBER, collection=SKINS,
                       backdrop=BACKDROP, music=MUSIC)
        self.v.objects[0]["components"].append({"type": "Camera", "backgroundColor": SKY})
        # The start waits a few frames so that the level finishes on a frame that keeps the next level's
        # physics steps in step with a fresh start (see START_WAIT).
        self.route = [W(START_WAIT.get(scene, 0)), R]
        self.y = 0
        self.v.startwall(0)
        self.x = 0
        self.v.stars(5, 11, 0.9, 3)
        self.flagged = 0

    # -- the floor ------------------------------------------------------------------------------
    def floor(self, n, comment="ember ground", stars=0, skin=EMBER):
        """A stretch of flat ground n long, with `stars` small stars along it."""
        v = self.v
        v.skin = skin
        v.ground(comment, [(self.x, self.y), (self.x + n, self.y)], bottom=self.y - 12)
        v.skin = EMBER
        if stars:
            v.stars(self.x + 2, self.x + n - 2, self.y + 0.9, stars)
        self.x += n

    def flag(self):
        """The next checkpoint flag, three units into the ground ahead (call before its floor)."""
        self.flagged += 1
        (self.v.checkpoint1 if self.flagged == 1 else self.v.checkpoint2)(self.x + 3, self.y)

    def gap(self, w, run=10, stars=True, dy=0):
        """A pit w wide, jumped at full speed, and `run` of ground after it (dy higher or lower)."""
        v = self.v
        v.pit(self.x, self.x + w, y=min(self.y, self.y + dy) - 8)
        if stars:
            v.arc(self.x - 1, self.x + w + 1, self.y + 1 + max(dy, 0), 2.6, 3)
        self.route += [X(self.x - 1.4), J()]
        self.x += w
        self.y += dy
        self.floor(run, "ground after a gap")

    def trench(self, w, depth=1.5):
        """A shallow trench that the ball can roll out of: the safe place to learn a crossing."""
        v = self.v
        v.ground("a shallow trench, safe to fall in", [(self.x, self.y), (self.x, self.y - depth),
                                                       (self.x + w, self.y - depth), (self.x + w, self.y)],
                 bottom=self.y - 12)
        self.x += w

    def stones(self, widths, margin, skin=OBSIDIAN):
        """Pits of the given widths with obsidian stepping stones between them. A jump at full speed lands
        some 13 units past its take-off (1.4 before the edge); each stone reaches `margin` beyond that
        landing, so a smaller margin leaves less room to jump again."""
        v = self.v
        for i, w in enumerate(widths):
            island = 11.6 - w + margin
            v.pit(self.x, self.x + w, y=self.y - 8)
            v.arc(self.x - 1, self.x + w + 1, self.y + 1, 2.6, 3)
            self.route += [X(self.x - 1.4), J()]
            self.x += w
            if i + 1 < len(widths):
                v.skin = skin
                v.ground("a stepping stone", [(self.x, self.y), (self.x + island, self.y)], bottom=self.y - 6)
                v.skin = EMBER
                self.x += island

    def crumble(self, planks, safe=False, delay=0.5):
        """A bridge of 3-unit planks that fall behind the ball; `safe` puts a trench under it, else a pit."""
        v = self.v
        x0 = self.x
        ids = [v.ledge(x0 + 1.5 + 3 * i, self.y, 3) for i in range(planks)]
        for i, p in enumerate(ids):
            v.crumble(p, x0 - 1, self.y, delay + 0.3 * i)
        w = 3 * planks
        if safe:
            v.ground("the trench under a practice bridge", [(x0, self.y), (x0, self.y - 2), (x0 + w, self.y - 2),
                                                            (x0 + w, self.y)], bottom=self.y - 12)
        else:
            v.pit(x0, x0 + w, y=self.y - 8)
        v.stars(x0 + 1.5, x0 + w - 1.5, self.y + 0.9, max(2, planks // 2))
        self.x += w

    def slider(self, run, force=None, room=8):
        """A sliding cube patrolling `room` in the middle of `run` ground, jumped over."""
        v = self.v
        c = self.x + run / 2
        v.slider(c, c - room / 2, c + room / 2, y=self.y, force=force)
        v.arc(c - room / 2 - 3, c + room / 2 + 3, self.y + 1, 2.8, 4)
        self.floor(run, "a slider's beat")
        self.route += [X(c - room / 2 - 4.5), J()]

    def guarded(self, w_in, w_out, margin=2.5, room=4, skin=OBSIDIAN):
        """A pit, an island with a slider patrolling `room` on it, and another pit: land short of the cube,
        jump it, and jump the next pit from the island's end. `margin` is the room left at each landing."""
        v = self.v
        v.pit(self.x, self.x + w_in, y=self.y - 8)
        v.arc(self.x - 1, self.x + w_in + 1, self.y + 1, 2.6, 3)
        self.route += [X(self.x - 1.4), J()]
        self.x += w_in
        land = 11.6 - w_in  # where the jump comes down, from the island's start
        left = land + margin + 4.5
        island = left + room + 4.5 + margin + 1.4
        v.skin = skin
        v.ground("a guarded island", [(self.x, self.y), (self.x + island, self.y)], bottom=self.y - 6)
        v.skin = EMBER
        v.slider(self.x + left + room / 2, self.x + left, self.x + left + room, y=self.y)
        v.bigstar(self.x + left + room / 2, self.y + 4.8)
        self.route += [X(self.x + left - 4.5), J()]
        self.x += island
        v.pit(self.x, self.x + w_out, y=self.y - 8)
        self.route += [X(self.x - 1.4), J()]
        self.x += w_out

    def roller(self, run):
        """A rolling cube that its timer circle defeats ahead of the ball."""
        v = self.v
        v.roller(self.x + 6, self.x + 3, timer=self.x + 11, y=self.y)
        v.stars(self.x + 12, self.x + run - 2, self.y + 0.9, 3)
        self.floor(run, "a roller's run")
        self.route += [X(self.x - run - 3), J()]

    def pad_across(self, w, force=5400, rotation=-40, land=28, safe=False):
        """A tilted pad that throws the ball across a pit w wide (the pad 5 before its edge); `safe` puts a
        trench there instead of the pit."""
        v = self.v
        v.pad(self.x - 5, self.y - SUNK, force, rotation=rotation)
        if safe:
            v.ground("a trench under a pad's throw", [(self.x, self.y), (self.x, self.y - 2), (self.x + w, self.y - 2),
                                                       (self.x + w, self.y)], bottom=self.y - 12)
        else:
            v.pit(self.x, self.x + w, y=self.y - 8)
        v.arc(self.x + 2, self.x + w - 2, self.y + 7, 2, 4)
        self.x += w
        self.route.append(X(self.x + 1))
        self.floor(land, "the far side of a pad's pit")

    def pad_island(self, w1, island, w2, force=4300, rotation=-38):
        """Pads at a pit's edge and on an island in it: two throws in a row."""
        v = self.v
        v.pad(self.x - 3, self.y, force, rotation=rotation)
        v.pit(self.x, self.x + w1 + island + w2, y=self.y - 8)
        v.skin = OBSIDIAN
        v.ground("the island of the second pad", [(self.x + w1, self.y), (self.x + w1 + island, self.y)],
                 bottom=self.y - 6)
        v.skin = EMBER
        v.pad(self.x + w1 + island - 1, self.y, force, rotation=rotation)
        v.star(self.x + w1 + 1, self.y + 6)
        v.star(self.x + w1 + island + w2 - 8, self.y + 6)
        self.x += w1 + island + w2
        self.route.append(X(self.x + 1))

    def cliff(self, h=6, force=4800, run=20):
        """A tilted pad up a cliff h high to obsidian high ground `run` long, and a slope back down."""
        v = self.v
        v.pad(self.x + 3, self.y, force, rotation=-20)
        v.ground("the foot of a cliff", [(self.x, self.y), (self.x + 8, self.y)], bottom=self.y - 12)
        v.skin = OBSIDIAN
        top = [(self.x + 8, self.y + h), (self.x + 8 + run, self.y + h), (self.x + 8 + run + 10, self.y),
               (self.x + 8 + run + 14, self.y)]
        v.ground("obsidian high ground up the cliff and the slope down", top, bottom=self.y - 12)
        v.skin = EMBER
        v.stars(self.x + 12, self.x + 8 + run - 4, self.y + h + 0.9, 3)
        self.x += 8 + run + 14
        self.route.append(X(self.x - 2))

    def plate(self, run=14, wait=70, guard=False):
        """A plate that holds its door open while the ball waits on it; `guard` puts a slider behind."""
        v = self.v
        px = self.x + 4
        v.platedoor(px, self.y, 2.6, rise=3)
        v.doorway(px + 2.6, self.y)
        self.route += [X(px - 1.3), L, ("until", "vx<", 0.2), S, W(wait), R]
        if guard:
            # The ball leaves the plate from a standstill: the slider stands far enough on for a full jump.
            c = px + 20
            v.slider(c, c - 3, c + 3, y=self.y)
            self.route += [X(c - 7.5), J()]
            run = max(run, 32)
        v.stars(px + 4, px + 7, self.y + 0.9, 2)
        self.floor(run, "the plate, its door and the ground beyond")

    def crate_step(self, wait=50):
        """A crate to push onto the plate at the foot of a step, which holds the door on the step open."""
        v = self.v
        v.box(self.x + 8, self.y)
        v.platedoor(self.x + 16.2, self.y, 6, dy=1.2, rise=3)
        v.ground("the crate's run to the step", [(self.x, self.y), (self.x + 17, self.y)], bottom=self.y - 12)
        v.ground("the step the crate stops against", [(self.x + 17, self.y + 1.2), (self.x + 34, self.y + 1.2),
                                                      (self.x + 34, self.y)], bottom=self.y - 12)
        v.doorway(self.x + 22.2, self.y + 1.2)
        v.bigstar(self.x + 28, self.y + 4.6)
        self.route += [X(self.x + 14.2 - 1.3), L, ("until", "vx<", 0.2), S, W(wait), R, X(self.x + 14.3), J()]
        self.x += 34

    def switch(self, gate_at=None, force=3900):
        """A pad that throws the ball up to a ledge with a one-shot switch. Its gate stands `gate_at`
        ahead, or, without it, where `gate()` is called later on."""
        v = self.v
        v.pad(self.x + 6, self.y, force)
        v.ledge(self.x + 13, self.y + 6, 10, "the ledge of a switch")
        self.pending = (v.switchdoor(self.x + 16, self.y + 6, (gate_at or 20) - 16, dy=-6, rise=3),
                        self.x + 16, self.y + 6)
        v.stars(self.x + 10, self.x + 14, self.y + 6.9, 3)
        self.route += [X(self.x + 4.5), S, ("until", "y>", self.y + 6.6), R]
        self.floor(20, "under the ledge of a switch")
        if gate_at:
            v.doorway(self.x - 20 + gate_at, self.y)

    def gate(self, dx=4):
        """The gate of the last switch, dx into the ground ahead."""
        gid, sx, sy = self.pending
        door = [self.x + dx - sx, self.y - sy + 1]
        for o in self.v.objects:
            if o.get("id") == gid:
                o["overrides"] = {"door": {"transform": {"position": door}},
                                  "dooropen": {"transform": {"position": [door[0], door[1] + 3]}},
                                  "doorclosed": {"transform": {"position": door}}}
        self.v.doorway(self.x + dx, self.y)

    def ferry(self, w, speed=3.5, loop=False):
        """A ferry over a pit w wide that starts when the ball boards it (or a platform looping back)."""
        v = self.v
        x0 = self.x
        pts = [(x0 + 1.5, self.y - 0.25), (x0 + w, self.y - 0.25)]
        if loop:
            pts += [(x0 + w, self.y + 4), (x0 + 1.5, self.y + 4)]
        v.pit(x0, x0 + w, y=self.y - 8)
        v.platform(pts, speed, loop=loop, zone=(x0 + 1.5, self.y + 2))
        v.stars(x0 + 4, x0 + w - 4, self.y + 0.9, 3)
        self.route += [X(x0 + 1.5 - 1.3), L, ("until", "vx<", 0.2), S, X(x0 + w - 1.6, 2400), R]
        self.x += w

    def lift(self, h=8, speed=2.5, run=20):
        """A lift in a notch up to obsidian high ground h above, with a slope back down at its end."""
        v = self.v
        x0 = self.x
        v.ground("the notch of a lift", [(x0, self.y), (x0 + 8, self.y), (x0 + 8, self.y - 0.5),
                                         (x0 + 11, self.y - 0.5)], bottom=self.y - 12)
        v.skin = OBSIDIAN
        v.ground("obsidian high ground above the lift, and the slope down",
                 [(x0 + 11, self.y + h), (x0 + 11 + run, self.y + h), (x0 + 11 + run + 12, self.y),
                  (x0 + 11 + run + 16, self.y)], bottom=self.y - 12)
        v.skin = EMBER
        v.platform([(x0 + 9.5, self.y - 0.25), (x0 + 9.5, self.y + h - 0.25)], speed, zone=(x0 + 9.5, self.y + 2))
        v.stars(x0 + 9.5, x0 + 9.5, (self.y + 3, self.y + 6), 2)
        v.stars(x0 + 14, x0 + 9 + run, self.y + h + 0.9, 3)
        self.route += [X(x0 + 5.5), L, ("until", "vx<", 0.2), S, W(10), R, X(x0 + 8.2), L, ("until", "vx<", 0.2), S,
                       ("until", "y>", self.y + h + 0.1, 2000), R]
        self.x += 11 + run + 16

    def cube_pen(self, stomps, frames, run=14, w=2.6, guard=False):
        """A colour cube in a pen: drop in, bounce on it until it bursts, jump out."""
        v = self.v
        x0 = self.x
        if guard:
            run = max(run, 44)
        v.ground("a pen and the ground after it", [(x0, self.y)] + pen(x0 + 2, w, 2.5, y=self.y) + [(x0 + 2 + w + run, self.y)],
                 bottom=self.y - 12)
        v.cube(x0 + 2 + w / 2, x0 + 2 + w / 2 - 0.7, x0 + 2 + w / 2 + 0.7, stomps, y=self.y - 2.5)
        self.route += [X(x0 + 1.5), L, ("until", "vx<", 0.1), S, W(frames), R, J()]
        if guard:
            # Past the pen the ball needs room to get up to speed, for the slider and for what follows.
            c = x0 + 2 + w + 26
            v.slider(c, c - 3, c + 3, y=self.y)
            self.route += [X(c - 7.5), J()]
        v.stars(x0 + 2 + w + 2, x0 + 2 + w + 5, self.y + 0.9, 2)
        self.x += 2 + w + run

    def cube(self, stomps, run=16):
        """A colour cube patrolling open ground, jumped over."""
        v = self.v
        c = self.x + run / 2
        v.cube(c, c - 3, c + 3, stomps, y=self.y)
        self.floor(run, "a colour cube's beat")
        self.route += [X(c - 7.5), J()]

    def pen_island(self, w_in, stomps, frames, w_out, margin=3, run=22):
        """A pit, an island with a colour cube's pen on it, and another pit: land, drop into the pen,
        bounce the cube away, climb out and take the run-up to the next pit on the island."""
        v = self.v
        v.pit(self.x, self.x + w_in, y=self.y - 8)
        self.route += [X(self.x - 1.4), J()]
        self.x += w_in
        at = 11.6 - w_in + margin + 4  # the pen's near edge, from the island's start
        w = 2.6
        island = at + w + run
        v.skin = OBSIDIAN
        v.ground("an island with a pen", [(self.x, self.y)] + pen(self.x + at, w, 2.5, y=self.y) +
                 [(self.x + island, self.y)], bottom=self.y - 12)
        v.skin = EMBER
        cx = self.x + at + w / 2
        v.cube(cx, cx - 0.7, cx + 0.7, stomps, y=self.y - 2.5)
        self.route += [X(self.x + at - 0.5), L, ("until", "vx<", 0.1), S, W(frames), R, J()]
        v.stars(self.x + at + w + 2, self.x + at + w + 6, self.y + 0.9, 2)
        self.x += island
        v.pit(self.x, self.x + w_out, y=self.y - 8)
        self.route += [X(self.x - 1.4), J()]
        self.x += w_out

    def up(self, h=6, force=4800, run=16):
        """A tilted pad up a cliff h high; the course goes on up there (the obsidian high road)."""
        v = self.v
        v.pad(self.x + 3, self.y, force, rotation=-20)
        v.ground("the foot of a cliff", [(self.x, self.y), (self.x + 8, self.y)], bottom=self.y - 12)
        self.x += 8
        self.y += h
        self.route.append(X(self.x + 1))
        self.floor(run, "the top of the cliff", skin=OBSIDIAN)

    def down(self, h=6, run=6):
        """A slope down h to the ground below."""
        v = self.v
        v.ground("a slope down", [(self.x, self.y), (self.x + 2, self.y), (self.x + 2 + 2 * h, self.y - h),
                                  (self.x + 2 + 2 * h + run, self.y - h)], bottom=self.y - h - 12)
        self.x += 2 + 2 * h + run
        self.y -= h

    def bigstar(self, dx, dy):
        self.v.bigstar(self.x + dx, self.y + dy)

    def finish(self):
        self.v.endwall(self.x, self.y)
        self.v.stars(self.x + 3, self.x + 8, self.y + 0.9, 3)
        self.v.finish(self.x + 12, self.y)
        self.route += [X(self.x + 13)]
        return self.v, self.route


def stepping_stones():
    c = Course("hlevel37", "level37",
               "Level 37: stepping stones. Obsidian islands between ember pits: first a crumbling bridge over a "
               "shallow trench to learn its pace, then stones that shrink as the pits widen, bridges that end "
               "at a pit's edge, and a last run of stones with no ground to rest on.", 540)
    c.floor(24, stars=3)
    c.crumble(4, safe=True)
    c.floor(16, stars=2)
    c.stones([5, 6], 4)
    c.floor(14)
    c.stones([6, 7, 7], 3.5)
    c.floor(12)
    c.crumble(4)
    c.floor(10)
    c.flag()
    c.floor(20, stars=3)
    c.crumble(5)
    c.stones([7, 8], 3)
    c.floor(10)
    c.bigstar(4, 4)
    c.stones([9, 6, 8], 3)
    c.floor(12)
    c.crumble(5)
    c.stones([6, 8], 3)
    c.floor(10)
    c.flag()
    c.floor(18, stars=3)
    c.stones([8, 7, 9, 8], 2.5)
    c.floor(10)
    c.crumble(6)
    c.stones([6, 9, 7], 2.5)
    c.floor(8)
    c.bigstar(3, 4)
    c.stones([9, 8, 9, 7, 9], 2.5)
    c.floor(10)
    return c.finish()


def pad_relay():
    c = Course("hlevel38", "level38",
               "Level 38: pad relay. Launch pads carry the ball over the pits: a tilted pad over a trench to "
               "learn its throw, then over a pit, pads on islands that pass the ball on, pads up cliffs to "
               "obsidian ground, and relays of two and three throws in a row.", 600)
    c.floor(26, stars=3)
    c.pad_across(14, safe=True)
    c.pad_across(14)
    c.cliff()
    c.floor(14, stars=2)
    c.pad_island(7, 13, 12)
    c.floor(12)
    c.flag()
    c.floor(16, stars=3)
    c.pad_across(14)
    c.pad_island(7, 13, 12)
    c.floor(10)
    c.cliff(run=16)
    c.stones([7, 8], 3)
    c.floor(12)
    c.flag()
    c.floor(16, stars=3)
    c.pad_island(7, 13, 12)
    c.floor(8)
    c.pad_across(14)
    c.pad_island(7, 13, 12)
    c.floor(12)
    c.bigstar(5, 4)
    c.cliff(run=14)
    c.floor(10)
    c.pad_island(7, 13, 12)
    c.floor(14)
    return c.finish()


def guarded_stones():
    c = Course("hlevel39", "level39",
               "Level 39: guarded stones. Sliders and rollers on the islands between the pits: a slider on open "
               "ground to learn the jump over it, a roller that its timer circle defeats, then islands where "
               "the ball lands short of a patrolling cube, jumps it and jumps the next pit at once.", 640)
    c.floor(24, stars=3)
    c.slider(24)
    c.roller(24)
    c.floor(10)
    c.guarded(6, 6, margin=3)
    c.floor(14)
    c.flag()
    c.floor(16, stars=3)
    c.guarded(7, 7, margin=2.5)
    c.floor(10)
    c.guarded(6, 8, margin=2.5)
    c.floor(12)
    c.roller(24)
    c.stones([7, 8], 2.5)
    c.floor(12)
    c.flag()
    c.floor(16, stars=3)
    c.guarded(8, 6, margin=2)
    c.floor(9)
    c.guarded(7, 7, margin=2)
    c.floor(10)
    c.slider(20)
    c.guarded(8, 8, margin=2)
    c.floor(12)
    c.roller(24)
    c.stones([8, 7, 9], 2)
    c.floor(12)
    c.guarded(7, 8, margin=2)
    c.floor(14)
    return c.finish()


def locks():
    c = Course("hlevel40", "level40",
               "Level 40: locks under watch. Plates and switches whose doors open onto guarded ground: a plate "
               "to wait on, then one with a slider behind its door, a crate to push onto the plate at a step, "
               "a pad up to a switch whose gate is far ahead past pits, and plates between gaps.", 640)
    c.floor(24, stars=3)
    c.plate()
    c.plate(guard=True, wait=60)
    c.floor(10)
    c.crate_step()
    c.floor(8)
    c.flag()
    c.floor(12, stars=3)
    c.switch(60)
    c.stones([7, 8], 3)
    c.floor(20)
    c.plate(guard=True, wait=55)
    c.gap(8)
    c.flag()
    c.floor(12, stars=3)
    c.crate_step(wait=45)
    c.gap(8)
    c.plate(guard=True, wait=50)
    c.gap(9)
    c.plate(wait=50)
    c.floor(10)
    c.crate_step(wait=45)
    c.gap(8, run=14)
    c.plate(guard=True, wait=45)
    c.floor(10)
    return c.finish()


def ferry_chain():
    c = Course("hlevel41", "level41",
               "Level 41: ferry chain. Moving platforms over the great pits: a ferry, a lift to obsidian high "
               "ground, ferries whose landings a slider guards, a platform that loops back if the ball stays "
               "on, and two ferries with only a stone between them.", 700, ymax=24)
    c.floor(20, stars=3)
    c.ferry(16)
    c.floor(8)
    c.lift()
    c.floor(12, stars=2)
    c.ferry(18, speed=4)
    c.slider(20)
    c.flag()
    c.floor(12, stars=3)
    c.ferry(20, loop=True)
    c.floor(6)
    c.ferry(18, speed=4.5)
    c.slider(20)
    c.flag()
    c.floor(12, stars=3)
    c.ferry(22, speed=4.5)
    c.floor(7, skin=OBSIDIAN)
    c.ferry(22, speed=4.5)
    c.slider(20)
    c.ferry(20, loop=True)
    c.floor(10)
    return c.finish()


def crater_pens():
    c = Course("hlevel42", "level42",
               "Level 42: crater pens. Colour cubes kept in pens: one on open ground to learn the bounce, then "
               "pens with a slider beyond, pens on islands between the pits where the run-up to the next pit "
               "starts from the pen's edge, and cubes of four and five stomps at the end.", 640)
    c.floor(24, stars=3)
    c.cube(1)
    c.cube_pen(3, 200)
    c.floor(8)
    c.cube_pen(3, 200, guard=True, run=20)
    c.gap(7)
    c.flag()
    c.floor(10, stars=3)
    c.pen_island(6, 3, 200, 7)
    c.floor(20)
    c.cube(2, run=24)
    c.floor(12)
    c.flag()
    c.floor(12, stars=3)
    c.cube_pen(4, 260, guard=True, run=20)
    c.gap(8)
    c.pen_island(7, 4, 260, 8, margin=2.5)
    c.floor(10)
    c.cube_pen(5, 330, run=16)
    c.floor(6)
    return c.finish()


def falling_bridges():
    c = Course("hlevel43", "level43",
               "Level 43: falling bridges. Crumbling bridges with enemies at their ends: a bridge over a trench "
               "with a slider after it, then over pits with a slider to jump from the last plank, a bridge "
               "broken by a gap, bridges that end on stepping stones, and a roller waiting past the last.", 700)
    c.floor(24, stars=3)
    c.crumble(4, safe=True)
    c.slider(20)
    c.floor(6)
    c.crumble(5)
    c.slider(20)
    c.floor(8)
    c.flag()
    c.floor(12, stars=3)
    c.crumble(4)
    c.gap(6, run=0)
    c.crumble(4)
    c.floor(14)
    c.crumble(5)
    c.stones([7, 8], 1.8)
    c.floor(12)
    c.crumble(5)
    c.slider(20)
    c.floor(6)
    c.flag()
    c.floor(12, stars=3)
    c.crumble(6)
    c.guarded(6, 7, margin=1.8)
    c.floor(12)
    c.crumble(4)
    c.gap(6, run=0)
    c.crumble(5)
    c.roller(24)
    c.crumble(5)
    c.stones([8, 7, 9], 1.8)
    c.floor(12)
    c.crumble(5)
    c.cube(2, run=18)
    c.floor(8)
    c.crumble(6)
    c.gap(7, run=0)
    c.crumble(5)
    c.guarded(7, 8, margin=1.8)
    c.floor(12)
    c.crumble(6)
    c.slider(20)
    c.crumble(5)
    c.stones([9, 8, 9], 1.8)
    c.floor(12)
    c.crumble(5)
    c.slider(20)
    c.crumble(6)
    c.stones([8, 9], 1.8)
    c.floor(12)
    return c.finish()


def switch_relay():
    c = Course("hlevel44", "level44",
               "Level 44: switch relay. One-shot switches on ledges that pads reach open gates far ahead, past "
               "pits, ferries and plates: each gate closed until its switch is pressed, so every switch must be "
               "taken on the way, and the last gate waits beyond a ferry and a guarded island.", 720)
    c.floor(20, stars=3)
    c.switch(40)
    c.floor(30, stars=2)
    c.switch(70)
    c.stones([6, 7], 3)
    c.floor(30)
    c.flag()
    c.floor(10, stars=3)
    c.switch(86)
    c.ferry(18, speed=4)
    c.floor(10)
    c.plate(guard=True, wait=55)
    c.floor(28)
    c.crate_step(wait=45)
    c.flag()
    c.floor(14, stars=3)
    c.switch(124)
    c.guarded(7, 7, margin=2)
    c.floor(10)
    c.ferry(20, speed=4.5)
    c.floor(10)
    c.plate(wait=50)
    c.floor(30)
    c.switch()
    c.stones([7, 8, 7], 2)
    c.floor(12)
    c.ferry(18, speed=4.5)
    c.floor(6)
    c.gate()
    c.floor(14)
    c.gap(8, run=14)
    c.gap(9, run=14)
    return c.finish()


def high_road():
    c = Course("hlevel45", "level45",
               "Level 45: the high road. Up the cliffs on pads and lifts to an obsidian road high above the "
               "ember ground, with stepping stones, a guarded island and a crumbling bridge up there where a "
               "fall is longer, down a slope and up again twice.", 720, ymax=28)
    c.floor(24, stars=3)
    c.up()
    c.floor(10, stars=2, skin=OBSIDIAN)
    c.stones([5, 6], 3)
    c.floor(12, skin=OBSIDIAN)
    c.down()
    c.floor(10)
    c.lift(run=16)
    c.floor(6)
    c.flag()
    c.floor(12, stars=3)
    c.up()
    c.crumble(5)
    c.stones([7, 8], 2.5)
    c.floor(12, skin=OBSIDIAN)
    c.guarded(6, 7, margin=2.5)
    c.floor(12, skin=OBSIDIAN)
    c.down()
    c.floor(8)
    c.flag()
    c.floor(12, stars=3)
    c.up()
    c.floor(8, skin=OBSIDIAN)
    c.ferry(18, speed=4)
    c.floor(10, skin=OBSIDIAN)
    c.crumble(5)
    c.guarded(7, 7, margin=2)
    c.floor(10, skin=OBSIDIAN)
    c.stones([8, 9, 8], 2)
    c.floor(12, skin=OBSIDIAN)
    c.down()
    c.floor(12)
    c.up()
    c.guarded(7, 8, margin=1.8)
    c.floor(12, skin=OBSIDIAN)
    c.stones([8, 7, 9], 1.8)
    c.floor(12, skin=OBSIDIAN)
    c.down()
    c.floor(12)
    return c.finish()


def gauntlet():
    c = Course("hlevel46", "level46",
               "Level 46: the gauntlet. Everything the world has taught, close together and with the least "
               "room of any level: plates between gaps, bridges into guarded islands, pens on islands, ferries "
               "to stones, pads into stepping stones, and a roller at the end of it all.", 760, ymax=24)
    c.floor(20, stars=3)
    c.plate(wait=50)
    c.gap(7, run=8)
    c.crumble(5)
    c.guarded(6, 7, margin=2)
    c.floor(12)
    c.pen_island(7, 3, 200, 7, margin=2)
    c.floor(20)
    c.pad_across(14)
    c.stones([7, 8], 2)
    c.floor(12)
    c.flag()
    c.floor(12, stars=3)
    c.ferry(18, speed=4.5)
    c.stones([6, 8], 2)
    c.floor(10)
    c.plate(guard=True, wait=50)
    c.gap(8)
    c.crumble(6)
    c.stones([7, 9], 2)
    c.floor(12)
    c.floor(10)
    c.cube_pen(4, 260, guard=True, run=20)
    c.gap(8, run=12)
    c.flag()
    c.floor(12, stars=3)
    c.ferry(18, speed=4.5)
    c.stones([7, 8], 1.8)
    c.floor(12)
    c.guarded(7, 8, margin=1.8)
    c.floor(10)
    c.crumble(5)
    c.stones([8, 9, 8], 1.8)
    c.floor(12)
    c.roller(24)
    c.floor(6)
    return c.finish()


def caldera():
    c = Course("hlevel47", "level47",
               "Level 47: the caldera, the game's last run. Every object of the game one after another around "
               "the crater: pads over pits and up the cliff, a switch whose gate stands at the far rim, stones "
               "and bridges, guarded islands, pens on islands, plates, a crate at a step, ferries and a lift, "
               "rollers and colour cubes, and the last stepping stones before the finish.", 860, ymax=28)
    c.floor(24, stars=3)
    c.pad_across(14)
    c.switch()
    c.floor(12)
    c.crumble(5)
    c.guarded(6, 7, margin=2)
    c.floor(14)
    c.plate(guard=True, wait=50)
    c.floor(10)
    c.flag()
    c.floor(10, stars=3)
    c.crate_step(wait=45)
    c.floor(8)
    c.ferry(18, speed=4.5)
    c.floor(10)
    c.pen_island(7, 3, 200, 7, margin=2)
    c.floor(16)
    c.up()
    c.stones([7, 8], 2)
    c.floor(10, skin=OBSIDIAN)
    c.floor(6, skin=OBSIDIAN)
    c.down()
    c.floor(4)
    c.gate(2)
    c.flag()
    c.floor(12, stars=3)
    c.lift(run=14)
    c.floor(6)
    c.roller(24)
    c.guarded(7, 8, margin=1.8)
    c.floor(10)
    c.cube_pen(4, 260, guard=True, run=20)
    c.gap(8, run=8)
    c.crumble(6)
    c.stones([8, 9, 8, 9], 2.2)
    c.floor(10)
    c.bigstar(5, 4)
    return c.finish()


LEVELS = [stepping_stones, pad_relay, guarded_stones, locks, ferry_chain, crater_pens, falling_bridges,
          switch_relay, high_road, gauntlet, caldera]
