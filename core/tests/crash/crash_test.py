#!/usr/bin/env python3
"""Kills `vantelo --bridge-stdio` with SIGKILL while it saves pages, many times
over, and checks after every kill that the vault survived whole: every file
parses, the manifest still lists every page, and every page file holds either
the version whose save was last acknowledged or the one being saved when the
process died.

Usage: crash_test.py <path to vantelo> [--rounds N] [--seed S]
"""

import argparse
import json
import os
import random
import re
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # importing the shared bridge leaves no __pycache__ in the tree
from bridge import Bridge  # noqa: E402

PAGES = 6
TEMPORARY_FILE = re.compile(r"^\..+\.tmp-\d+-\d+$")


def content(page, version, page_ids):
    """The content tree of one saved version; its links change with every version."""
    target = page_ids[(page + 1 + version % (PAGES - 1)) % PAGES]
    return {
        "element": "div",
        "id": f"root-{page}",
        "props": {"className": "flex flex-col"},
        "children": [
            {
                "element": "text",
                "id": f"link-{page}",
                "data": {
                    "content": f"page {page} version {version} links to {target}",
                    "formats": [{"type": "link", "value": f"page:{target}", "start": 0, "end": 4}],
                },
            },
            {"element": "text", "id": f"body-{page}", "data": {"content": "x" * (version % 700)}},
            {"element": "text", "id": f"version-{page}", "data": {"version": version}},
        ],
    }


def version_of(page_file):
    return page_file["page"]["content"]["children"][2]["data"]["version"]


def check_vault(vault, page_ids, acknowledged, in_flight):
    """Problems found on disk (an empty list when the vault is whole) and the number of files parsed."""
    problems = []
    checked = 0
    for name in sorted(os.listdir(vault)) + [".vantelo/" + n for n in os.listdir(vault / ".vantelo")]:
        path = vault / name
        # The manifest's journal is no JSON: the engine checks it when it starts.
        if path.is_dir() or TEMPORARY_FILE.match(path.name) or path.suffix == ".journal":
            continue
        try:
            json.loads(path.read_text(encoding="utf-8"))
            checked += 1
        except (ValueError, UnicodeDecodeError) as error:
            problems.append(f"{name} does not parse: {error} ({path.stat().st_size} bytes)")
    if problems:
        return problems, checked

    manifest = json.loads((vault / ".vantelo" / "vault.json").read_text())
    listed = {entry["id"] for entry in manifest["pages"]}
    problems += [f"page {page_id} missing from the manifest" for page_id in page_ids if page_id not in listed]
    for page, page_id in enumerate(page_ids):
        page_file = json.loads((vault / f"{page_id}.json").read_text())
        version = version_of(page_file)
        allowed = {acknowledged[page]} | ({in_flight[page]} if in_flight[page] is not None else set())
        if version not in allowed:
            problems.append(f"page {page} holds version {version}, expected one of {sorted(allowed)}")
        elif page_file["page"]["content"] != content(page, version, page_ids):
            problems.append(f"page {page} version {version} differs from what was sent")
    return problems, checked


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("vantelo")
    parser.add_argument("--rounds", type=int, default=200)
    parser.add_argument("--seed", type=int, default=None)
    options = parser.parse_args()
    seed = options.seed if options.seed is not None else int(time.time())
    rng = random.Random(seed)

    home = tempfile.mkdtemp(prefix="vantelo-crash-")
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, ".local", "share"),
               XDG_CONFIG_HOME=os.path.join(home, ".config"), GSETTINGS_BACKEND="memory")
    vault = __import__("pathlib").Path(home) / "vault"
    started = time.monotonic()
    try:
        bridge = Bridge(options.vantelo, env)
        if not bridge.call("vault.createVault", {"vaultPath": str(vault), "name": "Crash test"}):
            raise RuntimeError("createVault failed")
        page_ids = []
        for page in range(PAGES):
            placeholder = {"element": "div", "id": f"root-{page}", "children": []}
            created = bridge.call("page.createPage", {"vaultPath": str(vault), "title": f"Page {page}",
                                                      "options": {"content": placeholder}})
            page_ids.append(created["pageRef"]["id"])
        for page, page_id in enumerate(page_ids):
            if bridge.call("page.savePage", {"vaultPath": str(vault), "pageId": page_id,
                                             "content": content(page, 0, page_ids)}) is not True:
                raise RuntimeError("first save failed")
        bridge.close()

        acknowledged = [0] * PAGES
        version = 0
        saves = acks = kills_mid_save = files_checked = 0
        for round_number in range(options.rounds):
            bridge = Bridge(options.vantelo, env)
            in_flight = [None] * PAGES
            waiting = {}  # request id -> page
            kill_at = None
            while True:
                # Keep one save of every page on its way, so writes of page files
                # and of the manifest overlap.
                for page in range(PAGES):
                    if in_flight[page] is None:
                        version += 1
                        in_flight[page] = version
                        request = bridge.send("page.savePage", {"vaultPath": str(vault),
                                                                "pageId": page_ids[page],
                                                                "content": content(page, version, page_ids)})
                        waiting[request] = page
                        saves += 1
                timeout = 0.05 if kill_at is None else max(0.0, kill_at - time.monotonic())
                for reply in bridge.replies(timeout):
                    page = waiting.pop(reply.get("id"), None)
                    if page is None:
                        continue
                    if reply.get("ok") is True:
                        acknowledged[page] = in_flight[page]
                        acks += 1
                    in_flight[page] = None
                    if kill_at is None:
                        # Started and saving: die at a random moment from now on.
                        kill_at = time.monotonic() + rng.uniform(0.0, 0.08)
                if kill_at is not None and time.monotonic() >= kill_at:
                    break
            bridge.kill()
            kills_mid_save += any(v is not None for v in in_flight)

            problems, checked = check_vault(vault, page_ids, acknowledged, in_flight)
            files_checked += checked
            if problems:
                print(f"round {round_number + 1} (seed {seed}): the vault is damaged:", file=sys.stderr)
                for problem in problems:
                    print("  " + problem, file=sys.stderr)
                return 1
            # Whatever the disk holds now is the state the next round starts from.
            for page, page_id in enumerate(page_ids):
                acknowledged[page] = version_of(json.loads((vault / f"{page_id}.json").read_text()))

        leftovers = sum(1 for name in os.listdir(vault) if TEMPORARY_FILE.match(name))
        leftovers += sum(1 for name in os.listdir(vault / ".vantelo") if TEMPORARY_FILE.match(name))
        print(f"crash test: {options.rounds} SIGKILLs ({kills_mid_save} with saves in flight), "
              f"{saves} saves sent, {acks} acknowledged, {files_checked} files checked, 0 torn or lost files, "
              f"{leftovers} leftover temporary files, {time.monotonic() - started:.1f} s (seed {seed})")
        return 0
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
