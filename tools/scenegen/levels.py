"""The level scene kind: a course described as a path of pieces, plus everything a level
has around it (spawner, countdown, finish, chase camera, the level interface, the driving
controls, the loading overlay).

A description (tools/scenegen/desc/LevelN.json):

    {"scene": "Level1", "kind": "level", "level": 1, "time": 60, "reward": 100, "look": "Day",
     "width": 10, "course": [["straight", 60], ["turn", 90, 30], ["slope", 30, 3], ["kicker", 8, 1.2],
                             ["gap", 10], ["slope", 20, -3], ["finish"]]}

Pieces follow one another from the spawn point along the course's heading (y up, z forward):
  ["straight", length]                 flat road
  ["slope", length, rise]              road climbing (or falling, rise < 0) by rise metres
  ["kicker", length, rise]             a ramp up with nothing after it: the car jumps
  ["jump", gap, rise]                  a 10 m kicker rising `rise`, a gap, a 12 m landing back down
  ["gap", length]                      no road (jump over it, or fall)
  ["turn", degrees, radius]            an arc to the right (negative degrees: to the left)
  ["finish"]                           the finish gate and its trigger volume
  ["surface", name]                    the road's surface from here on (Asphalt, Dirt, Grass, Sand)
  ["width", metres]                    the road's width from here on
  ["barrier"]                          a boom gate that opens as the vehicle comes near
  ["sweeper", degrees/s]               a bar turning over the road at bumper height (a hazard)
  ["speed", km/h]                      the autopilot's target speed from here on (default 90;
                                       turns hold it to their grip limit)
  ["turn", degrees, radius, bank]      a banked turn: the road leans `bank` degrees into the
                                       curve, easing in and out over the first and last chords
  ["arch", text]                       a checkpoint arch over the road with a scrolling banner
  ["tunnel", length]                   a straight under a roof between walls, neon strips inside
  ["bridge", length, width]            a narrow plank bridge with rails over a drop (fall zone)
  ["cones", length]                    a straight lined with knock-over cones (ZVK_Prop)
  ["crates", rows]                     a wall of crates and barrels across the road to smash
  ["containers", length]               a straight between stacks of shipping containers
  ["doors"]                            two door wings that swing open as the vehicle nears
  ["hammer", rad/s]                    a swinging hammer over the road (ZVK_CrashHammer)
  ["ram", rad/s]                       a block sliding to and fro across the road (ZVK_CrashPress)
  ["halfpipe"]                         40 m of half-pipe: a 6 m floor between curved walls
  ["switch", seconds]                  a DJ switch: a pressure plate on the road; driving onto it
                                       hides the next crate wall for `seconds` (default 3;
                                       TriggerEvent calling DisableTemporarily)
  ["turret"]                           a DJ turret beside the road here whose head turns with
                                       the player's steering (Player, moveSpeed 0); a searchlight
                                       at night
Every piece but a gap starts with a checkpoint: a fall below its floor puts the vehicle back
there (FallReset). The generator also writes the course's centre line with target speeds to
tests/game/routes/<scene>.json, which the test autopilot drives.
"""
import copy
import json
import math
import pathlib

from ui import *  # noqa: F401,F403

SURFACE_MATERIALS = {
    "Asphalt": "@generated/materials/Asphalt",
    "Dirt": "@generated/materials/Dirt?tile=6",
    "Grass": "@generated/materials/Grass?tile=6",
    "Sand": "@generated/materials/Sand?tile=6",
}
KERB = ["@generated/materials/Plastic?color=E8322F", "@generated/materials/Plastic?color=F4F4F4"]
BALLOONS = ["E8322F", "2F6BFF", "7BD92F", "FFC727", "FF3FA4", "8A3FFF", "22D3EE", "FF7A1A"]


def num(v):
    """A number as short as it reads: 12, 30.5."""
    v = round(v, 2)
    return str(int(v)) if v == int(v) else str(v)


def kit_box(size):
    # One cell per face (the kit's default 0.5 m cells would give a road piece thousands of
    # triangles); the UVs still tile in metres.
    return "@kit/box?size=%s&cell=100" % ",".join(num(x) for x in size)
LAST_LEVEL = 23
# The curved pieces' sizes, as src/world/track/TrackModels.h builds them.
PIPE_LENGTH = 40.0
# The shared vehicle order (index = "SelectedVehicle"): the shop's list is the one source.
_CATALOG = pathlib.Path(__file__).resolve().parents[2] / "assets/resources/Economy/Vehicles.json"
VEHICLES = ["@templates/" + v["template"] for v in json.loads(_CATALOG.read_text())["fields"]["vehicles"]] \
    if _CATALOG.exists() else ["@templates/Vehicles/SampleCar"]


def r3(v):
    return [round(x, 3) for x in v]


def visual(name, mesh, material, pos=(0, 0, 0), rot=(0, 0, 0), extra=None):
    obj = {"name": name, "position": r3(pos), "rotation": r3(rot), "components": [
        {"type": "MeshFilter", "fields": {"sharedMesh": mesh}},
        {"type": "MeshRenderer", "fields": {"sharedMaterials": [material]}}] + (extra or [])}
    return obj


def box(name, centre, size, rotation, material, surface=None, collide=True, trigger=False, kerbs=None):
    """An object with a box collider of `size` and a box visual of the same size (tiling
    UVs in metres); `kerbs` (a material) lines both long edges of its top."""
    comps = []
    if collide:
        f = {"size": r3(size)}
        if surface:
            f["sharedMaterial"] = "@ZVK Assets/Surfaces/%s" % surface
        if trigger:
            f["isTrigger"] = True
        comps.append({"type": "BoxCollider", "fields": f})
    obj = {"name": name, "position": r3(centre), "rotation": r3(rotation), "components": comps}
    if material:
        obj["children"] = [visual("Visual", kit_box(size), material)]
        if kerbs:
            for side in (-1, 1):
                obj["children"].append(visual("Kerb", kit_box((0.5, 0.14, size[2])), kerbs,
                                              (side * (size[0] / 2 - 0.25), size[1] / 2 + 0.07, 0)))
    return obj


class Course:
    """Walks the course, emitting road pieces; keeps the position, heading and height."""

    def __init__(self, width, night=False):
        self.decor = []
        self.night = night
        self.x, self.y, self.z, self.yaw = 0.0, 0.0, 0.0, 0.0
        self.width = width
        self.surface = "Asphalt"
        self.objects = []
        self.checkpoints = []
        self.route = []  # [x, y, z, target km/h] along the centre line, for the autopilot
        self.length = 0.0
        self.count = 0
        self.speed = 90.0  # the autopilot's target on the piece being laid
        self.pending_switch = None  # the switch whose wall is the next crate wall

    def fwd(self):
        a = math.radians(self.yaw)
        return math.sin(a), math.cos(a)

    def name(self, kind):
        self.count += 1
        return "%02d %s" % (self.count, kind)

    def checkpoint(self, floor):
        """A trigger across the road here: where a fall puts the vehicle back."""
        w = self.width
        self.objects.append({"name": self.name("checkpoint"), "position": r3((self.x, self.y + 2.5, self.z)),
                             "rotation": [0, round(self.yaw, 3), 0], "components": [
                                 {"type": "BoxCollider", "fields": {"size": [w + 2, 6, 1], "isTrigger": True}},
                                 {"type": "CourseCheckpoint", "fields": {
                                     "floorHeight": round(floor, 3), "index": len(self.checkpoints)}}]})
        self.checkpoints.append(floor)

    def decorate(self, length, rise):
        """Scene dressing beside the road every ~45 m: balloons, speaker stacks, spinning
        signs, and at night lamp posts; alternating sides, never on the road."""
        self.dressed = getattr(self, "dressed", 0.0) + length
        if self.dressed < 45:
            return
        self.dressed = 0.0
        k = len(self.decor)
        fx, fz = self.fwd()
        side = 1 if k % 2 else -1
        off = self.width / 2 + 5
        # To the right of the heading is (fz, -fx) in a left-handed, y-up frame.
        x, z = self.x + fz * off * side, self.z - fx * off * side
        base = min(0.0, self.y)  # dressing stands on the ground
        kind = k % 3
        if kind == 0:
            colour = BALLOONS[k % len(BALLOONS)]
            item = visual("Balloon", "@kit/sphere?radius=0.9", "@generated/materials/Plastic?color=" + colour,
                          (x, base + 3.2, z), extra=[{"type": "FloatAndPulse", "fields": {
                              "floatHeight": 0.35, "floatSpeed": 1.4 + 0.1 * (k % 5), "scaleAmount": 0.04,
                              "rotationSpeed": [0, 20, 0]}}])
            item["children"] = [visual("String", "@kit/cylinder?radius=0.02&height=2.4&segments=6",
                                       "@generated/materials/Plastic?color=F4F4F4", (0, -2.1, 0))]
        elif kind == 1:
            item = {"name": "Speaker Stack", "position": r3((x, base, z)), "rotation": [0, round(self.yaw + 90 * side, 1), 0],
                    "children": [visual("Cabinet", "@kit/roundedbox?size=1.4,2.6,1&radius=0.06",
                                        "@generated/materials/Plastic?color=1E1E24", (0, 1.3, 0)),
                                 visual("Woofer", "@kit/speaker?radius=0.5", "@generated/materials/Rubber",
                                        (0, 0.8, -0.5), (-90, 0, 0)),
                                 visual("Tweeter", "@kit/speaker?radius=0.25", "@generated/materials/Rubber",
                                        (0, 2.0, -0.5), (-90, 0, 0)),
                                 visual("Glow", "@kit/box?size=1.3,0.08,0.05",
                                        "@generated/materials/Neon?color=" + BALLOONS[(k + 3) % 8], (0, 2.5, -0.52))]}
        else:
            item = {"name": "Sign", "position": r3((x, base, z)), "children": [
                visual("Pole", "@kit/cylinder?radius=0.08&height=4&segments=10", "@generated/materials/Metal",
                       (0, 2, 0)),
                visual("Board", "@kit/panel?width=2.6&height=1.2&depth=0.12&radius=0.2",
                       "@generated/materials/Plastic?color=" + BALLOONS[(k + 5) % 8], (0, 4.4, 0),
                       extra=[{"type": "Rotate", "fields": {"speed": 45}}])]}
        self.decor.append(item)
        if self.night:
            lx, lz = self.x - fz * off * side, self.z + fx * off * side
            self.decor.append({"name": "Lamp", "position": r3((lx, base, lz)), "children": [
                visual("Post", "@kit/cylinder?radius=0.1&height=6&segments=10", "@generated/materials/Metal", (0, 3, 0)),
                visual("Head", "@kit/sphere?radius=0.35", "@generated/materials/Neon?color=FFC727", (0, 6.2, 0)),
                {"name": "Light", "position": [0, 5.8, 0], "components": [{"type": "Light", "fields": {
                    "type": "Point", "color": hex_color("FFD27A"), "intensity": 2.2, "range": 22}}]}]})

    def barrier(self):
        """A boom gate across the road that swings up as the vehicle comes near (its trigger
        starts 30 m before it) and closes again behind it."""
        w = self.width
        name = self.name("barrier")
        arm = {"name": "Arm", "position": r3((-w / 2, 1.1, 0)), "components": [
            {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}}],
            "children": [box("Boom", (w / 2, 0, 0), (w, 0.3, 0.3), (0, 0, 0),
                             "@generated/materials/Plastic?color=E8322F")]}
        gate = {"name": name, "position": r3((self.x, self.y, self.z)), "rotation": [0, round(self.yaw, 3), 0],
                "children": [box("Post", (-w / 2 - 0.3, 0.7, 0), (0.4, 1.4, 0.4), (0, 0, 0),
                                 "@generated/materials/Metal"), arm,
                             {"name": "Approach", "position": [0, 2, -15], "components": [
                                 {"type": "BoxCollider", "fields": {"size": [w + 4, 4, 30], "isTrigger": True}},
                                 {"type": "BarricadeController", "fields": {
                                     "barricade": "Course/%s/Arm" % name, "openRotation": [0, 0, 80],
                                     "openSpeed": 2.5, "openTime": 3}}]}]}
        self.objects.append(gate)

    def sweeper(self, speed):
        """A bar turning over the road at bumper height: time the pass or be knocked aside."""
        w = self.width
        fx, fz = self.fwd()
        self.objects.append({"name": self.name("sweeper"), "position": r3((self.x, self.y, self.z)),
                             "children": [
                                 box("Pillar", (0, 1.2, 0), (0.6, 2.4, 0.6), (0, 0, 0), "@generated/materials/Metal"),
                                 {"name": "Rotor", "position": [0, 0.7, 0], "components": [
                                     {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
                                     {"type": "Rotate", "fields": {"speed": speed}}],
                                  "children": [box("Bar", (0, 0, 0), (w * 0.8, 0.35, 0.35), (0, 0, 0),
                                                   "@generated/materials/Plastic?color=FFC727")]}]})

    def at(self, right, ahead, up=0.0):
        """A point `right` metres to the right of and `ahead` metres along the heading."""
        fx, fz = self.fwd()
        return (self.x + fz * right + fx * ahead, self.y + up, self.z - fx * right + fz * ahead)

    def place(self, name, template, right, ahead, up=0.0, yaw=0.0, **keys):
        obj = {"template": template, "name": name, "position": r3(self.at(right, ahead, up)),
               "rotation": [0, round(self.yaw + yaw, 3), 0]}
        obj.update(keys)
        return obj

    def gate(self, name, label, colour, banner="@generated/materials/Checker?tile=0.8", scroll=False):
        """Two posts and a banner over the road here; a scrolling LED banner on arches."""
        w = self.width
        board = visual("Banner", "@kit/panel?width=%s&height=1.2&depth=0.25&radius=0.15" % num(w + 1.4),
                       banner, (0, 5.2, 0), extra=[{"type": "UVScroller_C", "fields": {
                           "scrollSpeed": 0.25, "MainoffsetX": 1}}] if scroll else None)
        return {"name": name, "position": r3((self.x, self.y, self.z)), "rotation": [0, round(self.yaw, 3), 0],
                "children": [
                    box("Post L", (-w / 2 - 0.4, 2.5, 0), (0.6, 5, 0.6), (0, 0, 0),
                        "@generated/materials/Plastic?color=" + colour),
                    box("Post R", (w / 2 + 0.4, 2.5, 0), (0.6, 5, 0.6), (0, 0, 0),
                        "@generated/materials/Plastic?color=" + colour),
                    board, text_mesh("Label", label, (0, 5.2, -0.2))]}

    def arch(self, label):
        """A checkpoint arch: a gate with a scrolling LED banner at the next piece's checkpoint."""
        arch = self.gate(self.name("arch"), label, BALLOONS[self.count % 8],
                         "@generated/materials/LedPanel?color=" + BALLOONS[(self.count + 3) % 8], scroll=True)
        # A mirror ball under the banner, turning and breathing (SimpleGemsAnim, eased).
        arch["children"].append(visual("Mirror Ball", "@kit/sphere?radius=0.45&rings=10&segments=16",
                                       "@generated/materials/Chrome", (0, 3.9, 0), extra=[
                                           {"type": "SimpleGemsAnim", "fields": {
                                               "isRotating": True, "rotateY": True, "rotationSpeed": 60,
                                               "isScaling": True, "useEasingForScaling": True,
                                               "endScale": [1.25, 1.25, 1.25], "scaleLerpSpeed": 0.8}}]))
        self.objects.append(arch)

    def tunnel(self, length):
        """A straight under a roof between two walls, with neon strips along both walls (they
        glow without lights, so the tunnel costs no light at night)."""
        w, name = self.width, self.name("tunnel")
        start = (self.x, self.y, self.z)
        self.road(length, 0, "tunnel road")
        parts = []
        for side in (-1, 1):
            parts.append(box("Wall", (side * (w / 2 + 0.4), 2.2, length / 2), (0.8, 4.4, length), (0, 0, 0),
                             "@generated/materials/Concrete"))
            parts.append(visual("Strip", kit_box((0.08, 0.25, length - 1)),
                                "@generated/materials/Neon?color=" + ("22D3EE" if side < 0 else "FF3FA4"),
                                (side * (w / 2 - 0.04), 2.6, length / 2)))
        parts.append(box("Roof", (0, 4.7, length / 2), (w + 1.6, 0.6, length), (0, 0, 0),
                         "@generated/materials/Concrete"))
        parts.append(text_mesh("Label", "TUNNEL", (0, 4.7, -0.35)))
        self.objects.append({"name": name, "position": r3(start), "rotation": [0, round(self.yaw, 3), 0],
                             "children": parts})

    def bridge(self, length, width):
        """A narrow plank bridge with rope rails (no colliders: a car can fall) over a drop;
        a fall into the drop puts the vehicle back on the bridge's start."""
        keep = self.width
        self.width = width
        self.checkpoint(self.y)
        self.pit(length)
        start = (self.x, self.y, self.z)
        self.road(length, 0, "bridge", checkpoint=False, material="@generated/materials/Wood")
        parts = []
        spans = max(1, int(length // 6))
        for k in range(spans + 1):
            for side in (-1, 1):
                parts.append(visual("Post", "@kit/cylinder?radius=0.07&height=1.1&segments=8",
                                    "@generated/materials/Wood", (side * (width / 2 + 0.15), 0.55, k * length / spans)))
        for side in (-1, 1):
            parts.append(visual("Rope", kit_box((0.06, 0.06, length)), "@generated/materials/Plastic?color=FFC727",
                                (side * (width / 2 + 0.15), 1.0, length / 2)))
        if start[1] > 1.5:  # piers from under the 1 m deck down to the ground
            h = start[1] - 1
            for k in (0.25, 0.75):
                parts.append(visual("Pier", kit_box((width * 0.6, h, 0.8)), "@generated/materials/Wood",
                                    (0, -1 - h / 2, length * k)))
        self.objects.append({"name": self.name("bridge rails"), "position": r3(start),
                             "rotation": [0, round(self.yaw, 3), 0], "children": parts})
        self.width = keep

    def cones(self, length):
        """A straight lined with traffic cones on both edges, every 5 m: they fly when hit."""
        w = self.width
        here = copy.copy(self)  # the pose at the straight's start
        self.road(length, 0, "coned straight")
        for k in range(int(length // 5)):
            for side in (-1, 1):
                self.objects.append(here.place("Cone", "Track/Cone", side * (w / 2 - 0.6), 2.5 + 5 * k))

    def crates(self, rows):
        """A wall of crates (and a barrel at each end) across the road, `rows` high in a
        pyramid: a car at speed smashes through."""
        w = self.width
        n = int(w // 1.05)
        pieces = []
        for r in range(rows):
            count = n - r
            for k in range(count):
                right = (k - (count - 1) / 2) * 1.05
                kind = "Track/Barrel" if r == 0 and k in (0, count - 1) else "Track/Crate"
                pieces.append(self.place("Crate", kind, right, 6.0, r * 1.0, yaw=7 * ((k + r) % 3 - 1)))
        if not self.pending_switch:
            self.objects += pieces
            return
        self.switch_wall(pieces)

    def switch(self, seconds):
        """A DJ switch: a glowing pressure plate across the road here and a sign at its edge.
        Driving onto the plate hides the next crate wall for `seconds` (TriggerEvent calling
        DisableTemporarily on the plate itself, which is never among the hidden objects), so
        a car that keeps its speed gets through and a slow one meets the crates."""
        w, name = self.width, self.name("switch")
        assert not self.pending_switch, "a switch needs its crate wall before the next switch"
        self.pending_switch = name
        sign = {"name": "Sign", "position": r3((w / 2 + 2, 0, 0)), "children": [
            visual("Post L", "@kit/cylinder?radius=0.07&height=2.4&segments=10", "@generated/materials/Metal",
                   (-1.5, 1.2, 0)),
            visual("Post R", "@kit/cylinder?radius=0.07&height=2.4&segments=10", "@generated/materials/Metal",
                   (1.5, 1.2, 0)),
            visual("Board", "@kit/panel?width=3.4&height=1&depth=0.12&radius=0.15",
                   "@generated/materials/LedPanel?color=22D3EE", (0, 2.6, 0),
                   extra=[{"type": "UVScroller_C", "fields": {"scrollSpeed": 0.3, "MainoffsetX": 1}}]),
            text_mesh("Label", "DJ SWITCH", (0, 2.6, -0.09), size=0.095)]}
        self.objects.append({"name": name, "position": r3((self.x, self.y, self.z)),
                             "rotation": [0, round(self.yaw, 3), 0], "components": [
                                 {"type": "BoxCollider", "fields": {"size": [w + 2, 4, 3], "center": [0, 2, 1.5],
                                                                    "isTrigger": True}},
                                 {"type": "TriggerEvent", "fields": {"onEnter": [
                                     call("DisableTemporarily", "DisableAllForSeconds", obj="Course/" + name)]}},
                                 {"type": "DisableTemporarily", "fields": {
                                     "objectsToDisable": [], "disableDuration": seconds}}],
                             "children": [visual("Pad", kit_box((w - 1, 0.04, 3)),
                                                 "@generated/materials/Neon?color=22D3EE", (0, 0.02, 1.5)),
                                          visual("Arrow", kit_box((0.5, 0.05, 2)),
                                                 "@generated/materials/Neon?color=FF3FA4", (0, 0.03, 1.5)),
                                          sign]})

    def switch_wall(self, pieces):
        """The crate wall of the pending switch: one object, the one the switch hides."""
        name = self.name("switch wall")
        self.objects.append({"name": name, "children": pieces})
        owner = next(o for o in self.objects if o["name"] == self.pending_switch)
        hider = next(c for c in owner["components"] if c["type"] == "DisableTemporarily")
        hider["fields"]["objectsToDisable"] = ["Course/" + name]
        self.pending_switch = None

    def turret(self):
        """A DJ turret on a pedestal beside the road, 12 m on: its head (Player, moveSpeed 0, so
        it only turns) swings with the player's steering, as the car does. No collider: it can
        never be in the way. By day it faces the start; at night it is a searchlight turned
        towards the road ahead."""
        w, name = self.width, self.name("turret")
        x, _, z = self.at(w / 2 + 3, 12)
        base = min(0.0, self.y)
        head = [visual("Housing", "@kit/roundedbox?size=1.3,1,1.5&radius=0.12&segments=2",
                       "@generated/materials/Plastic?color=1E1E24"),
                visual("Lens", "@kit/speaker?radius=0.42", "@generated/materials/Rubber", (0, 0, 0.76), (90, 0, 0)),
                visual("Rim", "@kit/torus?radius=0.46&tube=0.05&segments=20&sides=6",
                       "@generated/materials/Neon?color=FFC727", (0, 0, 0.78), (90, 0, 0)),
                visual("Stripe", kit_box((1.34, 0.1, 1.2)), "@generated/materials/Neon?color=FF3FA4", (0, 0.3, -0.05))]
        if self.night:
            head.append({"name": "Searchlight", "position": [0, 0, 0.8], "rotation": [14, 0, 0], "components": [
                {"type": "Light", "fields": {"type": "Spot", "color": hex_color("BFE4FF"), "intensity": 6,
                                             "range": 40, "spotAngle": 30}}]})
        self.objects.append({"name": name, "position": r3((x, base, z)), "rotation": [0, round(self.yaw, 3), 0],
                             "children": [
                                 visual("Pedestal", "@kit/cylinder?radius=0.55&height=2.2&segments=16",
                                        "@generated/materials/Metal", (0, 1.1, 0)),
                                 visual("Collar", "@kit/torus?radius=0.6&tube=0.06&segments=20&sides=6",
                                        "@generated/materials/Neon?color=22D3EE", (0, 2.1, 0)),
                                 {"name": "Head", "position": [0, 2.75, 0], "rotation": [0, -60 if self.night else -150, 0],
                                  "components": [
                                     {"type": "Player", "fields": {"moveSpeed": 0, "rotationSpeed": 60}}],
                                  "children": head}]})

    def containers(self, length):
        """A straight between stacks of shipping containers (static walls), one or two high."""
        w = self.width
        here = copy.copy(self)
        self.road(length, 0, "container straight")
        colours = ["C0392B", "2F6BFF", "7BD92F", "FFC727", "8A3FFF", "FF7A1A"]
        base = min(0.0, here.y) - here.y
        for k in range(int(length // 6.5)):
            for side in (-1, 1):
                high = (k + (side > 0)) % 3 == 0
                for level in range(2 if high else 1):
                    c = colours[(k * 2 + level + (side > 0) * 3) % len(colours)]
                    self.objects.append(here.place("Container", "Track/Container", side * (w / 2 + 2.2),
                                                   3.25 + 6.5 * k, base + 2.6 * level, yaw=2 * level,
                                                   overrides=[{"path": "Shell", "component": "MeshRenderer", "fields": {
                                                       "sharedMaterials": ["@generated/materials/Metal?color=" + c]}}]))

    def doors(self):
        """Two door wings hinged on posts at the road's edges that swing open as the vehicle
        comes within 30 m (BarricadeController each) and close again behind it."""
        w, name = self.width, self.name("doors")
        kids = []
        for side in (-1, 1):
            wing = "Wing L" if side < 0 else "Wing R"
            kids.append(box("Post", (side * (w / 2 + 0.3), 1.6, 0), (0.5, 3.2, 0.5), (0, 0, 0),
                            "@generated/materials/Metal"))
            kids.append({"name": wing, "position": r3((side * w / 2, 0.15, 0)), "components": [
                {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}}],
                "children": [box("Panel", (-side * w / 4, 1.3, 0), (w / 2 - 0.1, 2.6, 0.2), (0, 0, 0),
                                 "@generated/materials/Plastic?color=" + ("8A3FFF" if side < 0 else "22D3EE")),
                             visual("Stripe", kit_box((w / 2 - 0.3, 0.2, 0.24)),
                                    "@generated/materials/Neon?color=FFC727", (-side * w / 4, 2.2, 0))]})
            kids.append({"name": "Approach " + wing[-1], "position": [0, 2, -15], "components": [
                {"type": "BoxCollider", "fields": {"size": [w + 4, 4, 30], "isTrigger": True}},
                {"type": "BarricadeController", "fields": {
                    "barricade": "Course/%s/%s" % (name, wing), "openRotation": [0, 100 * side, 0],
                    "openSpeed": 2.5, "openTime": 3}}]})
        self.objects.append({"name": name, "position": r3((self.x, self.y, self.z)),
                             "rotation": [0, round(self.yaw, 3), 0], "children": kids})

    def rollerdoor(self):
        """A roller door across the road that rolls up as the vehicle comes within 30 m and
        drops again a moment after it has reached the door (Door with its animator,
        resources/World/RollerDoor: the drop waits 1.5 s, so even the truck is through)."""
        w, name = self.width, self.name("roller door")
        panel = {"name": "Panel", "components": [
            {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}}],
            "children": [box("Slats", (0, 1.7, 0), (w + 0.4, 3.4, 0.25), (0, 0, 0),
                             "@generated/materials/Metal"),
                         visual("Stripe", kit_box((w + 0.2, 0.25, 0.3)), "@generated/materials/Neon?color=FFC727",
                                (0, 0.5, 0)),
                         text_mesh("Sign", "DOOR OPENS FOR DJs", (0, 2.2, -0.2))]}
        self.objects.append({"name": name, "position": r3((self.x, self.y, self.z)),
                             "rotation": [0, round(self.yaw, 3), 0], "children": [
            box("Post L", (-w / 2 - 0.5, 2.9, 0), (0.6, 5.8, 0.6), (0, 0, 0), "@generated/materials/Plastic?color=8A3FFF"),
            box("Post R", (w / 2 + 0.5, 2.9, 0), (0.6, 5.8, 0.6), (0, 0, 0), "@generated/materials/Plastic?color=8A3FFF"),
            visual("Lintel", kit_box((w + 1.6, 0.6, 0.7)), "@generated/materials/Plastic?color=8A3FFF", (0, 5.8, 0)),
            {"name": "Door", "components": [
                # The approach zone ends short of the door, so the door's own panel is never in it.
                {"type": "BoxCollider", "fields": {"size": [w + 4, 4, 29], "center": [0, 2, -15.5], "isTrigger": True}},
                {"type": "Animator", "fields": {"controller": "@World/RollerDoor"}},
                {"type": "Door"}], "children": [panel]}]})

    def party(self):
        """A party zone over the road: driving into its trigger switches on the hidden party
        (neon rings and a "PARTY ZONE" sign, enableobjectontrigger) and switches off the dark
        "QUIET ZONE" sign that hung there (DisableObjectsOnTrigger)."""
        w, name = self.width, self.name("party")
        glow = []
        for k, side in enumerate((-1, 1, -1, 1)):
            glow.append(visual("Ring %d" % (k + 1), "@kit/torus?radius=1.1&tube=0.12&segments=20&sides=8",
                               "@generated/materials/Neon?color=" + BALLOONS[(self.count + k) % 8],
                               (side * (w / 2 + 1.2), 3.2 + 0.9 * (k // 2), 6 * (k // 2)), (90, 0, 0),
                               extra=[{"type": "FloatAndPulse", "fields": {
                                   "floatHeight": 0.25, "floatSpeed": 1.6 + 0.2 * k, "scaleAmount": 0.08,
                                   "rotationSpeed": [0, 0, 0]}}]))
        board = "@kit/panel?width=%s&height=1.1&depth=0.2&radius=0.12" % num(w + 1.2)
        glow.append(visual("Board", board, "@generated/materials/LedPanel?color=FF3FA4", (0, 5.4, 0.05),
                           extra=[{"type": "UVScroller_C", "fields": {"scrollSpeed": 0.3, "MainoffsetX": 1}}]))
        glow.append(text_mesh("Sign", "PARTY ZONE", (0, 5.4, -0.2)))
        kids = [
            box("Post L", (-w / 2 - 0.4, 2.8, 0), (0.5, 5.6, 0.5), (0, 0, 0), "@generated/materials/Metal"),
            box("Post R", (w / 2 + 0.4, 2.8, 0), (0.5, 5.6, 0.5), (0, 0, 0), "@generated/materials/Metal"),
            {"name": "Quiet", "children": [visual("Board", board, "@generated/materials/Metal", (0, 5.4, 0.05)),
                                           text_mesh("Sign", "QUIET ZONE", (0, 5.4, -0.2))]},
            {"name": "Party", "active": False, "children": glow},
            {"name": "Trigger", "position": [0, 2, -4], "components": [
                {"type": "BoxCollider", "fields": {"size": [w + 2, 4, 2], "isTrigger": True}},
                {"type": "enableobjectontrigger", "fields": {"objectsToEnable": ["Course/%s/Party" % name]}},
                {"type": "DisableObjectsOnTrigger", "fields": {"objectsToDisable": ["Course/%s/Quiet" % name]}}]}]
        self.objects.append({"name": name, "position": r3((self.x, self.y, self.z)),
                             "rotation": [0, round(self.yaw, 3), 0], "children": kids})

    def hammer(self, speed):
        """A hammer swinging across the road from a gantry (ZVK_CrashHammer pushes a jointed
        pendulum along a sine); it knocks a car aside rather than stopping it."""
        w, name = self.width, self.name("hammer")
        top = 6.5
        kids = [box("Pillar L", (-w / 2 - 0.5, top / 2, 0), (0.5, top, 0.5), (0, 0, 0), "@generated/materials/Metal"),
                box("Pillar R", (w / 2 + 0.5, top / 2, 0), (0.5, top, 0.5), (0, 0, 0), "@generated/materials/Metal"),
                box("Beam", (0, top + 0.25, 0), (w + 1.5, 0.5, 0.5), (0, 0, 0), "@generated/materials/Metal"),
                {"name": "Hinge Point", "position": [0, top, 0]},
                {"name": "Hammer", "position": [0, top, 0], "components": [
                    {"type": "Rigidbody", "fields": {"mass": 120, "angularDrag": 0.05, "maxAngularVelocity": 4}},
                    {"type": "BoxCollider", "fields": {"center": [0, -4.6, 0], "size": [1.4, 1.1, 1.1]}},
                    {"type": "ConfigurableJoint", "fields": {
                        "axis": [0, 0, 1], "secondaryAxis": [0, 1, 0], "xMotion": "Locked", "yMotion": "Locked",
                        "zMotion": "Locked", "angularXMotion": "Free", "angularYMotion": "Locked",
                        "angularZMotion": "Locked"}},
                    {"type": "ZVK_CrashHammer", "fields": {
                        "hingePoint": "Course/%s/Hinge Point" % name, "torque": [1, 0, 0], "length": 3.0,
                        "speed": speed}}],
                 "children": [visual("Arm", "@kit/cylinder?radius=0.08&height=4.1&segments=8",
                                     "@generated/materials/Metal", (0, -2.05, 0)),
                              visual("Head", "@kit/roundedbox?size=1.4,1.1,1.1&radius=0.1&segments=2",
                                     "@generated/materials/Plastic?color=E8322F", (0, -4.6, 0))]}]
        self.objects.append({"name": name, "position": r3((self.x, self.y, self.z)),
                             "rotation": [0, round(self.yaw, 3), 0], "children": kids})

    def ram(self, speed):
        """A block sliding back and forth across the road on a rail (ZVK_CrashPress pushes it
        along a sine at `speed` rad/s; the rail's stops turn it round). Its push is sized so
        one half-swing carries it from stop to stop: travel = π·length / speed²."""
        w, name = self.width, self.name("ram")
        reach = w / 2 - 1.2
        push = 2 * reach * speed * speed / math.pi
        kids = [box("Rail", (0, 0.05, 1.2), (w + 3, 0.1, 0.3), (0, 0, 0), "@generated/materials/Metal", collide=False),
                box("Stop L", (-w / 2 - 1.2, 0.6, 0), (0.4, 1.2, 1.6), (0, 0, 0),
                    "@generated/materials/Plastic?color=FFC727"),
                box("Stop R", (w / 2 + 1.2, 0.6, 0), (0.4, 1.2, 1.6), (0, 0, 0),
                    "@generated/materials/Plastic?color=FFC727"),
                {"name": "Rail Centre", "position": [0, 0.8, 0], "rotation": [0, 0, -90]},
                # Turned so its own up points along the road's right: the press pushes along it.
                {"name": "Ram", "position": [0, 0.8, 0], "rotation": [0, 0, -90], "components": [
                    {"type": "Rigidbody", "fields": {"mass": 300, "drag": 0.05}},
                    {"type": "BoxCollider", "fields": {"size": [1.4, 1.4, 1.4]}},
                    {"type": "ConfigurableJoint", "fields": {
                        "axis": [0, 1, 0], "secondaryAxis": [1, 0, 0], "xMotion": "Limited", "yMotion": "Locked",
                        "zMotion": "Locked", "linearLimit": {"limit": round(reach, 2)},
                        "angularXMotion": "Locked", "angularYMotion": "Locked", "angularZMotion": "Locked"}},
                    {"type": "ZVK_CrashPress", "fields": {
                        "hingePoint": "Course/%s/Rail Centre" % name, "length": round(push, 2), "speed": speed}}],
                 "children": [visual("Block", "@kit/roundedbox?size=1.4&radius=0.12&segments=2",
                                     "@generated/materials/Plastic?color=FF3FA4"),
                              visual("Glow", kit_box((0.16, 1.44, 1.44)), "@generated/materials/Neon?color=22D3EE")]}]
        self.objects.append({"name": name, "position": r3((self.x, self.y, self.z)),
                             "rotation": [0, round(self.yaw, 3), 0], "children": kids})

    def model_piece(self, kind, model, material):
        """A curved piece swept in code (src/world/track/TrackModels): the mesh draws it and
        is its static collider, on the current surface."""
        self.objects.append({"name": self.name(kind), "position": r3((self.x, self.y, self.z)),
                             "rotation": [0, round(self.yaw, 3), 0], "components": [
                                 {"type": "MeshCollider", "fields": {
                                     "sharedMesh": model, "sharedMaterial": "@ZVK Assets/Surfaces/%s" % self.surface}},
                                 {"type": "MeshFilter", "fields": {"sharedMesh": model}},
                                 {"type": "MeshRenderer", "fields": {"sharedMaterials": [material]}}]})

    def halfpipe(self):
        """PIPE_LENGTH m of half-pipe (TrackModels::HalfPipe): drive its floor or ride the walls."""
        self.checkpoint(self.y)
        self.model_piece("half-pipe", "@models/track/HalfPipe", "@generated/materials/Concrete")
        self.waypoints(PIPE_LENGTH, 0)
        self.decorate(PIPE_LENGTH, 0)
        self.advance(PIPE_LENGTH)

    def pit(self, length):
        """The gap of a jump: a vehicle that drops into it, or hangs on the landing's edge,
        is put back before the jump. The pit reaches from the ground to just below the
        road's top, so only a vehicle that flew over it stays clear."""
        fx, fz = self.fwd()
        top = self.y
        cx, cz = self.x + fx * length / 2, self.z + fz * length / 2
        bottom = min(0.0, top - 3.0) - 0.5
        height = top - 0.15 - bottom
        self.objects.append({"name": self.name("pit"), "position": r3((cx, bottom + height / 2, cz)),
                             "rotation": [0, round(self.yaw, 3), 0], "components": [
                                 {"type": "BoxCollider", "fields": {"size": r3((self.width + 6, height, length)),
                                                                    "isTrigger": True}},
                                 {"type": "CourseCheckpoint", "fields": {"fallZone": True}}]})

    def waypoints(self, length, rise):
        fx, fz = self.fwd()
        steps = max(1, int(length / 5))
        for i in range(1, steps + 1):
            t = i / steps
            self.route.append(r3((self.x + fx * length * t, self.y + rise * t, self.z + fz * length * t)) +
                              [round(self.speed)])

    def road(self, length, rise, kind, extend=0.0, checkpoint=True, bank=0.0, material=None):
        if checkpoint:
            self.checkpoint(min(self.y, self.y + rise))
        self.waypoints(length, rise)
        fx, fz = self.fwd()
        a = math.atan2(rise, length)
        run = math.hypot(length, rise) + extend
        # The top surface passes through the current point; the box hangs 0.5 m below it.
        # A banked chord (no rise) rolls about its centre line (a positive roll raises the
        # right edge), so a right turn leans with a negative roll.
        b = math.radians(bank)
        rx, rz = fz, -fx  # the heading's right
        nx = -math.sin(a) * fx - math.sin(b) * rx
        ny = math.cos(a) * math.cos(b)
        nz = -math.sin(a) * fz - math.sin(b) * rz
        cx = self.x + fx * length / 2 - nx * 0.5
        cy = self.y + rise / 2 - ny * 0.5
        cz = self.z + fz * length / 2 - nz * 0.5
        self.objects.append(box(self.name(kind), (cx, cy, cz), (self.width, 1, run),
                                (-math.degrees(a), self.yaw, bank or 0), material or SURFACE_MATERIALS[self.surface],
                                self.surface, kerbs=KERB[len(self.route) % 2]))
        self.decorate(length, rise)
        self.advance(length, rise)

    def advance(self, length, rise=0.0, waypoints=False):
        if waypoints:
            self.waypoints(length, rise)
        fx, fz = self.fwd()
        self.x += fx * length
        self.z += fz * length
        self.y += rise
        self.length += math.hypot(length, rise)

    def turn(self, degrees, radius, bank=0.0):
        steps = max(2, int(abs(degrees) / 10))
        d = degrees / steps
        seg = 2 * radius * math.sin(math.radians(abs(d)) / 2)
        # Each chord is lengthened so neighbours overlap at the outer edge.
        extend = self.width * math.tan(math.radians(abs(d)) / 2)
        keep = self.speed
        # About 0.75 of the grip limit v² = μ·g·r (μ ≈ 1), in km/h.
        self.speed = min(keep, 3.6 * 0.75 * math.sqrt(9.81 * radius))
        if bank:
            # Leaning in lets a car hold more speed: v² = g·r·(μ + tan b) / (1 − μ·tan b).
            t = math.tan(math.radians(abs(bank)))
            self.speed = min(keep, 3.6 * 0.75 * math.sqrt(9.81 * radius * (1 + t) / max(0.2, 1 - t)))
        for i in range(steps):
            # The lean eases in and out over three chords each way, so no chord meets its
            # neighbour with a step at the road's edge.
            ease = min(1.0, (i + 1) / 3, (steps - i) / 3)
            self.yaw += d / 2
            self.road(seg, 0, "banked turn" if bank else "turn", extend, checkpoint=(i == 0),
                      bank=-math.copysign(abs(bank) * ease, degrees) if bank else 0.0)
            self.yaw += d / 2
        self.speed = keep

    def finish(self, level_objects):
        fx, fz = self.fwd()
        cx, cz = self.x + fx * 3, self.z + fz * 3
        w = self.width
        here = copy.copy(self)
        here.x, here.z = cx, cz
        self.road(8, 0, "finish straight")
        gate = here.gate("Finish Gate", "FINISH", "FF3FA4")
        trigger = {"name": "Finish", "position": r3((cx, self.y + 2, cz)), "rotation": [0, round(self.yaw, 3), 0],
                   "components": [{"type": "BoxCollider", "fields": {"size": [w + 2, 4, 2], "isTrigger": True}},
                                  level_objects["finish"]]}
        self.objects += [gate, trigger]


def text_mesh(name, value, pos, size=0.35):
    # Glyphs lie in the local xy plane and read from -z: towards the oncoming car.
    return {"name": name, "position": list(pos), "components": [
        {"type": "TextMesh", "fields": {"text": value, "characterSize": size, "anchor": "MiddleCenter",
                                        "color": WHITE}}]}


def panel_button(name, label, calls, x, y, color):
    return button(name, label, calls, rect((x, y), (200, 60)), color, 22)


def minimap_slot():
    """The minimap, top left; last in the interface so its large centred view draws on top."""
    return {"name": "MinimapSlot", "components": [rect((20, -92), (200, 200), (0, 1), (0, 1), (0, 1))],
            "children": [{"template": "UI/Minimap"}]}


def dj_panel():
    """The DJ show's four light-group switches down the right edge and their status line."""
    kinds = [("DJLightToggleButton", "Lights1", "BULBS"), ("DJLight2ToggleButton", "Lights2", "SPOTS"),
             ("DJLight3ToggleButton", "Lights3", "GLOW"), ("DJLight4ToggleButton", "Lights4", "LED")]
    items = []
    for i, (comp, name, label) in enumerate(kinds):
        path = "HUD/DJShow/" + name
        # The toggle writes ON/OFF on the label; the group's name sits above it.
        b = button(name, "OFF", [], rect((0, -18 - 66 * i), (110, 46), (0.5, 1), (0.5, 1), (0.5, 1)), PANEL, 18)
        b["children"].append(text("Name", label, 13, CYAN, bold=True,
                                  r=rect((0, 12), (110, 16), (0.5, 1), (0.5, 1), (0.5, 0.5))))
        b["components"].append({"type": comp, "fields": {
            "lightToggleButton": path, "buttonText": path + "/Label", "buttonBackground": path,
            "djLightStatusText": "HUD/DJStatus"}})
        items.append(b)
    panel = {"name": "DJShow", "components": [rect((-16, 40), (120, 280), (1, 0.5), (1, 0.5), (1, 0.5))],
             "children": items}
    status = text("DJStatus", "", 30, LIME, bold=True, r=rect((0, 150), (700, 44), (0.5, 0.5), (0.5, 0.5)))
    return [panel, status]


def free_hud(d):
    """A free ride's interface: the map's name, the pause button and panel (Resume, Menu)."""
    pause_calls = [call("Pause", "ResumeGame")]
    pause = dialog("PausePanel", "PAUSED", [
        panel_button("ResumeButton", "RESUME", pause_calls, 0, 20, LIME),
        panel_button("MenuButton", "BACK", pause_calls + go(d.get("back", "FreeMode")), 0, -60, CYAN)],
        size=(460, 320))
    name = image("NameBox", rect((0, -16), (300, 56), (0.5, 1), (0.5, 1), (0.5, 1)), PANEL, "@generated/button",
                 sliced=True, raycast=False, children=[
                     text("MapName", d["title"], 26, WHITE, bold=True, r=fill_rect())])
    pause_button = button("PauseButton", "II", [call("Pause", "TogglePause")],
                          rect((-20, -16), (64, 64), (1, 1), (1, 1), (1, 1)), PANEL, 28)
    music = music_controls("MusicControls", (-100, -16), (1, 1))
    return canvas("HUD", 10, [name, pause_button, music] + dj_panel() + [pause, minimap_slot()])


def hud(d):
    level = d["level"]
    pause_calls = [call("Pause", "ResumeGame")]
    menu = "Level_Menu"
    stars_full = [image("Star%d" % (k + 1), rect((-90 + 90 * k, 30), (72, 72)), YELLOW, "@generated/star",
                        raycast=False, active=False) for k in range(3)]
    stars_empty = [image("Empty%d" % (k + 1), rect((-90 + 90 * k, 30), (72, 72)), [1, 1, 1, 0.35],
                         "@generated/star_empty", raycast=False) for k in range(3)]
    nxt = [call("FinishTrigger", "NextLevel", obj="Course/Finish")] if level < LAST_LEVEL else go(menu)
    win = dialog("WinPanel", "LEVEL COMPLETE!", stars_empty + stars_full + [
        text("TimeText", "Time: 00:00", 24, WHITE, r=rect((0, -40), (400, 32))),
        text("DistanceText", "Distance: 0.0 m", 20, CYAN, r=rect((0, -70), (400, 28))),
        text("CoinsText", "+₹0", 30, YELLOW, bold=True, r=rect((-90, -108), (200, 40))),
        text("CashText", "₹0", 24, WHITE, r=rect((110, -108), (200, 40))),
        panel_button("RetryButton", "RETRY", [call("FinishTrigger", "Retry", obj="Course/Finish")], -220, -170, VIOLET),
        panel_button("NextButton", "NEXT" if level < LAST_LEVEL else "LEVELS", nxt, 0, -170, LIME),
        panel_button("MenuButton", "MENU", go(menu), 220, -170, CYAN)], size=(720, 460))
    pause = dialog("PausePanel", "PAUSED", [
        panel_button("ResumeButton", "RESUME", pause_calls, 0, 50, LIME),
        panel_button("RetryButton", "RETRY", pause_calls + [call("LevelTimer", "RestartLevel")], 0, -25, VIOLET),
        panel_button("MenuButton", "MENU", pause_calls + go(menu), 0, -100, CYAN)], size=(460, 380))
    over = dialog("GameOver", "TIME'S UP!", [
        text("Hint", "Try a faster line, or take the jump", 20, CYAN, r=rect((0, 40), (500, 30))),
        panel_button("RetryButton", "RETRY", [call("LevelTimer", "RestartLevel")], -120, -60, VIOLET),
        panel_button("MenuButton", "MENU", [call("LevelTimer", "BackToMenu", menu)], 120, -60, CYAN)],
        size=(560, 320))
    timer = image("TimerBox", rect((0, -16), (220, 64), (0.5, 1), (0.5, 1), (0.5, 1)), PANEL, "@generated/button",
                  sliced=True, raycast=False, children=[
                      text("LevelName", "LEVEL %d" % level, 14, CYAN, r=rect((0, -12), (0, 18), (0, 1), (1, 1))),
                      text("TimerText", "00:00", 34, WHITE, bold=True, r=rect((0, -6), (0, -18), (0, 0), (1, 1)))])
    pause_button = button("PauseButton", "II", [call("Pause", "TogglePause")],
                          rect((-20, -16), (64, 64), (1, 1), (1, 1), (1, 1)), PANEL, 28)
    music = music_controls("MusicControls", (-100, -16), (1, 1))
    return canvas("HUD", 10, [timer, pause_button, music] + dj_panel() + [win, pause, over, minimap_slot()])


def free(d, name):
    """A free-ride map: the course as a closed drive without countdown or finish; the
    day-or-night choice of SelectWeather applies (WeatherLook)."""
    return level(dict(d, level=0, time=0, reward=0), name, free_ride=True)


def level(d, name, free_ride=False):
    n = d["level"]
    assert free_ride or d["scene"] == "Level%d" % n, "a level's scene is named after its number"
    finish = {"type": "FinishTrigger", "fields": {
        "winPanel": "HUD/WinPanel", "cashText": "HUD/WinPanel/Window/CashText",
        "coinsEarnedText": "HUD/WinPanel/Window/CoinsText", "distanceText": "HUD/WinPanel/Window/DistanceText",
        "timeTakenText": "HUD/WinPanel/Window/TimeText",
        "stars": ["HUD/WinPanel/Window/Star%d" % (k + 1) for k in range(3)],
        "rewardAmount": d["reward"], "levelNumber": n, "startPoint": "Spawn"}}
    course = Course(d.get("width", 10), night=d.get("look") == "Night")
    course.road(12, 0, "start")  # the spawn pad
    if not free_ride:
        # A little way down the first straight, so the start view shows it whole.
        ahead = copy.copy(course)
        ahead.x, _, ahead.z = course.at(0, 20)
        course.objects.append(ahead.gate("Start Gate", "START", "22D3EE",
                                         "@generated/materials/LedPanel?color=7BD92F", scroll=True))
    for piece in d["course"]:
        kind, args = piece[0], piece[1:]
        if kind == "straight":
            course.road(args[0], 0, "straight")
        elif kind == "slope":
            course.road(args[0], args[1], "slope")
        elif kind == "kicker":
            course.road(args[0], args[1], "kicker", checkpoint=False)
        elif kind == "jump":
            # Kicker, gap, landing back down to the run-up's height; a fall goes back to the
            # run-up (no checkpoint on the jump itself).
            gap, rise = args[0], args[1]
            course.road(10, rise, "kicker", checkpoint=False)
            course.pit(gap)
            course.advance(gap, waypoints=True)
            course.road(12, -rise, "landing", checkpoint=False)
        elif kind == "gap":
            course.advance(args[0], waypoints=True)
        elif kind == "barrier":
            course.barrier()
        elif kind == "sweeper":
            course.sweeper(args[0])
        elif kind == "speed":
            course.speed = args[0]
        elif kind == "turn":
            course.turn(*args)
        elif kind == "arch":
            course.arch(args[0] if args else "CHECKPOINT")
        elif kind == "tunnel":
            course.tunnel(args[0])
        elif kind == "bridge":
            course.bridge(args[0], args[1] if len(args) > 1 else 4)
        elif kind == "cones":
            course.cones(args[0])
        elif kind == "crates":
            course.crates(args[0] if args else 2)
        elif kind == "containers":
            course.containers(args[0])
        elif kind == "doors":
            course.doors()
        elif kind == "ram":
            course.ram(args[0] if args else 1.5)
        elif kind == "halfpipe":
            course.halfpipe()
        elif kind == "rollerdoor":
            course.rollerdoor()
        elif kind == "party":
            course.party()
        elif kind == "switch":
            course.switch(args[0] if args else 3)
        elif kind == "turret":
            course.turret()
        elif kind == "hammer":
            course.hammer(args[0] if args else 1.4)
        elif kind == "surface":
            course.surface = args[0]
        elif kind == "width":
            course.width = args[0]
        elif kind == "finish":
            course.finish({"finish": finish})
        else:
            raise ValueError("%s: unknown piece %r" % (name, kind))
    if course.pending_switch:
        raise ValueError("%s: a switch without a crate wall after it" % name)
    night = d.get("look") == "Night"
    objs = [header(name),
            {"name": "Look", "components": [{"type": "RenderSettings", "fields": {"look": d.get("look", "Day")}}]
             + ([{"type": "WeatherLook"}] if free_ride else [])},
            {"name": "ZVK_SceneManager", "components": [{"type": "ZVK_SceneManager"}]},
            {"name": "ZVK_InputManager", "components": [{"type": "ZVK_InputManager"}]},
            {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "fields": {
                "type": "Directional", "intensity": 0.35 if night else 1.1, "shadows": "Soft",
                "color": hex_color("8FA8FF") if night else hex_color("FFF4E0")}}]},
            {"name": "ZVK Camera", "components": [{"type": "ZVK_Camera", "fields": {
                # A little further and higher than the default, so the road ahead reads.
                "TPSAutoFocus": False, "TPSDistance": 7.2, "TPSHeight": 2.3, "TPSPitch": 9,
                "useTopCameraMode": True}}], "children": [{"name": "Pivot", "children": [
                {"name": "Main Camera", "tag": "MainCamera", "components": [
                    {"type": "Camera", "fields": {"fieldOfView": 50, "nearClipPlane": 0.1, "farClipPlane": 1500,
                                                  "clearFlags": "Skybox"}},
                    {"type": "AudioListener"}]}]}]},
            {"name": "Ground", "position": [0, -0.52, 0], "components": [
                {"type": "BoxCollider", "fields": {"size": [3000, 1, 3000],
                                                   "sharedMaterial": "@ZVK Assets/Surfaces/Grass"}}],
             "children": [visual("Visual", "@kit/plane?width=3000&length=3000&cell=60",
                                 "@generated/materials/Grass", (0, 0.5, 0))]},
            {"name": "Spawn", "position": [0, 0.3, 4]},
            {"name": "Spawner", "components": [{"type": "VehicleSpawner", "fields": {
                "vehiclePrefabs": VEHICLES, "spawnPoint": "Spawn"}}]},
            {"name": "Course", "children": course.objects},
            {"name": "Dressing", "children": course.decor},
            {"name": "Flow", "components": [
                {"type": "UIControls"},
                {"type": "PanelSceneLoader", "fields": {"loadingPanel": "Overlay/Loading", "loadingBar": "Overlay/Loading/Bar",
                                                         "loadingText": "Overlay/Loading/Percent"}},
                {"type": "FadeScreen", "fields": {"fadeImage": "Overlay/Fade", "fadeDuration": 0.6}},
            ] + ([] if free_ride else [
                {"type": "LevelTimer", "fields": {"totalTime": d["time"], "timerText": "HUD/TimerBox/TimerText",
                                                  "gameOverPanel": "HUD/GameOver"}}]) + [
                {"type": "Pause", "fields": {"pauseMenuUI": "HUD/PausePanel"}},
                navigator(pause="Flow", modal=["HUD/PausePanel"] if free_ride else
                          ["HUD/PausePanel", "HUD/WinPanel", "HUD/GameOver"])]},
            music_player(n % 9 if not free_ride else len(d["scene"]) % 9, ui="HUD/MusicControls"),
            free_hud(d) if free_ride else hud(d),
            {"template": "UI/Driving Canvas", "children": [{"template": "UI/Dashboard", "name": "Dashboard"}]},
            {"template": "World/Minimap Camera"},
            loading_overlay()]
    # Course length for the notes, kept in the header's name so it shows in the dump.
    objs[0]["name"] += " (course %d m)" % round(course.length)
    flow = next(o for o in objs if o["name"] == "Flow")
    flow["components"].append({"type": "FallReset", "fields": {"startPoint": "Spawn"}})
    scene = {"objects": objs}
    if free_ride:
        return scene
    route = {"scene": d["scene"], "time": d["time"], "length": round(course.length), "points": course.route}
    if d.get("overview"):
        return scene, route, overview(objs, course)
    return scene, route


def overview(objs, course):
    """The same level seen from above its middle, without the interface: a showcase scene."""
    xs = [p[0] for p in course.route]
    zs = [p[2] for p in course.route]
    cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
    span = max(max(xs) - min(xs), max(zs) - min(zs))
    keep = [copy.deepcopy(o) for o in objs
            if o.get("name") not in ("ZVK Camera", "HUD", "Overlay", "Flow", "Spawner") and "template" not in o]
    for o in keep:
        for c in o.get("children", []):
            if c.get("name") == "Finish":
                c["components"] = [x for x in c["components"] if x["type"] != "FinishTrigger"]
    for o in keep:
        if o.get("name") == "Look":  # a clear view from far above: no distance fog
            o["components"][0]["fields"]["fog"] = False
    # From the side of the course's long axis, looking across it and down.
    along_x = (max(xs) - min(xs)) > (max(zs) - min(zs))
    pos = (cx, span * 0.32 + 30, cz - span * 0.62) if along_x else (cx - span * 0.62, span * 0.32 + 30, cz)
    rot = [32, 0, 0] if along_x else [32, 90, 0]
    cam = {"name": "Overview Camera", "tag": "MainCamera", "position": r3(pos),
           "rotation": rot, "components": [
               {"type": "Camera", "fields": {"fieldOfView": 55, "farClipPlane": 3000, "clearFlags": "Skybox"}}]}
    return {"objects": keep + [cam]}
