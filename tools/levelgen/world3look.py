"""The third world's look and sound, shared by both halves of the world (world3a.py, world3b.py):

    Level(scene, levelnumber, comment, xmax, collection=COLLECTION, skin=FROST, backdrop=BACKDROP,
          music=MUSIC)

and `v.skin = ICE` before a `ground(...)` call for a stretch of ice (set it back to FROST after).
The art is drawn by draw_world3.py.
"""

COLLECTION = "terrain/world3.skins.json"
FROST = 0  # snow over frozen earth: the world's ground
ICE = 1  # clear ice: ledges, blocks and walls
BACKDROP = "prefabs/backdrop_world3.prefab.json"
MUSIC = "sounds/world3_music"

# Shared definitions only; make.py reads every world*.py module for its levels.
LEVELS = []


def look():
    """The keyword arguments that give a Level this world's look and sound."""
    return {"collection": COLLECTION, "skin": FROST, "backdrop": BACKDROP, "music": MUSIC}
