#!/usr/bin/env python3
"""Write assets/catalogue.json from the content sources (levels.py, album.py,
pens.py, ui.py) and the tables below. Member order is fixed (ordered_json).
Usage: make_catalogue.py ASSETS_DIR"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import album  # noqa: E402
import levels  # noqa: E402
import pens  # noqa: E402

MODE_VALUES = {"RAINTBOW": 0, "HUGGY": 1, "SUPERHERO": 2, "IMPOSTER": 3, "ROBLOX": 4, "WEDNESDAY": 5,
               "BANBAN": 6, "BANBANFRIENDS": 7, "SKIBIDI": 8, "GRIMACE": 9, "ANIMAL": 10, "BEACH": 11,
               "CHRISTMAS": 12, "FOODANDDRINK": 13, "HALLOWEEN": 14, "SPACE": 15, "DIGITAL_CIRCUS": 16,
               "CIRCUS": 17, "SMILING": 18, "COMINGSOON": 19, "KAIJU": 20, "SKIBIDI_NEW": 21,
               "INSIDEOUT": 22, "MINION": 23, "SPRUNKI": 24}
UNLOCK = {"Ads": 0, "PlayGame": 1, "Native": 2}
AUDIO = {"BG_MUSIC": 1, "CLICK": 2, "Praise": 3, "Complete": 4, "DrawPaint": 5, "ChooseColor": 6,
         "ChoosePen": 7, "ClickButtonDone": 8, "ClickUi": 9, "CompletedLevel": 10, "ConfettiEndLevel": 11,
         "DrawingSound": 12, "EndLine": 13, "LoadingProgressReward": 14, "PaintingSound": 15,
         "RewardPen": 16, "ShowButtonStickDone": 17, "Stick": 18, "UiIntro": 19, "UnlockItem": 20}
POOL = {"Piece": 0, "Block": 50, "MoneyBlock": 51, "GoldCollect": 100, "FireWork": 101, "CutWoodFx": 102,
        "SortWoodFx": 103, "Point": 104, "StartPoint": 105, "EndPoint": 106, "PointColor": 107,
        "FxEndPoint": 108, "TextEffect": 109}
NOTI = {"NONE": 0, "DAILY_12_AM": 1, "DAILY_9_PM": 2, "DAILY_RW_AVAILABLE_12": 3, "DAILY_RW_AVAILABLE_9": 4,
        "OFFLINE_3_DAY": 5, "STAGE_REQUIRE_12": 6, "STAGE_REQUIRE_9": 7, "WEEKEND_11AM": 8,
        "WEEKEND_15PM": 9, "WEEKEND_19PM": 10, "WEEKEND_22PM": 11}

MUSIC_HOME = "audio/music/music_home.ogg"
MUSIC_PLAY = "audio/music/music_play.ogg"
LEVEL_SOUNDS = ["audio/sfx/level_done_1.ogg", "audio/sfx/level_done_2.ogg", "audio/sfx/level_done_3.ogg"]
PRAISE_WORDS = ["Great!", "Awesome!", "Well done!", "Amazing!", "Super!", "Wonderful!", "Perfect!", "Nice!"]

SFX = {  # AudioType -> clip for the single-clip table
    "BG_MUSIC": MUSIC_HOME, "CLICK": "audio/sfx/click.ogg", "Praise": "audio/praise/praise_1.ogg",
    "Complete": "audio/sfx/complete.ogg", "DrawPaint": "audio/sfx/draw_paint.ogg",
    "ChooseColor": "audio/sfx/choose_color.ogg", "ChoosePen": "audio/sfx/choose_pen.ogg",
    "ClickButtonDone": "audio/sfx/click_button_done.ogg", "ClickUi": "audio/sfx/click_ui.ogg",
    "CompletedLevel": "audio/sfx/completed_level.ogg", "ConfettiEndLevel": "audio/sfx/confetti_end_level.ogg",
    "DrawingSound": "audio/sfx/drawing_sound.ogg", "EndLine": "audio/sfx/end_line_1.ogg",
    "LoadingProgressReward": "audio/sfx/loading_progress_reward.ogg",
    "PaintingSound": "audio/sfx/painting_sound.ogg", "RewardPen": "audio/sfx/reward_pen.ogg",
    "ShowButtonStickDone": "audio/sfx/show_button_stick_done.ogg", "Stick": "audio/sfx/stick.ogg",
    "UiIntro": "audio/sfx/ui_intro.ogg", "UnlockItem": "audio/sfx/unlock_item.ogg",
}
RANDOM = {
    "Praise": [f"audio/praise/praise_{k}.ogg" for k in range(1, len(PRAISE_WORDS) + 1)],
    "EndLine": [f"audio/sfx/end_line_{k}.ogg" for k in range(1, 5)],
}

# shop order; None = a native-ad place in the grid
PEN_PLAN = [(0, True, "PlayGame"), (1, False, "Ads"), (2, False, "PlayGame"), (None, 900, "Native"),
            (3, False, "PlayGame"), (4, False, "Ads"), (5, False, "PlayGame"), (6, False, "Ads"),
            (None, 901, "Native"), (7, False, "PlayGame"), (8, False, "Ads"), (9, False, "PlayGame")]
PICTURE_PLAN = [(True, "PlayGame"), (False, "Ads"), (False, "PlayGame"), (False, "PlayGame"),
                (False, "Ads"), (False, "PlayGame")]

NOTIFICATION_TEXTS = [
    "Your crayons miss you! Come and colour a new picture.",
    "A fresh picture is waiting for its colours.",
    "Time for a little drawing break?",
    "Trace, colour, smile: a new level is ready.",
    "Your album has an empty page. Let's fill it!",
    "One more picture and you are closer to a new pen!",
    "Grab your pen and make something bright today.",
    "The rainbow needs your colours!",
]


def pen_entries():
    table = {p[0]: p for p in pens.PENS}
    out = []
    for pid, flag, method in PEN_PLAN:
        if pid is None:
            out.append({"id": flag, "isUnlocked": False, "unlockMethod": method})
            continue
        pen = table[pid]
        out.append({
            "id": pid, "name": pen[5], "isUnlocked": flag, "unlockMethod": method,
            "pen": f"pens/pen_{pid:02d}.svg",
            "tip": list(pens.TIP),
            "pivot": [pens.TIP[0] / pens.SIZE, (pens.SIZE - pens.TIP[1]) / pens.SIZE],
            "penAsset": {"concept": f"pens/icons/pen_{pid:02d}.svg",
                         "progress": f"pens/icons/pen_{pid:02d}_progress.svg"},
        })
    return out


def noti_rows():
    rows = []
    for k, t in enumerate(["DAILY_12_AM", "DAILY_9_PM", "WEEKEND_11AM", "WEEKEND_15PM", "WEEKEND_19PM",
                           "WEEKEND_22PM"]):
        daily = t.startswith("DAILY")
        rows.append({
            "channelID": "daily_reminder" if daily else "weekend_reminder",
            "channelName": "Daily reminders" if daily else "Weekend reminders",
            "channelDes": "A friendly reminder to come back and colour",
            "canShowBadge": True, "canBypassDnd": False, "enableLights": True, "enableVibration": True,
            "virationPattern": [0, 250, 150, 250], "explicitID": 100 + NOTI[t],
            "title": "", "content": "", "group": "daily_reminder" if daily else "weekend_reminder",
            "smallIconName": "icon_small", "largeIconName": "icon_large",
            "notiType": t, "notiTypeValue": NOTI[t],
        })
    return rows


def catalogue():
    lv = {}
    for L in levels.all_levels():
        lv.setdefault(L.mode, []).append({
            "level": f"levels/{L.mode}/{L.num:02d}.svg",
            "description": L.name,
            "sound": LEVEL_SOUNDS[L.sound % len(LEVEL_SOUNDS)],
        })
    modes = [("RAINTBOW", MUSIC_HOME, True), ("HUGGY", MUSIC_PLAY, True), ("SPRUNKI", MUSIC_HOME, True),
             ("COMINGSOON", MUSIC_HOME, True)]
    ui_icons = sorted(f[:-4] for f in os.listdir(os.path.join(ROOT, "ui", "icons")))
    panels = {"panel": [40, 40, 40, 40], "button_green": [40, 36, 40, 44], "button_orange": [40, 36, 40, 44],
              "button_blue": [40, 36, 40, 44], "button_pink": [40, 36, 40, 44], "bar_back": [24, 24, 24, 24],
              "bar_fill": [24, 24, 24, 24]}
    frames = sorted(f for f in os.listdir(os.path.join(ROOT, "ui", "tutorial")) if f.endswith(".png"))
    return {
        "format": 1,
        "units": {"pixelsPerUnit": 100, "originAtViewBoxCentre": True, "yUp": True},
        "fonts": {"default": "fonts/wqy-microhei.ttc"},
        "modes": [{"modeType": m, "value": MODE_VALUES[m], "spriteIcon": f"ui/modes/{m}.svg",
                   "musicMode": music, "shown": shown} for m, music, shown in modes],
        "levelAssets": [{"modeType": m, "value": MODE_VALUES[m], "levelsList": lv.get(m, [])}
                        for m, _, _ in modes],
        "skins": {"pixelsPerUnit": 100, "skinContents": pen_entries()},
        "paintingPictures": {"Contents": [
            {"Id": k, "name": A.name, "IsUnlocked": PICTURE_PLAN[k][0], "UnlockMethod": PICTURE_PLAN[k][1],
             "Level": rel, "layers": len(A.layers)}
            for k, (rel, A) in enumerate((f"album/{A.num:02d}.svg", A) for A in album.pictures())]},
        "congrats": {
            "sprites": [f"ui/congrats/{n}.svg" for n in
                        ["emoji_happy", "emoji_grin", "emoji_love", "emoji_star", "emoji_wink", "emoji_cool"]],
            "grades": {"C": "ui/congrats/grade_C.svg", "B": "ui/congrats/grade_B.svg",
                       "A": "ui/congrats/grade_A.svg", "APlus": "ui/congrats/grade_APlus.svg"},
        },
        "inGame": {
            "soundOn": "ui/icons/sound_on.svg", "soundOff": "ui/icons/sound_off.svg",
            "alphabetOn": "ui/icons/alphabet_on.svg", "alphabetOff": "ui/icons/alphabet_off.svg",
            "numberOn": "ui/icons/number_on.svg", "numberOff": "ui/icons/number_off.svg",
            "collectionOn": "ui/icons/collection_on.svg", "collectionOff": "ui/icons/collection_off.svg",
            "colorInactive": "9AA5B1",
            "colorActive": ["E8453C", "F7931E", "FFC72C", "3FB562", "2EC4B6", "3A7BD5", "8E5CC8", "FF7BAC"],
        },
        "audio": {
            "audioDataSet": [{"audioType": t, "value": AUDIO[t], "audioClip": SFX[t]} for t in AUDIO],
            "audioRandomAsset": [{"audioType": t, "value": AUDIO[t], "audioClips": clips}
                                 for t, clips in RANDOM.items()],
        },
        "pools": {"poolDataList": [
            {"poolType": "Point", "value": POOL["Point"], "prefab": "Point", "sprite": "ui/fx/point.svg"},
            {"poolType": "StartPoint", "value": POOL["StartPoint"], "prefab": "StartPoint",
             "sprite": "ui/fx/start_point.svg"},
            {"poolType": "EndPoint", "value": POOL["EndPoint"], "prefab": "EndPoint",
             "sprite": "ui/fx/end_point.svg"},
            {"poolType": "PointColor", "value": POOL["PointColor"], "prefab": "PointColor",
             "sprite": "ui/fx/point_color.svg"},
            {"poolType": "FxEndPoint", "value": POOL["FxEndPoint"], "prefab": "FxEndPoint",
             "sprite": "ui/fx/fx_end_point.svg", "timeLife": 0.6},
            {"poolType": "TextEffect", "value": POOL["TextEffect"], "prefab": "TextEffect",
             "sprite": "ui/fx/text_effect.svg", "timeLife": 1.0, "texts": PRAISE_WORDS},
        ]},
        "notifications": {"channelId": "default_channel", "dataList": noti_rows(),
                          "contents": NOTIFICATION_TEXTS},
        "ui": {
            "avatars": [f"ui/avatars/avatar_{k:02d}.svg" for k in range(1, 7)],
            "icons": {n: f"ui/icons/{n}.svg" for n in ui_icons},
            "panels": {n: {"file": f"ui/panels/{n}.svg", "slice": s} for n, s in panels.items()},
            "fx": {n[:-4]: f"ui/fx/{n}" for n in sorted(os.listdir(os.path.join(ROOT, "ui", "fx")))},
            "logo": "ui/logo.svg",
            "tutorialPaint": {"frames": [f"ui/tutorial/{f}" for f in frames], "fps": 8, "loop": True},
        },
        "dataConfig": {"minDistancePoint": 0.3, "speedPath": 4.1, "speedPaint": 0.98},
        "build": {
            "note": "Build configuration. Every value here is a placeholder or a public test id; "
                    "a release build replaces this block with its own values.",
            "appDisplayName": "Doodle Colours",
            "packageId": "com.example.colorgame",
            "storePageUrl": "https://play.google.com/store/apps/details?id=com.example.colorgame",
            "mediation": {"sdkKey": "TEST-MEDIATION-SDK-KEY-0000000000",
                          "interstitialAdUnitId": "00000000000000a1", "rewardedAdUnitId": "00000000000000a2",
                          "bannerAdUnitId": "00000000000000a3", "mrecAdUnitId": "00000000000000a4",
                          "appOpenAdUnitId": ""},
            "directNetwork": {"interAdUnitId": "ca-app-pub-3940256099942544/1033173712",
                              "bannerAdUnitId": "ca-app-pub-3940256099942544/6300978111",
                              "appOpenAdUnitId": "ca-app-pub-3940256099942544/9257395921",
                              "nativeAdUnitId": "ca-app-pub-3940256099942544/2247696110"},
            "attribution": {"appToken": "test-attribution-token"},
        },
    }


def referenced_files(node, out):
    if isinstance(node, dict):
        for v in node.values():
            referenced_files(v, out)
    elif isinstance(node, list):
        for v in node:
            referenced_files(v, out)
    elif isinstance(node, str) and os.path.splitext(node)[1] in (".svg", ".ogg", ".png", ".ttc", ".wav"):
        out.append(node)
    return out


def check(root, data):
    missing = [p for p in referenced_files(data, []) if not os.path.isfile(os.path.join(root, p))]
    for p in missing:
        print(f"catalogue names a missing file: {p}")
    return not missing


ROOT = "assets"

if __name__ == "__main__":
    ROOT = sys.argv[1] if len(sys.argv) > 1 else "assets"
    if len(sys.argv) > 2 and sys.argv[2] == "--check":
        with open(os.path.join(ROOT, "catalogue.json")) as fh:
            ok = check(ROOT, json.load(fh))
        print("catalogue: " + ("OK" if ok else "missing files"))
        sys.exit(0 if ok else 1)
    data = catalogue()
    with open(os.path.join(ROOT, "catalogue.json"), "w") as fh:
        json.dump(data, fh, indent=2, ensure_ascii=False)
        fh.write("\n")
