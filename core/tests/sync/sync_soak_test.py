#!/usr/bin/env python3
"""One vault synced by two real Syncthing instances on loopback, each side
opened by its own `vantelo --bridge-stdio` that makes a seeded random mix of
page creations, edits (a block appended), renames, trash moves and restores
while the other side's changes arrive.

After the mix and a quiet spell (both Syncthing instances idle and in sync),
every acknowledged change must be on both sides: a created page listed in the
manifest or its trash, found by the engine as an unlisted page file, or kept
in a copy of the manifest that Syncthing made of a conflict; an appended block
in its page file or in a conflict copy of that page. Both manifests must hold
their invariants: no id twice, every listed page has its file, parents exist.

Usage: sync_soak_test.py <path to vantelo> [--seconds S | --rounds N] [--seed S]
"""

import argparse
import json
import os
import pathlib
import random
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request
import xml.etree.ElementTree as ElementTree

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "crash"))
from bridge import Bridge  # noqa: E402

FOLDER_ID = "vantelo-soak"
# Syncthing must not copy the engine's half-written temporary files.
IGNORES = "(?d).*.tmp-*\n"


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def child(parent, tag):
    found = parent.find(tag)
    if found is None:
        found = ElementTree.SubElement(parent, tag)
    return found


class Syncthing:
    """One Syncthing instance with its own config folder, on loopback only."""

    def __init__(self, root, name):
        self.home = root / f"syncthing-{name}"
        self.folder = root / name / "vault"
        self.folder.mkdir(parents=True)
        (self.folder / ".stfolder").mkdir()
        (self.folder / ".stignore").write_text(IGNORES)
        subprocess.run(["syncthing", "generate", f"--home={self.home}"], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.device = subprocess.run(["syncthing", f"--home={self.home}", "--device-id"], check=True,
                                     capture_output=True, text=True).stdout.strip()
        self.sync_port = free_port()
        self.gui_port = free_port()
        self.api_key = f"soak-{name}-{random.getrandbits(48):x}"
        self.process = None
        self.log = open(root / f"syncthing-{name}.log", "w")

    def configure(self, other):
        path = self.home / "config.xml"
        tree = ElementTree.parse(path)
        config = tree.getroot()
        for old in config.findall("folder") + config.findall("device"):
            config.remove(old)
        folder = ElementTree.SubElement(config, "folder", {
            "id": FOLDER_ID, "label": FOLDER_ID, "path": str(self.folder), "type": "sendreceive",
            "rescanIntervalS": "5", "fsWatcherEnabled": "true", "fsWatcherDelayS": "1",
            "ignorePerms": "false", "autoNormalize": "true"})
        for device in (self, other):
            ElementTree.SubElement(folder, "device", {"id": device.device})
        ElementTree.SubElement(folder, "minDiskFree", {"unit": "%"}).text = "0"
        # Every conflict is kept as a copy, however many there are.
        ElementTree.SubElement(folder, "maxConflicts").text = "-1"
        for device in (self, other):
            entry = ElementTree.SubElement(config, "device", {
                "id": device.device, "name": device.home.name, "compression": "metadata",
                "introducer": "false"})
            ElementTree.SubElement(entry, "address").text = f"tcp://127.0.0.1:{device.sync_port}"
        gui = child(config, "gui")
        gui.set("enabled", "true")
        gui.set("tls", "false")
        child(gui, "address").text = f"127.0.0.1:{self.gui_port}"
        child(gui, "apikey").text = self.api_key
        options = child(config, "options")
        for tag in list(options.findall("listenAddress")):
            options.remove(tag)
        ElementTree.SubElement(options, "listenAddress").text = f"tcp://127.0.0.1:{self.sync_port}"
        for tag, value in (("globalAnnounceEnabled", "false"), ("localAnnounceEnabled", "false"),
                           ("relaysEnabled", "false"), ("natEnabled", "false"),
                           ("startBrowser", "false"), ("urAccepted", "-1"),
                           ("autoUpgradeIntervalH", "0"), ("crashReportingEnabled", "false")):
            child(options, tag).text = value
        tree.write(path)

    def start(self):
        env = dict(os.environ, STNODEFAULTFOLDER="1", STNOUPGRADE="1")
        self.process = subprocess.Popen(
            ["syncthing", "serve", f"--home={self.home}", "--no-browser", "--no-restart"],
            stdout=self.log, stderr=subprocess.STDOUT, env=env)

    def api(self, path):
        request = urllib.request.Request(f"http://127.0.0.1:{self.gui_port}{path}",
                                         headers={"X-API-Key": self.api_key})
        with urllib.request.urlopen(request, timeout=5) as reply:
            return json.loads(reply.read())

    def settled(self, other):
        """Idle, nothing to fetch, and the other side holds everything of ours."""
        try:
            status = self.api(f"/rest/db/status?folder={FOLDER_ID}")
            completion = self.api(f"/rest/db/completion?folder={FOLDER_ID}&device={other.device}")
        except OSError:
            return False
        return (status.get("state") == "idle" and status.get("needTotalItems", 1) == 0
                and completion.get("completion") == 100 and completion.get("needItems", 1) == 0)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


def wait_until(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.25)
    raise TimeoutError(f"timed out after {timeout} s waiting for {what}")


def wait_quiet(a, b, timeout=120):
    """Both instances settled twice in a row, a scan interval apart."""
    for _ in range(2):
        wait_until(lambda: a.settled(b) and b.settled(a), timeout, "Syncthing to settle")
        time.sleep(2)


class Side:
    def __init__(self, executable, root, name, syncthing):
        home = root / name
        self.name = name
        self.vault = str(syncthing.folder)
        env = dict(os.environ, HOME=str(home), XDG_DATA_HOME=str(home / ".local" / "share"),
                   XDG_CONFIG_HOME=str(home / ".config"), GSETTINGS_BACKEND="memory")
        self.bridge = Bridge(executable, env)

    def call(self, cmd, **args):
        return self.bridge.call(cmd, {"vaultPath": self.vault, **args}, timeout=30)


def page_content(title, blocks):
    return {"element": "div", "id": "root", "children": [
        {"element": "input", "id": "title", "data": {"content": title, "level": 1}}, *blocks]}


def merged_before_save(side, page_id, base, ours):
    """What the interface does when the page changed on disk under its edits:
    blocks only the disk has are kept (the interface's merge by block id)."""
    again = side.call("page.loadPage", pageId=page_id)
    theirs = (again or {}).get("page", {}).get("content")
    if not isinstance(theirs, dict) or theirs == base:
        return ours
    have = {child.get("id") for child in ours.get("children", [])}
    added = [child for child in theirs.get("children", []) if child.get("id") not in have]
    return {**ours, "children": [*ours.get("children", []), *added]}


def run_mix(sides, rng, deadline, max_rounds, acked):
    rounds = 0
    while rounds < max_rounds and time.monotonic() < deadline:
        rounds += 1
        side = rng.choice(sides)
        tag = f"{side.name}-{rounds}"
        pages = side.call("vault.loadVaultPages")
        roll = rng.random()
        if roll < 0.25 or not pages:
            created = side.call("page.createPage", title=f"Page {tag}",
                                options={"content": page_content(tag, [])})
            if created:
                acked["pages"].add(created["pageRef"]["id"])
        elif roll < 0.65:
            page_id = rng.choice(pages)["id"]
            loaded = side.call("page.loadPage", pageId=page_id)
            if loaded and isinstance(loaded.get("page", {}).get("content"), dict):
                content = loaded["page"]["content"]
                block = {"element": "p", "id": f"block-{tag}", "data": {"content": f"text {tag}"}}
                content["children"] = [*content.get("children", []), block]
                # A moment of typing, while the other side's changes may land.
                time.sleep(rng.uniform(0, 0.3))
                content = merged_before_save(side, page_id, loaded["page"]["content"], content)
                if side.call("page.savePage", pageId=page_id, content=content) is True:
                    acked["blocks"].append((page_id, block["id"]))
        elif roll < 0.8:
            entry = dict(rng.choice(pages))
            entry["title"] = f"Renamed {tag}"
            side.call("vault.savePageReference", page=entry)
        elif roll < 0.9:
            side.call("vault.movePageToTrash", pageId=rng.choice(pages)["id"])
        else:
            trash = side.call("vault.loadVaultTrash")
            if trash:
                side.call("vault.restoreFromTrash", itemId=rng.choice(trash)["id"])
        time.sleep(rng.uniform(0.05, 0.4))
    return rounds


def read_json(path):
    try:
        return json.loads(path.read_text())
    except (OSError, ValueError):
        return None


def check_side(side, acked, problems):
    """Problems of one side after quiet; returns the number of conflict copies it lists."""
    folder = pathlib.Path(side.vault)
    manifest = read_json(folder / ".vantelo" / "vault.json")
    if manifest is None:
        problems.append(f"{side.name}: the manifest does not parse")
        return 0
    outside = side.call("vault.outsideFiles")
    pages = manifest.get("pages", [])
    folders = manifest.get("folders", [])
    trash = manifest.get("trash", [])
    ids = [e["id"] for e in pages] + [e["id"] for e in folders] + \
        [t["originalData"]["id"] for t in trash]
    if len(ids) != len(set(ids)):
        problems.append(f"{side.name}: an id is listed twice")
    folder_ids = {f["id"] for f in folders}
    for entry in pages:
        if not (folder / f"{entry['id']}.json").exists():
            problems.append(f"{side.name}: page {entry['id']} is listed without its file")
        if entry.get("parentId") and entry["parentId"] not in folder_ids:
            problems.append(f"{side.name}: page {entry['id']} names a missing folder")
    known = set(ids) | {p["pageId"] for p in outside["foundPages"]}
    copies = outside["conflictCopies"]
    for copy in copies:
        if "pageId" not in copy:
            copied = read_json(folder / ".vantelo" / copy["name"]) or {}
            known |= {e.get("id") for e in copied.get("pages", [])}
            known |= {t.get("originalData", {}).get("id") for t in copied.get("trash", [])}
    for page_id in acked["pages"]:
        if page_id not in known:
            problems.append(f"{side.name}: created page {page_id} is lost")
    for page_id, block_id in acked["blocks"]:
        texts = [(folder / f"{page_id}.json")]
        texts += [folder / c["name"] for c in copies if c.get("pageId") == page_id]
        if not any(block_id in (p.read_text() if p.exists() else "") for p in texts):
            problems.append(f"{side.name}: block {block_id} of page {page_id} is lost")
    return len(copies)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("executable")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--rounds", type=int, default=0, help="rounds instead of a time limit")
    parser.add_argument("--seed", type=int, default=int(time.time()))
    options = parser.parse_args()
    if shutil.which("syncthing") is None:
        print("sync soak test: the 'syncthing' program is missing; install the Debian package "
              "'syncthing' (scripts/install-deps does)", file=sys.stderr)
        return 1
    rng = random.Random(options.seed)
    print(f"seed {options.seed}")
    root = pathlib.Path(tempfile.mkdtemp(prefix="vantelo-sync-soak-"))
    instances = [Syncthing(root, "a"), Syncthing(root, "b")]
    instances[0].configure(instances[1])
    instances[1].configure(instances[0])
    sides = []
    problems = []
    try:
        for instance in instances:
            instance.start()
        a, b = instances
        wait_until(lambda: a.settled(b) and b.settled(a), 120, "Syncthing to start and connect")
        sides = [Side(options.executable, root, "a", a), Side(options.executable, root, "b", b)]
        if not sides[0].call("vault.createVault", name="Soak"):
            raise RuntimeError("the vault could not be created")
        wait_until(lambda: (b.folder / ".vantelo" / "vault.json").exists(), 60,
                   "the new vault to reach the other side")
        wait_quiet(a, b)
        if not sides[1].call("vault.openVault"):
            raise RuntimeError("the other side could not open the vault")
        acked = {"pages": set(), "blocks": []}
        rounds = options.rounds or 10**9
        deadline = time.monotonic() + (options.seconds if not options.rounds else 10**9)
        done = run_mix(sides, rng, deadline, rounds, acked)
        time.sleep(1)  # the engines' waiting manifest writes
        wait_quiet(a, b)
        copies = sum(check_side(side, acked, problems) for side in sides)
        print(f"{done} rounds, {len(acked['pages'])} pages created, {len(acked['blocks'])} "
              f"blocks acknowledged, {copies} conflict copies listed, {len(problems)} problems")
    finally:
        for side in sides:
            try:
                side.bridge.close()
            except Exception:  # noqa: BLE001 - a stuck bridge must not keep Syncthing running
                side.bridge.kill()
        for instance in instances:
            instance.stop()
    for problem in problems:
        print(f"  {problem}", file=sys.stderr)
    if problems:
        print(f"logs kept in {root}", file=sys.stderr)
        return 1
    shutil.rmtree(root, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
