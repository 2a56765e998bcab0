"""The garage: the customiser's showroom around the player's selected vehicle.

A night showroom (white key lights so the paint reads, coloured rim lights, a dark
turntable so the neon glow shows), the vehicle the shop selected spawned on the showroom
spot, the orbit camera, and the customiser screen: eight category buttons on the left,
the chosen category's panel on the right, the test drive, shop, reset and back buttons.
"""
import json

from ui import *  # noqa: F401,F403
from levels import VEHICLES

CAT = "Canvas"
PAINTS = [("RED", "Red", RED), ("ORANGE", "Orange", ORANGE), ("GREEN", "Green", LIME), ("BLUE", "Blue", BLUE),
          ("PINK", "Pink", PINK), ("CYAN", "Cyan", CYAN), ("MAGENTA", "Magenta", VIOLET), ("BLACK", "Black", INK)]
WHEELS = ["STAR", "TURBINE", "DISH", "SPLIT"]
SPOILERS = ["LIP", "WING", "DUCKTAIL"]
SIRENS = ["LIGHT BAR", "BEACON"]
DECALS = ["Star", "Ring", "Arrow", "Checker"]
SPOTS = ["FRONT", "BACK", "LEFT", "RIGHT"]
NEONS = [("PINK", "Pink", PINK), ("CYAN", "Cyan", CYAN), ("VIOLET", "Violet", VIOLET), ("LIME", "Lime", LIME),
         ("YELLOW", "Yellow", YELLOW), ("ORANGE", "Orange", ORANGE)]
# name, label, panel key, the manager the customizer must carry (canvas field)
CATEGORIES = [("PaintButton", "PAINT", "Paint", "bodyPaintButton", "colorClass"),
              ("WheelsButton", "WHEELS", "Wheels", "rimButton", "wheelClass"),
              ("UpgradesButton", "UPGRADES", "Upgrades", "upgradeButton", "upgradesClass"),
              ("SpoilersButton", "SPOILERS", "Spoilers", "spoilersButton", "spoilerClass"),
              ("SirensButton", "SIRENS", "Sirens", "sirensButton", "sirenClass"),
              ("DecalsButton", "DECALS", "Decals", "decalsButton", "decalsClass"),
              ("NeonButton", "NEON", "Neon", "neonsButton", "neonsClass"),
              ("TuningButton", "TUNING", "Tuning", "customizationButton", "modificationClass")]
SLIDERS = [("Front camber", "Cambers_Front", -6, 6), ("Rear camber", "Cambers_Rear", -6, 6),
           ("Front springs", "SuspensionSprings_Front", 20000, 90000),
           ("Rear springs", "SuspensionSprings_Rear", 20000, 90000),
           ("Front ride height", "SuspensionTargets_Front", 0.1, 0.9),
           ("Rear ride height", "SuspensionTargets_Rear", 0.1, 0.9)]
PANEL_W, PANEL_H = 430, 500


def panel_path(key):
    return "%s/Panels/%s" % (CAT, key)


def grid_button(name, label, calls, i, color, cols=2, top=-70, height=58, extra=None, children=None):
    col, row = i % cols, i // cols
    w = (PANEL_W - 40 - (cols - 1) * 12) / cols
    r = rect((20 + col * (w + 12), top - row * (height + 10)), (w, height), (0, 1), (0, 1), (0, 1))
    b = button(name, label, calls, r, color, 20)
    if extra:
        b["components"].append(extra)
    if children:
        b["children"] += children
    return b


def panel(key, title, items):
    return image(key, fill_rect(), PANEL, "@generated/button", sliced=True,
                 raycast=True, active=False, children=[
                     text("Title", title, 26, WHITE, bold=True, align="MiddleLeft",
                          r=rect((20, -30), (-40, 40), (0, 1), (1, 1), (0, 0.5)))] + items)


def self_call(path, component, method, arg=None):
    return call(component, method, arg, obj=path)


def paint_panel():
    items = []
    for i, (label, picked, color) in enumerate(PAINTS):
        path = panel_path("Paint") + "/" + label.title()
        items.append(grid_button(label.title(), label, [self_call(path, "ZVK_UI_Color", "OnClick")], i, color,
                                 extra={"type": "ZVK_UI_Color", "fields": {"_pickedColor": picked}}))
    return panel("Paint", "BODY PAINT", items)


def wheels_panel():
    items = []
    for i, label in enumerate(WHEELS):
        path = panel_path("Wheels") + "/" + label.title()
        items.append(grid_button(label.title(), label, [self_call(path, "ZVK_UI_Wheel", "OnClick")], i, CYAN,
                                 extra={"type": "ZVK_UI_Wheel", "fields": {"wheelIndex": i}}))
    return panel("Wheels", "WHEEL SETS", items)


def upgrades_panel():
    items = []
    for i, (label, axis) in enumerate([("ENGINE", "Engine"), ("HANDLING", "Handling"), ("BRAKES", "Brake"),
                                       ("TOP SPEED", "Speed")]):
        path = panel_path("Upgrades") + "/" + axis
        level = text("Level", "0", 24, INK, bold=True, align="MiddleRight",
                     r=rect((-16, 0), (80, 40), (1, 0.5), (1, 0.5), (1, 0.5)))
        items.append(grid_button(axis, label + "  +", [self_call(path, "ZVK_UI_Upgrade", "OnClick")], i, LIME, cols=1,
                                 extra={"type": "ZVK_UI_Upgrade", "fields": {"upgradeClass": axis,
                                                                             "levelText": path + "/Level"}},
                                 children=[level]))
    items.append(text("Hint", "Five levels each: more torque, stronger brakes, more grip, a higher top speed.",
                      16, CYAN, r=rect((20, 40), (-40, 60), (0, 0), (1, 0), (0, 0))))
    return panel("Upgrades", "UPGRADES", items)


def spoilers_panel():
    items = [grid_button(label.title(), label, [self_call(panel_path("Spoilers") + "/" + label.title(), "ZVK_UI_Spoiler", "Upgrade")],
                         i, ORANGE, extra={"type": "ZVK_UI_Spoiler", "fields": {"index": i}})
             for i, label in enumerate(SPOILERS)]
    return panel("Spoilers", "SPOILERS", items)


def sirens_panel():
    items = [grid_button(label.title().replace(" ", ""), label,
                         [self_call(panel_path("Sirens") + "/" + label.title().replace(" ", ""), "ZVK_UI_Siren", "Upgrade")],
                         i, RED, extra={"type": "ZVK_UI_Siren", "fields": {"index": i}})
             for i, label in enumerate(SIRENS)]
    items.append(grid_button("None", "NONE", [self_call(panel_path("Sirens") + "/None", "ZVK_UI_Siren", "Upgrade")],
                             2, INK, extra={"type": "ZVK_UI_Siren", "fields": {"index": -1}}))
    return panel("Sirens", "SIRENS", items)


def decals_panel():
    p = panel_path("Decals")
    items = []
    # The spot tabs retarget every decal button; the lit marker shows the chosen spot.
    for i, spot in enumerate(SPOTS):
        path = "%s/%s" % (p, spot.title())
        calls = [self_call(path, "ZVK_UI_DecalSetLocation", "Upgrade")]
        calls += [show("%s/%s/Marker" % (p, s.title()), s == spot) for s in SPOTS]
        marker = image("Marker", rect((0, 4), (-24, 5), (0, 0), (1, 0), (0.5, 0)), YELLOW, raycast=False, active=False)
        items.append(grid_button(spot.title(), spot, calls, i, VIOLET, cols=4, height=48,
                                 extra={"type": "ZVK_UI_DecalSetLocation", "fields": {"location": i}}, children=[marker]))
    for i, d in enumerate(DECALS):
        path = "%s/%s" % (p, d)
        items.append(grid_button(d, d.upper(), [self_call(path, "ZVK_UI_Decal", "Upgrade")], i, PINK, top=-140,
                                 extra={"type": "ZVK_UI_Decal", "fields": {"location": 0,
                                                                           "material": "@Customization/Decals/" + d}}))
    return panel("Decals", "DECALS", items)


def neon_panel():
    p = panel_path("Neon")
    items = [grid_button(n, label, [self_call("%s/%s" % (p, n), "ZVK_UI_Neon", "Upgrade")], i, color,
                         extra={"type": "ZVK_UI_Neon", "fields": {"material": "@Customization/Neons/" + n}})
             for i, (label, n, color) in enumerate(NEONS)]
    items.append(grid_button("Off", "OFF", [self_call(p + "/Off", "ZVK_UI_Neon", "Upgrade")], len(NEONS), INK,
                             extra={"type": "ZVK_UI_Neon", "fields": {"material": "@Customization/Neons/None"}}))
    return panel("Neon", "NEON UNDER-GLOW", items)


def slider(path, lo, hi, value, y, height=22, calls=None, color=PINK, x=20, width=PANEL_W - 40):
    fields = {"fillRect": path + "/Fill Area/Fill", "minValue": lo, "maxValue": hi, "value": value}
    if calls:
        fields["onValueChanged"] = calls
    return {"name": path.rsplit("/", 1)[1], "components": [
        rect((x, y), (width, height), (0, 1), (0, 1), (0, 0.5)),
        {"type": "Image", "fields": {"color": hex_color("FFFFFF", 0.15)}},
        {"type": "Slider", "fields": fields}],
        "children": [{"name": "Fill Area", "components": [fill_rect()], "children": [
            image("Fill", rect((0, 0), (0, 0), (0, 0), (0, 1)), color, raycast=False)]}]}


def tuning_panel():
    p = panel_path("Tuning")
    items = []
    for i, (label, cls, lo, hi) in enumerate(SLIDERS):
        name = cls.replace("_", "")
        path = "%s/%s" % (p, name)
        y = -80 - i * 50
        items.append(text(name + "Label", label, 17, CYAN, align="MiddleLeft",
                          r=rect((20, y + 16), (200, 22), (0, 1), (0, 1), (0, 0.5))))
        fields = {"customizationClass": cls}
        if hi > 1:  # whole numbers read well; a ride height of 0..1 shows as its bar only
            items.append(text(name + "Value", "0", 17, WHITE, align="MiddleRight",
                              r=rect((-20, y + 16), (120, 22), (1, 1), (1, 1), (1, 0.5))))
            fields["sliderValue"] = "%s/%sValue" % (p, name)
        s = slider(path, lo, hi, lo, y - 6, 18, [self_call(path, "ZVK_UI_CustomizationSlider", "OnSlider")])
        s["components"].append({"type": "ZVK_UI_CustomizationSlider", "fields": fields})
        items.append(s)
    # The headlights' colour, picked by three sliders (sent as they move).
    top = -80 - len(SLIDERS) * 50
    items.append(text("HeadlightsLabel", "Headlight colour", 17, CYAN, align="MiddleLeft",
                      r=rect((20, top + 14), (300, 22), (0, 1), (0, 1), (0, 0.5))))
    channels = []
    for k, (ch, color) in enumerate((("Red", RED), ("Green", LIME), ("Blue", BLUE))):
        channels.append(slider("%s/Headlights/%s" % (p, ch), 0, 1, 1, top - 14 - k * 28, 16, color=color))
    items.append({"name": "Headlights", "components": [fill_rect(), {"type": "ZVK_ColorPickerBySliders", "fields": {
        "colorType": "Headlights", "redSlider": p + "/Headlights/Red", "greenSlider": p + "/Headlights/Green",
        "blueSlider": p + "/Headlights/Blue"}}], "children": channels})
    return panel("Tuning", "TUNING", items)


def ui():
    cats = []
    for i, (name, label, key, _, _) in enumerate(CATEGORIES):
        path = "%s/Categories/%s" % (CAT, name)
        calls = [call("ZVK_UI_Canvas_Customizer", "ChooseClass", obj=CAT),
                 call("ZVK_UI_Canvas_Customizer", "CheckButtonColors", obj=CAT), show(CAT + "/Hint", False)]
        calls[0]["objectArgument"] = panel_path(key)
        calls[1]["componentArgument"] = {"object": path, "component": "Button"}
        cats.append(button(name, label, calls, rect((0, -i * 58), (190, 50), (0, 1), (0, 1), (0, 1)), PANEL, 22))
    drag = image("DragArea", fill_rect(), [0, 0, 0, 0], raycast=True)
    drag["components"].append({"type": "ZVK_UI_ShowroomCameraDrag"})
    items = [drag,
             text("Title", "GARAGE", 44, WHITE, bold=True, align="MiddleLeft",
                  r=rect((30, -44), (400, 60), (0, 1), (0, 1), (0, 0.5))),
             text("Subtitle", "Paint, wheels, upgrades and lights: saved as you choose", 18, CYAN, align="MiddleLeft",
                  r=rect((32, -84), (600, 28), (0, 1), (0, 1), (0, 0.5))),
             {"name": "Categories", "components": [rect((30, -112), (190, 470), (0, 1), (0, 1), (0, 1))], "children": cats},
             {"name": "Panels", "components": [rect((-30, -112), (PANEL_W, PANEL_H), (1, 1), (1, 1), (1, 1))],
              "children": [paint_panel(), wheels_panel(), upgrades_panel(), spoilers_panel(), sirens_panel(),
                           decals_panel(), neon_panel(), tuning_panel()]},
             text("Hint", "Choose a category on the left. Drag to turn the camera.", 18, WHITE, align="MiddleRight",
                  r=rect((-30, -130), (520, 30), (1, 1), (1, 1), (1, 0.5))),
             button("TestDriveButton", "TEST DRIVE", go("Custom"), rect((-30, 30), (230, 64), (1, 0), (1, 0), (1, 0)), LIME, 26),
             button("ShopButton", "SHOP", go("Shop"), rect((-280, 30), (150, 64), (1, 0), (1, 0), (1, 0)), YELLOW, 24),
             button("ResetButton", "RESET", [call("GarageShowroom", "ResetLoadout")],
                    rect((-450, 30), (150, 64), (1, 0), (1, 0), (1, 0)), INK, 22),
             back_button("Menu")]
    fields = {}
    for name, _, key, button_field, class_field in CATEGORIES:
        fields[button_field] = {"object": "%s/Categories/%s" % (CAT, name), "component": "Button"}
        fields[class_field] = panel_path(key)
    c = canvas(CAT, 0, items)
    c["components"].append({"type": "ZVK_UI_Canvas_Customizer", "fields": fields})
    return c


def showroom():
    look = {"name": "Look", "components": [{"type": "RenderSettings", "fields": {"look": "Night"}}]}
    cam = {"name": "Main Camera", "tag": "MainCamera", "position": [3.5, 2.4, -6.5], "rotation": [14, -28, 0],
           "components": [{"type": "Camera", "fields": {"clearFlags": "Skybox", "fieldOfView": 42, "backgroundColor": INK}},
                          {"type": "ZVK_ShowroomCamera", "fields": {"target": "Showroom/Focus", "distance": 7.6,
                                                                    "orbitX": 145, "orbitY": 12, "orbitSpeed": 6}}]}
    moon = {"name": "Moon", "rotation": [50, -30, 0], "components": [{"type": "Light", "fields": {
        "type": "Directional", "color": hex_color("8FA8FF"), "intensity": 0.5, "shadows": "Soft"}}]}
    objs = [look, cam, moon]
    # White key lights from both front corners and above: the paint reads true.
    for i, (pos, rot) in enumerate((([-5, 6, 5], [45, 135, 0]), ([5, 6, 5], [45, 225, 0]), ([0, 7, -5], [60, 0, 0]))):
        objs.append({"name": "Key Light %d" % (i + 1), "position": pos, "rotation": rot, "components": [
            {"type": "Light", "fields": {"type": "Spot", "color": hex_color("FFF4E0"), "intensity": 3.2,
                                         "range": 16, "spotAngle": 60}}]})
    for i, (c, pos) in enumerate(((PINK, [-7, 1.2, -2]), (CYAN, [7, 1.2, -2]), (VIOLET, [0, 1.5, 8]))):
        objs.append({"name": "Rim Light %d" % (i + 1), "position": pos, "components": [
            {"type": "Light", "fields": {"type": "Point", "color": c, "intensity": 2.5, "range": 12, "halo": 0.4}}]})
    objs.append({"name": "Floor", "position": [0, -0.05, 0], "scale": [60, 0.1, 60], "components": [
        {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
        {"type": "MeshFilter", "fields": {"sharedMesh": "@ZVK Assets/Meshes/Box"}},
        {"type": "MeshRenderer", "fields": {"sharedMaterials": ["@generated/materials/Concrete?color=3A3D42&tile=2"]}}]})
    objs.append({"name": "Turntable", "position": [0, 0.03, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [9, 0.06, 9]}},
        {"type": "MeshFilter", "fields": {"sharedMesh": "@kit/cylinder?radius=4.6&height=0.06&segments=64"}},
        {"type": "MeshRenderer", "fields": {"sharedMaterials": ["@generated/materials/Plastic?color=14161C"]}}]})
    objs.append({"name": "Ring", "position": [0, 0.065, 0], "components": [
        {"type": "MeshFilter", "fields": {"sharedMesh": "@kit/tube?radius=4.7&inner=4.55&height=0.02&segments=64"}},
        {"type": "MeshRenderer", "fields": {"sharedMaterials": ["@generated/materials/Neon?color=22D3EE"]}}]})
    objs.append({"name": "Showroom", "children": [
        {"name": "Spot", "position": [0, 0.12, 0]},
        {"name": "Focus", "position": [0, 0.8, 0]}]})
    return objs


def garage(d, name):
    flow = flow_object([
        {"type": "VehicleSpawner", "fields": {"vehiclePrefabs": VEHICLES, "spawnPoint": "Showroom/Spot"}},
        {"type": "ZVK_CustomizationManager"},
        {"type": "ZVK_CustomizationDemo", "fields": {"showroomCamera": {"object": "Main Camera", "component": "ZVK_ShowroomCamera"},
                                                     "location": "Showroom/Spot"}},
        {"type": "GarageShowroom", "fields": {
            "sirenOffButton": {"object": panel_path("Sirens") + "/None", "component": "Button"},
            "resetButton": {"object": CAT + "/ResetButton", "component": "Button"}}}])
    objs = [header(name)] + showroom() + [flow, music_player(2), ui(), loading_overlay()]
    return {"objects": objs}


KINDS = {"garage": garage}
