"""The first world's levels 6 to 14, and the routes that draft their timelines.

The levels come in the order of the world: the tolerance of their timelines falls from the first to
the last.

Each function builds one level and returns it with its route (see pilot.py). Run make.py to write
the scene files.
"""

from levelgen import Level

R, L, S = ("right",), ("left",), ("stop",)


G = ("until", "ground")


def J(n=6):
    return ("jump", n)


def X(x, limit=1500):
    """Wait until the ball has passed x going right."""
    return ("until", "x>", x, limit)


def XL(x, limit=1500):
    """Wait until the ball has passed x going left."""
    return ("until", "x<", x, limit)


def W(frames):
    return ("wait", frames)


def gaps():
    v = Level("ilevel7", "level7",
              "Level 7: gaps. Pits that widen from four units to ten, a step up, a ledge above the middle "
              "with a large star for a jump off the block below it, a bridge that crumbles behind the ball "
              "and three short hops at the end.", xmax=345)
    v.startwall(38)
    v.stars(6, 12, 0.9, 3)
    v.pit(38, 42)
    v.arc(37.5, 44.5, 1, 2.6, 3)
    v.ground("after the first gap: a low hump", [(42, 0), (52, 0), (54, 1), (58, 1), (60, 0), (66, 0)])
    v.pit(66, 72)
    v.arc(65, 74, 1, 2.8, 3)
    v.ground("a step too high to roll up", [(72, 0), (78, 0), (78, 1.5), (96, 1.5)])
    v.pit(96, 104)
    v.ground("the middle: a block to jump on, with the ledge of the large star above",
             [(104, 1.5), (114, 1.5), (114, 3), (122, 3), (122, 1.5), (146, 1.5)])
    v.checkpoint1(106, 1.5)
    v.ledge(129, 5.5, 8, "the ledge, reached from the block")
    v.bigstar(128, 7.2)
    v.pit(146, 155)
    v.arc(145.5, 156, 2.5, 2.8, 3)
    v.ground("a long slope down", [(155, 1.5), (164, 1.5), (170, 0), (180, 0)])
    v.pit(180, 188)
    v.ground("the run-up to the crumbling bridge", [(188, 0), (220, 0)])
    v.checkpoint2(198)
    v.stars(205, 213, 0.9, 3)
    planks = [v.ledge(221.5 + 3 * i, 0, 3) for i in range(4)]
    for i, p in enumerate(planks):
        v.crumble(p, 219, 0, 0.5 + 0.25 * i)
    v.pit(220, 232)
    v.ground("stairs up, three steps to jump, and the drop to the hops",
             [(232, 0), (240, 0), (240, 1.5), (248, 1.5), (248, 3), (256, 3), (256, 4.5), (266, 4.5),
              (274, 0), (284, 0)])
    v.stars(250, 254, 3.9, 2)
    v.star(261, 5.4)
    v.pit(284, 289)
    v.ground("the island between the hops", [(289, 0), (302, 0)])
    v.pit(302, 307)
    v.bigstar(304.5, 3.6)
    v.ground("the second island", [(307, 0), (318, 0)])
    v.pit(318, 324)
    v.endwall(324)
    v.finish(337)
    route = [R, X(36.6), J(), X(64.6), J(), X(76.4), J(), X(94.6), J(),
             X(106), J(), X(120.4), J(), X(144.4), J(), X(178.6), J(),
             X(238.4), J(), X(246.4), J(), X(254.4), J(), X(282.4), J(), X(300.6), J(), X(316.4), J(), X(338)]
    return v, route


def patrols():
    v = Level("ilevel8", "level8",
              "Level 8: patrols. One sliding cube on open ground to learn the jump over it, a rolling cube "
              "that a timer circle defeats ahead of the ball, a pair of sliders, a slider on an island between "
              "two pits, a roller in a dip, and a row of three sliders to bounce along for a large star.",
              xmax=370)
    v.startwall(142)
    v.stars(6, 12, 0.9, 3)
    v.slider(52, 48, 56)
    v.arc(45, 59, 1, 2.8, 4)
    v.roller(73, 70, timer=78)
    v.stars(78, 86, 0.9, 3)
    v.checkpoint1(100)
    v.slider(115, 112, 118)
    v.slider(131, 128, 134)
    v.pit(142, 148)
    v.ground("the island of the guarded slider", [(148, 0), (166, 0)])
    v.slider(157, 153, 161)
    v.bigstar(157, 5.2)
    v.pit(166, 172)
    v.ground("a dip where a roller rolls to and fro", [(172, 0), (186, 0), (192, -2), (204, -2), (210, 0), (230, 0)])
    v.roller(198, 193.5, right=202.5, y=-2)
    v.arc(186, 210, 0, 3.4, 5)
    v.checkpoint2(222)
    v.ground("the row of three and the run to the finish",
             [(230, 0), (340, 0), (340, 1.5), (346, 1.5), (346, 3), (356, 3), (356, 12), (360, 12)], name="Ground7")
    for x in (246, 260, 274):
        v.slider(x, x - 2, x + 2)
    v.bigstar(260, 6.5)
    v.stars(276, 290, 0.9, 4)
    v.slider(302, 300, 304)
    v.roller(316, 313, timer=321)
    v.stars(326, 334, 0.9, 3)
    v.finish(351, 3)
    route = [R, X(43.5), J(), X(64), J(), X(106.5), J(), X(122.8), J(), X(140.4), J(), X(164.4), J(), X(184), J(),
             X(241), J(), X(254.6), J(), X(268.6), J(), X(293.5), J(), X(338.2), J(), X(344.2), J(), X(352)]
    return v, route


def pads():
    v = Level("ilevel6", "level6",
              "Level 6: launch pads. A flat pad throws the ball straight up through a column of stars, a tilted "
              "one up a cliff, a steeper one across a wide pit, a pad at the foot of a shaft that throws harder "
              "at every bounce until the ball clears the wall, pads on an island over a pit, and the tilted and "
              "steep pads again, one after the other, before the finish.",
              xmax=390, ymax=26)
    v.startwall(56)
    v.stars(4, 10, 0.9, 3)
    v.pad(25, 0, 3200)
    v.stars(26.2, 27.6, (3.6, 5.6), 3)
    v.pad(59, 0, 4800, rotation=-20)
    v.ground("the cliff the tilted pad reaches", [(64, 6), (110, 6)], bottom=-12)
    v.ground("the foot of the cliff", [(56, 0), (64, 0)])
    v.checkpoint1(76, 6)
    v.stars(84, 92, 6.9, 3)
    v.pad(105, 6, 4900, rotation=-40)
    v.pit(110, 128)
    v.arc(112, 126, 8, 3, 4)
    v.ground("the far side of the pit, up to the shaft", [(128, 6), (156, 6)])
    v.ground("the floor of the shaft", [(156, 0), (157.8, 0)])
    v.pad(156.9, 0, 3000, inc=800)
    v.ground("the wall the rising bounces clear, and the high ground beyond",
             [(157.8, 12), (200, 12), (214, 0), (232, 0)])
    v.star(157, 10)
    v.star(157, 13)
    v.checkpoint2(172, 12)
    v.pad(182, 12, 3600)
    v.bigstar(184, 19.5)
    v.pit(232, 264)
    v.ground("the island in the pit", [(239, 0), (252, 0)], bottom=-6)
    v.pad(229, 0, 4300, rotation=-38)
    v.pad(251, 0, 4300, rotation=-38)
    v.star(240, 6)
    v.star(256, 6)
    v.ground("past the island to the second cliff", [(264, 0), (288, 0)])
    v.stars(268, 274, 0.9, 3)
    v.pad(283, 0, 4800, rotation=-20)
    v.ground("the second cliff", [(288, 6), (334, 6)], bottom=-12)
    v.stars(300, 310, 6.9, 4)
    v.pad(329, 6, 4900, rotation=-40)
    v.pit(334, 344)
    v.arc(336, 342, 9, 2, 3)
    v.endwall(344, 6)
    v.finish(360, 6)
    route = [R, X(155), S, ("until", "y>", 13.2), R, X(361)]
    return v, route


def plates():
    v = Level("ilevel9", "level9",
              "Level 9: plates and switches. A pressure plate holds its door open only while the ball waits on "
              "it; a crate pushed against a step holds the next one for good; a one-shot switch on a ledge that "
              "a pad reaches opens the gate further on; then two plates in a row, their doors closer and "
              "quicker to close.", xmax=250)
    v.startwall(80)
    v.stars(5, 11, 0.9, 3)
    v.platedoor(28, 0, 3, rise=3)
    v.doorway(31, 0)
    v.stars(34, 38, 0.9, 3)
    v.box(48, 0)
    v.platedoor(58.2, 0, 6, dy=1.2, rise=3)
    v.ground("the step the crate stops against, and the ground to the pad", [(59, 1.2), (92, 1.2)],
             bottom=-12)
    v.doorway(64.2, 1.2)
    v.checkpoint1(70, 1.2)
    v.bigstar(74, 5.2)
    v.pad(84, 1.2, 3900)
    v.ledge(93, 7, 14, "the ledge of the switch")
    v.switchdoor(98.5, 7, 15.5, dy=-5.8, rise=3)
    v.stars(88, 92, 7.9, 3)
    v.ground("the ground under the ledge, on to the gate", [(92, 1.2), (140, 1.2)], bottom=-12)
    v.doorway(114, 1.2)
    v.checkpoint2(122, 1.2)
    v.platedoor(132, 1.2, 2.6, rise=3)
    v.doorway(134.6, 1.2)
    v.stars(137, 141, 2.1, 3)
    v.ground("the stretch between the last two plates", [(140, 1.2), (170, 1.2), (170, 0), (200, 0)],
             bottom=-12)
    v.platedoor(180, 0, 2.6, rise=3)
    v.doorway(182.6, 0)
    v.bigstar(190, 4)
    v.ground("the last crate's run", [(200, 0), (223, 0)])
    v.stars(203, 207, 0.9, 3)
    v.box(212, 0)
    v.platedoor(222.2, 0, 6, dy=1.2, rise=3)
    v.doorway(228.2, 1.2)
    v.endwall(223, 1.2)
    v.stars(232, 236, 2.1, 3)
    v.finish(238, 1.2)

    def wait_on_plate(x, frames):
        # Brake onto the plate, wait for the door to rise, then go.
        return [X(x - 1.3), L, ("until", "vx<", 0.2), S, W(frames), R]

    route = ([R] + wait_on_plate(28, 70) + [X(50)] + [X(56.4), J(), X(81.5), S, ("until", "y>", 7.6), R,
             X(101)] + wait_on_plate(132, 70) + wait_on_plate(180, 60) + [X(214), X(220.4), J(), X(239)])
    return v, route


def ride(board, leave):
    """Roll onto a platform at x `board`, stop on it, and roll off once it has carried the ball past `leave`."""
    return [R, X(board - 1.3), L, ("until", "vx<", 0.2), S, X(leave, 2000), R]


def ferries():
    v = Level("ilevel10", "level10",
              "Level 10: moving platforms. A ferry that starts when the ball reaches it, a lift up to the high "
              "ground, a chain of two ferries over the great pit with an island between them, a platform that "
              "loops over the next pit and back, a circling platform in reach of a large star, and a last "
              "ferry over the pit before the finish.",
              xmax=290, ymax=22)
    v.startwall(24)
    v.stars(5, 11, 0.9, 3)
    v.pit(24, 40)
    v.platform([(25.5, -0.25), (40, -0.25)], 3, zone=(25.5, 2))
    v.stars(28, 36, 0.9, 3)
    v.ground("past the first ferry, to the notch of the lift", [(40, 0), (61, 0), (61, -0.5), (64, -0.5),
                                                              (64, 8), (100, 8)])
    v.platform([(62.5, -0.25), (62.5, 7.75)], 2.5, zone=(62.5, 2))
    v.stars(62.5, 62.5, (3, 6), 2)
    v.checkpoint1(70, 8)
    v.stars(78, 86, 8.9, 3)
    v.pit(100, 148, y=-8)
    v.platform([(101.5, 7.75), (119, 7.75)], 3.5, zone=(101.5, 10))
    v.ground("the island between the ferries", [(119, 8), (125, 8)], bottom=-6)
    v.bigstar(122, 9.3)
    v.platform([(126.5, 7.75), (148, 7.75)], 4, zone=(126.5, 10))
    v.ground("the far side of the great pit, down to the looping platform",
             [(148, 8), (166, 8), (176, 0), (180, 0)])
    v.checkpoint2(156, 8)
    v.pit(180, 200)
    v.platform([(181.5, -0.25), (200, -0.25), (200, 4), (181.5, 4)], 3.5, loop=True, zone=(181.5, 2))
    v.stars(185, 195, 0.9, 3)
    v.ground("under the circling platform to the last ferry", [(200, 0), (236, 0)])
    v.platform([(208, 3), (214, 6), (214, 2.5)], 1.6, loop=True)
    v.bigstar(214, 9)
    v.pit(236, 256)
    v.platform([(237.5, -0.25), (256, -0.25)], 3, zone=(237.5, 2))
    v.stars(241, 251, 0.9, 3)
    v.endwall(256)
    v.finish(264)
    route = (ride(25.5, 38.4) + [X(58.5), L, ("until", "vx<", 0.2), S, W(10), R, X(61.2), L, ("until", "vx<", 0.2),
             S, ("until", "y>", 8.1), R, X(98)] + ride(101.5, 117.4) + [X(119.5)] + ride(126.5, 146.4) +
             ride(181.5, 198.4) + ride(237.5, 254.4) + [X(265)])
    return v, route


def pen(x, w=2.6, d=2.5, y=0):
    """The outline of a pen: a pit of width w and depth d below the ground at height y."""
    return [(x, y), (x, y - d), (x + w, y - d), (x + w, y)]


def into_pen(x, bounces_frames):
    """Brake at the pen, drop onto its cube, bounce on it until it is gone, and jump out."""
    return [X(x - 0.5), L, ("until", "vx<", 0.1), S, W(bounces_frames), R, J()]


def cubes():
    v = Level("ilevel12", "level12",
              "Level 12: colour cubes. A cube that one stomp defeats on open ground, then cubes kept in pens "
              "that take three, four and five stomps: drop in, bounce on the cube until it bursts, and jump "
              "out. Each burst is worth stars; sliders and gaps lie between the pens.", xmax=370)
    v.ground("the start, the first cube's ground and the pens", [(-14, 7), (-10, 7), (-10, 0)] + [(40, 0)] +
             pen(62) + pen(96, 2.6, 2.5) + [(120, 0)])
    v.stars(5, 11, 0.9, 3)
    v.cube(45, 42, 50, 1)
    v.arc(36, 50, 1, 2.8, 4)
    v.cube(63.3, 62.6, 64, 3, y=-2.5)
    v.stars(70, 76, 0.9, 3)
    v.checkpoint1(82)
    v.cube(97.3, 96.6, 98, 4, y=-2.5)
    v.pit(120, 128)
    v.ground("between the gaps: a slider, and the deep pen", [(128, 0), (150, 0)] + pen(150, 2.0, 2.5) +
             [(176, 0)])
    v.slider(140, 136, 144)
    v.cube(151, 150.5, 151.5, 5, y=-2.5)
    v.bigstar(151, 3.5)
    v.checkpoint2(164)
    v.pit(176, 184)
    v.ground("two cubes on the open ground", [(184, 0), (240, 0)])
    v.cube(200, 196, 204, 2)
    v.cube(218, 214, 222, 3)
    v.stars(226, 232, 0.9, 3)
    v.pit(240, 248)
    v.ground("the far pen and a last cube in the open", [(248, 0), (266, 0)] + pen(266) + [(310, 0)])
    v.cube(267.3, 266.6, 268, 2, y=-2.5)
    v.stars(276, 282, 0.9, 3)
    v.cube(294, 290, 298, 4)
    v.pit(310, 318)
    v.ground("the last cube before the finish", [(318, 0), (340, 0)])
    v.cube(330, 326, 334, 3)
    v.endwall(340)
    v.finish(350)
    route = ([R, X(39), J()] + into_pen(62, 200) + into_pen(96, 260) + [X(118.4), J(), X(133), J()] +
             into_pen(150, 330) + [X(174.4), J(), X(192), J(), X(210), J(), X(238.4), J()] +
             into_pen(266, 150) + [X(286), J(), X(308.4), J(), X(322), J(), X(351)])
    return v, route


def brake_wait(x, frames):
    """Brake to a stop at x, wait, and go on."""
    return [X(x - 1.3), L, ("until", "vx<", 0.2), S, W(frames), R]


def switchworks():
    v = Level("ilevel11", "level11",
              "Level 11: switchworks. A pad up to the switch that opens the far gate, a crate to roll onto the "
              "plate at the foot of a step, a pad across a pit to a ferry's landing, a plate to wait on with a "
              "slider beyond its door, and a last switch on an island between two gaps.", xmax=330, ymax=22)
    v.startwall(40)
    v.stars(5, 11, 0.9, 3)
    v.pad(30, 0, 3900)
    v.ledge(37, 6, 10, "the ledge of the first switch")
    v.switchdoor(40, 6, 30, dy=-6, rise=3)
    v.stars(34, 38, 6.9, 3)
    v.ground("under the ledge to the gate and the crate", [(40, 0), (91, 0)])
    v.doorway(70, 0)
    v.checkpoint1(76)
    v.box(82, 0)
    v.platedoor(90.2, 0, 6, dy=1.2, rise=3)
    v.ground("the step the crate stops against", [(91, 1.2), (124, 1.2)], bottom=-12)
    v.doorway(96.2, 1.2)
    v.bigstar(103, 5)
    v.pad(119, 1.2, 4700, rotation=-40)
    v.pit(124, 138)
    v.arc(126, 136, 7, 2, 4)
    v.ground("the landing, the ferry and beyond", [(138, 1.2), (160, 1.2), (160, 0), (166, 0)])
    v.pit(166, 184)
    v.platform([(167.5, -0.25), (184, -0.25)], 3.5, zone=(167.5, 2))
    v.stars(171, 179, 0.9, 3)
    v.ground("the plate to wait on, its door and the slider", [(184, 0), (240, 0)])
    v.checkpoint2(188)
    v.platedoor(200, 0, 2.6, rise=3)
    v.doorway(202.6, 0)
    v.slider(214, 210, 218)
    v.stars(222, 228, 0.9, 3)
    v.pit(240, 246)
    v.ground("the island of the last switch", [(246, 0), (262, 0)], bottom=-8)
    v.switchdoor(254, 0, 20, rise=3)
    v.pit(262, 268)
    v.ground("to the last gate and the finish", [(268, 0), (296, 0)])
    v.doorway(274, 0)
    v.bigstar(265, 4)
    v.endwall(296)
    v.finish(306)
    route = ([R, X(20), X(28.5), S, ("until", "y>", 6.6), R, X(46), X(80)] + brake_wait(88.2, 50) + [X(88.3), J(), X(117)] +
             ride(167.5, 182.4) + brake_wait(200, 70) + [X(206.5), J(), X(238.4), J(), X(260.4), J(), X(307)])
    return v, route


def on_the_move():
    v = Level("ilevel13", "level13",
              "Level 13: on the move. Ferries whose landings sliders guard, a lift to a high run with a pen "
              "at its end, a launch pad onto a ferry's far side, and a looping platform over a pit with a "
              "colour cube beyond.", xmax=380, ymax=22)
    v.startwall(24)
    v.stars(5, 11, 0.9, 3)
    v.pit(24, 40)
    v.platform([(25.5, -0.25), (40, -0.25)], 3.5, zone=(25.5, 2))
    v.stars(28, 36, 0.9, 3)
    v.ground("the first landing with its slider", [(40, 0), (64, 0)])
    v.slider(52, 48, 56)
    v.pit(64, 84)
    v.platform([(65.5, -0.25), (84, -0.25)], 4, zone=(65.5, 2))
    v.ground("the second landing, its slider, and the notch of the lift",
             [(84, 0), (111, 0), (111, -0.5), (114, -0.5), (114, 8), (140, 8)] + pen(140, 2.6, 2.5, y=8) +
             [(160, 8)])
    v.slider(96, 92, 100)
    v.checkpoint1(104)
    v.platform([(112.5, -0.25), (112.5, 7.75)], 3, zone=(112.5, 2))
    v.stars(112.5, 112.5, (3, 6), 2)
    v.cube(141.3, 140.6, 142, 4, y=5.5)
    v.stars(146, 152, 8.9, 3)
    v.ground("down from the high run", [(160, 8), (172, 0), (190, 0)])
    v.pit(190, 197)
    v.pad(186, 0, 5600, rotation=-40)
    v.ground("the far side of the pad's pit", [(197, 0), (250, 0)])
    v.checkpoint2(226)
    v.slider(238, 234, 242)
    v.pit(250, 270)
    v.platform([(251.5, -0.25), (270, -0.25), (270, 4), (251.5, 4)], 3.5, loop=True, zone=(251.5, 2))
    v.stars(255, 265, 0.9, 3)
    v.ground("the last run with a colour cube", [(270, 0), (306, 0)])
    v.cube(286, 282, 290, 3)
    v.bigstar(286, 5.5)
    v.platedoor(296, 0, 2.4, rise=2.6)
    v.doorway(298.4, 0)
    v.pit(306, 312)
    v.endwall(312)
    v.finish(322)
    route = (ride(25.5, 38.4) + [X(45.5), J()] + ride(65.5, 82.4) + [X(89.5), J()] +
             [X(108.5), L, ("until", "vx<", 0.2), S, W(10), R, X(111.2), L, ("until", "vx<", 0.2), S,
              ("until", "y>", 8.1), R] + into_pen(140, 260) + [X(184)] + [X(230.5), J()] +
             ride(251.5, 268.4) + [X(279), J()] + brake_wait(296, 60) + [X(304.4), J(), X(323)])
    return v, route


def finale():
    v = Level("ilevel14", "level14",
              "Level 14: the world's last run. Gaps and a guarded island, a pad up to a switch that opens the "
              "gate below, a crate for the plate at a step, a ferry over a great pit, a pen with a cube of five "
              "stomps, a plate to wait on, a tilted pad over the last pit and a row of sliders before the "
              "finish.", xmax=380, ymax=22)
    v.startwall(30)
    v.stars(5, 11, 0.9, 3)
    v.pit(30, 37)
    v.ground("the island between the first gaps", [(37, 0), (62, 0)], bottom=-8)
    v.slider(50, 47, 53)
    v.pit(62, 68)
    v.ground("to the pad of the switch", [(68, 0), (129, 0)])
    v.pad(80, 0, 3900)
    v.ledge(87, 6, 10, "the ledge of the switch")
    v.switchdoor(90, 6, 18, dy=-6, rise=3)
    v.stars(84, 88, 6.9, 3)
    v.doorway(108, 0)
    v.checkpoint1(113)
    v.box(120, 0)
    v.platedoor(128.2, 0, 6, dy=1.2, rise=3)
    v.ground("the step the crate stops against, to the ferry", [(129, 1.2), (150, 1.2)], bottom=-12)
    v.doorway(134.2, 1.2)
    v.pit(150, 172)
    v.platform([(151.5, 0.95), (172, 0.95)], 4, zone=(151.5, 3))
    v.stars(155, 167, 2.1, 4)
    v.ground("beyond the ferry: the pen of the five-stomp cube", [(172, 1.2), (196, 1.2)] +
             pen(196, 2.6, 2.5, y=1.2) + [(230, 1.2)], bottom=-12)
    v.cube(197.3, 196.6, 198, 5, y=-1.3)
    v.checkpoint2(210, 1.2)
    v.platedoor(222, 1.2, 2.6, rise=3)
    v.doorway(224.6, 1.2)
    v.ground("after the door, to the last pad", [(230, 1.2), (260, 1.2)], bottom=-12)
    v.bigstar(240, 5.4)
    v.pad(255, 1.2, 4900, rotation=-40)
    v.pit(260, 271)
    v.ground("the row of sliders and the finish", [(271, 0), (330, 0)])
    for x in (292, 306):
        v.slider(x, x - 3, x + 3)
    v.stars(312, 314, 0.9, 2)
    v.ground("the last pen and the last door", [(330, 0)] + pen(330, 2.6, 2.5) + [(350, 0)])
    v.cube(331.3, 330.6, 332, 3, y=-2.5)
    v.platedoor(340, 0, 2.4, rise=2.6)
    v.doorway(342.4, 0)
    v.endwall(350)
    v.finish(362)
    route = ([R, X(28.6), J(), X(43.5), J(), X(60.6), J(), X(70), X(78.5), S, ("until", "y>", 6.6), R, X(100)] +
             brake_wait(126.2, 50) + [X(126.3), J()] + ride(151.5, 170.4) + into_pen(196, 330) +
             brake_wait(222, 70) + [X(250), X(286.5), J(), X(300.5), J()] + into_pen(330, 200) +
             brake_wait(340, 60) + [X(363)])
    return v, route


LEVELS = [pads, gaps, patrols, plates, ferries, switchworks, cubes, on_the_move, finale]
