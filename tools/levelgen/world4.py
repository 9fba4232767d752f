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
    v = Level("hlevel31", "level31",
              "Level 31: guarded islands. Sliders and rollers patrol the islands between the pits: first "
              "one slider on open ground, then islands that shrink from sixteen units to eight, each with its "
              "guard to jump or to stomp on landing, rollers on the islands after the first checkpoint, and "
              "a last island held by two sliders.", xmax=515, **LOOK)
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
    v.endwall(491)
    v.finish(505)
    route = [R, X(20), J(), X(42.6), J(), X(64.4), J(), X(78), J(), X(90.5), J(), X(121), J(),
             X(148.4), J(), X(160), J(), X(178), J(), X(248.4), J(), X(282.4), J(), X(314.4), J(),
             X(350.4), J(), X(363), J(), X(376), J(), X(389), J(), X(412), J(), X(452), J(), X(483.4), J(), X(506)]
    return v, route





def pad_chains():
    v = Level("hlevel32", "level32",
              "Level 32: pad chains. A straight pad and a tilted one on safe ground to learn the throw, then "
              "pads that throw the ball over wide pits onto islands that hold the next pad, a shaft whose pad "
              "throws higher at every bounce, a throw down from the high ground, and islands of eight units "
              "where the ball has two rolls to reach the next pad.", xmax=500, ymax=26, **LOOK)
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
    v.endwall(443)
    v.finish(457)
    route = [R, X(199.5), S, ("until", "y>", 7.2), R, X(458)]
    return v, route


LEVELS = [guarded_islands, pad_chains]
