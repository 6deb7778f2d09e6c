#!/usr/bin/env python3
"""Writes a vault of generated pages for the search benchmark: each page
samples Chinese lines (60%) and English lines (40%) from the message catalogs
of the system's zh_CN translations until it holds 300-2,500 characters, one
text block per line. Prints the vault's text size as JSON on the last line."""

import argparse
import gettext
import glob
import json
import os
import random
import uuid

CATALOGS = "/usr/share/locale/zh_CN/LC_MESSAGES/*.mo"


def corpus():
    chinese, english = [], []
    for path in sorted(glob.glob(CATALOGS)):
        try:
            with open(path, "rb") as catalog:
                messages = gettext.GNUTranslations(catalog)._catalog
        except Exception:
            continue
        for key, value in messages.items():
            if not isinstance(key, str) or not key or not isinstance(value, str) or not value:
                continue
            english.append(" ".join(key.split()))
            chinese.append(" ".join(value.split()))
    if not chinese:
        raise SystemExit("no zh_CN message catalogs found under " + CATALOGS)
    return chinese, english


def page_text(rng, chinese, english):
    lines, size, goal = [], 0, rng.randint(300, 2500)
    while size < goal:
        line = rng.choice(chinese) if rng.random() < 0.6 else rng.choice(english)
        lines.append(line)
        size += len(line)
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("vault")
    parser.add_argument("--pages", type=int, default=100_000)
    parser.add_argument("--seed", type=int, default=23)
    options = parser.parse_args()
    rng = random.Random(options.seed)
    chinese, english = corpus()
    os.makedirs(os.path.join(options.vault, ".vantelo"), exist_ok=True)
    entries, text_bytes, text_chars = [], 0, 0
    for n in range(options.pages):
        page_id = str(uuid.UUID(int=rng.getrandbits(128), version=4))
        title_words = rng.choice(chinese if rng.random() < 0.6 else english).split()[:4]
        title = " ".join(title_words)[:40] or f"page {n}"
        stamp = f"2026-{1 + n * 12 // options.pages:02d}-{1 + n % 28:02d}T{n % 24:02d}:00:00.000Z"
        lines = page_text(rng, chinese, english)
        text_chars += len(title) + sum(len(line) for line in lines)
        text_bytes += len(title.encode()) + sum(len(line.encode()) for line in lines)
        blocks = [
            {"element": "p", "id": f"b{i}", "props": {"className": "text-base"},
             "data": {"content": line}}
            for i, line in enumerate(lines)
        ]
        record = {"version": "1.0.0", "page": {
            "id": page_id, "title": title, "createdAt": stamp, "updatedAt": stamp,
            "content": {"element": "div", "id": "root", "children": blocks}}}
        with open(os.path.join(options.vault, page_id + ".json"), "w", encoding="utf-8") as out:
            json.dump(record, out, ensure_ascii=False, indent=2)
        entries.append({"id": page_id, "title": title, "filename": page_id + ".json",
                        "createdAt": stamp, "updatedAt": stamp})
    manifest = {"version": "1.0.0",
                "vault": {"id": str(uuid.UUID(int=rng.getrandbits(128), version=4)),
                          "name": "Search bench", "createdAt": entries[0]["createdAt"],
                          "updatedAt": entries[-1]["updatedAt"]},
                "pages": entries, "folders": [], "trash": []}
    with open(os.path.join(options.vault, ".vantelo", "vault.json"), "w", encoding="utf-8") as out:
        json.dump(manifest, out, ensure_ascii=False, indent=2)
    print(json.dumps({"pages": options.pages, "textBytes": text_bytes, "textChars": text_chars}))


if __name__ == "__main__":
    main()
