"""The fourth world's levels 31 to 35, and the routes that draft their timelines.

The fourth world is among the hardest of the game: long runs of 45 to 90 seconds, narrow landings,
and the first world's objects met in pairs. Each level has one idea; a new pairing is first met where
a slip costs nothing, then over pits. The tolerance of the timelines falls from the first level to
the last.

Each function builds one level and returns it with its route (see pilot.py). Run make.py to write
the scene files.
"""

from levelgen import Level
from world1 import J, L, R, S, W, X, brake_wait, into_pen, pen, ride

LOOK = dict(collection="terrain/world4.skins.json", backdrop="prefabs/backdrop_world4.prefab.json",
            music="sounds/world4_music")


def guarded_islands():
    v = Level("hlevel32", "level32",
              "Level 32: guarded islands. Sliders and rollers patrol the islands between the pits: first "
              "one slider on open ground, then islands that shrink from sixteen units to eight, each with its "
              "guard to jump or to stomp on landing, rollers on the islands after the first checkpoint, "
              "a last island held by two sliders, and a chain of bare islands to hop one after the other.", xmax=535, **LOOK)
    v.startwall(44)
    v.stars(5, 11, 0.9, 3)
    v.slider(28, 24, 32)
    v.arc(21, 35, 1, 2.8, 4)
    v.pit(44, 50)
    v.ground("the first island, sixteen units", [(50, 0), (66, 0)], bottom=-8)
    v.slider(58, 54, 62)
    v.pit(66, 72)
    v.ground("the second island, twelve units", [(72, 0), (84, 0)], bottom=-8)
    v.slider(78, 75, 81)
    v.bigstar(78, 5)
    v.pit(84, 90)
    v.ground("the third island, eight units: jump again on landing", [(90, 0), (98, 0)], bottom=-8)
    v.slider(94, 92, 96)
    v.pit(98, 103)
    v.ground("rest ground with a roller to learn", [(103, 0), (150, 0)])
    v.checkpoint1(112)
    v.roller(128, 124, right=136)
    v.stars(140, 146, 0.9, 3)
    v.pit(150, 156)
    v.ground("an island with a roller", [(156, 0), (170, 0)], bottom=-8)
    v.roller(163, 159, right=167)
    v.pit(170, 177)
    v.ground("an island with a slider, eight units", [(177, 0), (185, 0)], bottom=-8)
    v.slider(181, 179, 183)
    v.arc(169, 178, 1, 2.6, 3)
    v.pit(185, 191)
    v.ground("an island with a roller: jump again on landing", [(191, 0), (200, 0)], bottom=-8)
    v.roller(196, 194, right=198)
    v.pit(200, 205)
    v.ground("rest ground to the second checkpoint", [(205, 0), (250, 0)])
    v.checkpoint2(224)
    v.stars(232, 240, 0.9, 3)
    v.pit(250, 257)
    v.ground("the last island, two sliders", [(257, 0), (284, 0)], bottom=-8)
    v.slider(263, 260, 266)
    v.slider(273, 270, 276)
    v.bigstar(268, 5.5)
    v.pit(284, 289)
    v.ground("the run to the last pit", [(289, 0), (316, 0)], bottom=-8)
    v.stars(300, 310, 0.9, 4)
    v.pit(316, 323)
    v.ground("rest ground after the slider pair", [(323, 0), (352, 0)])
    v.stars(328, 336, 0.9, 3)
    v.pit(352, 362)
    v.ground("the last chain of bare islands, one hop each", [(362, 0), (370, 0)], bottom=-8)
    v.pit(370, 375)
    v.ground("the chain's second island", [(375, 0), (383, 0)], bottom=-8)
    v.bigstar(379, 5)
    v.pit(383, 388)
    v.ground("the chain's third island", [(388, 0), (396, 0)], bottom=-8)
    v.pit(396, 401)
    v.ground("the long run to the finish, a slider in the way", [(401, 0), (485, 0)], bottom=-8)
    v.slider(420, 416, 424)
    v.arc(412, 428, 1, 3, 4)
    v.slider(460, 456, 464)
    v.stars(470, 478, 0.9, 3)
    v.pit(485, 491)
    v.ground("the last stretch, a long roll out to the finish, and the wall behind it",
             [(491, 0), (526, 0), (526, 9), (530, 9)])
    v.finish(520)
    route = [R, X(20), J(), X(42.6), J(), X(64.4), J(), X(78), J(), X(90.5), J(), X(121), J(),
             X(148.4), J(), X(160), J(), X(178), J(), X(248.4), J(), X(282.4), J(), X(314.4), J(),
             X(350.4), J(), X(363), J(), X(376), J(), X(389), J(), X(412), J(), X(452), J(), X(483.4), J(), X(521)]
    return v, route





def pad_chains():
    v = Level("hlevel31", "level31",
              "Level 31: pad chains. A straight pad and a tilted one on safe ground to learn the throw, then "
              "pads that throw the ball over wide pits onto islands that hold the next pad, a shaft whose pad "
              "throws higher at every bounce, a throw down from the high ground, islands where the ball has only a few rolls to reach "
              "the next pad, and a second shaft with its throw down.", xmax=560, ymax=26, **LOOK)
    v.startwall(93)
    v.stars(5, 11, 0.9, 3)
    v.pad(25, 0, 3200)
    v.stars(26.2, 27.6, (3.6, 5.6), 3)
    v.pad(45, 0, 4900, rotation=-40)
    v.arc(48, 66, 1, 5, 4)
    v.pad(90, 0, 4900, rotation=-40)
    v.pit(93, 110)
    v.ground("the first pad island", [(110, 0), (126, 0)], bottom=-8)
    v.pad(121, 0, 4900, rotation=-40)
    v.pit(124, 141)
    v.arc(126, 140, 6, 3, 4)
    v.ground("rest ground to the shaft", [(141, 0), (200, 0)])
    v.checkpoint1(150)
    v.ground("the floor of the shaft", [(200, -6), (201.8, -6)], bottom=-12)
    v.pad(200.9, -6, 4600, inc=900)
    v.ground("the wall the rising bounces clear, and the high ground", [(201.8, 6), (240, 6)], bottom=-12)
    v.star(201, 4)
    v.star(201, 8)
    v.bigstar(220, 10)
    v.pad(235, 6, 4900, rotation=-40)
    v.pit(238, 255)
    v.ground("below the high ground", [(255, 0), (293, 0)])
    v.pad(290, 0, 4300, rotation=-38)
    v.pit(293, 305)
    v.ground("a pad island", [(305, 0), (322, 0)], bottom=-8)
    v.pad(318, 0, 4300, rotation=-38)
    v.pit(321, 333)
    v.ground("another pad island", [(333, 0), (350, 0)], bottom=-8)
    v.pad(346, 0, 4300, rotation=-38)
    v.pit(349, 364)
    v.ground("rest ground before the narrow islands", [(364, 0), (403, 0)])
    v.checkpoint2(366)
    v.stars(382, 390, 0.9, 3)
    v.pad(400, 0, 4900, rotation=-40)
    v.pit(403, 417)
    v.ground("a narrow pad island", [(417, 0), (431, 0)], bottom=-8)
    v.pad(428.5, 0, 4900, rotation=-40)
    v.pit(431, 443)
    v.bigstar(437, 9)
    v.ground("the run to the second shaft", [(443, 0), (475, 0)])
    v.stars(450, 460, 0.9, 4)
    v.ground("the floor of the second shaft", [(475, -6), (476.8, -6)], bottom=-12)
    v.pad(475.9, -6, 4600, inc=900)
    v.ground("the second shaft's wall and the high ground", [(476.8, 6), (518, 6)], bottom=-12)
    v.star(476, 8)
    v.pad(515, 6, 4900, rotation=-40)
    v.pit(518, 535)
    v.arc(520, 533, 9, 2, 4)
    v.endwall(535)
    v.finish(549)
    route = [R, X(199.5), S, ("until", "y>", 7.2), R, X(474.5), S, ("until", "y>", 7.2), R, X(550)]
    return v, route



def ferry_chains():
    v = Level("hlevel34", "level34",
              "Level 34: ferry chains. A ferry and a lift on their own to start, then ferries that hand the "
              "ball to the next one in mid-air with no island between, a looping platform, a lift to a "
              "high ferry, and a last ferry whose landing a slider guards.", xmax=470, ymax=24, **LOOK)
    v.startwall(24)
    v.stars(5, 11, 0.9, 3)
    v.pit(24, 40)
    v.platform([(25.5, -0.25), (40, -0.25)], 3, zone=(25.5, 2))
    v.stars(28, 36, 0.9, 3)
    v.ground("past the first ferry, to the notch of the lift", [(40, 0), (61, 0), (61, -0.5), (64, -0.5),
                                                              (64, 8), (100, 8)])
    v.platform([(62.5, -0.25), (62.5, 7.75)], 2.5, zone=(62.5, 2))
    v.stars(62.5, 62.5, (3, 6), 2)
    v.checkpoint1(72, 8)
    v.stars(80, 88, 8.9, 3)
    v.pit(100, 160, y=-8)
    v.platform([(101.5, 7.75), (117, 7.75)], 3.5, zone=(101.5, 10))
    v.platform([(120.2, 7.75), (138, 7.75)], 3.5, zone=(120.2, 10))
    v.bigstar(129, 11)
    v.platform([(141.2, 7.75), (158.5, 7.75)], 3.5, zone=(141.2, 10))
    v.ground("the far side of the mid-air chain, down to the looping platform",
             [(160, 8), (176, 8), (186, 0), (190, 0)])
    v.pit(190, 212)
    v.platform([(191.5, -0.25), (210.5, -0.25), (210.5, 4), (191.5, 4)], 3.5, loop=True, zone=(191.5, 2))
    v.stars(195, 207, 0.9, 4)
    v.ground("to the second lift", [(212, 0), (241, 0), (241, -0.5), (244, -0.5), (244, 10), (250, 10)])
    v.checkpoint2(222)
    v.platform([(242.5, -0.25), (242.5, 9.75)], 2.5, zone=(242.5, 2))
    v.pit(250, 290, y=-8)
    v.platform([(251.5, 9.75), (288.5, 9.75)], 4, zone=(251.5, 12))
    v.stars(258, 282, 11, 5)
    v.ground("the guarded landing after the high ferry", [(290, 10), (320, 10), (330, 0), (340, 0)])
    v.slider(308, 305, 311, y=10)
    v.pit(340, 346)
    v.endwall(346)
    v.finish(360)
    route = (ride(25.5, 38.4) + [X(58.5), L, ("until", "vx<", 0.2), S, W(10), R, X(61.2), L, ("until", "vx<", 0.2),
             S, ("until", "y>", 8.1), R, X(98)] + ride(101.5, 115.4) + ride(120.2, 136.4) +
             ride(141.2, 156.9) + ride(191.5, 209) +
             [X(238.5), L, ("until", "vx<", 0.2), S, W(10), R, X(241.2), L, ("until", "vx<", 0.2), S,
              ("until", "y>", 10.1), R] + ride(251.5, 286.8) + [J(), X(301), J(), X(338.4), J(), X(361)])
    return v, route



def racedoor(v, x, y, dx, dy=0, rise=3, step=0.06):
    """A pressure plate at (x, y) and its door dx, dy away, which closes `step` units a physics step
    once the plate is left (the first world's doors close at 0.06)."""
    door = [dx, dy + 1]
    return v.prefab("platedoor", x, y, stem="lock", overrides={
        "door": {"transform": {"position": door}, "components": [{"type": "open", "step": step}]},
        "dooropen": {"transform": {"position": [dx, dy + 1 + rise]}},
        "doorclosed": {"transform": {"position": door}}})


def door_races():
    v = Level("hlevel33", "level33",
              "Level 33: door races. Every door here is held by a plate behind the ball: a crate holds the "
              "first for good, then the ball waits on plates whose doors stand farther away and close as "
              "soon as it rolls off, across a pit, past a slider, and a switch on a pad's ledge opens the "
              "last gate.", xmax=330, ymax=22, **LOOK)
    v.startwall(40)
    v.stars(5, 11, 0.9, 3)
    v.box(24, 0)
    v.platedoor(38.2, 0, 6, dy=1.2, rise=3)
    v.ground("the step the crate stops against", [(39, 1.2), (70, 1.2), (70, 0), (120, 0)], bottom=-12)
    v.doorway(44.2, 1.2)
    v.stars(50, 56, 2.1, 3)
    v.platedoor(80, 0, 2.6, rise=3)
    v.doorway(82.6, 0)
    racedoor(v, 96, 0, 7, rise=3.5, step=0.035)
    v.doorway(103, 0)
    v.stars(106, 112, 0.9, 3)
    v.checkpoint1(116)
    racedoor(v, 124, 0, 13, rise=4, step=0.03)
    v.ground("the plate before the pit", [(120, 0), (128, 0)])
    v.pit(128, 133)
    v.ground("the door beyond the pit", [(133, 0), (190, 0)])
    v.doorway(137, 0)
    v.bigstar(131, 4)
    racedoor(v, 150, 0, 12, rise=4, step=0.025)
    v.slider(157, 155, 159)
    v.doorway(162, 0)
    v.stars(166, 172, 0.9, 3)
    v.checkpoint2(178)
    v.pad(186, 0, 3900)
    v.ledge(193, 6, 10, "the ledge of the gate's switch")
    v.switchdoor(196, 6, 30, dy=-6, rise=3)
    v.stars(190, 194, 6.9, 3)
    v.ground("under the ledge, the far gate and a last race", [(190, 0), (250, 0)])
    v.doorway(226, 0)
    racedoor(v, 234, 0, 10, rise=4, step=0.03)
    v.doorway(244, 0)
    v.pit(250, 256)
    v.ground("the last plate", [(256, 0), (268, 0)], bottom=-8)
    racedoor(v, 263, 0, 18, rise=4.5, step=0.025)
    v.pit(268, 274)
    v.ground("the last door, far beyond the pit", [(274, 0), (300, 0)])
    v.doorway(281, 0)
    v.stars(284, 292, 0.9, 3)
    v.pit(300, 306)
    v.endwall(306)
    v.finish(318)

    def race(x, frames):
        # Brake onto the plate, wait for the door to rise, then go.
        return [X(x - 1.3), L, ("until", "vx<", 0.2), S, W(frames), R]

    route = ([R, X(26), X(36.4), J()] + race(80, 70) + race(96, 80) + race(124, 100) + [X(126.4), J()] +
             race(150, 150) + [X(153), J()] + [X(176), X(184.5), S, ("until", "y>", 6.6), R, X(199)] +
             race(234, 100) + [X(248.4), J()] + race(263, 160) + [X(266.4), J(), X(298.4), J(), X(319)])
    return v, route



def last_run():
    v = Level("hlevel35", "level35",
              "Level 35: the fourth world's last run. The guarded islands again, a pen with a cube of five "
              "stomps, a pad chain over two pits, a door race across a pit, a ferry to a guarded landing, and "
              "a last pen before a quick door.", xmax=440, ymax=22, **LOOK)
    v.startwall(44)
    v.stars(5, 11, 0.9, 3)
    v.slider(28, 24, 32)
    v.pit(44, 50)
    v.ground("the first island", [(50, 0), (66, 0)], bottom=-8)
    v.slider(58, 54, 62)
    v.pit(66, 72)
    v.ground("the second island", [(72, 0), (84, 0)], bottom=-8)
    v.slider(78, 75, 81)
    v.pit(84, 90)
    v.ground("the third island: jump again on landing", [(90, 0), (98, 0)], bottom=-8)
    v.slider(94, 92, 96)
    v.pit(98, 103)
    v.ground("to the pen of the five-stomp cube and on to the pads",
             [(103, 0), (130, 0)] + pen(130, 2.0, 2.5) + [(193, 0)])
    v.cube(131, 130.5, 131.5, 5, y=-2.5)
    v.bigstar(131, 3.5)
    v.checkpoint1(145)
    v.stars(160, 168, 0.9, 3)
    v.pad(190, 0, 4900, rotation=-40)
    v.pit(193, 206)
    v.ground("the pad island", [(206, 0), (228, 0)], bottom=-8)
    v.pad(224, 0, 4900, rotation=-40)
    v.pit(227, 239)
    v.arc(228, 238, 6, 3, 4)
    v.ground("the door race", [(239, 0), (260, 0)])
    racedoor(v, 256, 0, 13, rise=4, step=0.03)
    v.pit(260, 265)
    v.ground("beyond the door, to the ferry", [(265, 0), (300, 0)])
    v.doorway(269, 0)
    v.checkpoint2(285)
    v.pit(300, 320)
    v.platform([(301.5, -0.25), (320, -0.25)], 3.5, zone=(301.5, 2))
    v.stars(305, 315, 0.9, 3)
    v.ground("the guarded landing, the last pen and the quick door",
             [(320, 0), (350, 0)] + pen(350, 2.6, 2.5) + [(372, 0)])
    v.slider(334, 331, 337)
    v.cube(351.3, 350.6, 352, 3, y=-2.5)
    v.platedoor(362, 0, 2.4, rise=2.6)
    v.doorway(364.4, 0)
    v.pit(372, 378)
    v.endwall(378)
    v.bigstar(375, 4)
    v.finish(390)
    route = ([R, X(20), J(), X(42.6), J(), X(64.4), J(), X(78), J(), X(90.5), J()] + into_pen(130, 330) +
             [X(180)] + brake_wait(256, 100) + [X(258.4), J()] + ride(301.5, 318.4) + [X(326), J()] +
             into_pen(350, 200) + brake_wait(362, 60) + [X(370.4), J(), X(391)])
    return v, route


LEVELS = [pad_chains, guarded_islands, door_races, ferry_chains, last_run]
