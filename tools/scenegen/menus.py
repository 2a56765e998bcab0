"""The menu scene kinds: title screen, choosers, the level menu, the mission menu."""
from ui import *  # noqa: F401,F403


def chooser(d, name):
    ui = title_bar(d["title"], d.get("subtitle"))
    ui += menu_buttons(d["buttons"], columns=d.get("columns", 1), height=104, top=-180)
    if d.get("back"):
        ui.append(back_button(d["back"]))
    objs = [header(name)] + backdrop(d.get("backdrop", "stage"))
    objs.append(flow_object(d.get("flow")))
    objs.append(canvas("Canvas", 0, ui))
    objs.append(loading_overlay())
    return {"objects": objs}


def title_screen(d, name):
    ui = [text("Title", d["title"], 96, PINK, bold=True, align="MiddleLeft",
               r=rect((70, -100), (700, 120), (0, 1), (0, 1), (0, 0.5))),
          text("Tagline", d["tagline"], 26, CYAN, align="MiddleLeft",
               r=rect((76, -170), (700, 40), (0, 1), (0, 1), (0, 0.5)))]
    ui += menu_buttons(d["buttons"], top=-220, width=340, height=66, gap=14, left=70)
    # Each outside page also has an in-game page: the address opens in the browser when the
    # settings name one, and the player always sees what the button is about.
    ui.append(small_button("PrivacyButton", "PRIVACY", [call("Privacy", "PrivacyPolicy"), show("Canvas/PrivacyPage")],
                           (-120, 40), (200, 48), INK, (1, 0)))
    ui.append(small_button("MoreGamesButton", "MORE GAMES", [call("more", "MOREGAMES"), show("Canvas/MoreGamesPage")],
                           (-340, 40), (200, 48), INK, (1, 0)))
    # Indices into the quality list (docs/render.md): Very Low, Medium, High, Ultra.
    levels = [("LowButton", "LOW", 0), ("NormalButton", "NORMAL", 2), ("HighButton", "HIGH", 3),
              ("UltraButton", "ULTRA", 5)]
    quality = [small_button(n, l, [call("QualityManager", "SetQuality", q)], (-225 + 150 * i, 40),
                            (136, 52), VIOLET) for i, (n, l, q) in enumerate(levels)]
    settings = dialog("Settings", "SETTINGS", [
        text("QualityLabel", "Graphics", 22, CYAN, align="MiddleLeft",
             r=rect((40, 190), (400, 30), (0, 0.5), (0, 0.5), (0, 0.5)))]
        + [dict(q, components=[rect((-225 + 150 * i, 145), (136, 52))] + q["components"][1:]) for i, q in enumerate(quality)]
        + [text("VolumeLabel", "Music volume", 22, CYAN, align="MiddleLeft",
                r=rect((40, 80), (300, 30), (0, 0.5), (0, 0.5), (0, 0.5))),
           {"name": "Volume", "components": [
               rect((60, 80), (320, 26)),
               {"type": "Image", "fields": {"color": hex_color("FFFFFF", 0.15)}},
               {"type": "Slider", "fields": {"fillRect": "Canvas/Settings/Window/Volume/Fill Area/Fill", "value": 0.7}}],
            "children": [{"name": "Fill Area", "components": [fill_rect()], "children": [
                image("Fill", rect((0, 0), (0, 0), (0, 0), (0.7, 1)), PINK, raycast=False)]}]},
           text("NameLabel", "DJ name", 22, CYAN, align="MiddleLeft",
                r=rect((40, 20), (300, 30), (0, 0.5), (0, 0.5), (0, 0.5))),
           {"name": "NameInput", "components": [
               rect((20, 20), (300, 44)),
               {"type": "Image", "fields": {"color": [1, 1, 1, 0.92], "sprite": "@generated/button", "type": "Sliced"}},
               {"type": "InputField", "fields": {"characterLimit": 12, "textComponent": "Canvas/Settings/Window/NameInput/Text",
                                                 "placeholder": "Canvas/Settings/Window/NameInput/Placeholder"}}],
            "children": [text("Placeholder", "Your DJ name", 20, [0.45, 0.45, 0.5, 1], align="MiddleLeft",
                              r=rect((0, 0), (-24, 0), (0, 0), (1, 1))),
                         text("Text", "", 20, INK, align="MiddleLeft", r=rect((0, 0), (-24, 0), (0, 0), (1, 1)))]},
           small_button("SaveNameButton", "SAVE", [call("SavePlayerName", "SaveName")], (250, 20), (120, 44), LIME),
           text("ControlsLabel", "Touch controls: Off", 22, CYAN, align="MiddleLeft",
                r=rect((40, -85), (400, 30), (0, 0.5), (0, 0.5), (0, 0.5)))]
        + [small_button(n, l, [call("ControlsChoice", "SetControls", i)], (-280 + 112 * i, -130), (104, 44), BLUE)
           for i, (n, l) in enumerate([("ControlsOffButton", "OFF"), ("ControlsTouchButton", "TOUCH"),
                                       ("ControlsTiltButton", "TILT"), ("ControlsWheelButton", "WHEEL"),
                                       ("ControlsJoystickButton", "STICK")])]
        + [small_button("KeysButton", "KEYS", [show("Canvas/Controls")], (-130, -200), (200, 52), CYAN),
           small_button("CloseButton", "CLOSE", [show("Canvas/Settings", False)], (130, -200), (200, 52), PINK)],
        size=(760, 560))
    controls, rebinding = controls_page(d.get("keys", []))
    quit_panel = dialog("QuitPanel", "Quit DJ Drive?", [
        small_button("YesButton", "YES", [call("QuitConfirmation", "ConfirmQuit")], (-120, -60), color=RED),
        small_button("NoButton", "NO", [call("QuitConfirmation", "CancelQuit")], (120, -60), color=LIME)],
        size=(560, 300))
    privacy = dialog("PrivacyPage", "PRIVACY", [
        text("Body", "DJ Drive keeps your progress, cash, vehicles and settings on this device only, "
             "in its preference store. It sends nothing anywhere; its advertisements are the game's own "
             "house adverts, shown from files on this device. Your DJ name never leaves the game.",
             20, WHITE, r=rect((0, 10), (-80, 190), (0, 0.5), (1, 0.5))),
        small_button("CloseButton", "CLOSE", [show("Canvas/PrivacyPage", False)], (0, -130), (200, 56), PINK)],
        size=(720, 380))
    more = dialog("MoreGamesPage", "MORE GAMES", [
        text("Body", "More DJ Drive is on its way: new vehicles, maps and levels arrive with each update. "
             "The developer's store page opens in your browser when it is set in the game's settings.",
             20, WHITE, r=rect((0, 10), (-80, 160), (0, 0.5), (1, 0.5))),
        small_button("CloseButton", "CLOSE", [show("Canvas/MoreGamesPage", False)], (0, -120), (200, 56), PINK)],
        size=(720, 360))
    ui += [settings, quit_panel, privacy, more]
    flow = flow_object([
        {"type": "QualityManager", "fields": {
            "lowButton": "Canvas/Settings/Window/LowButton", "normalButton": "Canvas/Settings/Window/NormalButton",
            "highButton": "Canvas/Settings/Window/HighButton", "ultraButton": "Canvas/Settings/Window/UltraButton"}},
        {"type": "QualityLabel", "fields": {"label": "Canvas/Settings/Window/QualityLabel"}},
        {"type": "ControlsChoice", "fields": {"label": "Canvas/Settings/Window/ControlsLabel"}},
        {"type": "MusicVolumeSliderUI", "fields": {"volumeSlider": "Canvas/Settings/Window/Volume"}},
        {"type": "SavePlayerName", "fields": {"nameInput": "Canvas/Settings/Window/NameInput",
                                              "saveButton": "Canvas/Settings/Window/SaveNameButton"}},
        {"type": "QuitConfirmation", "fields": {"confirmationPanel": "Canvas/QuitPanel"}},
        {"type": "Privacy"}, {"type": "more"}, rebinding], back="Canvas/QuitButton")
    objs = [header(name)] + backdrop(d.get("backdrop", "stage"), vehicle_at=(2.0, 0))
    ui.append(music_controls("MusicControls", (30, 40), (0, 0)))
    ui.append(controls)  # over everything, the music controls included
    objs += [flow, music_player(0, ui="Canvas/MusicControls"), canvas("Canvas", 0, ui), loading_overlay()]
    return {"objects": objs}


def controls_page(keys):
    """The "Controls" page over the settings: one row per driving action (two columns), each
    with a button showing its key; pressing one waits for the new key (KeyRebinding)."""
    base = "Canvas/Controls/Window/"
    per_column = (len(keys) + 1) // 2
    body = [text("Hint", "Choose an action, then press its new key. Escape cancels.", 20, CYAN,
                 r=rect((0, 250), (900, 30)))]
    rows = []
    for i, k in enumerate(keys):
        col, row = divmod(i, per_column)
        x0, y = -500 + 530 * col, 205 - 40 * row
        name = "".join(c for c in k["title"].title() if c.isalnum()) + "Key"
        body.append(text(name + "Title", k["title"], 20, WHITE, align="MiddleLeft",
                         r=rect((x0, y), (250, 34), (0.5, 0.5), (0.5, 0.5), (0, 0.5))))
        body.append(button(name, "", [call("KeyRebinding", "Listen", i)],
                           rect((x0 + 350, y), (190, 34)), VIOLET, 18))
        rows.append({"action": k["action"], "part": k.get("part", ""), "title": k["title"],
                     "keyText": base + name + "/Label"})
    body += [text("Message", "", 20, YELLOW, r=rect((0, -238), (960, 34))),
             small_button("ResetKeysButton", "RESET KEYS", [call("KeyRebinding", "ResetToDefaults")],
                          (-140, -288), (220, 48), ORANGE),
             small_button("BackButton", "BACK", [show("Canvas/Controls", False)], (140, -288), (220, 48), PINK)]
    page = dialog("Controls", "CONTROLS", body, size=(1080, 664))
    # Opaque, and a darker screen behind: the settings panel under it would show through.
    page["components"][1]["fields"]["color"] = [0, 0, 0, 0.8]
    page["children"][0]["components"][1]["fields"]["color"] = PANEL[:3] + [1.0]
    rebinding = {"type": "KeyRebinding", "fields": {
        "rows": rows, "page": "Canvas/Controls", "messageText": base + "Message",
        "navigator": "Flow", "backButton": base + "BackButton"}}
    return page, rebinding


def level_menu(d, name):
    grid = {"name": "Levels", "components": [
        rect((0, -30), (1080, 450), (0.5, 0.5), (0.5, 0.5)),
        {"type": "GridLayoutGroup", "fields": {"cellSize": [150, 100], "spacing": [18, 14],
                                               "childAlignment": "UpperCenter",
                                               "constraint": "FixedColumnCount", "constraintCount": 6}}]}
    ui = title_bar(d["title"], d.get("subtitle")) + [grid, back_button(d["back"])]
    menu = {"type": "LevelMenuManager", "fields": {
        "levelButtonPrefab": "@templates/UI/LevelButton", "buttonParent": "Canvas/Levels",
        "fullStar": "@generated/star", "emptyStar": "@generated/star_empty",
        "totalLevels": d["levels"]}}
    objs = [header(name)] + backdrop(d.get("backdrop", "stage"))
    objs.append(flow_object([menu]))
    objs.append(canvas("Canvas", 0, ui))
    objs.append(loading_overlay())
    return {"objects": objs}


def level_button_template():
    stars = []
    for k in range(3):
        stars.append(image("Star%d" % (k + 1), rect((-34 + 34 * k, 20), (30, 30), (0.5, 0), (0.5, 0)),
                           YELLOW, "@generated/star_empty", raycast=False))
    return {"name": "LevelButton", "components": [
        rect((0, 0), (150, 100)),
        {"type": "Image", "fields": {"color": VIOLET, "sprite": "@generated/button", "type": "Sliced"}},
        {"type": "Button", "fields": {"colors": {"disabledColor": [0.45, 0.45, 0.55, 0.8]}}}],
        "children": [text("LevelText", "Level 1", 22, WHITE, bold=True,
                          r=rect((0, -12), (0, -40), (0, 0.35), (1, 1))),
                     image("LockIcon", rect((-8, -8), (28, 28), (1, 1), (1, 1), (1, 1)), WHITE,
                           "@generated/lock", raycast=False)]
        + stars}


def mission_menu(d, name):
    """The same levels as missions: buttons laid out in the scene, filled by StaticLevelMenu."""
    buttons, records = [], []
    cols, cw, ch, gap = 6, 160, 90, 14
    n = d["levels"]
    for i in range(n):
        col, row = i % cols, i // cols
        x = (col - (cols - 1) / 2.0) * (cw + gap)
        y = 175 - row * (ch + gap)
        path = "Canvas/Missions/Mission%d" % (i + 1)
        stars = [image("Star%d" % (k + 1), rect((-30 + 30 * k, 16), (26, 26), (0.5, 0), (0.5, 0)),
                       YELLOW, "@generated/star_empty", raycast=False) for k in range(3)]
        btn = {"name": "Mission%d" % (i + 1), "components": [
            rect((x, y), (cw, ch)),
            {"type": "Image", "fields": {"color": ORANGE if i % 2 else PINK, "sprite": "@generated/button",
                                         "type": "Sliced"}},
            {"type": "Button", "fields": {"colors": {"disabledColor": [0.45, 0.45, 0.55, 0.8]}}}],
            "children": [text("Title", "MISSION %d" % (i + 1), 14, INK, r=rect((0, -14), (0, 20), (0, 1), (1, 1))),
                         text("LevelText", "Level %d" % (i + 1), 20, WHITE, bold=True,
                              r=rect((0, 4), (0, 30), (0, 0.5), (1, 0.5))),
                         image("LockIcon", rect((-8, -8), (28, 28), (1, 1), (1, 1), (1, 1)), WHITE,
                               "@generated/lock", raycast=False)]
            + stars}
        buttons.append(btn)
        records.append({"button": path, "levelText": path + "/LevelText", "lockIcon": path + "/LockIcon",
                        "stars": [path + "/Star%d" % (k + 1) for k in range(3)], "levelNumber": i + 1})
    missions = {"name": "Missions", "components": [rect((0, -40), (1100, 480))], "children": buttons}
    ui = title_bar(d["title"], d.get("subtitle")) + [missions, back_button(d["back"])]
    menu = {"type": "StaticLevelMenu", "fields": {"fullStar": "@generated/star", "emptyStar": "@generated/star_empty",
                                                  "levelButtons": records}}
    objs = [header(name)] + backdrop(d.get("backdrop", "stage"))
    objs += [flow_object([menu]), canvas("Canvas", 0, ui), loading_overlay()]
    return {"objects": objs}
