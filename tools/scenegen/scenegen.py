#!/usr/bin/env python3
"""scenegen: writes the menu scenes and UI templates from the short descriptions in
tools/scenegen/desc/*.json.

    python3 tools/scenegen/scenegen.py            # (re)write assets/scenes and assets/templates
    python3 tools/scenegen/scenegen.py --check    # exit 1 and list the files that are stale
    python3 tools/scenegen/scenegen.py --out DIR  # write below DIR instead of the repository

A description names its scene, a title and a list of buttons with where each one goes; the
generator adds what every menu scene has: the camera and lights of the backdrop, the canvas
with its scaler, the flow object (UIControls, PanelSceneLoader, FadeScreen), the loading panel,
the fade image and a back button. Generated files say at their top which description made them
(the first object's name), so a hand edit is easy to spot and the staleness test catches it.
"""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
import generated  # noqa: E402
import menus  # noqa: E402
import levels  # noqa: E402

import importlib  # noqa: E402

# Kinds that live in their own modules: the shop scenes (shop.py), the free maps' road
# networks (world.py) and the customiser's showroom (garage.py). Each module has KINDS.
EXTRA_KINDS = []
for _name in ("shop", "world", "garage"):
    if (pathlib.Path(__file__).resolve().parent / (_name + ".py")).exists():
        EXTRA_KINDS.append(importlib.import_module(_name))

ROOT = pathlib.Path(__file__).resolve().parents[2]
DESC = ROOT / "tools" / "scenegen" / "desc"

# Palette (docs/art.md), as linear-ish 0..1 floats for the UI (UI colours are not lit).
KINDS = {"missions": menus.mission_menu, "chooser": menus.chooser, "levels": menus.level_menu,
         "title": menus.title_screen, "level": levels.level, "free": levels.free}
for _mod in EXTRA_KINDS:
    KINDS.update(_mod.KINDS)


def build_all():
    """Every generated file: relative path → JSON text."""
    files = {}
    for p in sorted(DESC.glob("*.json")):
        d = json.loads(p.read_text())
        made = KINDS[d["kind"]](d, p.name)
        if isinstance(made, tuple):  # a level: its scene, the autopilot's route (and an overview)
            if len(made) == 3:
                files["assets/scenes/Showcase/Overview_%s.json" % d["scene"]] = made[2]
            made, route = made[0], made[1]
            files["tests/game/routes/%s.json" % d["scene"]] = route
        files["assets/scenes/%s.json" % d["scene"]] = made
    files["assets/templates/UI/LevelButton.json"] = menus.level_button_template()
    out = {}
    for k, v in files.items():
        if k.startswith("tests/game/routes/"):
            # One point a line: [x, y, z, km/h].
            pts = ",\n  ".join(json.dumps(pt) for pt in v["points"])
            head = json.dumps({key: val for key, val in v.items() if key != "points"})[:-1]
            out[k] = head + ', "points": [\n  ' + pts + "]}\n"
        else:
            out[k] = json.dumps(v, indent=1, ensure_ascii=False) + "\n"
    return out


def main():
    return generated.run("scenegen", "python3 tools/scenegen/scenegen.py", build_all, ROOT)


if __name__ == "__main__":
    sys.exit(main())
