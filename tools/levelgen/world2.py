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
                   "drop: a jump up across a gap, a drop across the next, a crumbling bridge and a last climb "
                   "before the slope down to the finish. Basalt ledges above the gaps hold large stars for a "
                   "higher jump.", xmax=400)
    v.ground("the wall behind the start, the first stretch and the step", [(-14, 7), (-10, 7), (-10, 0), (30, 0),
                                                                            (30, 1.5), (48, 1.5)])
    v.stars(5, 11, 0.9, 3)
    v.stars(34, 42, 2.4, 3)
    v.pit(48, 53)
    v.arc(47.5, 54, 2.5, 2.4, 3)
    v.ground("the first mesa top", [(53, 1.5), (70, 1.5)])
    v.pit(70, 75)
    v.arc(69.5, 76, 2.5, 2.8, 3)
    v.ground("a higher top", [(75, 3), (92, 3)])
    v.pit(92, 98)
    v.ground("down across the gap, with a block under the ledge",
             [(98, 0), (114, 0), (114, 1.5), (122, 1.5), (122, 0), (128, 0)])
    v.checkpoint1(106)
    basalt(v, "the ledge of the first large star", [(124, 5.2), (132, 5.2)], bottom=4.6)
    v.bigstar(128, 6.6)
    v.pit(128, 134)
    v.ground("up again", [(134, 1.5), (150, 1.5)])
    v.pit(150, 157)
    v.arc(149.5, 158, 2.5, 2.6, 3)
    v.ground("a top with a step up", [(157, 1.5), (170, 1.5), (170, 3), (188, 3)])
    v.pit(188, 196)
    v.ground("down to the bridge's run-up", [(196, 1.5), (222, 1.5)])
    v.checkpoint2(204, 1.5)
    v.stars(210, 216, 2.4, 3)
    planks = [v.ledge(223.5 + 3 * i, 1.5, 3) for i in range(4)]
    for i, p in enumerate(planks):
        v.crumble(p, 221, 1.5, 0.5 + 0.25 * i)
    v.pit(222, 234)
    v.ground("past the bridge", [(234, 1.5), (250, 1.5)])
    # stepping stones: narrow tops, the middle two higher, with a large star over the last gap
    v.pit(250, 301)
    for x0 in (259, 274, 289):
        v.ground("a stepping stone", [(x0, 1.5), (x0 + 8, 1.5)], bottom=-6)
        v.arc(x0 - 8, x0 + 1, 2.5, 2.6, 3)
    v.bigstar(299, 6.4)
    d = 80
    v.ground("after the stones", [(301, 1.5), (250 + d, 1.5)])
    v.pit(250 + d, 256 + d)
    v.ground("the last climb", [(256 + d, 3), (270 + d, 3)])
    basalt(v, "the ledge of the second large star", [(271 + d, 7), (277 + d, 7)], bottom=6.4)
    v.bigstar(274 + d, 8.4)
    v.pit(270 + d, 277 + d)
    v.ground("the highest top and the slope down", [(277 + d, 3), (290 + d, 3), (298 + d, 0), (300 + d, 0)])
    v.endwall(300 + d)
    v.stars(304 + d, 310 + d, 0.9, 3)
    v.finish(314 + d)
    route = [R, X(28.4), J(), X(46.6), J(), X(68.6), J(), X(90.4), J(), X(112.4), J(), X(126.4), J(), X(148.6), J(),
             X(168.4), J(), X(186.4), J(), X(248.6), J(), X(260), J(), X(275), J(), X(290), J(),
             X(248.6 + d), J(), X(268.6 + d), J(), X(315 + d)]
    return v, route


def canyon_patrols():
    v = mesa_level("slevel6", "level16",
                   "Level 16: canyon patrols. A slider on open ground, a roller that a timer circle stops, then "
                   "patrols where there is no room to spare: a slider on the top beyond a step, a slider on an "
                   "island between two gaps, a roller in a dip, a colour cube of two stomps on an island, a pair "
                   "of sliders, a slider beyond the last step, and a roller pacing an island before the last gap.", xmax=500)
    v.ground("the wall behind the start and the open ground of the first slider",
             [(-14, 7), (-10, 7), (-10, 0), (40, 0)])
    v.stars(5, 11, 0.9, 3)
    v.slider(30, 27, 33)
    v.arc(21, 35, 1, 3, 4)
    v.pit(40, 46)
    d = 15
    v.ground("the roller's run and the step", [(46, 0), (80 + d, 0), (80 + d, 1.5), (120 + d, 1.5)])
    v.roller(75, 72, timer=83)
    v.stars(84, 90, 0.9, 3)
    v.checkpoint1(86 + d, 1.5)
    v.slider(102 + d, 98 + d, 106 + d, y=1.5)
    v.pit(120 + d, 127 + d)
    v.ground("the guarded island", [(127 + d, 1.5), (152 + d, 1.5)], bottom=-8)
    v.slider(140 + d, 136 + d, 144 + d, y=1.5)
    v.bigstar(140 + d, 7)
    v.pit(152 + d, 158 + d)
    v.ground("the dip of the roller, and on", [(158 + d, 1.5), (171 + d, 1.5), (177 + d, -0.5), (189 + d, -0.5),
                                              (195 + d, 1.5), (235 + d, 1.5)])
    v.roller(183 + d, 178.5 + d, right=187.5 + d, y=-0.5)
    v.arc(169 + d, 195 + d, 1.5, 3.4, 5)
    v.checkpoint2(205 + d, 1.5)
    v.stars(211 + d, 217 + d, 2.4, 3)
    v.pit(235 + d, 241 + d)
    v.ground("the island of the colour cube", [(241 + d, 1.5), (267 + d, 1.5)], bottom=-8)
    v.cube(255 + d, 251 + d, 259 + d, 2, y=1.5)
    v.pit(267 + d, 273 + d)
    v.ground("the pair of sliders and a last step up", [(273 + d, 1.5), (335 + d, 1.5), (335 + d, 3),
                                                        (385 + d, 3)])
    v.slider(291 + d, 288 + d, 294 + d, y=1.5)
    v.slider(307 + d, 304 + d, 310 + d, y=1.5)
    v.bigstar(307 + d, 7)
    v.stars(317 + d, 325 + d, 2.4, 3)
    v.slider(355 + d, 351 + d, 359 + d, y=3)
    v.arc(344 + d, 360 + d, 4, 2.8, 3)
    e = d + 50
    v.pit(335 + e, 341 + e)
    v.ground("the island of the pacing roller", [(341 + e, 1.5), (368 + e, 1.5)], bottom=-8)
    v.roller(356 + e, 352 + e, right=360 + e, y=1.5)
    v.arc(340 + e, 356 + e, 2.5, 2.6, 3)
    v.pit(368 + e, 374 + e)
    v.endwall(374 + e, 1.5)
    v.stars(378 + e, 382 + e, 2.4, 3)
    v.finish(388 + e, 1.5)
    route = [R, X(21.5), J(), X(38.6), J(), X(67), J(), X(78.4 + d), J(), X(93 + d), J(), X(118.6 + d), J(),
             X(128 + d), J(), X(150.6 + d), J(), X(169 + d), J(), X(233.6 + d), J(), X(246 + d), J(),
             X(265.6 + d), J(), X(282.5 + d), J(), X(298.5 + d), J(), X(333.4 + d), J(), X(345 + d), J(),
             X(333.6 + e), J(), X(343 + e), J(), X(366.6 + e), J(), X(390 + e)]
    return v, route


def pads_and_gates():
    v = mesa_level("slevel7", "level17",
                   "Level 17: pads and gates. A straight pad on open ground, a tilted one up the cliff, then a chain: "
                   "a pad up to the ledge of a one-shot switch, a steep pad across the pit to the gate that switch "
                   "opened, a shaft whose pad throws harder at each bounce up to a patrolled top, and pads across "
                   "an island over the last pit.", xmax=330, ymax=26)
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
    v.bigstar(104, 16.5)
    v.pad(113, 6, 5000, rotation=-40)
    v.pit(118, 129)
    v.arc(119, 128, 8, 3, 4)
    v.ground("beyond the pit: the gate and the shaft's edge", [(129, 6), (176, 6)])
    wall(v, 152, 6)
    v.stars(158, 164, 6.9, 3)
    v.ground("the floor of the shaft", [(176, 0), (177.8, 0)])
    v.pad(176.9, 0, 3000, inc=800)
    v.ground("the wall the rising bounces clear, the patrolled top and the slope down",
             [(177.8, 12), (230, 12), (244, 0), (262, 0)])
    v.star(177, 10)
    v.star(177, 13)
    v.checkpoint2(190, 12)
    v.slider(212, 208, 216, y=12)
    v.arc(203, 219, 13, 3, 4)
    v.pit(262, 294)
    v.ground("the island in the pit", [(269, 0), (282, 0)], bottom=-6)
    v.pad(259, 0, 4300, rotation=-38)
    v.pad(281, 0, 4300, rotation=-38)
    v.star(270, 6)
    v.star(286, 6)
    v.endwall(294)
    v.stars(298, 304, 0.9, 3)
    v.finish(310)
    route = [R, X(79.6), S, ("until", "y>", 12.4), R, X(99), X(175), S, ("until", "y>", 13.2), R, X(201.5), J(),
             X(311)]
    return v, route


def plates_and_patrols():
    v = mesa_level("slevel8", "level18",
                   "Level 18: plates under watch. A plate to wait on and a crate for the plate at a step, each alone; "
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
    route = ([R] + brake_wait(26, 70) + [X(46), X(52.4), J()] + brake_wait(80, 70) + [X(87), J(), X(108.6), J(),
             X(126), X(132.4), J(), X(148.6), J(), X(183.6), J(), X(205.6), J(), X(225.5), J()] +
             brake_wait(254, 70) + [X(261), J(), X(282.6), J(), X(304), X(306.6), J(), X(318.6), J()] +
             brake_wait(354, 70) + [X(383)])
    return v, route


def brake(x):
    """Brake to a stop just before x."""
    return [X(x - 1.3), L, ("until", "vx<", 0.2), S]


def canyon_ferries():
    v = mesa_level("slevel9", "level19",
                   "Level 19: canyon ferries. A ferry alone, then a slider on its landing; a lift up to the rim where "
                   "a colour cube of three stomps patrols; a ferry that slopes down across the canyon; a looping "
                   "platform to ride up to a higher landing; a circling platform below a large star; and a chain of "
                   "two ferries with a guarded island between them.", xmax=360, ymax=24)
    v.ground("the wall behind the start", [(-14, 7), (-10, 7), (-10, 0), (24, 0)])
    v.stars(5, 11, 0.9, 3)
    v.pit(24, 40)
    v.platform([(25.5, -0.25), (40, -0.25)], 5, zone=(25.5, 2))
    v.stars(28, 36, 0.9, 3)
    v.ground("the first landing with its slider, and the notch of the lift",
             [(40, 0), (71, 0), (71, -0.5), (74, -0.5), (74, 8), (120, 8)])
    v.slider(52, 48, 56)
    v.platform([(72.5, -0.25), (72.5, 7.75)], 3.5, zone=(72.5, 2))
    v.stars(72.5, 72.5, (3, 6), 2)
    v.checkpoint1(80, 8)
    v.cube(98, 94, 102, 3, y=8)
    v.arc(89, 105, 9, 3, 4)
    v.pit(120, 150, y=-6)
    v.platform([(121.5, 7.75), (148, 1.75)], 5, zone=(121.5, 10))
    v.stars(128, 142, (7.5, 4.5), 3)
    v.ground("below the sloping ferry", [(150, 2), (175, 2)])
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
    route = (ride(25.5, 38.4) + [X(45.5), J()] + brake(70) + [W(10), R] + brake(72.5) + [("until", "y>", 8.1), R,
             X(89), J()] + ride(121.5, 146.4) + brake(176.5) + [X(194.4, 2000), ("until", "y>", 5.9), R] +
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
             [(-14, 7), (-10, 7), (-10, 0), (30, 0), (30, 1.5), (48, 1.5)])
    v.stars(5, 11, 0.9, 3)
    v.pit(48, 53)
    v.arc(47.5, 54, 2.5, 2.4, 3)
    v.ground("the first top", [(53, 1.5), (70, 1.5)])
    v.pit(70, 75)
    v.ground("a higher top", [(75, 3), (92, 3)])
    v.bigstar(83.5, 8.5)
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
    v.pit(179, 190)
    v.arc(180, 189, 8, 3, 3)
    v.ground("the gate, and down to the crate", [(190, 6), (237, 6), (245, 1.2), (275, 1.2)])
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
    route = ([R, X(28.4), J(), X(46.6), J(), X(68.6), J(), X(90.4), J(), X(140.6), S, ("until", "y>", 12.4), R,
              X(160), X(266), X(272.4), J()] + ride(301.5, 314.4) + [X(321.5), J()] + into_pen(360, 260) +
             brake_wait(404, 70) + [X(411), J(), X(448.6), J(), X(460), J(), X(475), J(), X(490), J(), X(525)])
    return v, route


LEVELS = [mesa_tops, canyon_patrols, pads_and_gates, plates_and_patrols, canyon_ferries, mesa_run]
