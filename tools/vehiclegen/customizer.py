"""The customiser's part of every generated DJ vehicle template.

vehiclegen calls customizer_objects(vehicle) once per vehicle and appends the objects it
returns as children of the vehicle's root object. `vehicle` is the vehicle's description
with its measured layout (see vehiclegen.py: id, name, length, width, height, roof_y,
rear_z, front_z, wheel_radius, wheels, paths of the body and wheel objects, mounts, paint).

What it adds: one "Customizer" object holding ZVK_Customizer (the loadout saved under the
vehicle's id) and the eight managers below it — the body painter, wheel sets, the four
upgraders, three spoilers on the spoiler mount, two sirens on the siren mount, the
suspension and colour settings, four decal spots projected onto the body and the neon
under-glow projected onto the ground. Add-ons start hidden; the saved loadout shows them.
"""

SPOILERS = ["Lip", "Wing", "Ducktail"]
SIRENS = ["LightBar", "Beacon"]
DECALS = ["Star", "Ring", "Arrow", "Checker"]
NEONS = ["Pink", "Cyan", "Violet", "Lime", "Yellow", "Orange"]
DARK = "@generated/materials/Plastic?color=1E1F24"


def _r(v):
    return [round(x, 3) for x in v]


def _ref(root, path, component=None):
    full = root + "/Customizer/" + path
    return {"object": full, "component": component} if component else full


def _spoilers(v, root, paint):
    mount = v.get("mounts", {}).get("Spoiler", [0, v["height"] * 0.7, v["rear_z"] + 0.3])
    width = v["width"] * 0.86
    out = []
    for name in SPOILERS:
        out.append({"name": name, "active": False, "scale": [round(width, 3), 1, 1], "components": [
            {"type": "MeshFilter", "fields": {"sharedMesh": "@models/Customization/Spoilers/" + name}},
            {"type": "MeshRenderer", "fields": {"sharedMaterials": [paint, DARK]}},
            {"type": "ZVK_Customizer_Spoiler", "fields": {
                "bodyRenderer": _ref(root, "Spoilers/" + name, "MeshRenderer"), "index": 0}}]})
    return {"name": "Spoilers", "position": _r(mount), "components": [{"type": "ZVK_Customizer_SpoilerManager"}],
            "children": out}


def _sirens(v):
    mount = v.get("mounts", {}).get("Siren", [0, v["roof_y"], 0])
    lenses = [DARK, "@generated/materials/Neon?color=FF2A1A", "@generated/materials/Neon?color=2F6BFF"]
    bar_width = round(min(1.1, v["width"] * 0.6), 3)

    def lamp(name, color, x, y):
        return {"name": name, "position": [x, y, 0], "components": [{"type": "Light", "fields": {
            "type": "Point", "color": color, "intensity": 2.0, "range": 5, "halo": 0.5}}]}
    bar = {"name": "LightBar", "active": False, "components": [
        {"type": "MeshFilter", "fields": {"sharedMesh": "@models/Customization/Sirens/LightBar"}},
        {"type": "MeshRenderer", "fields": {"sharedMaterials": lenses}},
        {"type": "ZVK_Customizer_Siren"}],
        "scale": [bar_width, 1, 1],
        "children": [lamp("Red Lamp", [1, 0.16, 0.1, 1], -0.24, 0.12), lamp("Blue Lamp", [0.18, 0.42, 1, 1], 0.24, 0.12)]}
    beacon = {"name": "Beacon", "active": False, "components": [
        {"type": "MeshFilter", "fields": {"sharedMesh": "@models/Customization/Sirens/Beacon"}},
        {"type": "MeshRenderer", "fields": {"sharedMaterials": lenses}},
        {"type": "ZVK_Customizer_Siren"}],
        "children": [lamp("Blue Lamp", [0.18, 0.42, 1, 1], 0, 0.1)]}
    return {"name": "Sirens", "position": _r(mount), "components": [{"type": "ZVK_Customizer_SirenManager"}],
            "children": [bar, beacon]}


def _decals(v, root):
    L, W, H = v["length"], v["width"], v["height"]
    y = round(H * 0.48, 3)
    # Each spot looks at the body from outside (a projector looks along its +z).
    spots = [("Front", [0, y, v["front_z"] + 0.6], [0, 180, 0], [W * 0.5, H * 0.32]),
             ("Back", [0, y, v["rear_z"] - 0.6], [0, 0, 0], [W * 0.5, H * 0.32]),
             ("Left", [-W / 2 - 0.6, y, 0], [0, 90, 0], [L * 0.36, H * 0.36]),
             ("Right", [W / 2 + 0.6, y, 0], [0, -90, 0], [L * 0.36, H * 0.36])]
    children = []
    for name, pos, rot, size in spots:
        children.append({"name": name, "position": _r(pos), "rotation": rot, "active": False,
                         "components": [{"type": "ZVK_Customizer_Decal"}],
                         "children": [{"name": "Projector", "components": [{"type": "DecalProjector", "fields": {
                             "size": _r(size + [1.4]), "pivot": [0, 0, 0.7], "drawDistance": 500,
                             "sharedMaterials": ["@Customization/Decals/None"]}}]}]})
    fields = {"decals": ["@Customization/Decals/" + d for d in DECALS], "decal_Null": "@Customization/Decals/None"}
    for i, side in enumerate(["Front", "Back", "Left", "Right"]):
        fields["decal" + side] = _ref(root, "Decals/" + side, "ZVK_Customizer_Decal")
    return {"name": "Decals", "components": [{"type": "ZVK_Customizer_DecalManager", "fields": fields}],
            "children": children}


def _neon(v):
    # A shallow box just around the ground, so the wheels' sides stay out of the glow.
    projector = {"name": "Projector", "position": [0, 0.2, 0], "rotation": [90, 0, 0], "components": [
        {"type": "DecalProjector", "fields": {
            "size": _r([v["width"] + 1.1, v["length"] + 1.0, 0.45]), "pivot": [0, 0, 0.22], "drawDistance": 500,
            "maxAngle": 40, "sharedMaterials": ["@Customization/Neons/None"]}}]}
    return {"name": "Neons", "components": [{"type": "ZVK_Customizer_NeonManager", "fields": {
        "neons": ["@Customization/Neons/" + n for n in NEONS], "neon_Null": "@Customization/Neons/None"}}],
        "children": [{"name": "Neon", "active": False, "components": [{"type": "ZVK_Customizer_Neon"}],
                      "children": [projector]}]}


def customizer_objects(vehicle):
    """Object dicts (scene-file form) to add under the vehicle root."""
    v = vehicle
    root = v["id"]
    paint = "@generated/materials/CarPaint?color=" + v["paint"] if "paint" in v else "@generated/materials/CarPaint"
    upgraders = [{"name": n, "components": [{"type": "ZVK_Customizer_" + n}]}
                 for n in ("Engine", "Brake", "Handling", "Speed")]
    return [{"name": "Customizer", "components": [
        # One physics step after the first frame: every wheel has made its pivot by then.
        {"type": "ZVK_Customizer", "fields": {"saveFileName": root, "initializeMethod": "DelayedWithFixedUpdate"}}],
        "children": [
            {"name": "Paints", "components": [{"type": "ZVK_Customizer_PaintManager"}], "children": [
                {"name": "Paint_1", "components": [{"type": "ZVK_Customizer_Paint", "fields": {"paintMaterial": paint}}]}]},
            {"name": "Wheels", "components": [{"type": "ZVK_Customizer_WheelManager"}]},
            {"name": "Upgrades", "components": [{"type": "ZVK_Customizer_UpgradeManager"}], "children": upgraders},
            _spoilers(v, root, paint),
            _sirens(v),
            {"name": "Settings", "components": [{"type": "ZVK_Customizer_CustomizationManager"}]},
            _decals(v, root),
            _neon(v)]}]
