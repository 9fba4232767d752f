"""The third world's first half, levels 16 to 23 (clevel16 ... clevel23), and the routes that draft
their timelines.

The third world is the frozen heights: snow over frozen earth, with blocks of clear ice. Its own
combination is the ferry ridden past patrolling cubes: first over a trench whose floor the cubes
patrol (a fall costs a heart, not an attempt), then over pits with guarded islands below and a
guarded landing to jump clear of from the moving deck, then in chains. The levels grow from about
45 s to about 90 s for a good player, and their timelines grow less forgiving.

Each level is laid out left to right by a `Run`, which keeps the ground under construction and the
route that crosses it; make.py writes the scene files.
"""

import world3look as look
from levelgen import Level

R, L, S = ("right",), ("left",), ("stop",)


def J(n=6):
    return ("jump", n)


def X(x, limit=1500):
    """Wait until the ball has passed x going right."""
    return ("until", "x>", x, limit)


def W(frames):
    return ("wait", frames)


def JX(x):
    """Jump at x: press a few frames after the ball is surely on the ground, so that a press a little
    early or late still finds it there."""
    return [X(x - 0.7), ("until", "ground", None, 600), W(4), J()]


def level(scene, number, comment, xmax, ymax=20):
    return Level(scene, number, comment, xmax=xmax, ymax=ymax, **look.look())


class Run:
    """Lays out a level from left to right: `x`, `y` are where the ground under construction ends,
    `route` the steps that bring the ball there."""

    def __init__(self, v):
        self.v = v
        self.x, self.y = -10, 0
        self.top = [(-14, 7), (-10, 7), (-10, 0)]
        self.skin = look.FROST
        self.comment = "the wall behind the start and the first stretch"
        self.route = [R]

    # -- ground ---------------------------------------------------------------------------------
    def close(self, bottom=-12):
        self.v.skin = self.skin
        self.v.ground(self.comment, self.top, bottom=bottom)
        self.v.skin = look.FROST

    def open(self, x, y, comment, skin=look.FROST):
        self.x, self.y = x, y
        self.top = [(x, y)]
        self.comment = comment
        self.skin = skin

    def flat(self, w):
        self.seg = self.x  # things along the way are placed from the start of the latest stretch
        self.x += w
        self.top.append((self.x, self.y))
        return self

    def up(self, dy, w):
        """A short ramp up of dy, rolled up without a jump (a jump onto a step catches its corner at some
        timings), then w of flat."""
        self.x += 4
        self.y += dy
        self.top.append((self.x, self.y))
        return self.flat(w)

    def slope(self, dx, dy):
        self.x += dx
        self.y += dy
        self.top.append((self.x, self.y))
        return self

    def drop(self, dy, w):
        self.top.append((self.x, self.y - dy))
        self.y -= dy
        return self.flat(w)

    def pit(self, w, comment, dy=0, skin=look.FROST, jump_at=1.5, bottom=-12):
        """A pit of width w with its death zone; the far side is dy higher or lower."""
        x0 = self.x
        self.close(bottom)
        self.v.pit(x0, x0 + w, y=min(self.y, self.y + dy) - 8)
        self.v.arc(x0 - 1, x0 + w + 1, self.y + 1, 2.6, 3)
        self.route += JX(x0 - jump_at)
        self.open(x0 + w, self.y + dy, comment, skin)
        return self

    # -- things along the way -------------------------------------------------------------------
    def stars(self, x0, x1, n):
        self.v.stars(self.seg + x0, self.seg + x1, self.y + 0.9, n)
        return self

    def slider(self, at, half=4, jump_before=4.5, force=None):
        """A sliding cube patrolling half either side of `at` into the stretch, jumped over from
        jump_before its left marker."""
        c = self.seg + at
        self.v.slider(c, c - half, c + half, y=self.y, force=force)
        self.route += JX(c - half - jump_before)
        return self

    def checkpoint(self, n, at=0):
        (self.v.checkpoint1 if n == 1 else self.v.checkpoint2)(self.seg + at, self.y)
        return self

    def trench_ferry(self, w, cubes, speed=3, depth=2.5, comment=None):
        """A trench w wide that a ferry crosses at ground level, sliding cubes patrolling its floor
        (at offsets in `cubes`); a fall costs a heart, not an attempt."""
        x0, y = self.x, self.y
        self.top += [(x0, y - depth), (x0 + w, y - depth), (x0 + w, y)]
        for c in cubes:
            self.v.slider(x0 + c, x0 + c - 2.5, x0 + c + 2.5, y=y - depth)
        self.v.platform([(x0 + 1.5, y - 0.25), (x0 + w, y - 0.25)], speed, zone=(x0 + 1.5, y + 2))
        self.v.stars(x0 + 4, x0 + w - 4, y + 1.4, max(2, int(w // 6)))
        self.route += ride(x0 + 1.5, x0 + w - 1.6)
        self.x = x0 + w
        self.top.append((self.x, y))
        return self

    def pit_ferry(self, w, islands=(), speed=3.5, comment="the far side of the ferry", deck=0.0,
                  landing_cube=None, jump_off=None):
        """A pit w wide crossed by a ferry whose deck is `deck` above the ground; `islands` are
        (offset, width) blocks 2.5 below the deck, each with a sliding cube. `landing_cube` (offset
        from the far edge, half) puts a cube on the landing; with `jump_off` the ball jumps from the
        deck once it has passed that offset."""
        x0, y = self.x, self.y
        self.close()
        self.v.pit(x0, x0 + w, y=y - 9)
        for off, iw in islands:
            self.v.skin = look.ICE
            self.v.block("an island of ice below the ferry, with its cube", x0 + off, x0 + off + iw, y - 8, y - 2.5)
            self.v.skin = look.FROST
            c = x0 + off + iw / 2
            self.v.slider(c, c - iw / 2 + 0.6, c + iw / 2 - 0.6, y=y - 2.5)
        dy = y + deck - 0.25
        self.v.platform([(x0 + 1.5, dy), (x0 + w, dy)], speed, zone=(x0 + 1.5, y + deck + 2))
        self.v.stars(x0 + 4, x0 + w - 4, y + deck + 1.4, max(2, int(w // 6)))
        if jump_off is None:
            self.route += ride(x0 + 1.5, x0 + w - 1.6)
        else:
            self.route += ride_stop(x0 + 1.5) + [X(x0 + jump_off, 2500), R, J()]
        self.open(x0 + w, y, comment)
        if landing_cube:
            off, half = landing_cube
            c = x0 + w + off
            self.v.slider(c, c - half, c + half, y=y)
        return self

    def cube(self, at, stomps, half=4, jump_before=3.5):
        c = self.seg + at
        self.v.cube(c, c - half, c + half, stomps, y=self.y)
        self.route += JX(c - half - jump_before)
        return self

    def plate(self, at, frames=70):
        """A pressure plate `at` into the stretch and its door 3 on: brake on it, wait, go on."""
        x = self.seg + at
        self.v.platedoor(x, self.y, 3, rise=3)
        self.v.doorway(x + 3, self.y)
        self.route += [X(x - 1.3), L, ("until", "vx<", 0.2), S, W(frames), R]
        return self

    def switch_ledge(self, at, gate):
        """A pad `at` into the stretch up to a ledge with a one-shot switch whose gate stands `gate`
        beyond the pad."""
        x = self.seg + at
        self.v.pad(x, self.y, 4800)
        self.v.ledge(x + 10, self.y + 5.8, 14, "the ledge of a switch")
        self.v.switchdoor(x + 15.5, self.y + 5.8, gate - 15.5, dy=-5.8, rise=3)
        self.v.stars(x + 5, x + 9, self.y + 6.7, 3)
        self.v.doorway(x + gate, self.y)
        self.route += [X(x - 2.5), S, ("until", "y>", self.y + 6.4), R, X(x + 18)]
        return self

    def finish(self, comment_stars=True):
        x0 = self.x
        self.comment = "the last stretch and the wall behind the finish"
        self.top += [(x0 + 20, self.y), (x0 + 20, self.y + 9), (x0 + 24, self.y + 9)]
        self.close()
        if comment_stars:
            self.v.stars(x0 + 2, x0 + 8, self.y + 0.9, 3)
        self.v.finish(x0 + 12, self.y)
        # The camera stops a little past the finish, wherever the run has brought it.
        self.v.objects[0]["components"][0]["boundsMax"][0] = x0 + 18
        self.route += [X(x0 + 13)]
        return self.v, self.route


def ride_stop(board):
    """Roll onto a platform at x `board` and brake to a stop on it."""
    return [R, X(board - 1.3), L, ("until", "vx<", 0.2), S]


def ride(board, leave):
    """Roll onto a platform at x `board`, stop on it, and roll off once it has carried the ball past `leave`."""
    return ride_stop(board) + [X(leave, 2500), R]


# -- the levels --------------------------------------------------------------------------------------


def frost_run():
    v = level("clevel17", "level17",
              "Level 17: the frost run. A long run over the snow: pits from five to eight units, ramps up "
              "onto blocks of ice, an island guarded by a sliding cube, a slope down to the second half and a "
              "ramp of ice to the finish.", xmax=480)
    r = Run(v)
    r.flat(50).stars(6, 16, 3)
    r.pit(5, "the first landing")
    r.flat(22).stars(4, 14, 3)
    r.up(1.5, 24)
    r.pit(6, "an ice block beyond the second pit", skin=look.ICE)
    r.flat(20)
    r.pit(6, "the island of the first cube")
    r.flat(30).slider(16, 3.5)
    r.pit(6, "the slope down to the checkpoint")
    r.flat(8).slope(12, -1.5).flat(20).checkpoint(1, 8)
    v.bigstar(r.x - 4, r.y + 4.5)
    r.pit(7, "ramps of ice up from the third pit", skin=look.ICE)
    r.flat(12).up(1.5, 14).up(1.5, 26)
    r.pit(6, "high ground after the ramps")
    r.flat(24).stars(4, 14, 3)
    r.drop(3, 30).checkpoint(2, 8)
    r.pit(8, "the widest pit's landing")
    r.flat(26).stars(6, 16, 3)
    r.pit(6, "an ice island", skin=look.ICE)
    r.flat(14)
    v.bigstar(r.x - 7, r.y + 4.2)
    r.pit(6, "the ramps of ice to the finish", skin=look.ICE)
    r.flat(14).up(1.5, 12).up(1.5, 16)
    r.pit(5, "an island of ice", skin=look.ICE)
    r.flat(16)
    r.pit(6, "the last stretch")
    r.flat(40).stars(8, 18, 3).slider(30, 3.5)
    r.flat(10)
    return r.finish()


def trench_ferries():
    v = level("clevel18", "level18",
              "Level 18: ferries over the trenches. Ferries at ground level carry the ball over trenches whose "
              "floors sliding cubes patrol: one cube, then two, then three under a quicker ferry. A fall costs "
              "a heart, and the trench walls are low enough to jump out of.", xmax=440)
    r = Run(v)
    r.flat(36).stars(6, 16, 3)
    r.trench_ferry(18, [9])
    r.flat(24).stars(6, 14, 3)
    r.pit(6, "beyond the first pit")
    r.flat(16)
    r.trench_ferry(24, [7, 17])
    r.flat(22).checkpoint(1, 8)
    v.bigstar(r.x - 4, r.y + 4.4)
    r.up(1.5, 20)
    r.pit(6, "the ice ledge before the long trench", skin=look.ICE)
    r.flat(14)
    r.trench_ferry(30, [7, 15, 23], speed=3.5)
    r.flat(24).checkpoint(2, 8)
    r.pit(7, "on to the last trench")
    r.flat(18).stars(4, 12, 3)
    r.trench_ferry(26, [6, 13, 20], speed=3.5)
    r.flat(20)
    v.bigstar(r.x - 8, r.y + 4.4)
    r.pit(6, "the last trench's ground")
    r.flat(12)
    r.trench_ferry(16, [8], speed=4)
    r.flat(10)
    return r.finish()


def icy_pads():
    v = level("clevel23", "level23",
              "Level 23: launch pads on the ice. A pad straight up through a column of stars, a tilted pad up "
              "an ice cliff, a steep one across a wide pit, a shaft whose pad throws harder at each bounce, "
              "pads on an island in a great pit, a second cliff and a deeper shaft; pits and a cube between them.", xmax=720, ymax=28)
    r = Run(v)
    r.flat(64).stars(6, 16, 3)
    v.pad(r.x - 34, 0, 3200)
    v.stars(r.x - 32.8, r.x - 31.4, (3.6, 5.6), 3)
    r.pit(6, "on to the tilted pad")
    r.flat(20)
    # The tilted pad up the ice cliff: the pad 5 before the foot of a cliff 6 high.
    v.pad(r.x - 5, r.y, 4800, rotation=-20)
    r.close()
    r.open(r.x, r.y + 6, "the top of the ice cliff", skin=look.ICE)
    v.skin = look.ICE
    v.ground("the foot of the ice cliff", [(r.x - 8, 0), (r.x, 0)])
    v.skin = look.FROST
    r.flat(30).checkpoint(1, 10).stars(16, 24, 3)
    v.pad(r.x - 5, r.y, 4900, rotation=-40)
    x0 = r.x
    r.close()
    v.pit(x0, x0 + 9, y=r.y - 8)
    v.arc(x0 + 1, x0 + 8, r.y + 3, 3, 4)
    r.open(x0 + 9, r.y, "the far side of the wide pit, up to the shaft")
    r.flat(28).stars(6, 14, 3)
    # The shaft: the ball drops in, the pad at its foot throws it higher at each bounce until it clears.
    xs = r.x
    r.close()
    v.ground("the floor of the shaft", [(xs, r.y - 6), (xs + 1.8, r.y - 6)])
    v.pad(xs + 0.9, r.y - 6, 3000, inc=800)
    v.star(xs + 1, r.y + 4)
    v.star(xs + 1, r.y + 7)
    r.route += [X(xs + 0.6), S, ("until", "y>", r.y + 8.5), R]
    r.open(xs + 1.8, r.y + 6, "the high ground beyond the shaft")
    r.flat(30).checkpoint(2, 10)
    v.bigstar(r.x - 10, r.y + 3.5)
    r.slope(24, -12).flat(28).stars(10, 18, 3)
    r.flat(30).slider(17, 3.5)
    r.flat(10)
    # The great pit with an island: a pad before it, one on the island.
    x0 = r.x
    v.pad(x0 - 3, r.y, 4300, rotation=-38)
    r.close()
    v.pit(x0, x0 + 32, y=r.y - 8)
    v.skin = look.ICE
    v.ground("the island in the great pit", [(x0 + 7, r.y), (x0 + 20, r.y)], bottom=r.y - 6)
    v.skin = look.FROST
    v.pad(x0 + 19, r.y, 4300, rotation=-38)
    v.star(x0 + 8, r.y + 6)
    v.star(x0 + 24, r.y + 6)
    r.open(x0 + 32, r.y, "beyond the great pit")
    r.flat(24).stars(6, 14, 3)
    r.pit(6, "the run to the second ice cliff")
    r.flat(30).stars(4, 12, 3)
    v.pad(r.x - 5, r.y, 4800, rotation=-20)
    r.close()
    v.skin = look.ICE
    v.ground("the foot of the second ice cliff", [(r.x - 8, r.y), (r.x, r.y)])
    v.skin = look.FROST
    r.open(r.x, r.y + 6, "the top of the second ice cliff", skin=look.ICE)
    r.flat(24).stars(6, 14, 3)
    v.bigstar(r.x - 4, r.y + 4.4)
    r.flat(16)
    # The second shaft, deeper: down to the cliff's foot and up over a wall twelve high.
    xs = r.x
    r.close()
    v.ground("the floor of the second shaft", [(xs, r.y - 6), (xs + 1.8, r.y - 6)])
    v.pad(xs + 0.9, r.y - 6, 3000, inc=800)
    v.star(xs + 1, r.y + 4)
    v.star(xs + 1, r.y + 8)
    r.route += [X(xs + 0.6), S, ("until", "y>", r.y + 8.5), R]
    r.open(xs + 1.8, r.y + 6, "the high ground beyond the second shaft")
    r.flat(30).stars(10, 20, 3)
    v.pad(r.x - 5, r.y, 4900, rotation=-40)
    x0 = r.x
    r.close()
    v.pit(x0, x0 + 9, y=r.y - 8)
    v.arc(x0 + 1, x0 + 8, r.y + 3, 3, 4)
    r.open(x0 + 9, r.y, "the far side of the high pit")
    r.flat(20).slope(30, -12).flat(30).stars(8, 16, 3)
    r.pit(6, "the run to the last cliff")
    r.flat(30)
    v.pad(r.x - 5, r.y, 4800, rotation=-20)
    r.close()
    v.skin = look.ICE
    v.ground("the foot of the last ice cliff", [(r.x - 8, r.y), (r.x, r.y)])
    v.skin = look.FROST
    r.open(r.x, r.y + 6, "the top of the last ice cliff", skin=look.ICE)
    r.flat(30).stars(6, 16, 3)
    r.slope(20, -6).flat(20)
    r.pit(6, "the last stretch")
    r.flat(22)
    return r.finish()


def guarded_islands():
    v = level("clevel19", "level19",
              "Level 19: ferries over guarded islands. The trench floors give way to pits: islands of ice with "
              "their cubes lie below the ferries' decks, one, then two, then three, so the ball stays on the deck "
              "until the far side; the last ferry's landing has a cube of its own to jump clear of from the deck.",
              xmax=470)
    r = Run(v)
    r.flat(36).stars(6, 16, 3)
    r.trench_ferry(20, [10])
    r.flat(22).stars(4, 14, 3)
    r.pit_ferry(22, islands=[(8, 6)], comment="the first guarded island's far side")
    r.flat(24).stars(6, 14, 3)
    r.pit(6, "past the gap")
    r.flat(16).checkpoint(1, 6)
    r.pit_ferry(28, islands=[(5, 5), (17, 5)], comment="the second ferry's far side")
    r.flat(20)
    v.bigstar(r.x - 10, r.y + 4.4)
    r.up(1.5, 26)
    r.pit(6, "the ice shelf before the third ferry", skin=look.ICE)
    r.flat(16).checkpoint(2, 6)
    r.pit_ferry(34, islands=[(5, 5), (15, 5), (25, 5)], speed=4.5, comment="the third ferry's far side")
    r.flat(20).stars(6, 14, 3)
    r.pit(6, "to the last ferry")
    r.flat(16)
    r.pit_ferry(26, islands=[(10, 6)], speed=4, comment="the guarded landing", landing_cube=(2.5, 1.5),
                jump_off=24.5)
    r.flat(30).stars(10, 20, 3)
    r.pit(6, "the last stretch")
    r.flat(34).slider(16, 3.5)
    return r.finish()


def ice_cubes():
    v = level("clevel16", "level16",
              "Level 16: colour cubes on the ice. Cubes that take two to five stomps patrol the open snow, "
              "alone, then on islands between pits, then in pairs: jump them, or bounce on them for their "
              "stars.", xmax=700)
    r = Run(v)
    r.flat(40).stars(6, 16, 3)
    r.flat(30).cube(14, 2)
    r.flat(34).cube(16, 3).stars(26, 32, 2)
    r.pit(6, "the first cube's island", skin=look.ICE)
    r.flat(28).cube(14, 3, half=3)
    r.pit(6, "the checkpoint's ground")
    r.flat(30).checkpoint(1, 6)
    r.flat(34).cube(16, 4)
    v.bigstar(r.seg + 16, r.y + 5.5)
    r.pit(7, "the second island", skin=look.ICE)
    r.flat(28).cube(14, 4, half=3)
    r.pit(6, "the pairs")
    r.flat(30).cube(14, 3)
    r.flat(30).cube(14, 3).stars(24, 30, 2)
    r.up(1.5, 24).checkpoint(2, 8)
    r.pit(6, "the ice shelf of the five-stomp cube", skin=look.ICE)
    r.flat(34).cube(16, 5)
    v.bigstar(r.seg + 16, r.y + 5.5)
    r.pit(6, "the last run")
    r.flat(30).cube(14, 2)
    r.flat(30).cube(14, 4).stars(24, 30, 2)
    r.flat(30).cube(14, 3)
    r.flat(12)
    return r.finish()


def frost_switches():
    v = level("clevel21", "level21",
              "Level 21: switches in the frost. A plate to wait on while its door rises, a pad up to a ledge "
              "whose switch opens the gate below, a trench ferry, a second pad and switch, and two plates in a "
              "row with a sliding cube between them.", xmax=520, ymax=22)
    r = Run(v)
    r.flat(36).stars(6, 16, 3)
    r.flat(30).plate(14)
    r.flat(40).switch_ledge(6, 28)
    r.pit(6, "on to the trench")
    r.flat(20).checkpoint(1, 6)
    r.trench_ferry(22, [7, 15], speed=3.5)
    r.flat(24).stars(6, 14, 3)
    r.pit(6, "the ice shelf of the second switch", skin=look.ICE)
    r.flat(44).switch_ledge(6, 30)
    r.flat(24).checkpoint(2, 6)
    v.bigstar(r.seg + 16, r.y + 4.4)
    r.pit(7, "the two plates")
    r.flat(26).plate(12)
    r.flat(28).slider(14, 3.5)
    r.flat(24).plate(10, frames=60)
    r.pit(6, "to the last trench")
    r.flat(20)
    r.trench_ferry(26, [6, 13, 20], speed=3.5)
    r.flat(40).switch_ledge(6, 28)
    r.flat(30).plate(14, frames=60)
    r.pit(6, "an ice shelf", skin=look.ICE)
    r.flat(40).stars(10, 20, 3)
    r.pit(6, "the last stretch")
    r.flat(40)
    return r.finish()


def ferry_chain():
    v = level("clevel20", "level20",
              "Level 20: the ferry chain. A trench ferry over three cubes, then ferries in a row over a great "
              "pit with guarded islands below, an island between them to cross on foot, a ferry whose landing "
              "a cube guards, and a quick ferry over four guarded islands.", xmax=520)
    r = Run(v)
    r.flat(34).stars(6, 16, 3)
    r.trench_ferry(26, [6, 13, 20], speed=3.5)
    r.flat(24).stars(6, 14, 3)
    r.pit_ferry(26, islands=[(6, 5), (16, 5)], speed=4, comment="the island between the ferries")
    r.flat(14)
    v.bigstar(r.seg + 7, r.y + 3.5)
    r.pit_ferry(24, islands=[(10, 5)], speed=4, comment="the far side of the ferry chain")
    r.flat(20).checkpoint(1, 6)
    r.pit(6, "to the guarded landing's ferry", skin=look.ICE)
    r.flat(14)
    r.pit_ferry(26, islands=[(10, 6)], speed=4, comment="the guarded landing", landing_cube=(2.5, 1.5), jump_off=24.5)
    r.flat(30).checkpoint(2, 16)
    r.up(1.5, 16)
    r.pit(6, "the quick ferry's shelf", skin=look.ICE)
    r.flat(14)
    r.pit_ferry(40, islands=[(5, 5), (14, 5), (23, 5), (32, 5)], speed=4.5, comment="beyond the quick ferry")
    r.flat(24).stars(6, 14, 3)
    r.pit(6, "the last trench's ground")
    r.flat(16)
    r.trench_ferry(28, [6, 14, 22], speed=4)
    r.flat(30).slider(15, 3.5)
    r.pit(6, "the last stretch")
    r.flat(20)
    return r.finish()


def gauntlet():
    v = level("clevel22", "level22",
              "Level 22: the frozen gauntlet. Everything of the first half of the world in one long run: gaps "
              "and a guarded island, a trench ferry, a pad up to a switch, colour cubes, ferries over guarded islands "
              "with a guarded landing, a plate to wait on, a tilted pad up an ice cliff, a quick ferry and a last "
              "guarded landing.",
              xmax=720, ymax=22)
    r = Run(v)
    r.flat(34).stars(6, 16, 3)
    r.pit(6, "the first island")
    r.flat(26).slider(13, 3.5)
    r.pit(7, "to the first trench")
    r.flat(16)
    r.trench_ferry(24, [6, 12, 18], speed=3.5)
    r.flat(40).switch_ledge(6, 28)
    r.flat(20).checkpoint(1, 6)
    r.flat(34).cube(14, 4)
    r.pit(6, "the shelf of the guarded ferries", skin=look.ICE)
    r.flat(14)
    r.pit_ferry(30, islands=[(6, 5), (18, 5)], speed=4, comment="the guarded landing", landing_cube=(2.5, 1.5),
                jump_off=28.5)
    r.flat(30).stars(14, 22, 3)
    r.flat(28).plate(12)
    r.flat(24).checkpoint(2, 8)
    r.flat(30).cube(14, 3)
    r.flat(24)
    v.pad(r.x - 5, r.y, 4800, rotation=-20)
    r.close()
    v.skin = look.ICE
    v.ground("the foot of the ice cliff", [(r.x - 8, r.y), (r.x, r.y)])
    v.skin = look.FROST
    r.open(r.x, r.y + 6, "the top of the ice cliff", skin=look.ICE)
    r.flat(26).stars(6, 14, 3)
    v.bigstar(r.x - 6, r.y + 4.4)
    r.flat(10)
    r.pit_ferry(36, islands=[(6, 5), (16, 5), (26, 5)], speed=4.5, comment="beyond the last ferry")
    r.flat(30).plate(14, frames=60)
    r.flat(30).slider(15, 3.5)
    r.pit(6, "the last switch's ground")
    r.flat(40).switch_ledge(6, 28)
    r.flat(16)
    r.pit(6, "the shelf of the last ferry", skin=look.ICE)
    r.flat(14)
    r.pit_ferry(26, islands=[(10, 6)], speed=4.5, comment="the last guarded landing", landing_cube=(2.5, 1.5),
                jump_off=24.5)
    r.flat(30)
    r.pit(6, "the last stretch")
    r.flat(20)
    return r.finish()


LEVELS = [ice_cubes, frost_run, trench_ferries, guarded_islands, ferry_chain, frost_switches, gauntlet, icy_pads]
