"""The shop scene kinds: "shop" (ShopManager: buy with Cash, unlock by advert, play) and
"carousel" (VehicleShopCarousel: buy from the CashManager wallet, select, earn by advert).

Both stand the vehicle on a turning showroom stand in the night backdrop, with the wallet
at the top right, the vehicle's name, figures and price on the left, the actions along the
bottom, the coin celebration and the message line or popup. The vehicles and their order
come from assets/resources/Economy/Vehicles.json, the one list the level spawners, the
shop and the carousels share (position = "SelectedVehicle" = "VehicleUnlocked_<index>").
"""
import json
import pathlib

from ui import *  # noqa: F401,F403

ROOT = pathlib.Path(__file__).resolve().parents[2]
VEHICLES = ROOT / "assets" / "resources" / "Economy" / "Vehicles.json"

STAND = (2.2, 0.0)          # x, z of the stand: the vehicle fills the right of the screen
STAND_TOP = 0.1             # the stand is 0.1 high
GOLD = hex_color("FFC727")


def vehicle_list():
    return json.loads(VEHICLES.read_text())["fields"]["vehicles"]


def showroom(scene_kind, speed):
    """Backdrop with the camera on the stand, the turning stand and its neon ring."""
    objs = backdrop("night")
    x, z = STAND
    cam = next(o for o in objs if o.get("name") == "Main Camera")
    cam["position"], cam["rotation"] = [x - 2.2, 1.85, z - 7.2], [9, 0, 0]
    cam["components"].append({"type": "ShopCameraRotator", "fields": {
        "target": "PreviewSpot", "autoRotateSpeed": 0, "dragSpeed": 12, "autoRotateDelay": 3,
        # In the shop a finger turns the preview itself; the mouse turns the view.
        "followTouches": scene_kind != "shop"}})
    objs.append({"name": "Stand", "position": [x, 0.05, z], "components": [{"type": "Rotate", "fields": {"speed": speed}}],
                 "children": [
                     {"name": "Plate", "scale": [5.0, 0.1, 5.0], "components": [
                         {"type": "MeshFilter", "fields": {"sharedMesh": "@kit/cylinder?radius=0.5&height=1&segments=48"}},
                         {"type": "MeshRenderer", "fields": {"sharedMaterials": ["@generated/materials/Plastic?color=2A2F4A"]}}]},
                     {"name": "Ring", "position": [0, -0.02, 0], "scale": [5.4, 0.06, 5.4], "components": [
                         {"type": "MeshFilter", "fields": {"sharedMesh": "@kit/cylinder?radius=0.5&height=1&segments=48"}},
                         {"type": "MeshRenderer", "fields": {"sharedMaterials": ["@generated/materials/Neon?color=FF3FA4"]}}]}]})
    objs.append({"name": "PreviewSpot", "position": [x, STAND_TOP, z]})
    # A warm key light on the vehicle, so paint reads under the coloured stage lights.
    objs.append({"name": "Showroom Light", "position": [x - 1.5, 5.5, z - 3.5], "rotation": [55, 20, 0],
                 "components": [{"type": "Light", "fields": {"type": "Spot", "color": hex_color("FFF4E0"),
                                                              "intensity": 2.4, "range": 16, "spotAngle": 55}}]})
    return objs


def wallet(label):
    # Wide enough for the carousel's "Cash: $12345".
    return image("Wallet", rect((-30, -30), (300, 70), (1, 1), (1, 1), (1, 1)), PANEL, "@generated/button", sliced=True,
                 children=[image("Coin", rect((36, 0), (44, 44), (0, 0.5), (0, 0.5)), GOLD, "@generated/coin", raycast=False),
                           text("Caption", label, 14, CYAN, align="UpperLeft", r=rect((70, -8), (160, 20), (0, 1), (0, 1), (0, 1))),
                           text("CashText", "$0", 30, WHITE, align="MiddleLeft", bold=True,
                                r=rect((70, -8), (220, 40), (0, 0.5), (0, 0.5), (0, 0.5)))])


def info_panel(price=True):
    items = [text("NameText", "", 38, WHITE, align="MiddleLeft", bold=True,
                  r=rect((28, -50), (380, 50), (0, 1), (0, 1), (0, 0.5))),
             text("StatsText", "", 18, CYAN, align="MiddleLeft",
                  r=rect((28, -92), (380, 28), (0, 1), (0, 1), (0, 0.5)))]
    if price:
        items += [image("LockedImage", rect((28, 44), (34, 34), (0, 0), (0, 0), (0, 0.5)), WHITE, "@generated/lock",
                        raycast=False),
                  text("PriceText", "", 34, GOLD, align="MiddleLeft", bold=True,
                       r=rect((72, 44), (300, 44), (0, 0), (0, 0), (0, 0.5)))]
    else:
        # The icon carries its caption, so both hide once the vehicle is owned.
        items.append(image("LockedIcon", rect((28, 44), (34, 34), (0, 0), (0, 0), (0, 0.5)), WHITE, "@generated/lock",
                           raycast=False, children=[
                               text("Caption", "LOCKED", 22, GOLD, align="MiddleLeft", bold=True,
                                    r=rect((44, 0), (300, 44), (0, 0.5), (0, 0.5), (0, 0.5)))]))
    return image("Info", rect((40, -150), (440, 200), (0, 1), (0, 1), (0, 1)), PANEL, "@generated/button", sliced=True,
                 children=items)


def arrows(left_calls, right_calls, names=("PrevButton", "NextButton")):
    # Beside the stand: the vehicle is right of the centre (x ≈ 780 px of 1280).
    return [button(names[0], "<", left_calls, rect((500, 20), (72, 96), (0, 0.5), (0, 0.5)), VIOLET, 44),
            button(names[1], ">", right_calls, rect((-60, 20), (72, 96), (1, 0.5), (1, 0.5)), VIOLET, 44)]


def reward_fx():
    """The coin celebration: coins fly from the stand to the wallet, a glow pulses."""
    return {"name": "RewardFX", "components": [
        rect((120, -60), (10, 10)),
        {"type": "RewardAnimator", "fields": {
            "coinPrefab": "Canvas/RewardFX/Coin", "coinTargetUI": "Canvas/Wallet/Coin", "coinCount": 10,
            "flyTime": 0.5, "vinylFX": "Canvas/RewardFX/Glow", "vinylFXDuration": 2.5,
            "fanCheerSound": {"object": "Canvas/RewardFX", "component": "AudioSource"},
            "vinylUnlockSound": {"object": "Canvas/RewardFX/Glow", "component": "AudioSource"}}},
        {"type": "AudioSource", "fields": {"clip": "@audio/cheer", "playOnAwake": False, "volume": 0.8}}],
        "children": [
            image("Glow", rect((0, 0), (420, 420)), hex_color("FFC727", 0.55), "@generated/glow", raycast=False,
                  active=False),
            image("Coin", rect((0, 0), (48, 48)), GOLD, "@generated/coin", raycast=False, active=False)]}


def glow_extras(objs):
    """The glow pulses and carries the unlock sound."""
    for o in objs:
        if o.get("name") == "RewardFX":
            glow = o["children"][0]
            glow["components"] += [{"type": "FloatAndPulse", "fields": {"floatSpeed": 0, "floatHeight": 0,
                                                                       "scaleSpeed": 6, "scaleAmount": 0.12}},
                                   {"type": "AudioSource", "fields": {"clip": "@audio/win", "playOnAwake": False}}]


def leaving(btn, pacer=True):
    """A button that leaves the shop offers the interstitial first (when one is due)."""
    if pacer:
        btn["components"][2]["fields"]["onClick"].insert(0, call("InterstitialPacer", "ShowIfDue"))
    return btn


def ads_objects():
    return {"name": "RewardAds", "components": [{"type": "RewardAdManager"}]}


def ad_status(path, ready, loading):
    return {"type": "RewardAdStatusLabel", "fields": {"label": path, "readyText": ready, "loadingText": loading}}


def shop_scene(d, name):
    vehicles = vehicle_list()
    items = [{"prefab": "@templates/" + v["template"], "price": v["price"], "index": i} for i, v in enumerate(vehicles)]
    bottom = (0.5, 0)
    ui = title_bar(d["title"], d.get("subtitle")) + [wallet("CASH"), info_panel(price=True)]
    ui += arrows([call("ShopManager", "PrevVehicle")], [call("ShopManager", "NextVehicle")])
    ui += [
        button("BuyButton", "BUY", [call("ShopManager", "BuyVehicle")],
               rect((-250, 40), (230, 78), bottom, bottom, (0.5, 0)), YELLOW, 30),
        # UnlockWithRewardAd is attached by the shop itself as it starts.
        button("RewardAdButton", "FREE UNLOCK", [], rect((0, 40), (230, 78), bottom, bottom, (0.5, 0)), VIOLET, 26,
               hint="Watch an ad"),
        leaving(button("PlayButton", "PLAY", [call("ShopManager", "PlayGame")],
                       rect((250, 40), (230, 78), bottom, bottom, (0.5, 0)), LIME, 30)),
        text("ErrorText", "", 28, WHITE, bold=True, r=rect((0, 150), (900, 44), bottom, bottom, (0.5, 0.5)), active=False),
        reward_fx(),
        leaving(back_button(d["back"])),
    ]
    shop = {"type": "ShopManager", "fields": {
        "vehicles": items, "spawnPoint": "PreviewSpot",
        "cashText": "Canvas/Wallet/CashText", "priceText": "Canvas/Info/PriceText", "errorText": "Canvas/ErrorText",
        "lockedImage": "Canvas/Info/LockedImage", "buyButton": "Canvas/BuyButton", "playButton": "Canvas/PlayButton",
        "rewardAdButton": "Canvas/RewardAdButton", "audioSource": {"object": "Flow", "component": "AudioSource"},
        "buySFX": "@audio/ui_coin", "errorSFX": "@audio/ui_error", "rotationSpeed": 3,
        "onVehicleUnlocked": [call("RewardAnimator", "PlayRewardAnimation", obj="Canvas/RewardFX")]}}
    extra = [shop,
             {"type": "CashDisplay", "fields": {"cashText": "Canvas/Wallet/CashText"}},
             {"type": "VehicleInfoDisplay", "fields": {"shop": "Flow", "names": [v["name"] for v in vehicles],
                                                      "nameText": "Canvas/Info/NameText",
                                                      "statsText": "Canvas/Info/StatsText"}},
             ad_status("Canvas/RewardAdButton/Hint", "Watch an ad", "Ad loading..."),
             {"type": "InterstitialAds"},
             {"type": "InterstitialPacer", "fields": {"ads": "Flow"}},
             {"type": "AudioSource", "fields": {"playOnAwake": False}}]
    objs = [header(name)] + showroom("shop", 20)
    glow_extras(ui)
    objs += [flow_object(extra), ads_objects(), canvas("Canvas", 0, ui), loading_overlay()]
    return {"objects": objs}


def carousel_scene(d, name):
    vehicles = vehicle_list()
    data = [{"vehicleID": v["name"], "prefab": "@templates/" + v["display"], "price": v["price"]} for v in vehicles]
    bottom = (0.5, 0)
    offer = d.get("offer", 300)
    ui = title_bar(d["title"], d.get("subtitle")) + [wallet("WALLET"), info_panel(price=False)]
    # The carousel attaches its arrows, buy and select itself as it starts.
    ui += arrows([], [], names=("LeftArrow", "RightArrow"))
    ui += [
        # Hidden until the carousel shows a vehicle that is not owned (it shares its place
        # with SELECT).
        dict(button("BuyButton", "Buy $0", [], rect((-250, 40), (230, 78), bottom, bottom, (0.5, 0)), YELLOW, 30),
             active=False),
        button("SelectButton", "SELECT", [], rect((-250, 40), (230, 78), bottom, bottom, (0.5, 0)), LIME, 30),
        button("AdCashButton", "+$%d CASH" % offer, [call("RewardedCashOffer", "WatchAdForCash")],
               rect((20, 40), (250, 78), bottom, bottom, (0.5, 0)), VIOLET, 26, hint="Watch an ad"),
        image("Popup", rect((0, 150), (620, 70), bottom, bottom, (0.5, 0.5)), PANEL, "@generated/button", sliced=True,
              children=[text("Text", "", 26, WHITE, bold=True)], active=False),
        reward_fx(),
        leaving(back_button(d["back"])),
    ]
    carousel = {"type": "VehicleShopCarousel", "fields": {
        "vehicles": data, "previewSpawnPoint": "PreviewSpot", "vehicleNameText": "Canvas/Info/NameText",
        "leftArrow": "Canvas/LeftArrow", "rightArrow": "Canvas/RightArrow", "buyButton": "Canvas/BuyButton",
        "selectButton": "Canvas/SelectButton", "buyButtonText": "Canvas/BuyButton/Label",
        "lockedIcon": "Canvas/Info/LockedIcon", "rotationSpeed": 30,
        "onVehiclePurchased": [call("RewardAnimator", "PlayRewardAnimation", obj="Canvas/RewardFX")]}}
    extra = [carousel,
             {"type": "CashManager", "fields": {"cashText": "Canvas/Wallet/CashText"}},
             {"type": "PopupManager", "fields": {
                 "popupObject": "Canvas/Popup", "popupText": "Canvas/Popup/Text",
                 # Long enough to read and to reach the advert button under it.
                 "showDuration": 5, "audioSource": {"object": "Flow", "component": "AudioSource"},
                 "errorSound": "@audio/ui_error"}},
             {"type": "RewardedCashOffer", "fields": {"amount": offer, "rewardAnimator": "Canvas/RewardFX"}},
             {"type": "VehicleInfoDisplay", "fields": {"carousel": "Flow", "statsText": "Canvas/Info/StatsText"}},
             ad_status("Canvas/AdCashButton/Hint", "Watch an ad", "Ad loading..."),
             {"type": "InterstitialAds"},
             {"type": "InterstitialPacer", "fields": {"ads": "Flow"}},
             {"type": "AudioSource", "fields": {"playOnAwake": False}}]
    glow_extras(ui)
    objs = [header(name)] + showroom("carousel", 30)
    objs += [flow_object(extra), ads_objects(), canvas("Canvas", 0, ui), loading_overlay()]
    return {"objects": objs}


KINDS = {"shop": shop_scene, "carousel": carousel_scene}
