#!/usr/bin/env python3
"""Writes the item templates into data/templates/items and draws their pictures into data/textures.

Each item is an object template named by its id, with `ItemScript`, a rigid body, a box collider, a level-object
marker and a small box that shows it in the world. Icons ("inv_" + id) are flat glyphs in the item's colour;
documents and readables get a paper picture of their own name; the overlays, hints and meter pictures are drawn
here too. Only the standard library is used, so running it again gives the same files:

    tools/content/make-items.py
"""

import json
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")
TEMPLATES = os.path.join(ROOT, "templates", "items")
TEXTURES = os.path.join(ROOT, "textures")
ENGLISH = os.path.join(ROOT, "languages", "English.txt")

PAPER, CARD, METAL, CLOTH = 0, 1, 2, 3

# id, kind (picks the look), s, ItemInt, pick sound, device battery
ITEMS = [(f"key{n}", "card", 0, 0, CARD, 0) for n in range(1, 7)] + [
    ("vyr860", "card", 0, 0, CARD, 0),
    ("mastercard", "card", 0, 0, CARD, 0),
    ("playingcard", "card", 0, 0, CARD, 0),
    ("hand", "hand", 0, 0, CLOTH, 0),
    ("hand2", "hand", 0, 0, CLOTH, 0),
] + [(doc, "paper", 0, 0, PAPER, 0) for doc in [
    "docAC", "doc372", "docORI", "doc173", "doc106", "doc079", "doc895", "doc682", "doc860", "doc1123", "doc1048",
    "doc939", "doc1074", "doc096", "docStrange1", "origami", "badge1", "badge2", "ticket", "dh", "leaflet",
    "1048_1", "1048_2", "1048_3", "1048_4", "vyr1025"]] + [
    ("oldkey", "metal", 0, 0, METAL, 0),
    ("oldcoin", "metal", 0, 0, METAL, 0),
    ("clipboard", "board", 0, 0, PAPER, 0),
    ("fineclipboard", "board", 0, 0, PAPER, 0),
    ("firstaid", "medic", 0, 0, CLOTH, 0),
    ("finefirstaid", "medic", 0, 0, CLOTH, 0),
    ("firstaid2", "medic", 0, 0, CLOTH, 0),
    ("veryfinefirstaid", "medic", 0, 0, CLOTH, 0),
    ("syringe", "medic", 0, 0, METAL, 0),
    ("finesyringe", "medic", 0, 0, METAL, 0),
    ("veryfinesyringe", "medic", 0, 0, METAL, 0),
    ("revisioneyedrops", "drops", 0, 0, METAL, 0),
    ("fineeyedrops", "drops", 0, 0, METAL, 0),
    ("supereyedrops", "drops", 0, 0, METAL, 0),
    ("redvisioneyedrops", "drops", 0, 0, METAL, 0),
    ("vyr500", "pill", 0, 0, METAL, 0),
    ("pill", "pill", 0, 0, METAL, 0),
    ("vyr500death", "pill", 0, 0, METAL, 0),
    ("vest", "armour", 0, 0, CLOTH, 0),
    ("finevest", "armour", 0, 0, CLOTH, 0),
    ("veryfinevest", "armour", 0, 0, CLOTH, 0),
    ("hazmat", "suit", 1, 3, CLOTH, 0),
    ("hazmat2", "suit", 1, 3, CLOTH, 0),
    ("heavyhazmat", "suit", 1, 10, CLOTH, 0),
    ("gasmask", "mask", 1, 1, CLOTH, 0),
    ("supergasmask", "mask", 1, 2, CLOTH, 0),
    ("heavygasmask", "mask", 1, 9, CLOTH, 0),
    ("vyr1499", "mask", 1, 7, CLOTH, 0),
    ("super1499", "mask", 1, 8, CLOTH, 0),
    ("vyr178", "glasses", 1, 11, METAL, 0),
    ("nvgoggles", "goggles", 1, 4, METAL, 100),
    ("finenvgoggles", "goggles", 1, 5, METAL, 100),
    ("supernv", "goggles", 1, 6, METAL, 100),
    ("radio", "device", 2, 1, METAL, 100),
    ("fineradio", "device", 2, 1, METAL, 100),
    ("veryfineradio", "device", 2, 2, METAL, 100),
    ("nav", "device", 2, 3, METAL, 100),
    ("nav300", "device", 2, 4, METAL, 100),
    ("nav310", "device", 2, 5, METAL, 100),
    ("navultimate", "device", 2, 6, METAL, 100),
    ("brokenradio", "device", 2, 7, METAL, 0),
    ("bat", "battery", 0, 0, METAL, 0),
    ("18vbat", "battery", 0, 0, METAL, 0),
    ("cup", "cup", 0, 0, METAL, 0),
    ("cigarette", "paper", 0, 0, PAPER, 0),
    ("420", "paper", 0, 0, PAPER, 0),
    ("420s", "paper", 0, 0, PAPER, 0),
    ("420sj", "paper", 0, 0, PAPER, 0),
    ("vyr714", "metal", 0, 0, METAL, 0),
    ("vyr427", "metal", 0, 0, METAL, 0),
    ("vyr513", "metal", 0, 0, METAL, 0),
    ("vyr148", "metal", 0, 0, METAL, 0),
    ("vyr148ingot", "metal", 0, 0, METAL, 0),
    ("electronics", "device", 0, 0, METAL, 0),
]
# Things that act when tapped and are never carried.
FIXTURES = ["screen", "killbat", "1123", "1162", "294"]

LOOKS = {
    "card": ((0.85, 0.8, 0.3), (0.3, 0.02, 0.2)),
    "hand": ((0.75, 0.55, 0.5), (0.25, 0.08, 0.15)),
    "paper": ((0.92, 0.9, 0.82), (0.3, 0.01, 0.4)),
    "metal": ((0.6, 0.6, 0.62), (0.12, 0.06, 0.12)),
    "board": ((0.55, 0.4, 0.25), (0.35, 0.03, 0.45)),
    "medic": ((0.85, 0.2, 0.2), (0.35, 0.15, 0.25)),
    "drops": ((0.4, 0.7, 0.9), (0.06, 0.14, 0.06)),
    "pill": ((0.9, 0.9, 0.95), (0.1, 0.06, 0.1)),
    "armour": ((0.2, 0.25, 0.2), (0.5, 0.15, 0.6)),
    "suit": ((0.9, 0.8, 0.2), (0.5, 0.2, 0.6)),
    "mask": ((0.25, 0.27, 0.25), (0.25, 0.2, 0.25)),
    "glasses": ((0.5, 0.15, 0.15), (0.2, 0.05, 0.08)),
    "goggles": ((0.15, 0.3, 0.15), (0.25, 0.12, 0.2)),
    "device": ((0.2, 0.2, 0.22), (0.12, 0.2, 0.06)),
    "battery": ((0.3, 0.3, 0.8), (0.06, 0.12, 0.06)),
    "cup": ((0.95, 0.95, 0.95), (0.1, 0.14, 0.1)),
    "fixture": ((0.35, 0.35, 0.4), (0.6, 0.6, 0.2)),
}

# A tiny pixel font for the icons' labels: 3 by 5 glyphs.
FONT = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001001001001",
    "8": "111101111101111", "9": "111101111001111", "A": "010101111101101", "B": "110101110101110",
    "C": "111100100100111", "D": "110101101101110", "E": "111100110100111", "F": "111100110100100",
    "G": "111100101101111", "H": "101101111101101", "I": "111010010010111", "K": "101101110101101",
    "L": "100100100100111", "M": "101111111101101", "N": "110101101101101", "O": "111101101101111",
    "P": "111101111100100", "R": "110101110101101", "S": "111100111001111", "T": "111010010010010",
    "U": "101101101101111", "V": "101101101101010", "W": "101101111111101", "X": "101101010101101",
    "Y": "101101010010010", "Z": "111001010100111", "_": "000000000000111", " ": "000000000000000",
    "J": "001001001101111", "Q": "111101101111001",
}


def png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def text_mask(label, scale):
    """The set of (x, y) pixels of the label drawn at the scale, from the top left."""
    lit = set()
    for i, char in enumerate(label.upper()):
        glyph = FONT.get(char, FONT[" "])
        for gy in range(5):
            for gx in range(3):
                if glyph[gy * 3 + gx] == "1":
                    for sy in range(scale):
                        for sx in range(scale):
                            lit.add((i * 4 * scale + gx * scale + sx, gy * scale + sy))
    return lit


def icon(item_id, kind):
    base = [round(c * 255) for c in LOOKS[kind][0]]
    size = 64
    label = item_id[:7]
    scale = 2
    mask = text_mask(label, scale)
    width = len(label) * 4 * scale
    left = (size - width) // 2
    top = 44

    def pixel(x, y):
        edge = x < 3 or y < 3 or x >= size - 3 or y >= size - 3
        if edge:
            return (20, 20, 20, 255)
        if (x - left, y - top) in mask:
            return (255, 255, 255, 255)
        inner = 10 <= x < size - 10 and 8 <= y < 38
        shade = 1.0 if inner else 0.45
        return (round(base[0] * shade), round(base[1] * shade), round(base[2] * shade), 255)

    png(os.path.join(TEXTURES, "inv_" + item_id + ".png"), size, size, pixel)


def paper(name, title):
    width, height = 240, 330
    mask = text_mask(title[:12], 3)

    def pixel(x, y):
        if (x - 20, y - 24) in mask:
            return (30, 30, 34, 255)
        if 60 <= y < height - 30 and 20 <= x < width - 20 and (y - 60) % 14 == 0:
            return (150, 150, 150, 255)
        return (232, 228, 214, 255)

    png(os.path.join(TEXTURES, name + ".png"), width, height, pixel)


def eye(x, y):
    """An open eye: the outline of an almond and its pupil, white on clear."""
    d = ((x - 15.5) / 14) ** 2 + ((y - 15.5) / 8) ** 2
    pupil = (x - 15.5) ** 2 + (y - 15.5) ** 2 < 16
    return (255, 255, 255, 230) if 0.7 < d <= 1 or pupil else (0, 0, 0, 0)


def chevrons(x, y):
    """Two arrow heads pointing ahead, white on clear."""
    reach = 10 - abs(y - 15.5)
    lit = reach >= 0 and any(0 <= x - start - 0.8 * reach < 3 for start in (3, 13))
    return (255, 255, 255, 230) if lit else (0, 0, 0, 0)


def flat(name, size, pixel):
    png(os.path.join(TEXTURES, name + ".png"), size, size, pixel)


def english_captions():
    """The English item captions by id, read as the game reads its language file ("game.items." + id)."""
    captions = {}
    with open(ENGLISH, encoding="utf-8") as language:
        for line in language:
            pieces = line.split("=")
            if len(pieces) >= 2 and pieces[0].strip().startswith("game.items."):
                captions[pieces[0].strip()[len("game.items."):]] = pieces[1].strip()
    return captions


CAPTIONS = english_captions()


def template(item_id, kind, s, item_int, pick, battery, fixture=False):
    colour, scale = LOOKS[kind]
    # The caption the console prints when it spawns the item.
    fields = {"prefab": item_id, "s": s, "ItemInt": item_int, "pickSound": pick, "spr": "inv_" + item_id,
              "img": item_id, "itemState": battery, "itemText": CAPTIONS.get(item_id, ""), "usedis": 2}
    if item_id == "screen":
        fields["img"] = ""
    components = [
        {"type": "LevelObject", "fields": {"ObjectID": item_id}},
        {"type": "ItemScript", "fields": fields},
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
        {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
    ]
    children = [{"name": "Look", "scale": list(scale), "components": [
        {"type": "MeshFilter", "fields": {"mesh": "Cube"}},
        {"type": "MeshRenderer", "fields": {"color": [*colour, 1]}}]}]
    if item_id == "cup":
        components.append({"type": "Cup"})
        children.append({"name": "Liquid", "position": [0, 0.05, 0], "scale": [0.08, 0.02, 0.08], "components": [
            {"type": "MeshFilter", "fields": {"mesh": "Cylinder"}},
            {"type": "MeshRenderer", "fields": {"shader": "Unlit/Color", "color": [0.4, 0.25, 0.1, 1]}}]})
    # The collider is the size of the look, so dropped items rest on their face.
    components[3]["fields"]["size"] = list(scale)
    doc = {"name": item_id, "components": components, "children": children}
    with open(os.path.join(TEMPLATES, item_id + ".json"), "w") as out:
        json.dump(doc, out, indent=4)
        out.write("\n")


def main():
    os.makedirs(TEMPLATES, exist_ok=True)
    for item_id, kind, s, item_int, pick, battery in ITEMS:
        template(item_id, kind, s, item_int, pick, battery)
        icon(item_id, kind)
    for item_id in FIXTURES:
        template(item_id, "fixture", 0, 0, METAL, 0, fixture=True)
    readables = [i for i, k, *_ in ITEMS if k == "paper" and (i.startswith("doc") or i.startswith("1048_") or i in
                                                             ("badge1", "badge2", "leaflet", "ticket", "dh"))]
    for name in readables:
        paper(name, name)
    for page in range(6):
        paper(f"1025_{page}", f"VYR-1025 P{page}")
    for name, title in (("screen_notice", "NOTICE"), ("screen_map", "FACILITY MAP")):
        paper(name, title)
    flat("GasmaskOverlay", 64, lambda x, y: (0, 0, 0, min(255, round(((x - 31.5) ** 2 + (y - 31.5) ** 2) / 4))))
    flat("NightVisionOverlay", 64, lambda x, y: (40, 255, 40, 60 + (40 if y % 4 == 0 else 0)))
    flat("VYR178Overlay", 64, lambda x, y: (120, 20, 20, min(200, round(((x - 31.5) ** 2 + (y - 31.5) ** 2) / 6))))
    flat("handsymbol", 32, lambda x, y: (255, 255, 255, 230) if 8 <= x < 24 and 4 <= y < 28 else (0, 0, 0, 0))
    flat("handsymbol2", 32, lambda x, y: (255, 255, 255, 230) if (x - 15.5) ** 2 + (y - 15.5) ** 2 < 140 and
         (x - 15.5) ** 2 + (y - 15.5) ** 2 > 80 else (0, 0, 0, 0))
    flat("decal427", 32, lambda x, y: (120, 0, 0, 220) if (x - 15.5) ** 2 + (y - 15.5) ** 2 < 100 else (0, 0, 0, 0))
    flat("INVpaper", 32, lambda x, y: (40, 40, 44, 200))
    flat("BlinkMeter", 8, lambda x, y: (230, 230, 230, 255))
    flat("StaminaMeter", 8, lambda x, y: (230, 230, 230, 255))
    flat("BlinkIcon", 32, eye)
    flat("sprinticon", 32, chevrons)
    return [i for i, *_ in ITEMS] + FIXTURES


if __name__ == "__main__":
    print(" ".join(main()))
