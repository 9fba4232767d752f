"""The second world, the Amber Mesas: slevel5 to slevel10 (keys "level15" to "level20"), and the routes
that draft their timelines.

Mesa tops at changing heights, basalt walls and ledges, and the first world's objects in new
combinations: each combination is met alone on safe ground before it is used over a pit or under a
patrol. The levels come in the order of the world, from about 36 s to about 57 s for a good player.

Each function builds one level and returns it with its route (see pilot.py). Run make.py to write
the scene files.
"""

from levelgen import Level
from world1 import G, J, L, R, S, W, X, XL, brake_wait, into_pen, pen, ride

SKINS = "terrain/world2.skins.json"
BACKDROP = "prefabs/backdrop_world2.prefab.json"
MUSIC = "sounds/world2_music"
MESA, BASALT = 0, 1
DUSK = [0.36, 0.3, 0.52, 1]


def mesa_level(scene, levelnumber, comment, xmax, ymax=20):
    v = Level(scene, levelnumber, comment, xmax, ymax=ymax, skin=MESA, collection=SKINS, backdrop=BACKDROP,
              music=MUSIC)
    # Behind the backdrop's edges (and while it loads) the camera clears to the dusk sky's colour.
    v.objects[0]["components"].append({"type": "Camera", "backgroundColor": DUSK})
    return v


def basalt(v, comment, top, bottom=-12):
    """A stretch of ground in the dark basalt skin."""
    v.skin = BASALT
    gid = v.ground(comment, top, bottom)
    v.skin = MESA
    return gid


def wall(v, x, y):
    """A basalt wall from two units above y up out of reach: the door at x closes the gap below it."""
    return basalt(v, "the wall over a doorway", [(x - 0.25, y + 16), (x + 0.25, y + 16)], bottom=y + 2)


def mesa_tops():
    v = mesa_level("slevel5", "level15",
                   "Level 15: mesa tops. A step up on open ground, then gaps between mesa tops that climb and "
                   "drop: a jump up across a gap, a drop across the next, a crumbling bridge, stepping stones and "
                   "a last climb before the slope down to the finish. A basalt ledge over the block holds a "
                   "large star.", xmax=430)
    v.ground("the wall behind the start, the first stretch and the step", [(-14, 7), (-10, 7), (-10, 0), (30, 0),
                                                                            (30, 1.5), (50, 1.5)])
    v.stars(5, 11, 0.9, 3)
    v.stars(36, 44, 2.4, 3)
    v.pit(50, 54)
    v.arc(49.5, 55, 2.5, 2.4, 3)
    v.ground("the first mesa top", [(54, 1.5), (74, 1.5)])
    v.pit(74, 79)
    v.arc(73.5, 80, 2.5, 2.8, 3)
    v.ground("a higher top", [(79, 3), (98, 3)])
    v.pit(98, 103)
    v.ground("down across the gap, with a block under the ledge",
             [(103, 0), (120, 0), (120, 1.5), (128, 1.5), (128, 0), (142, 0)])
    v.checkpoint1(110)
    basalt(v, "the ledge of the first large star, reached from the block", [(130, 4.2), (138, 4.2)], bottom=3.6)
    v.bigstar(134, 5.6)
    v.pit(142, 146)
    v.ground("up again", [(146, 1.5), (164, 1.5)])
    v.pit(164, 170)
    v.arc(163.5, 171, 2.5, 2.6, 3)
    v.ground("a top with a step up", [(170, 1.5), (184, 1.5), (184, 3), (204, 3)])
    v.pit(204, 210)
    v.ground("down to the bridge's run-up", [(210, 1.5), (236, 1.5)])
    v.checkpoint2(218, 1.5)
    v.stars(224, 230, 2.4, 3)
    planks = [v.ledge(237.5 + 3 * i, 1.5, 3) for i in range(4)]
    for i, p in enumerate(planks):
        v.crumble(p, 235, 1.5, 0.5 + 0.25 * i)
    v.pit(236, 248)
    v.ground("past the bridge", [(248, 1.5), (264, 1.5)])
    # stepping stones, a jump from each as soon as the ball lands, with a large star over the last gap
    v.pit(264, 308)
    for x0, w in ((270, 10), (284, 10), (298, 10)):
        v.ground("a stepping stone", [(x0, 1.5), (x0 + w, 1.5)], bottom=-6)
        v.arc(x0 - 8, x0 + 1, 2.5, 2.6, 3)
    v.bigstar(308, 6.4)
    v.ground("after the stones", [(308, 1.5), (344, 1.5)])
    v.pit(344, 348)
    v.ground("the last climb", [(348, 3), (368, 3)])
    v.bigstar(371, 6.6)
    v.pit(368, 374)
    v.ground("the highest top and the slope down", [(374, 3), (388, 3), (396, 0), (398, 0)])
    v.endwall(398)
    v.stars(402, 408, 0.9, 3)
    v.finish(412)
    route = [R, X(27.4), J(), X(48.4), J(), X(72.4), J(), X(96.4), J(), X(117), J(), X(140.4), J(), X(162.4), J(),
             X(182.2), J(), X(202.4), J(), X(262.6), J(), X(273), J(), X(287), J(), X(301), J(), X(342.4), J(),
             X(366.4), J(), X(413)]
    return v, route


def canyon_patrols():
    v = mesa_level("slevel6", "level16",
                   "Level 16: canyon patrols. A slider on open ground, a roller that a timer circle stops, then "
                   "patrols where there is no room to spare: a slider on the top beyond a step, a slider on an "
                   "island between two gaps, a roller in a dip, a colour cube of two stomps on an island, a pair "
                   "of sliders, a slider beyond the last step, and a roller pacing an island before the last gap.",
                   xmax=510)
    v.ground("the wall behind the start and the open ground of the first slider",
             [(-14, 7), (-10, 7), (-10, 0), (40, 0)])
    v.stars(5, 11, 0.9, 3)
    v.slider(26, 23, 29)
    v.arc(17, 31, 1, 3, 4)
    v.pit(40, 46)
    v.ground("the roller's run and the step", [(46, 0), (90, 0), (90, 1.5), (134, 1.5)])
    v.roller(75, 72, timer=83)
    v.stars(84, 90, 0.9, 3)
    v.checkpoint1(101, 1.5)
    v.slider(120, 118, 122, y=1.5)
    v.arc(113, 127, 2.5, 3, 4)
    v.pit(134, 137)
    v.ground("the guarded island", [(137, 1.5), (176, 1.5)], bottom=-8)
    v.slider(160, 157, 163, y=1.5)
    v.bigstar(160, 7)
    v.pit(176, 180)
    v.ground("the dip of the roller, and on", [(180, 1.5), (194, 1.5), (198, -0.5), (206, -0.5), (210, 1.5),
                                              (254, 1.5)])
    v.roller(202, 199.5, right=204.5, y=-0.5)
    v.arc(193, 211, 2.5, 3.2, 5)
    v.checkpoint2(222, 1.5)
    v.stars(228, 234, 2.4, 3)
    v.pit(254, 260)
    v.ground("the island of the colour cube", [(260, 1.5), (298, 1.5)], bottom=-8)
    v.cube(276, 273, 279, 2, y=1.5)
    v.pit(298, 304)
    v.ground("the pair of sliders and a last step up", [(304, 1.5), (366, 1.5), (366, 3), (426, 3)])
    v.slider(324, 321, 327, y=1.5)
    v.slider(342, 339, 345, y=1.5)
    v.bigstar(342, 7)
    v.stars(351, 359, 2.4, 3)
    v.slider(392, 389, 395, y=3)
    v.arc(385, 399, 4, 2.8, 3)
    v.pit(426, 430)
    v.ground("the island of the pacing roller", [(430, 1.5), (466, 1.5)], bottom=-8)
    v.roller(452, 448, right=456, y=1.5)
    v.arc(445, 459, 2.5, 3, 3)
    v.pit(466, 470)
    v.ground("the landing", [(470, 1.5), (472, 1.5)])
    v.endwall(472, 1.5)
    v.stars(476, 480, 2.4, 3)
    v.finish(486, 1.5)
    route = [R, X(17.5), J(), X(38.6), J(), X(67), J(), X(88.4), J(), X(108.5), J(), X(132.4), J(), X(153), J(),
             X(174.4), J(), X(193), J(), X(252.4), J(), X(271), J(), X(296.4), J(), X(317), J(), X(335), J(),
             X(364.4), J(), X(385), J(), X(424.4), J(), X(445), J(), X(464.4), J(), X(488)]
    return v, route


def pads_and_gates():
    v = mesa_level("slevel8", "level18",
                   "Level 18: pads and gates. A straight pad on open ground, a tilted one up the cliff, then a chain: "
                   "a pad up to the ledge of a one-shot switch, a steep pad across the pit to the gate that switch "
                   "opened, a shaft whose pad throws harder at each bounce up to the high ground, pads across "
                   "an island over the last pit and a tilted pad up to the finish.", xmax=364, ymax=26)
    v.ground("the wall behind the start and the run to the cliff", [(-14, 7), (-10, 7), (-10, 0), (64, 0)])
    v.stars(4, 10, 0.9, 3)
    v.pad(25, 0, 3200)
    v.stars(26.2, 27.6, (3.6, 5.6), 3)
    v.pad(59, 0, 4800, rotation=-20)
    v.ground("the cliff", [(64, 6), (118, 6)])
    v.checkpoint1(70, 6)
    v.pad(82, 6, 3900)
    v.ledge(91, 11.8, 14, "the ledge of the switch")
    v.switchdoor(96.5, 11.8, 55.5, dy=-5.8, rise=3)
    v.stars(86, 90, 12.7, 3)
    v.bigstar(104, 15.5)
    v.pad(113, 6, 5000, rotation=-40)
    v.pit(118, 127)
    v.arc(119, 126, 8, 3, 4)
    v.ground("beyond the pit: the gate and the shaft's edge", [(127, 6), (176, 6)])
    wall(v, 152, 6)
    v.stars(158, 164, 6.9, 3)
    v.ground("the floor of the shaft", [(176, 0), (177.8, 0)])
    v.pad(176.9, 0, 3000, inc=800)
    v.ground("the wall the rising bounces clear, the high ground and the slope down",
             [(177.8, 12), (230, 12), (244, 0), (262, 0)])
    v.star(177, 10)
    v.star(177, 13)
    v.checkpoint2(190, 12)
    v.arc(203, 217, 13, 3, 4)
    v.pit(262, 294)
    v.ground("the island in the pit", [(269, 0), (282, 0)], bottom=-6)
    v.pad(259, 0, 4300, rotation=-38)
    v.pad(281, 0, 4300, rotation=-38)
    v.star(270, 6)
    v.star(286, 6)
    v.ground("beyond the pit, to the last cliff", [(294, 0), (330, 0)])
    v.stars(298, 304, 0.9, 3)
    v.stars(310, 316, 0.9, 3)
    v.pad(325, 0, 4800, rotation=-20)
    v.endwall(330, 6)
    v.finish(344, 6)
    route = [R, X(80.6), S, ("until", "y>", 12.4), R, X(99), X(175),
             X(345, 3000)]
    return v, route


def plates_and_patrols():
    v = mesa_level("slevel7", "level17",
                   "Level 17: plates under watch. A plate to wait on and a crate for the plate at a step, each alone; "
                   "then a plate whose door lets out onto a slider's beat, a crate whose plate holds a door beyond "
                   "a gap, a one-shot switch on an island between two gaps, a roller pacing behind its gate, a "
                   "plate with a slider beyond, a crate on an island, and a last plate.", xmax=400)
    v.ground("the wall behind the start, the first plate and the crate's run",
             [(-14, 7), (-10, 7), (-10, 0), (55, 0)])
    v.stars(5, 11, 0.9, 3)
    v.platedoor(26, 0, 3, rise=3)
    wall(v, 29, 0)
    v.stars(32, 36, 0.9, 3)
    v.box(44, 0)
    v.platedoor(54.2, 0, 6, dy=1.2, rise=3)
    v.ground("the step the crate stops against, the watched plate and the slider", [(55, 1.2), (110, 1.2)])
    wall(v, 60.2, 1.2)
    v.checkpoint1(66, 1.2)
    v.platedoor(80, 1.2, 2.6, rise=3)
    wall(v, 82.6, 1.2)
    v.slider(96, 92, 100, y=1.2)
    v.arc(88, 102, 2.2, 3, 4)
    v.pit(110, 116)
    v.ground("the second crate's run", [(116, 1.2), (135, 1.2)])
    v.box(124, 1.2)
    v.platedoor(134.2, 1.2, 27.8, dy=1.2, rise=3)
    v.ground("the step, the gap and the door the crate holds open", [(135, 2.4), (150, 2.4)])
    v.pit(150, 156)
    basalt(v, "the ledge over the gap", [(150, 8), (156, 8)], bottom=7.4)
    v.bigstar(153, 9.4)
    v.ground("beyond the gap", [(156, 2.4), (185, 2.4)])
    wall(v, 162, 2.4)
    v.checkpoint2(172, 2.4)
    v.pit(185, 191)
    v.ground("the island of the switch", [(191, 2.4), (207, 2.4)], bottom=-8)
    v.switchdoor(199, 2.4, 21, rise=3)
    v.pit(207, 213)
    v.arc(206, 214, 3.4, 2.4, 3)
    v.ground("the switch's gate, the pacing roller, a plate with a slider beyond", [(213, 2.4), (284, 2.4)])
    wall(v, 220, 2.4)
    v.roller(234, 229, right=239, y=2.4)
    v.bigstar(234, 7.8)
    v.platedoor(254, 2.4, 2.6, rise=3)
    wall(v, 256.6, 2.4)
    v.slider(270, 266, 274, y=2.4)
    v.arc(262, 276, 3.4, 3, 4)
    v.pit(284, 290)
    v.ground("the island of the last crate", [(290, 2.4), (309, 2.4)], bottom=-8)
    v.box(302, 2.4)
    v.platedoor(308.2, 2.4, 26.8, dy=1.2, rise=3)
    v.ground("its step, before the last gap", [(309, 3.6), (320, 3.6)], bottom=-8)
    v.pit(320, 326)
    v.ground("the crate's door and the last plate", [(326, 3.6), (370, 3.6)])
    wall(v, 335, 3.6)
    v.stars(338, 344, 4.5, 3)
    v.platedoor(354, 3.6, 2.6, rise=3)
    wall(v, 356.6, 3.6)
    v.stars(360, 366, 4.5, 3)
    v.endwall(370, 3.6)
    v.finish(382, 3.6)
    route = ([R] + brake_wait(26, 80) + [X(46), X(52.4), J()] + brake_wait(80, 70) + [X(87), J(), X(108.6), J(),
             X(126), X(132.4), J(), X(148.6), J(), X(183.6), J(), X(205.6), J(), X(225.5), J()] +
             brake_wait(254, 70) + [X(261), J(), X(282.6), J(), X(304), X(306.6), J(), X(318.6), J()] +
             brake_wait(354, 90) + [X(383)])
    return v, route


def brake(x):
    """Brake to a stop just before x."""
    return [X(x - 1.3), L, ("until", "vx<", 0.2), S]


def canyon_ferries():
    v = mesa_level("slevel9", "level19",
                   "Level 19: canyon ferries. A ferry alone, then a slider on its landing; a lift up to the rim where "
                   "a colour cube of three stomps patrols a dip; a ferry that slopes down across the canyon; a looping "
                   "platform to ride up to a higher landing; a circling platform below a large star; and a chain of "
                   "two ferries with a guarded island between them.", xmax=360, ymax=24)
    v.ground("the wall behind the start", [(-14, 7), (-10, 7), (-10, 0), (24, 0)])
    v.stars(5, 11, 0.9, 3)
    v.pit(24, 40)
    v.platform([(25.5, -0.25), (40, -0.25)], 4, zone=(25.5, 2))
    v.stars(28, 36, 0.9, 3)
    v.ground("the first landing with its slider, and the notch of the lift",
             [(40, 0), (71, 0), (71, -0.5), (74, -0.5), (74, 8), (88, 8), (92, 6), (100, 6),
              (104, 8), (120, 8)])
    v.slider(52, 48, 56)
    v.platform([(72.5, -0.25), (72.5, 8.1)], 3, zone=(72.5, 2))
    v.stars(72.5, 72.5, (3, 6), 2)
    v.checkpoint1(80, 8)
    v.cube(96, 93.5, 98.5, 3, y=6)
    v.arc(87, 103, 9, 3, 4)
    v.pit(120, 150, y=-6)
    v.platform([(121.5, 7.75), (147, 2.0)], 5, zone=(121.5, 10))
    v.stars(128, 142, (7.5, 4.5), 3)
    v.ground("below the sloping ferry", [(149, 2), (175, 2)])
    v.checkpoint2(160, 2)
    v.pit(175, 196)
    v.platform([(176.5, 1.75), (195, 1.75), (195, 5.5), (176.5, 5.5)], 4.5, loop=True, zone=(176.5, 4))
    v.stars(180, 190, 2.9, 3)
    v.ground("the higher landing and the circling platform", [(196, 5.5), (230, 5.5)])
    v.platform([(206, 8.5), (212, 11.5), (212, 8)], 1.6, loop=True)
    v.bigstar(212, 14.5)
    v.pit(230, 292)
    v.platform([(231.5, 5.25), (248, 5.25)], 5, zone=(231.5, 7.5))
    v.ground("the guarded island between the ferries", [(250, 5.5), (272, 5.5)], bottom=-6)
    v.slider(259, 256, 262, y=5.5)
    v.bigstar(259, 11)
    v.platform([(273.5, 5.25), (292, 5.25)], 5, zone=(273.5, 7.5))
    v.stars(278, 288, 6.4, 3)
    v.ground("the slope down to the finish", [(292, 5.5), (310, 5.5), (318, 0), (330, 0)])
    v.endwall(330)
    v.finish(342)
    route = (ride(25.5, 38.4) + [X(45.5), J()] + [X(68.2), S, ("until", "y>", 7.6), R,
             X(87), J()] + ride(121.5, 146.4) + brake(176.5) + [X(194.4, 2000), ("until", "y>", 5.9), R] +
             ride(231.5, 246.4) + [X(251.5), J()] + ride(273.5, 290.4) + [X(343)])
    return v, route


def mesa_run():
    v = mesa_level("slevel10", "level20",
                   "Level 20: the mesa run, the world's last level. Gaps between climbing and dropping tops, a tilted "
                   "pad up the cliff, a pad to the ledge of the switch and a steep pad across the pit to its gate, a "
                   "crate for the plate at a step, a ferry with a slider on its landing, a pen with a colour cube of "
                   "four stomps, a plate with a slider beyond its door, and the stepping stones to the finish.",
                   xmax=540, ymax=24)
    v.ground("the wall behind the start, the first stretch and the step",
             [(-14, 7), (-10, 7), (-10, 0), (30, 0), (30, 1.5), (50, 1.5)])
    v.stars(5, 11, 0.9, 3)
    v.pit(50, 54)
    v.arc(49.5, 55, 2.5, 2.4, 3)
    v.ground("the first top", [(54, 1.5), (72, 1.5)])
    v.pit(72, 76)
    v.ground("a higher top", [(76, 3), (92, 3)])
    v.bigstar(84, 8.5)
    v.pit(92, 98)
    v.ground("down across the gap, on to the cliff's pad", [(98, 0), (125, 0)])
    v.pad(120, 0, 4800, rotation=-20)
    v.ground("the cliff of the switch", [(125, 6), (179, 6)])
    v.checkpoint1(131, 6)
    v.pad(143, 6, 3900)
    v.ledge(152, 11.8, 14, "the ledge of the switch")
    v.switchdoor(157.5, 11.8, 55.5, dy=-5.8, rise=3)
    v.stars(147, 151, 12.7, 3)
    v.pad(174, 6, 5000, rotation=-40)
    v.pit(179, 188)
    v.arc(180, 187, 8, 3, 3)
    v.ground("the gate, and down to the crate", [(188, 6), (237, 6), (245, 1.2), (275, 1.2)])
    wall(v, 213, 6)
    v.box(264, 1.2)
    v.platedoor(274.2, 1.2, 6, dy=1.2, rise=3)
    v.ground("the crate's step, to the ferry", [(275, 2.4), (300, 2.4)])
    wall(v, 280.2, 2.4)
    v.checkpoint2(290, 2.4)
    v.pit(300, 316)
    v.platform([(301.5, 2.15), (316, 2.15)], 5, zone=(301.5, 4.4))
    v.stars(304, 312, 3.3, 3)
    v.ground("the ferry's guarded landing, the pen and the plate before the stones",
             [(316, 2.4), (360, 2.4)] + pen(360, 2.6, 2.5, y=2.4) + [(450, 2.4)])
    v.slider(328, 324, 332, y=2.4)
    v.cube(361.3, 360.6, 362, 4, y=-0.1)
    v.stars(368, 374, 3.3, 3)
    v.platedoor(404, 2.4, 2.6, rise=3)
    wall(v, 406.6, 2.4)
    v.slider(420, 416, 424, y=2.4)
    v.arc(412, 426, 3.4, 3, 4)
    v.pit(450, 501)
    for x0 in (459, 474, 489):
        v.ground("a stepping stone", [(x0, 2.4), (x0 + 8, 2.4)], bottom=-6)
        v.arc(x0 - 8, x0 + 1, 3.4, 2.6, 3)
    v.ground("the landing", [(501, 2.4), (512, 2.4)])
    v.endwall(512, 2.4)
    v.finish(524, 2.4)
    route = ([R, X(27.4), J(), X(48.4), J(), X(70.4), J(), X(90.4), J(), X(141), S, ("until", "y>", 12.4), R,
              X(160), X(266), X(272.4), J()] + ride(301.5, 314.4) + [X(321.5), J()] + into_pen(360, 260) +
             brake_wait(404, 70) + [X(411), J(), X(448.6), J(), X(460), J(), X(475), J(), X(490), J(), X(525)])
    return v, route


LEVELS = [mesa_tops, canyon_patrols, plates_and_patrols, pads_and_gates, canyon_ferries, mesa_run]
