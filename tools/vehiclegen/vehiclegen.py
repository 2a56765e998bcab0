#!/usr/bin/env python3
"""vehiclegen: writes the six DJ vehicles from their short descriptions in
tools/vehiclegen/desc/*.json.

    python3 tools/vehiclegen/vehiclegen.py            # (re)write the outputs
    python3 tools/vehiclegen/vehiclegen.py --check    # exit 1 and list the files that are stale
    python3 tools/vehiclegen/vehiclegen.py --out DIR  # write below DIR instead of the repository

Per vehicle <id>: the drivable template assets/templates/Vehicles/<id>.json, its shop
display template Vehicles/Display/<id>.json, its body measurements
assets/resources/Vehicles/<id>.json (read by the "@models/Vehicles/<id>/..." builders of
src/vehicle/models, so the mesh and the template come from the same numbers) and its
showcase scenes (Showcase/Showroom_<id>, Showroom_<id>_Night, Drive_<id>). Also the bulb
materials of the DJ lights and the shop's list assets/resources/Economy/Vehicles.json (in
the descriptions' "order").

The components every vehicle shares (sound slots, wheel friction, lamps, exhaust, camera
rigs) are taken from the sample car's template, assets/templates/Vehicles/SampleCar.json,
and only moved and resized here: one place for them.
"""
import copy
import json
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent))
import generated  # noqa: E402
import customizer  # noqa: E402

ROOT = HERE.parents[1]
DESC = HERE / "desc"
SAMPLE = ROOT / "assets" / "templates" / "Vehicles" / "SampleCar.json"
WHEELS = ("FL", "FR", "RL", "RR")
HEADER = "Made by tools/vehiclegen/vehiclegen.py from desc/%s"


def r3(v):
    return [round(float(x), 3) for x in v]


def rgb(hexstr, a=1.0):
    h = hexstr.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)] + [a]


def keyed(keys, z):
    """The shell's top line at z: smoothstep between (z, y) keys (as the C++ builder)."""
    if z <= keys[0][0]:
        return keys[0][1]
    for (z0, y0), (z1, y1) in zip(keys, keys[1:]):
        if z <= z1:
            f = (z - z0) / (z1 - z0) if z1 > z0 else 1
            f = f * f * (3 - 2 * f)
            return y0 + (y1 - y0) * f
    return keys[-1][1]


def mesh(name, sharedMesh, materials, pos=(0, 0, 0), rot=None, tag=None, shadows=True, extra=None, children=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    o["position"] = r3(pos)
    if rot:
        o["rotation"] = r3(rot)
    rend = {"sharedMaterials": materials}
    if not shadows:
        rend["castShadows"] = False
    o["components"] = [{"type": "MeshFilter", "fields": {"sharedMesh": sharedMesh}},
                       {"type": "MeshRenderer", "fields": rend}] + (extra or [])
    if children:
        o["children"] = children
    return o


def light(name, kind, color, intensity, rng, pos, rot=None, tag=None, spot=None, halo=0.6):
    f = {"type": kind, "color": rgb(color), "intensity": intensity, "range": rng, "halo": halo}
    if spot:
        f["spotAngle"] = spot
    o = {"name": name}
    if tag:
        o["tag"] = tag
    o["position"] = r3(pos)
    if rot:
        o["rotation"] = r3(rot)
    o["components"] = [{"type": "Light", "fields": f}]
    return o


def bulb(color):
    return "@Vehicles/Materials/Bulb_" + color.upper()


def bulb_material(color):
    """A DJ bulb: unlit and alpha blended, so the light groups' fades and the music's
    rainbow show on it."""
    return {"type": "Material", "fields": {
        "shader": "Unlit", "renderMode": "Transparent",
        "colors": [{"name": "_Color", "value": rgb(color)}]}}


class Vehicle:
    """One vehicle's layout, measured from its description."""

    def __init__(self, d):
        self.d = d
        self.id = d["id"]
        b = d["body"]
        self.L, self.W = b["length"], b["width"]
        self.front, self.rear = self.L / 2, -self.L / 2
        self.bottom = b["bottom"]
        self.top = b["top"]
        self.cabin = b.get("cabin", [])
        self.roof_span = b.get("roof", [0, 0])
        w = d["wheels"]
        self.wr, self.ww = w["radius"], w["width"]
        self.wx = w["track"] / 2
        self.fz, self.rz = w["front"], w["rear"]
        self.travel = w.get("travel", 0.2)
        self.belt = max(y for _, y in self.top)
        blocks = b.get("blocks", [])
        tops = [bl["center"][1] + bl["size"][1] / 2 for bl in blocks]
        self.roof_y = max([c[1] for c in self.cabin] + tops + [self.belt]) + (0.03 if self.cabin else 0)
        self.roof_z = (self.roof_span[0] + self.roof_span[1]) / 2 if self.roof_span[1] > self.roof_span[0] else 0
        self.height = self.roof_y
        self.speakers = b.get("speakers", [])

    def path(self, rel):
        return self.id + "/" + rel

    def wheel_pos(self, name, y):
        x = -self.wx if name[1] == "L" else self.wx
        z = self.fz if name[0] == "F" else self.rz
        return [x, y, z]

    def deck_y(self, z):
        return keyed(self.top, z)

    def mounts(self):
        m = {"Spoiler": [0, self.deck_y(self.rear + 0.3), self.rear + 0.3],
             "Siren": [0, self.roof_y, (self.roof_span[1] - 0.2) if self.roof_span[1] > self.roof_span[0] else self.front - 1.0],
             "Roof": [0, self.roof_y, self.roof_z]}
        if "hitch" in self.d:
            m["Hitch"] = self.d["hitch"]
        return {k: r3(v) for k, v in m.items()}


def mount(name, position):
    """An empty mount point; the tow point carries the trigger a trailer's hitch couples to."""
    o = {"name": name, "position": position}
    if name == "Hitch":
        o["components"] = [{"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 0.3}},
                           {"type": "ZVK_TrailerAttachPoint"}]
    return o


# ---- the shared component setups, from the sample car ----

SAMPLE_TEXT = None


def sample():
    global SAMPLE_TEXT
    if SAMPLE_TEXT is None:
        SAMPLE_TEXT = SAMPLE.read_text()
    return json.loads(SAMPLE_TEXT)


def child(obj, name):
    return next(c for c in obj["children"] if c["name"] == name)


def comp(obj, kind):
    return next(c for c in obj["components"] if c["type"] == kind)


def renamed(obj, vid):
    """A deep copy of a sample-car object with its references moved to vehicle `vid`."""
    return json.loads(json.dumps(obj).replace('"SampleCar/', '"%s/' % vid))


def controller(v):
    sc = comp(sample(), "ZVK_CarControllerV4")
    f = copy.deepcopy(sc["fields"])
    vid = v.id
    for w in WHEELS:
        full = {"F": "Front", "R": "Rear"}[w[0]] + {"L": "Left", "R": "Right"}[w[1]]
        f[full + "WheelTransform"] = vid + "/Wheel Models/" + w
        f[full + "WheelCollider"] = vid + "/Wheel Colliders/" + w
    f["COM"] = vid + "/COM"
    h = v.d["handling"]
    e = h["engine"]
    f["wheelTypeChoise"] = h["drive"]
    f["minEngineRPM"], f["maxEngineRPM"] = e["min_rpm"], e["max_rpm"]
    f["maxEngineTorque"], f["maxEngineTorqueAtRPM"] = e["torque"], e["peak_rpm"]
    f["engineTorqueCurve"] = [[e["min_rpm"], round(e["torque"] * 0.5, 1)], [e["peak_rpm"], e["torque"]],
                              [e["max_rpm"], round(e["torque"] / 1.5, 1)]]
    f["gearShiftUpRPM"] = e.get("shift_up", round(e["max_rpm"] * 0.93))
    f["gearShiftDownRPM"] = e.get("shift_down", round(e["max_rpm"] * 0.5))
    f["finalRatio"] = h["final"]
    f["totalGears"] = len(h["gears"])
    # Up-shift speeds: where the engine would reach its limit in each gear, times a share,
    # on the driven wheels' circumference.
    gears = []
    for ratio in h["gears"]:
        top = v.wr * 6.2832 * (e["max_rpm"] / (ratio * h["final"])) * 60 / 1000
        gears.append({"maxRatio": ratio, "maxSpeed": round(top), "targetSpeedForNextGear": round(top * 0.6)})
    f["gears"] = gears
    f["brakeTorque"] = h["brake_torque"]
    f["steerAngle"] = h.get("steer_angle", 40)
    f["highspeedsteerAngle"] = h.get("high_speed_steer_angle", 5)
    if "top_speed" in h:
        f["limitMaxSpeed"], f["limitMaxSpeedAt"] = True, h["top_speed"]
    f["antiRollFrontHorizontal"] = h.get("anti_roll", 1000)
    f["antiRollRearHorizontal"] = h.get("anti_roll", 1000)
    f["SteeringWheel"] = vid + "/Body/Steering Wheel"
    f["steeringWheelRotateAround"] = "ZAxis"
    for k, val in h.get("extra", {}).items():
        f[k] = val
    return {"type": "ZVK_CarControllerV4", "fields": f}


def wheel_objects(v):
    s = sample()
    models, colliders = child(s, "Wheel Models"), child(s, "Wheel Colliders")
    h = v.d["handling"]
    out_models, out_colliders = [], []
    for w in WHEELS:
        m = renamed(child(models, w), v.id)
        m["position"] = r3(v.wheel_pos(w, v.wr))
        comp(m, "MeshFilter")["fields"]["sharedMesh"] = "@models/Vehicles/%s/Wheel" % v.id
        comp(m, "MeshRenderer")["fields"]["sharedMaterials"] = ["@generated/materials/Rubber", v.d["paint"].get("rim_material", "@generated/materials/Chrome")]
        out_models.append(m)
        c = renamed(child(colliders, w), v.id)
        c["position"] = r3(v.wheel_pos(w, v.wr + v.travel / 2))
        wf = comp(c, "WheelCollider")["fields"]
        wf["radius"] = v.wr
        wf["mass"] = round(40 * (v.wr / 0.35) ** 2)
        wf["suspensionDistance"] = v.travel
        wf["suspensionSpring"] = {"spring": h["spring"], "damper": h["damper"], "targetPosition": 0.5}
        if "friction" in h:
            for key in ("forwardFriction", "sidewaysFriction"):
                wf[key]["stiffness"] = h["friction"]
        comp(c, "ZVK_WheelCollider")["fields"]["wheelWidth"] = v.ww
        out_colliders.append(c)
    return ({"name": "Wheel Models", "children": out_models},
            {"name": "Wheel Colliders", "children": out_colliders})


def camera_mounts(v):
    s = renamed(child(sample(), "Camera Mounts"), v.id)
    cab_front = v.cabin[-1][0] if v.cabin else v.front - 1.0
    hood = child(s, "Hood Camera")
    hood["position"] = r3([0, v.deck_y(cab_front + 0.2) + 0.16, cab_front + 0.22])
    child(s, "Wheel Camera")["position"] = r3([-(v.W / 2 + 0.35), v.wr + 0.25, v.rz + 0.975])
    k = max(1.0, v.L / 4.2)
    child(s, "Fixed Camera")["position"] = r3([4 * k, 1.5 + 0.5 * (v.height - 1.45), 12 * k])
    child(s, "Cinematic Camera")["position"] = r3([0, 1.4 + 0.6 * (v.height - 1.45), 10 * k])
    return s


def lamps(v):
    """The sample car's lamps at this body's corners."""
    s = renamed(child(sample(), "Lights"), v.id)
    hw = v.W / 2
    hy, ty = v.d["body"]["head_y"], v.d["body"]["tail_y"]
    place = {"Head Light": ([0.62 * hw, hy, v.front - 0.05]),
             "Brake Light": ([0.64 * hw, ty, v.rear - 0.03]),
             "Reverse Light": ([0.3 * hw, ty - 0.2, v.rear - 0.04]),
             "Indicator Front": ([hw - 0.1, hy, v.front - 0.09]),
             "Indicator Rear": ([hw - 0.08, ty + 0.1, v.rear - 0.03])}
    for lamp in s["children"]:
        for prefix, (x, y, z) in place.items():
            if lamp["name"].startswith(prefix):
                side = -1 if lamp["name"].endswith("Left") else 1
                lamp["position"] = r3([side * x, y, z])
    return s


def exhaust(v):
    e = renamed(child(sample(), "Exhaust"), v.id)
    e["position"] = r3([0.55 * v.W / 2, v.bottom + 0.04, v.rear - 0.02])
    return e


# ---- the DJ show's parts ----

def dj_lights(v):
    d = v.d["dj"]
    hw = v.W / 2
    c1, c2, c3, c4 = d["colors"]
    out = []
    # "DJLight": LED bars along both sides (they follow the music's rainbow).
    bar_len = round(d.get("bar_length", (v.fz - v.rz) * 0.62), 3)
    bar_y = d.get("bar_y", v.bottom + 0.28)
    bar_z = d.get("bar_z", (v.fz + v.rz) / 2)
    for side, nm in ((-1, "Left"), (1, "Right")):
        out.append(mesh("LED Bar " + nm, "@kit/roundedbox?size=0.04,0.06,%s&radius=0.02&segments=2" % bar_len,
                        [bulb(c1)], (side * (hw + 0.02), bar_y, bar_z), tag="DJLight", shadows=False))
    out.append(light("LED Bar Glow", "Point", c1, 2.5, 8, (0, bar_y + 0.3, bar_z), tag="DJLight", halo=0))
    # "DJLight2": roof strobes, a pod and a spot at each roof corner.
    sy = v.roof_y + 0.05
    for i, (x, z) in enumerate(d["strobes"]):
        side = -1 if x < 0 else 1
        out.append(mesh("Strobe %d" % (i + 1), "@kit/cylinder?radius=0.07&height=0.1&segments=16", [bulb(c2)],
                        (x, z[1] if isinstance(z, list) else sy, z[0] if isinstance(z, list) else z),
                        tag="DJLight2", shadows=False))
        zz = z[0] if isinstance(z, list) else z
        yy = z[1] if isinstance(z, list) else sy
        out.append(light("Strobe Spot %d" % (i + 1), "Spot", c2, 4, 16, (x, yy + 0.12, zz), rot=(-35, side * 60, 0),
                         tag="DJLight2", spot=50, halo=1.0))
    # "DJLight3": underglow strips below the sills and their light on the road.
    gl = round((v.fz - v.rz) - 2 * v.wr - 0.2, 3)
    for side, nm in ((-1, "Left"), (1, "Right")):
        out.append(mesh("Underglow " + nm, "@kit/roundedbox?size=0.05,0.03,%s&radius=0.012&segments=1" % max(gl, 0.4),
                        [bulb(c3)], (side * (hw - 0.12), v.bottom - 0.03, (v.fz + v.rz) / 2), tag="DJLight3", shadows=False))
        out.append(light("Underglow Light " + nm, "Point", c3, 3, 5, (side * (hw - 0.2), 0.12, (v.fz + v.rz) / 2),
                         tag="DJLight3", halo=0))
    # "DJLight4": LED rings round the loudspeakers.
    for i, sp in enumerate(v.speakers):
        x, y, z, r = sp["at"] + [sp["radius"]]
        facing = sp.get("facing", [0, 0, -1])
        rot = [0, 0, 90] if abs(facing[0]) > 0.5 else ([90, 0, 0])
        at = [x + 0.02 * facing[0], y + 0.02 * facing[1], z + 0.02 * facing[2]]
        out.append(mesh("Speaker Ring %d" % (i + 1), "@kit/torus?radius=%s&tube=%s&segments=32&sides=6" % (round(r * 1.12, 3), round(r * 0.07, 3)),
                        [bulb(c4)], at, rot=rot, tag="DJLight4", shadows=False))
    if v.speakers:
        sp = v.speakers[0]
        out.append(light("Speaker Glow", "Point", c4, 2.5, 7, (0, sp["at"][1], sp["at"][2] + 0.6 * sp.get("facing", [0, 0, -1])[2]),
                         tag="DJLight4", halo=0))
    return {"name": "DJ Lights", "children": out}


def music(v):
    return {"name": "DJ Music", "position": r3([0, v.belt, 0]), "components": [
        {"type": "AudioSource", "fields": {"clip": "@audio/" + v.d["dj"].get("music", "music_festival_lights"),
                                           "loop": True, "playOnAwake": False, "volume": 0.8, "spatialBlend": 1,
                                           "minDistance": 5, "maxDistance": 60}},
        {"type": "DJLightRainbowSync", "fields": {"musicSource": v.path("DJ Music"), "hueShiftSpeed": 0.3}}]}


def name_sign(v):
    s = v.d["dj"]["sign"]
    w = s["width"]
    return mesh("Name Sign", "@kit/panel?width=%s&height=%s&depth=0.05" % (w, round(w * 0.24, 3)),
                ["@generated/materials/Plastic?color=16182A"], s["at"], rot=s.get("rotation"), children=[
                    {"name": "Name", "position": [0, 0, -0.035], "components": [
                        {"type": "TextMesh", "fields": {"fontSize": 64, "characterSize": round(w * 0.02, 4),
                                                        "color": rgb(v.d["dj"]["colors"][3])}},
                        {"type": "DJNameDisplay", "fields": {"glowColor": rgb(v.d["dj"]["colors"][3]), "glowPower": 1.5}}]}])


def dancer_stand(v):
    s = v.d["dj"]["dancer"]
    o = {"name": "Dancer Stand", "position": r3(s["at"])}
    if s.get("plate", True):
        o["children"] = [
            mesh("Plate", "@kit/cylinder?radius=0.3&height=0.06&segments=24", ["@generated/materials/Chrome"], (0, 0.03, 0)),
            mesh("Dancer", "@kit/cone?radius=0.12&height=0.5&segments=12", ["@generated/materials/Plastic?color=" + v.d["dj"]["colors"][1]],
                 (0, 0.31, 0), extra=[{"type": "Rotate", "fields": {"speed": 90}}], children=[
                     mesh("Head", "@kit/sphere?radius=0.09&rings=8&segments=12", ["@generated/materials/Plastic?color=FFC727"], (0, 0.32, 0))])]
    return o


def steering_wheel(v):
    sw = v.d["body"]["steering_wheel"]
    return {"name": "Steering Wheel", "position": r3(sw), "rotation": [25, 0, 0], "children": [
        mesh("Rim", "@kit/torus?radius=0.17&tube=0.02&segments=24&sides=8", ["@generated/materials/Plastic?color=1E1F24"],
             rot=(90, 0, 0)),
        mesh("Hub", "@kit/cylinder?radius=0.05&height=0.06&segments=12", ["@generated/materials/Plastic?color=" + v.d["paint"]["accent"]],
             rot=(90, 0, 0))]}


def shell_materials(v):
    p = v.d["paint"]
    return ["@generated/materials/CarPaint?color=" + p["body"], "@generated/materials/Plastic?color=1E1F24",
            "@ZVK Assets/Materials/Glass", "@generated/materials/Neon?color=FFF4E0", "@generated/materials/Neon?color=FF2A1A",
            "@generated/materials/Rubber", "@generated/materials/Plastic?color=" + p["accent"],
            "@generated/materials/Plastic?color=3A3D48"]


def template(v, desc_name):
    s = sample()
    h = v.d["handling"]
    rb = copy.deepcopy(comp(s, "Rigidbody"))
    rb["fields"]["mass"] = h["mass"]
    col = v.d["body"].get("collider", [v.bottom, (v.belt + v.roof_y) / 2])
    box = {"type": "BoxCollider", "fields": {"center": r3([0, (col[0] + col[1]) / 2, 0]),
                                             "size": r3([v.W, col[1] - col[0], v.L])}}
    models, colliders = wheel_objects(v)
    mounts = v.mounts()
    children = [
        {"name": "Body", "children": [
            mesh("Shell", "@models/Vehicles/%s/Body" % v.id, shell_materials(v)),
            steering_wheel(v)]},
        {"name": "COM", "position": r3(h["com"])},
        models, colliders, camera_mounts(v), lamps(v), exhaust(v), dj_lights(v), music(v), name_sign(v),
        dancer_stand(v),
        {"name": "Mounts", "children": [mount(k, p) for k, p in mounts.items()]},
    ]
    layout = {"id": v.id, "name": v.d["name"], "kind": v.d["kind"], "length": v.L, "width": v.W,
              "height": round(v.height, 3), "roof_y": round(v.roof_y, 3), "rear_z": v.rear, "front_z": v.front,
              "wheel_radius": v.wr, "wheel_width": v.ww,
              "wheels": {w: r3(v.wheel_pos(w, v.wr)) for w in WHEELS},
              "body": "Body/Shell", "wheel_models": "Wheel Models", "mounts": mounts,
              "paint": v.d["paint"]["body"], "accent": v.d["paint"]["accent"]}
    children += customizer.customizer_objects(layout)
    # The first child names the tool and description that made the file.
    return {"name": v.id, "layer": "ZVK_Vehicle", "components": [rb, box, controller(v)],
            "children": [{"name": HEADER % desc_name}] + children}


def display(v, desc_name):
    """The shop's display model: the drivable template with its physics and control off."""
    ov = [{"component": "Rigidbody", "fields": {"isKinematic": True, "detectCollisions": False}},
          {"component": "BoxCollider", "enabled": False},
          {"component": "ZVK_CarControllerV4", "enabled": False}]
    for w in WHEELS:
        for kind in ("WheelCollider", "ZVK_WheelCollider"):
            ov.append({"path": "Wheel Colliders/" + w, "component": kind, "enabled": False})
    return {"template": "Vehicles/" + v.id, "name": v.id, "overrides": ov}


def shape(v):
    b = v.d["body"]
    blocks = b.get("blocks", [])
    f = {"kind": v.d["kind"], "length": v.L, "width": v.W, "bottomY": v.bottom, "frontAxleZ": v.fz, "rearAxleZ": v.rz,
         "wheelX": v.wx, "wheelRadius": v.wr, "wheelWidth": v.ww, "archRadius": round(v.wr + 0.08, 3),
         "top": v.top, "cabin": v.cabin, "roofSpan": v.roof_span, "pillars": b.get("pillars", []),
         "headLightY": b["head_y"], "tailLightY": b["tail_y"],
         "blockCenters": [bl["center"] for bl in blocks], "blockSizes": [bl["size"] for bl in blocks],
         "blockMaterials": [bl.get("material", 0) for bl in blocks],
         "speakers": [sp["at"] + [sp["radius"]] for sp in v.speakers],
         "speakerFacing": [sp.get("facing", [0, 0, -1]) for sp in v.speakers],
         "rimColor": rgb(v.d["paint"].get("rim", "DCDEE5"))}
    return {"type": "DJVehicleShape", "fields": f}


# ---- showcase scenes ----

def showroom(v, night, desc_name):
    look = "Night" if night else "Day"
    objs = [{"name": HEADER % desc_name},
            {"name": "Render Settings", "components": [{"type": "RenderSettings", "fields": {"look": look}}]},
            {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "fields": {
                "type": "Directional", "intensity": 0.35 if night else 1.15, "shadows": "Soft",
                "color": rgb("8FA8FF") if night else rgb("FFF4E0")}}]}]
    k = 0.82 * max(1.0, (v.L + 1.5) / 5.0)
    # A three-quarter view of the front left.
    objs.append({"name": "Main Camera", "tag": "MainCamera", "position": r3([-4.4 * k, 1.0 + 0.8 * k + 0.3 * v.height, 5.2 * k]),
                 "rotation": [14, 140, 0], "components": [
                     {"type": "Camera", "fields": {"fieldOfView": 45, "nearClipPlane": 0.1, "farClipPlane": 500, "clearFlags": "Skybox"}}]})
    objs.append(mesh("Floor", "@kit/plane?width=80&length=80&cell=8", ["@generated/materials/Concrete"], (0, -0.01, 0)))
    stage_r = round(v.L * 0.62 + 0.4, 3)
    objs.append(mesh("Stage", "@kit/cylinder?radius=%s&height=0.12&segments=64" % stage_r, ["@generated/materials/Plastic?color=2A2F4A"], (0, 0.06, 0)))
    objs.append(mesh("Stage Ring", "@kit/torus?radius=%s&tube=0.04&segments=96&sides=8" % stage_r, ["@generated/materials/Neon?color=FF3FA4"], (0, 0.1, 0)))
    if night:
        for i, (x, z, c) in enumerate([(-6, 4, "8A3FFF"), (6, 4, "22D3EE"), (0, -7, "FF3FA4")]):
            objs.append(light("Stage Light %d" % (i + 1), "Point", c, 2.5, 14, (x, 4, z), halo=0.6))
    # The shop's display model (physics off), standing on the stage.
    car = {"template": "Vehicles/Display/" + v.id, "name": v.id, "position": [0, 0.12, 0], "rotation": [0, 0, 0]}
    objs.append(car)
    if not night:
        # The light-group switches put every group out before the first frame.
        objs.append({"name": "DJ Switches", "components": [{"type": t} for t in (
            "DJLightToggleButton", "DJLight2ToggleButton", "DJLight3ToggleButton", "DJLight4ToggleButton")]})
    else:
        objs.append({"name": "Show Music", "components": [
            {"type": "AudioSource", "fields": {"clip": "@audio/" + v.d["dj"].get("music", "music_festival_lights"),
                                               "loop": True, "playOnAwake": True, "volume": 0.6}},
            {"type": "DJLightRainbowSync", "fields": {"musicSource": "Show Music"}}]})
    return {"objects": objs}


def drive(v, desc_name):
    """The vehicle on a straight asphalt road with the chase camera, the music and the
    dashboard: the driving view (and the scripted launch's sound)."""
    objs = [
        {"name": HEADER % desc_name},
        {"name": "ZVK_SceneManager", "components": [{"type": "ZVK_SceneManager"}]},
        {"name": "ZVK_InputManager", "components": [{"type": "ZVK_InputManager"}]},
        {"name": "Render Settings", "components": [{"type": "RenderSettings", "fields": {"look": "Day"}}]},
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "fields": {
            "type": "Directional", "intensity": 1.15, "shadows": "Soft", "color": rgb("FFF4E0")}}]},
        {"name": "ZVK Camera", "components": [{"type": "ZVK_Camera", "fields": {
            "TPSAutoFocus": False, "TPSDistance": round(4.5 + 0.8 * v.L, 2), "TPSHeight": round(1.4 + 0.9 * v.height, 2), "TPSPitch": 13}}],
         "children": [{"name": "Pivot", "children": [
             {"name": "Main Camera", "tag": "MainCamera", "components": [
                 {"type": "Camera", "fields": {"fieldOfView": 50, "nearClipPlane": 0.1, "farClipPlane": 1500, "clearFlags": "Skybox"}},
                 {"type": "AudioListener"}]}]}]},
        {"name": "Ground", "position": [0, -0.5, 0], "components": [
            {"type": "BoxCollider", "fields": {"size": [400, 1, 3000], "sharedMaterial": "@ZVK Assets/Surfaces/Asphalt"}}],
         "children": [mesh("Road", "@kit/plane?width=14&length=3000&cell=50", ["@generated/materials/AsphaltLane"], (0, 0.5, 0)),
                      mesh("Verge", "@kit/plane?width=400&length=3000&cell=100", ["@generated/materials/Grass"], (0, 0.49, 0))]},
        {"name": "Music", "components": [
            {"type": "AudioSource", "fields": {"clip": "@audio/" + v.d["dj"].get("music", "music_festival_lights"),
                                               "loop": True, "playOnAwake": True, "volume": 0.5}}]},
        {"template": "UI/Driving Canvas", "children": [{"template": "UI/Dashboard", "name": "Dashboard"}]},
        {"template": "Vehicles/" + v.id, "name": v.id, "tag": "Player", "position": [0, 0.05, -1400]},
    ]
    return {"objects": objs}


def load_descs():
    out = []
    for p in sorted(DESC.glob("*.json")):
        out.append((p.name, json.loads(p.read_text())))
    out.sort(key=lambda nd: nd[1]["order"])
    return out


def dumps(obj):
    return json.dumps(obj, indent=1, ensure_ascii=False) + "\n"


def build_all():
    files = {}
    colors = set()
    catalog = []
    for desc_name, d in load_descs():
        v = Vehicle(d)
        files["assets/templates/Vehicles/%s.json" % v.id] = template(v, desc_name)
        files["assets/templates/Vehicles/Display/%s.json" % v.id] = display(v, desc_name)
        files["assets/resources/Vehicles/%s.json" % v.id] = shape(v)
        files["assets/scenes/Showcase/Showroom_%s.json" % v.id] = showroom(v, False, desc_name)
        files["assets/scenes/Showcase/Showroom_%s_Night.json" % v.id] = showroom(v, True, desc_name)
        files["assets/scenes/Showcase/Drive_%s.json" % v.id] = drive(v, desc_name)
        colors.update(c.upper() for c in d["dj"]["colors"])
        catalog.append({"name": d["name"], "template": "Vehicles/" + v.id, "display": "Vehicles/Display/" + v.id,
                        "price": d["price"]})
    for c in sorted(colors):
        files["assets/resources/Vehicles/Materials/Bulb_%s.json" % c] = bulb_material(c)
    out = {rel: dumps(obj) for rel, obj in files.items()}
    # The shop's list, one vehicle a line as before.
    lines = ",\n ".join(json.dumps(e) for e in catalog)
    out["assets/resources/Economy/Vehicles.json"] = '{"type": "VehicleCatalog", "fields": {"vehicles": [\n ' + lines + "\n]}}\n"
    return out


def main():
    return generated.run("vehiclegen", "python3 tools/vehiclegen/vehiclegen.py", build_all, ROOT)


if __name__ == "__main__":
    sys.exit(main())
