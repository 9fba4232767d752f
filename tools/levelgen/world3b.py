"""The third world's levels 24 to 30, and the routes that draft their timelines.

The idea of this half of the world is the crate that has to be brought to its plate before the door
beyond opens: rolled into the slot of its plate at the foot of a step, after a short push or a long
one, over humps, down slopes, beyond gaps, from a ferry's landing, two crates for two doors. The levels
are longer than the first world's and come in the order of the world: the tolerance of their timelines
falls from the first to the last.

A level is put together from sections along a course (`Course`): each section lays its own ground,
objects and stars from the course's cursor and adds the steps of the route that plays it.
"""

import world3look
from levelgen import Level

R, L, S = ("right",), ("left",), ("stop",)
LOOK = world3look.look()  # the third world's skins, backdrop and music


def J(n=6):
    return ("jump", n)


def X(x, limit=1500):
    """Wait until the ball has passed x going right."""
    return ("until", "x>", x, limit)


def W(frames):
    return ("wait", frames)


def brake_wait(x, frames):
    """Brake to a stop at x, wait, and go on."""
    return [X(x - 1.3), L, ("until", "vx<", 0.2), S, W(frames), R]


def ride(board, leave):
    """Roll onto a platform at x `board`, stop on it, and roll off once it has carried the ball past `leave`."""
    return [R, X(board - 1.3), L, ("until", "vx<", 0.2), S, X(leave, 2500), R]


SLOT = 1.5  # the slot of a crate's plate: wider than the crate, so that it drops in flat
BRAKE = 0.3  # where the ball starts braking, from the slot's near edge (minus the 1.3 of brake_wait)


class Course:
    """Lays a level out from left to right. `x` is the cursor, `y` the height of the ground there; the
    ground under the cursor is an open outline (`top`) that a pit or a change of level closes."""

    def __init__(self, scene, number, comment, length, ymax=22):
        self.v = Level(scene, number, comment, xmax=length, ymax=ymax, **LOOK)
        self.x, self.y = 0.0, 0.0
        self.top = [(-14, 7), (-10, 7), (-10, 0)]
        self.route = [R]
        # The plates and switches whose doors the ball must pass, in order: the solver's waypoints.
        self.doors = []

    # -- ground ---------------------------------------------------------------------------------
    def point(self, x, y):
        self.top.append((x, y))

    def close(self, comment):
        self.point(self.x, self.y)
        self.v.ground(comment, self.top)
        self.top = None

    def open(self):
        self.top = [(self.x, self.y)]

    def flat(self, n, stars=0):
        if stars:
            self.v.stars(self.x + 3, self.x + n - 3, self.y + 0.9, stars)
        self.x += n

    def gap(self, w, comment="", stars=3):
        """A pit w wide, jumped from 1.4 units before its edge."""
        self.route += [X(self.x - 1.4), J()]
        self.close(comment or "ground up to a gap")
        self.v.pit(self.x, self.x + w)
        if stars:
            self.v.arc(self.x - 1, self.x + w + 1, self.y + 1, 2.6, stars)
        self.x += w
        self.open()

    # -- sections -------------------------------------------------------------------------------
    def slider(self, stars=True):
        """A sliding cube on open ground, jumped 6.5 units before its middle to land clear beyond it."""
        c = self.x + 10
        self.v.slider(c, c - 2.5, c + 2.5, y=self.y)
        self.route += [X(c - 6.5), J()]
        if stars:
            self.v.arc(c - 7, c + 7, self.y + 1, 2.8, 4)
        self.x += 20

    def sliders(self, n):
        """A row of sliders close together, jumped one after another."""
        for i in range(n):
            c = self.x + 10 + 14 * i
            self.v.slider(c, c - 2, c + 2, y=self.y)
            self.route += [X(c - 5.4), J()]
        self.x += 14 * n + 8

    def crate_slot(self, run=14, wait=50, drops=()):
        """A crate rolled `run` units (down the steps `drops`, (offset, depth) each) into the slot of
        its plate at the foot of a step: it stops against the step, drops onto the plate and fills the
        slot, and the door on the step opens while it lies there."""
        x = self.x + 10  # room to land from a jump before the crate
        self.v.box(x + 3, self.y)
        for off, rise, w in drops:
            # a slope (rise > 0 up, < 0 down) of width w, `off` units after the crate
            self.point(x + 4 + off, self.y)
            self.y += rise
            self.point(x + 4 + off + w, self.y)
        y = self.y
        if drops:
            run = max(run, drops[-1][0] + drops[-1][2] + 4)  # the slot lies on flat ground after the slopes
        s = x + 4 + run
        w = SLOT
        self.point(s, y)
        self.point(s, y - 0.95)
        self.point(s + w, y - 0.95)
        self.point(s + w, y + 1.2)
        self.v.platedoor(s + w / 2, y - 0.95, 6, dy=2.15, rise=3)
        self.doors.append((s + w / 2, y - 0.95, 2))
        self.v.doorway(s + w / 2 + 6, y + 1.2)
        self.y += 1.2
        # The ball lets go of the crate just before the slot, so that the crate drops in on its own.
        self.route += brake_wait(s + BRAKE, wait) + [X(s + 0.5), J()]
        self.x = s + 12

    def plate_wait(self, wait=70, stars=True):
        """A plate the ball holds down while its door rises."""
        x = self.x + 4
        self.v.platedoor(x, self.y, 2.6, rise=3)
        self.doors.append((x, self.y, 1.2))
        self.v.doorway(x + 2.6, self.y)
        self.route += brake_wait(x, wait)
        if stars:
            self.v.stars(x + 5, x + 9, self.y + 0.9, 3)
        self.x += 14

    def ferry(self, w, speed=4):
        x, y = self.x, self.y
        self.close("the landing of a ferry")
        self.v.pit(x, x + w)
        self.v.platform([(x + 1.5, y - 0.25), (x + w, y - 0.25)], speed, zone=(x + 1.5, y + 2))
        self.v.stars(x + 4, x + w - 4, y + 0.9, 3)
        self.route += ride(x + 1.5, x + w - 1.6)
        self.x += w
        self.open()

    def pen(self, stomps, frames=None):
        """A pen with a colour cube to bounce on until it bursts."""
        x, y = self.x + 8, self.y
        w = 2.6
        self.point(x, y)
        self.point(x, y - 2.5)
        self.point(x + w, y - 2.5)
        self.point(x + w, y)
        self.v.cube(x + 1.3, x + 0.6, x + 2, stomps, y=y - 2.5)
        frames = frames or {1: 100, 2: 150, 3: 200, 4: 260, 5: 330}[stomps]
        self.route += [X(x - 0.5), L, ("until", "vx<", 0.1), S, W(frames), R, J()]
        self.x += 20

    def pad_switch(self):
        """A pad up to a ledge whose switch opens the gate below, 28 units on."""
        x, y = self.x, self.y
        self.v.pad(x + 12, y, 3900)
        self.v.ledge(x + 19, y + 6, 10, "the ledge of the switch")
        self.v.switchdoor(x + 22, y + 6, 18, dy=-6, rise=3)
        self.doors.append((x + 22, y + 6, 1.5))
        self.v.stars(x + 16, x + 20, y + 6.9, 3)
        self.v.doorway(x + 40, y)
        self.route += [X(x + 10.5), S, ("until", "y>", y + 6.6), R]
        self.x += 46

    def roller(self):
        """A rolling cube that a timer circle defeats ahead of the ball, jumped 9 units before it."""
        c = self.x + 13
        self.v.roller(c, c - 3, timer=c + 5, y=self.y)
        self.route += [X(c - 9), J()]
        self.v.stars(c + 5, c + 13, self.y + 0.9, 3)
        self.x += 26

    def padpit(self, w=11):
        """A tilted pad that throws the ball across a pit w wide."""
        x, y = self.x, self.y
        self.v.pad(x + 12, y, 4700, rotation=-40)
        self.x += 17
        self.close("the ground of a pad before a pit")
        self.v.pit(self.x, self.x + w)
        self.v.arc(self.x + 2, self.x + w - 2, y + 7, 2, 4)
        self.x += w
        self.open()

    def loop(self, w=20):
        """A platform that loops over a pit and back."""
        x, y = self.x, self.y
        self.close("the landing of a looping platform")
        self.v.pit(x, x + w)
        self.v.platform([(x + 1.5, y - 0.25), (x + w, y - 0.25), (x + w, y + 4), (x + 1.5, y + 4)], 3.5, loop=True,
                        zone=(x + 1.5, y + 2))
        self.v.stars(x + 5, x + w - 5, y + 0.9, 3)
        self.route += ride(x + 1.5, x + w - 1.6)
        self.x += w
        self.open()

    def checkpoint1(self):
        self.v.checkpoint1(self.x + 4, self.y)
        self.x += 8

    def checkpoint2(self):
        self.v.checkpoint2(self.x + 4, self.y)
        self.x += 8

    def end(self):
        self.close("the last stretch")
        self.v.endwall(self.x, self.y)
        self.v.finish(self.x + 10, self.y)
        self.route += [X(self.x + 11)]
        self.v.doors = self.doors
        return self.v, self.route


# Sections that ask for the ball at a given place at a given moment (a ferry, a loop, a pen) follow a
# crate's slot or a plate: there the ball comes to rest against a step or a door, so that the timeline
# meets them the same way however the sections before played.


def first_slots():
    c = Course("clevel24", "level24",
               "Level 24: the crate's slot. A crate rolled into the slot of its plate at the foot of a step opens "
               "the door above: first a short push on open ground, then a longer one, then one over a hump, then a "
               "long one down a slope; gaps, sliders and a ferry lie between.", 460)
    c.flat(12, stars=3)
    c.crate_slot(run=6)
    c.flat(10, stars=3)
    c.gap(5)
    c.flat(8)
    c.slider()
    c.checkpoint1()
    c.crate_slot(run=16)
    c.flat(6, stars=3)
    c.ferry(18)
    c.flat(6)
    c.checkpoint2()
    c.gap(6)
    c.flat(4)
    c.crate_slot(run=22, drops=((6, 0.8, 8), (16, -0.8, 6)))
    c.v.bigstar(c.x - 20, c.y + 3.5)
    c.flat(8)
    c.slider()
    c.gap(6)
    c.flat(6, stars=3)
    c.crate_slot(run=26, drops=((6, -1.2, 14),))
    c.flat(10, stars=3)
    c.gap(7)
    c.flat(6)
    c.slider()
    c.flat(6, stars=3)
    c.gap(6)
    c.flat(12)
    c.v.stars(c.x - 8, c.x + 2, c.y + 0.9, 4)
    c.flat(12)
    return c.end()


def downhill():
    c = Course("clevel25", "level25",
               "Level 25: downhill. Crates rolled down long slopes into their slots, the sliders of the low ground "
               "between them, a plate to wait on and a loop over a pit.", 500)
    c.flat(12, stars=3)
    c.crate_slot(run=20, drops=((6, -1.2, 10),))
    c.flat(8)
    c.slider()
    c.gap(6)
    c.flat(6)
    c.checkpoint1()
    c.crate_slot(run=28, drops=((4, 0.8, 8), (14, -2, 12)))
    c.v.bigstar(c.x - 24, c.y + 5)
    c.plate_wait()
    c.flat(4, stars=3)
    c.slider()
    c.crate_slot(run=24, drops=((4, -1.2, 8),))
    c.flat(4)
    c.loop(20)
    c.flat(6)
    c.checkpoint2()
    c.slider()
    c.crate_slot(run=30, drops=((4, -1.2, 8), (16, -1.2, 8)))
    c.flat(8, stars=3)
    c.slider()
    c.gap(7)
    c.flat(6)
    c.slider()
    c.flat(4, stars=3)
    c.gap(6)
    c.flat(10)
    return c.end()


def over_the_gaps():
    c = Course("clevel26", "level26",
               "Level 26: over the gaps. Each crate waits beyond a gap: jump it, land behind the crate and roll it "
               "to its slot; a pad up to a switch, and one that throws the ball across the widest pit to the last crate.", 540)
    c.flat(12, stars=3)
    c.gap(5)
    c.flat(4)
    c.crate_slot(run=14)
    c.flat(8, stars=3)
    c.slider()
    c.gap(7)
    c.flat(4)
    c.checkpoint1()
    c.crate_slot(run=22, drops=((6, 0.8, 8), (16, -0.8, 6)))
    c.flat(6)
    c.ferry(20)
    c.flat(6, stars=3)
    c.gap(8)
    c.flat(4)
    c.crate_slot(run=18)
    c.checkpoint2()
    c.pad_switch()
    c.padpit()
    c.flat(4)
    c.crate_slot(run=20, drops=((6, -1.2, 8),))
    c.v.bigstar(c.x - 8, c.y + 4)
    c.flat(6)
    c.slider()
    c.gap(7)
    c.flat(6)
    c.sliders(2)
    c.gap(6)
    c.flat(6, stars=3)
    c.slider()
    c.flat(10)
    return c.end()


def guarded():
    c = Course("clevel27", "level27",
               "Level 27: guarded doors. A slider patrols on the step beyond each crate's door: roll the crate "
               "home, jump up past the door and over the guard; a plate to wait on, rolling cubes "
               "and a pen lie between.", 580)
    c.flat(12, stars=3)
    c.crate_slot(run=14)
    c.flat(6, stars=3)
    c.slider()
    c.gap(6)
    c.flat(6)
    c.roller()
    c.checkpoint1()
    c.crate_slot(run=20, drops=((6, 0.8, 8), (16, -0.8, 6)))
    c.slider()
    c.flat(4)
    c.plate_wait()
    c.flat(4)
    c.ferry(20)
    c.flat(6)
    c.checkpoint2()
    c.crate_slot(run=24, drops=((6, -1.2, 10),))
    c.slider(stars=False)
    c.v.bigstar(c.x - 10, c.y + 5.2)
    c.gap(7)
    c.flat(6)
    c.roller()
    c.crate_slot(run=18)
    c.pen(3)
    c.slider()
    c.flat(6, stars=3)
    c.gap(7)
    c.flat(6)
    c.slider()
    c.gap(6)
    c.flat(6, stars=3)
    c.slider()
    c.flat(10)
    return c.end()


def ferried():
    c = Course("clevel28", "level28",
               "Level 28: ferried. Every crate waits on the landing of a ferry, the slot a long push away; plates to "
               "wait on, sliders, a pen and a looping platform between.", 620)
    c.flat(10, stars=3)
    c.ferry(18)
    c.flat(4)
    c.crate_slot(run=18)
    c.plate_wait()
    c.gap(6)
    c.flat(4)
    c.checkpoint1()
    c.plate_wait(60)
    c.ferry(22, speed=4.5)
    c.flat(4)
    c.crate_slot(run=26, drops=((4, 0.8, 8), (14, -2, 10)))
    c.v.bigstar(c.x - 24, c.y + 6)
    c.flat(4)
    c.loop(20)
    c.flat(6)
    c.slider()
    c.checkpoint2()
    c.crate_slot(run=16)
    c.pen(3)
    c.plate_wait(60)
    c.ferry(22, speed=4.5)
    c.flat(4)
    c.crate_slot(run=22, drops=((6, -1.2, 10),))
    c.slider()
    c.gap(7)
    c.flat(6)
    c.sliders(2)
    c.flat(10)
    return c.end()


def two_by_two():
    c = Course("clevel29", "level29",
               "Level 29: two by two. Crates come in pairs, two slots and two doors in a row; a pad up to a switch, "
               "a plate to wait on rows of sliders and a pen lie between the pairs.", 660)
    c.flat(10, stars=3)
    c.crate_slot(run=12)
    c.crate_slot(run=14)
    c.flat(6)
    c.slider()
    c.gap(7)
    c.flat(4)
    c.checkpoint1()
    c.pad_switch()
    c.crate_slot(run=20, drops=((6, -1.2, 8),))
    c.crate_slot(run=18, drops=((4, 0.8, 8), (14, -0.8, 6)))
    c.v.bigstar(c.x - 12, c.y + 4)
    c.flat(4)
    c.ferry(22, speed=4.5)
    c.flat(6)
    c.checkpoint2()
    c.plate_wait(60)
    c.sliders(3)
    c.crate_slot(run=22, drops=((4, -1.2, 10),))
    c.pen(4)
    c.crate_slot(run=16)
    c.slider()
    c.gap(8)
    c.flat(6)
    c.sliders(2)
    c.gap(6)
    c.flat(6, stars=3)
    c.slider()
    c.gap(7)
    c.flat(10)
    return c.end()


def last_haul():
    c = Course("clevel30", "level30",
               "Level 30: the world's last run. Every crate of the world once more: a short push and a long one, "
               "crates over humps, down slopes, beyond gaps, on a ferry's landing and in pairs, with sliders on "
               "the steps, two pens of five stomps, a pad to a switch and a plate to wait on.", 720)
    c.flat(10, stars=3)
    c.crate_slot(run=8)
    c.slider()
    c.gap(7)
    c.flat(4)
    c.crate_slot(run=24, drops=((6, 0.8, 8), (16, -0.8, 6)))
    c.pen(5)
    c.slider(stars=False)
    c.flat(4)
    c.checkpoint1()
    c.plate_wait(60)
    c.ferry(22, speed=4.5)
    c.flat(4)
    c.crate_slot(run=26, drops=((4, -2.4, 14),))
    c.v.bigstar(c.x - 18, c.y + 4.5)
    c.pad_switch()
    c.gap(8)
    c.flat(4)
    c.crate_slot(run=16)
    c.crate_slot(run=16, drops=((6, -1.2, 6),))
    c.checkpoint2()
    c.pen(5)
    c.padpit()
    c.flat(4)
    c.crate_slot(run=28, drops=((4, 0.8, 8), (14, -2, 12)))
    c.slider()
    c.gap(8)
    c.flat(10)
    return c.end()


LEVELS = [first_slots, downhill, over_the_gaps, guarded, ferried, two_by_two, last_haul]
