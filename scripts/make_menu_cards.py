#!/usr/bin/env python3
"""Writes the main menu's level cards into content/scenes/menu.json, and the shop badge's prices.

One card a level, in the order below (the order of difficulty), five to a page. Each card starts its
level (NewGame with the level's index in the match scene's LevelManager list); every card but the
first carries a lock with its price, bought under "level" followed by the card's item number, the
badge's price list in the same order. The arrows beside the cards switch between the pages by
switching the cards on and off, so every card keeps its path (Canvas/Levels/Level<n>).

Edits only the text between the "Each card starts its level" comment and the video button, and the
PushLevel price list; the rest of the scene keeps its layout and comments. Then run
scripts/localize_scenes.py for the names' translations.

    python3 scripts/make_menu_cards.py
"""

import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_levels  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MENU = os.path.join(ROOT, "content", "scenes", "menu.json")
PER_PAGE = 5

# (level file, level index in the match scene, price). Indices 0-2 and the prices of the first three
# are what saves already hold; the first is free.
CARDS = [
    ("level1", 0, 0), ("level2", 1, 300), ("level3", 2, 600), ("level4", 5, 1200), ("level5", 6, 1600),
    ("level6", 7, 2000), ("level7", 8, 2500), ("level8", 9, 3000), ("level9", 10, 3600), ("level10", 11, 4200),
]

CARD_W, CARD_H, CARD_GAP = 270, 380, 300
ARROW_X = 810
NAVY, GOLD, WHITE = "#17324d", "#ffc83d", "#ffffff"


def key_of(title):
    return re.sub(r"[^a-z0-9]+", "-", title.lower()).strip("-")


def j(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def rect(**fields):
    return dict({"type": "UiRect"}, **fields)


def fill():
    return rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])


def lock(card, item, price):
    """Takes taps on the whole card; an opaque cover hides the number, and the name stays in view."""
    cover = "Canvas/Levels/%s/Lock/Cover" % card
    return {"name": "Lock", "components": [
        fill(),
        {"type": "Image", "color": "#17324d00"},
        {"type": "ButtonEffect"}, {"type": "Button", "disabledColor": "#c8c8c8ff",
                                   "targetGraphic": {"ref": cover, "component": "Image"}, "onClick": [
            {"target": {"ref": "Canvas/Shop"}, "method": "PlayClickSound"},
            {"target": {"ref": "Canvas/Levels/%s/Lock" % card}, "method": "ConfirmBuy"}]},
        {"type": "ButtonLevel", "Name": "level%d" % item, "price": price}],
        "children": [
            {"name": "Cover", "components": [
                rect(anchorMin=[0, 0.3], anchorMax=[1, 1], sizeDelta=[0, 0]),
                {"type": "Image", "shape": "rounded", "cornerRadius": 30, "color": "#24415e",
                 "raycastTarget": False}]},
            {"name": "Icon", "components": [
                rect(anchoredPosition=[0, 60], sizeDelta=[110, 110]),
                {"type": "Image", "shape": "icon-lock", "color": GOLD, "raycastTarget": False},
                {"type": "Animator", "states": [{"name": "pulse", "loop": True,
                                                 "scale": {"keys": [[0, 1], [0.4, 1.15], [0.8, 1]]}}]}]},
            {"name": "Price", "components": [
                rect(anchoredPosition=[25, -35], sizeDelta=[200, 70]),
                {"type": "Text", "text": str(price), "fontSize": 54, "color": WHITE, "wrap": False}]},
            {"name": "Star", "components": [
                rect(anchoredPosition=[-80, -35], sizeDelta=[48, 48]),
                {"type": "Image", "shape": "icon-star", "color": GOLD, "raycastTarget": False}]}]}


def card(n, level, index, price, item):
    name = "Level%d" % n
    slot = (n - 1) % PER_PAGE
    x = (slot - (PER_PAGE - 1) // 2) * CARD_GAP
    children = []
    if n == 1:
        children.append({"name": "Sun", "components": [
            rect(anchorMin=[1, 1], anchorMax=[1, 1], anchoredPosition=[-55, -55], sizeDelta=[60, 60]),
            {"type": "Image", "shape": "circle", "color": "#fff3b0", "raycastTarget": False}]})
    children += [
        {"name": "Land", "components": [
            rect(anchorMin=[0, 0], anchorMax=[1, 0.3], sizeDelta=[0, 0]),
            {"type": "Image", "shape": "rounded", "cornerRadius": 30, "color": level.surface, "raycastTarget": False}]},
        {"name": "Number", "components": [
            rect(anchoredPosition=[0, 45], sizeDelta=[260, 170]),
            {"type": "Text", "text": str(n), "fontSize": 150, "color": WHITE, "wrap": False}]},
        {"name": "Name", "components": [
            rect(anchorMin=[0, 0], anchorMax=[1, 0.3], sizeDelta=[0, 0]),
            {"type": "Text", "text": level.title, "fontSize": 40, "color": WHITE, "wrap": False},
            {"type": "LocaleString", "Key": key_of(level.title)}]},
    ]
    if price:
        children.append(lock(name, item, price))
    obj = {"name": name}
    if n > PER_PAGE:
        obj["active"] = False
    obj["components"] = [
        rect(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], anchoredPosition=[x, 0], sizeDelta=[CARD_W, CARD_H]),
        {"type": "Image", "shape": "rounded", "cornerRadius": 30, "color": level.sky},
        # Locked, the card keeps its colours: only the lock's cover dims what is for sale.
        {"type": "ButtonEffect"}, {"type": "Button", "disabledColor": "#ffffffff", "onClick": [
            {"target": {"ref": "MainMenu"}, "method": "PlayClickSound"},
            {"target": {"ref": "MainMenu"}, "method": "NewGame", "arg": index}]}]
    obj["children"] = children
    return obj


def arrow(name, page, pages, x, rotation, active):
    """Shows page `page` (from 0) and hides the others, with the arrows that fit it."""
    calls = [{"target": {"ref": "MainMenu"}, "method": "PlayClickSound"}]
    for n in range(1, len(CARDS) + 1):
        calls.append({"target": {"ref": "Canvas/Levels/Level%d" % n}, "method": "SetActive",
                      "arg": (n - 1) // PER_PAGE == page})
    calls.append({"target": {"ref": "Canvas/Levels/PageBack"}, "method": "SetActive", "arg": page > 0})
    calls.append({"target": {"ref": "Canvas/Levels/PageNext"}, "method": "SetActive", "arg": page < pages - 1})
    obj = {"name": name}
    if not active:
        obj["active"] = False
    if rotation:
        obj["rotation"] = rotation
    obj["components"] = [
        rect(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], anchoredPosition=[x, 0], sizeDelta=[110, 150]),
        {"type": "Image", "shape": "rounded", "cornerRadius": 40, "color": "#17324dc0"},
        {"type": "ButtonEffect"}, {"type": "Button", "onClick": calls}]
    obj["children"] = [{"name": "Icon", "components": [
        rect(anchoredPosition=[0, 0], sizeDelta=[60, 80]),
        {"type": "Image", "shape": "arrow", "color": GOLD, "raycastTarget": False}]}]
    return obj


def write_obj(obj, pad):
    """An object as the scene writes it: its components one a line, its children below."""
    inner = pad + "  "
    head = {k: v for k, v in obj.items() if k not in ("components", "children")}
    text = pad + j(head)[:-1]
    comps = obj.get("components", [])
    if comps:
        text += ', "components": [\n' + ",\n".join(inner + j(c) for c in comps) + "]"
    kids = obj.get("children", [])
    if kids:
        text += ',\n' + pad + ' "children": [\n' + ",\n".join(write_obj(k, inner) for k in kids) + "]"
    return text + "}"


def cards_block():
    levels = {level.name: level for level in make_levels.LEVELS}
    pages = (len(CARDS) + PER_PAGE - 1) // PER_PAGE
    kids = []
    item = 0
    for n, (file, index, price) in enumerate(CARDS, 1):
        if price:
            item += 1
        kids.append(card(n, levels[file], index, price, item))
    kids.append(arrow("PageBack", 0, pages, -ARROW_X, 180, False))
    kids.append(arrow("PageNext", 1, pages, ARROW_X, 0, pages > 1))
    levels_obj = {"name": "Levels", "components": [rect(anchoredPosition=[0, -50], sizeDelta=[1520, 460])],
                  "children": kids}
    return ("      // Each card starts its level: the click, then NewGame with the level's index. Written by\n"
            "      // scripts/make_menu_cards.py; the arrows page through the cards, five at a time.\n"
            + write_obj(levels_obj, "      ") + ",\n\n")


def main():
    with open(MENU, encoding="utf-8") as f:
        text = f.read()
    start = text.index("      // Each card starts its level")
    end = text.index('      {"name": "Video"')
    text = text[:start] + cards_block() + text[end:]
    prices = [price for _, _, price in CARDS if price]
    text, n = re.subn(r'("type": "PushLevel", [^\n]*"price": )\[[^\]]*\]', lambda m: m.group(1) + j(prices), text)
    if n != 1:
        raise SystemExit("menu.json: Canvas/Shop: PushLevel.price: expected one price list, found %d" % n)
    with open(MENU, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
