"""Building blocks of generated scenes: rect transforms, labels, images, buttons, canvases,
the flow object, the loading overlay and the menu backdrop (palette of docs/art.md)."""

def hex_color(h, a=1.0):
    h = h.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)] + [a]

PINK = hex_color("FF3FA4")
CYAN = hex_color("22D3EE")
VIOLET = hex_color("8A3FFF")
YELLOW = hex_color("FFC727")
LIME = hex_color("7BD92F")
ORANGE = hex_color("FF7A1A")
BLUE = hex_color("2F6BFF")
RED = hex_color("E8322F")
WHITE = [1, 1, 1, 1]
INK = hex_color("0A0F2C")
PANEL = hex_color("141833", 0.88)
ACCENTS = {"pink": PINK, "cyan": CYAN, "violet": VIOLET, "yellow": YELLOW, "lime": LIME,
           "orange": ORANGE, "blue": BLUE, "red": RED}


def rect(pos=(0, 0), size=(100, 40), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    amax = anchor_max if anchor_max is not None else anchor
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(anchor), "anchorMax": list(amax), "pivot": list(pivot),
        "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def fill_rect():
    return rect((0, 0), (0, 0), (0, 0), (1, 1))


def text(name, value, size=24, color=WHITE, align="MiddleCenter", r=None, bold=False, active=True):
    obj = {"name": name, "components": [r or fill_rect(), {"type": "Text", "fields": {
        "text": value, "fontSize": size, "color": color, "alignment": align,
        "fontStyle": "Bold" if bold else "Normal", "raycastTarget": False}}]}
    if not active:
        obj["active"] = False
    return obj


def image(name, r, color, sprite=None, sliced=False, raycast=True, children=None, active=True):
    fields = {"color": color, "raycastTarget": raycast}
    if sprite:
        fields["sprite"] = sprite
    if sliced:
        fields["type"] = "Sliced"
    obj = {"name": name, "components": [r, {"type": "Image", "fields": fields}]}
    if children:
        obj["children"] = children
    if not active:
        obj["active"] = False
    return obj


def call(component, method, arg=None, obj="Flow"):
    c = {"target": {"object": obj, "component": component}, "method": method}
    if arg is not None:
        if isinstance(arg, bool):
            c["boolArgument"] = arg
        elif isinstance(arg, int):
            c["intArgument"] = arg
        else:
            c["stringArgument"] = arg
    return c


def go(scene):
    """The calls of a button that leaves for another scene: fade, then the loading panel."""
    return [call("FadeScreen", "FadeToBlack"), call("PanelSceneLoader", "LoadSceneWithPanel", scene)]


def show(path, on=True):
    return {"targetObject": path, "method": "SetActive", "boolArgument": on}


def label_color(c):
    """Ink on light buttons, white on dark ones (relative luminance)."""
    lum = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]
    return INK if lum > 0.55 else WHITE


def button(name, label, calls, r, color=PINK, size=26, hint=None, sprite="@generated/button"):
    ink = label_color(color)
    if hint:
        # The label in the upper part, the hint below it.
        children = [text("Label", label, size, ink, bold=True, r=rect((0, 0), (0, 0), (0, 0.45), (1, 1))),
                    text("Hint", hint, 16, ink[:3] + [0.85], r=rect((0, 4), (-24, -8), (0, 0), (1, 0.45)))]
    else:
        children = [text("Label", label, size, ink, bold=True, r=fill_rect())]
    return {"name": name, "components": [
        r,
        {"type": "Image", "fields": {"color": color, "sprite": sprite, "type": "Sliced"}},
        {"type": "Button", "fields": {"onClick": calls}}], "children": children}


def canvas(name, order, children):
    return {"name": name, "layer": "UI", "components": [
        {"type": "Canvas", "fields": {"sortingOrder": order}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                            "referenceResolution": [1280, 720],
                                            "matchWidthOrHeight": 0.5}}],
        "children": children}


def loading_overlay():
    """Fade image, loading panel with bar and percentage: every scene change goes through them."""
    bar = {"name": "Bar", "components": [
        rect((0, -40), (520, 18)),
        {"type": "Image", "fields": {"color": hex_color("FFFFFF", 0.15)}},
        {"type": "Slider", "fields": {"fillRect": "Overlay/Loading/Bar/Fill Area/Fill",
                                      "value": 0, "interactable": False}}],
        "children": [{"name": "Fill Area", "components": [fill_rect()], "children": [
            image("Fill", rect((0, 0), (0, 0), (0, 0), (0, 1)), CYAN, raycast=False)]}]}
    loading = image("Loading", fill_rect(), hex_color("05070F", 0.96), children=[
        text("Title", "DJ DRIVE", 64, PINK, bold=True, r=rect((0, 60), (800, 90))),
        bar,
        text("Percent", "Loading... 0%", 22, WHITE, r=rect((0, -80), (400, 40))),
    ], active=False)
    fade = image("Fade", fill_rect(), [0, 0, 0, 0], raycast=False)
    return canvas("Overlay", 50, [fade, loading])


def navigator(back=None, pause=None, modal=None):
    f = {}
    if back:
        f["backButton"] = back
    if pause:
        f["pause"] = pause
    if modal:
        f["modalPanels"] = modal
    return {"type": "MenuNavigator", "fields": f}


def flow_object(extra=None, back="Canvas/BackButton"):
    comps = [
        {"type": "UIControls"},
        {"type": "PanelSceneLoader", "fields": {"loadingPanel": "Overlay/Loading",
                                                 "loadingBar": "Overlay/Loading/Bar",
                                                 "loadingText": "Overlay/Loading/Percent"}},
        {"type": "FadeScreen", "fields": {"fadeImage": "Overlay/Fade", "fadeDuration": 0.6}},
    ]
    if back is not False:
        comps.append(navigator(back))
    return {"name": "Flow", "components": comps + (extra or [])}


def backdrop(kind, vehicle_at=None):
    """Camera, lights, the light set and a stage behind the menu; `vehicle_at` puts the
    sample vehicle on a turntable there (it cannot be driven: canControl off)."""
    night = kind in ("night", "stage")
    look = {"name": "Look", "components": [{"type": "RenderSettings",
                                            "fields": {"look": "Night" if night else "Day"}}]}
    cam = {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2.2, -9],
           "rotation": [8, 0, 0], "components": [
               {"type": "Camera", "fields": {"clearFlags": "Skybox", "fieldOfView": 50,
                                             "backgroundColor": INK}}]}
    sun = {"name": "Sun", "rotation": [50, -30, 0], "components": [
        {"type": "Light", "fields": {"type": "Directional",
                                     "color": hex_color("8FA8FF") if night else hex_color("FFF4E0"),
                                     "intensity": 0.35 if night else 1.1, "shadows": "Soft"}}]}
    objs = [look, cam, sun]
    if vehicle_at is not None:
        x, z = vehicle_at
        # Closer, so the vehicle fills the right half of the screen beside the buttons.
        cam["position"], cam["rotation"] = [x - 2.4, 1.8, z - 7.4], [9, 0, 0]
        objs.append({"name": "Turntable", "position": [x, 0.05, z], "scale": [5.2, 0.1, 5.2], "components": [
            {"type": "BoxCollider", "fields": {"size": [0.7, 1, 0.7]}},
            {"type": "MeshFilter", "fields": {"sharedMesh": "@kit/cylinder?radius=0.5&height=1&segments=48"}},
            {"type": "MeshRenderer", "fields": {"sharedMaterials": ["@ZVK Assets/Materials/TrackMarker"]}}]})
        objs.append({"template": "Vehicles/SampleCar", "name": "Showcase Vehicle", "position": [x, 0.12, z],
                     "rotation": [0, 215, 0],
                     "overrides": [{"component": "ZVK_CarControllerV4", "fields": {"canControl": False}}]})
    floor = {"name": "Stage", "position": [0, -0.05, 0], "scale": [30, 0.1, 30], "components": [
        {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
        {"type": "MeshFilter", "fields": {"sharedMesh": "@ZVK Assets/Meshes/Box"}},
        {"type": "MeshRenderer", "fields": {"sharedMaterials": ["@ZVK Assets/Materials/TrackAsphalt"]}}]}
    objs.append(floor)
    # Coloured spot lights sweeping the stage give the menus the club look.
    for i, (c, x) in enumerate(((PINK, -5), (CYAN, 0), (VIOLET, 5))):
        objs.append({"name": "Stage Light %d" % (i + 1), "position": [x, 5, 2], "rotation": [70, 0, 0],
                     "components": [{"type": "Light", "fields": {
                         "type": "Spot", "color": c, "intensity": 3.0 if night else 1.5,
                         "range": 14, "spotAngle": 50}}]})
    return objs


def header(desc_name):
    return {"name": "Generated by tools/scenegen from desc/%s" % desc_name, "active": False}


def title_bar(title, subtitle=None):
    items = [text("Title", title, 54, WHITE, bold=True,
                  r=rect((0, -70), (900, 80), (0.5, 1), (0.5, 1), (0.5, 0.5)))]
    if subtitle:
        items.append(text("Subtitle", subtitle, 22, CYAN,
                          r=rect((0, -120), (900, 34), (0.5, 1), (0.5, 1), (0.5, 0.5))))
    return items


def back_button(scene):
    return button("BackButton", "BACK", go(scene),
                  rect((30, 30), (160, 56), (0, 0), (0, 0), (0, 0)), INK, 22,
                  sprite="@generated/button")


def menu_buttons(entries, top=-190, width=420, height=78, gap=18, columns=1, left=None):
    """A column (or grid) of buttons below the title, centred or from `left` pixels."""
    out = []
    colw = width + 30
    for i, e in enumerate(entries):
        col, row = i % columns, i // columns
        y = top - row * (height + gap)
        if left is not None:
            x = left + col * colw
            r = rect((x, y), (width, height), (0, 1), (0, 1), (0, 1))
        else:
            x = (col - (columns - 1) / 2.0) * colw
            r = rect((x, y), (width, height), (0.5, 1), (0.5, 1), (0.5, 1))
        calls = go(e["go"]) if "go" in e else [show(p) for p in e.get("show", [])]
        calls += e.get("calls", [])
        out.append(button(e["name"], e["label"], calls, r,
                          ACCENTS[e.get("color", "pink")], 28, e.get("hint")))
    return out


def dialog(name, title, body_children, size=(620, 380), active=False):
    """A centred panel over a dimmed screen."""
    inner = image("Window", rect((0, 0), size), PANEL, "@generated/button", sliced=True, children=[
        text("Title", title, 34, WHITE, bold=True,
             r=rect((0, -40), (-40, 50), (0, 1), (1, 1), (0.5, 0.5)))] + body_children)
    return image(name, fill_rect(), [0, 0, 0, 0.55], children=[inner], active=active)


def small_button(name, label, calls, pos, size=(200, 56), color=CYAN, anchor=(0.5, 0.5)):
    return button(name, label, calls, rect(pos, size, anchor, anchor), color, 22)


MUSIC = ["music_house_party", "music_neon_highway", "music_dhol_baraat", "music_wobble_parade",
         "music_jungle_lanterns", "music_dembow_fiesta", "music_festival_lights", "music_neon_bazaar",
         "music_sparkle_drive"]


def music_player(first=0, autoplay=True, ui=None):
    """The scene's music: a MusicPlaylistController over the game's tracks (starting at
    `first`), started before the first frame when `autoplay`; `ui` names the canvas path of
    the controls (prev, play/pause, next, title) when the scene shows them."""
    clips = ["@audio/" + m for m in MUSIC[first:] + MUSIC[:first]]
    fields = {"musicSource": "Music", "musicPlaylist": clips, "fadeDuration": 0.8}
    if ui:
        fields.update({"nextButton": ui + "/Next", "prevButton": ui + "/Prev", "playPauseButton": ui + "/PlayPause",
                       "songNameText": ui + "/Title", "playPauseButtonText": ui + "/PlayPause/Label"})
    fields["playOnStart"] = autoplay
    comps = [{"type": "AudioSource", "fields": {"volume": 0.7, "playOnAwake": False, "loop": False}},
             {"type": "MusicPlaylistController", "fields": fields}]
    return {"name": "Music", "components": comps}


def music_controls(name, pos, anchor):
    """Previous, play/pause and next with the song's title, on a small panel (the playlist
    controller wires the buttons itself)."""
    def small(n, label, method):
        width = 72 if n == "PlayPause" else 48
        return button(n, label, [], rect(pos_of[n], (width, 40), (0, 0.5), (0, 0.5), (0, 0.5)), PANEL, 16)
    pos_of = {"Prev": (8, -4), "PlayPause": (60, -4), "Next": (136, -4)}
    return image(name, rect(pos, (380, 56), anchor, anchor, anchor), PANEL, "@generated/button", sliced=True,
                 raycast=False, children=[
                     small("Prev", "<<", "PlayPreviousSong"), small("PlayPause", "Play", "TogglePlayPause"),
                     small("Next", ">>", "PlayNextSong"),
                     text("Title", "", 15, CYAN, align="MiddleLeft", r=rect((190, -4), (184, 44), (0, 0.5), (0, 0.5), (0, 0.5)))])
