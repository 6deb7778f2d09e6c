#!/usr/bin/env python3
"""Drives `vantelo --bridge-stdio` with a random mix of every vault operation the
interface uses, one awaited at a time, and SIGKILLs it at a random moment
during one of them. After every kill it checks the vault on disk:

- every JSON file parses and the next start removes leftover temporary files;
- after a start that replays the manifest's journal, the manifest holds together: an id sits in at most one of pages, folders and
  trash, every listed or trashed page has its file, parent ids name existing
  folders, and the folders form no cycle;
- every entry, page file and registry record is in a state the model allows.

The model keeps, per id, the set of states the disk may show. An acknowledged
change leaves exactly its new state, whether the manifest holds it yet or the
manifest's journal does (the next start replays it); the operation in flight
when the process died may have happened or not. Timestamps are left out of the
states: a change of `updatedAt` alone waits for the manifest's next write
without a journal record. After each check the model restarts from what the
disk holds.

Usage: operation_mix_test.py <path to vantelo> [--rounds N] [--seed S]
"""

import argparse
import json
import os
import pathlib
import random
import re
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # importing the shared bridge leaves no __pycache__ in the tree
from bridge import Bridge  # noqa: E402

TEMPORARY_FILE = re.compile(r"^\..+\.tmp-\d+-\d+$")
# Written by the background writer, so a kill may still find the earlier state.
TIMESTAMPS = {"createdAt", "updatedAt", "deletedAt", "addedAt", "lastOpenedAt"}
# A state no disk shows: the in-flight operation may leave its ids in any state.
ANY = "any"


def frozen(record):
    return json.dumps({k: v for k, v in record.items() if k not in TIMESTAMPS}, sort_keys=True)


def states_of(pages, folders, trash, registry):
    """Entry id -> state, for the manifest lists and the registry records."""
    states = {}
    for kind, entries in (("page", pages), ("folder", folders)):
        for entry in entries:
            states[entry["id"]] = (kind, frozen(entry))
    for item in trash:
        states[item["originalData"]["id"]] = ("trash", item["type"], frozen(item["originalData"]))
    for record in registry.get("vaults", []):
        states[record["id"]] = ("registry", frozen(record))
    return states


def content(marker, version):
    return {"element": "div", "id": "root", "children": [
        {"element": "text", "id": "body", "data": {"content": f"{marker} v{version}" + "x" * (version % 500)}},
        {"element": "text", "id": "version", "data": {"version": version}},
    ]}


class Vault:
    """Paths of the test vault and the registry, and what they hold on disk."""

    def __init__(self, home):
        self.path = pathlib.Path(home) / "vault"
        self.registry = pathlib.Path(home) / ".local" / "share"

    def json_files(self):
        # The manifest's journal is no JSON: the engine checks it when it starts.
        for folder in (self.path, self.path / ".vantelo", *self.registry.glob("*")):
            if folder.is_dir():
                yield from (p for p in folder.iterdir() if p.is_file() and p.suffix != ".journal")

    def parse_problems(self):
        """Files that do not parse, as a killed process left them."""
        problems = []
        for path in self.json_files():
            if TEMPORARY_FILE.match(path.name):
                continue
            try:
                json.loads(path.read_text(encoding="utf-8"))
            except (ValueError, UnicodeDecodeError) as error:
                problems.append(f"{path.name} does not parse after the kill: {error}")
        return problems

    def settle(self, executable, env):
        """Starts and ends the application once, as the next start would: it replays the
        manifest's journal and writes the manifest out."""
        bridge = Bridge(executable, env)
        bridge.call("vault.openVault", {"vaultPath": str(self.path)})
        bridge.close()

    def temporary_files(self):
        return {p for p in self.json_files() if TEMPORARY_FILE.match(p.name)}

    def read(self):
        """(problems, states, page versions, files checked)."""
        problems, parsed = [], {}
        for path in self.json_files():
            if TEMPORARY_FILE.match(path.name):
                continue
            try:
                parsed[path] = json.loads(path.read_text(encoding="utf-8"))
            except (ValueError, UnicodeDecodeError) as error:
                problems.append(f"{path.name} does not parse: {error}")
        if problems:
            return problems, {}, {}, len(parsed)
        manifest = parsed[self.path / ".vantelo" / "vault.json"]
        for key in ("pages", "folders", "trash"):
            manifest.setdefault(key, [])
        registry = next((v for p, v in parsed.items() if p.name == "vaults.json"), {})
        problems += manifest_problems(manifest, self.path)
        states = states_of(manifest["pages"], manifest["folders"], manifest["trash"], registry)
        versions = {}
        for path, document in parsed.items():
            if path.parent == self.path:
                try:
                    versions[path.stem] = document["page"]["content"]["children"][1]["data"]["version"]
                except (KeyError, IndexError, TypeError):
                    versions[path.stem] = 0  # still holds the tree it was created with
        return problems, states, versions, len(parsed)


def manifest_problems(manifest, vault):
    problems = []
    seen = {}
    trashed = [item["originalData"] for item in manifest["trash"]]
    for where, entries in (("pages", manifest["pages"]), ("folders", manifest["folders"]),
                           ("trash", trashed)):
        for entry in entries:
            if entry["id"] in seen:
                problems.append(f"{entry['id']} is in both {seen[entry['id']]} and {where}")
            seen[entry["id"]] = where
    for entry in manifest["pages"] + [d for d, i in zip(trashed, manifest["trash"]) if i["type"] == "page"]:
        if not (vault / entry["filename"]).is_file():
            problems.append(f"page {entry['id']} is listed but its file is missing")
    folders = {folder["id"]: folder.get("parentId") for folder in manifest["folders"]}
    for entry in manifest["pages"] + manifest["folders"]:
        parent = entry.get("parentId")
        if parent is not None and parent not in folders:
            problems.append(f"{entry['id']} names the parent {parent}, which is no folder")
    for start in folders:
        visited, current = set(), start
        while current in folders and current not in visited:
            visited.add(current)
            current = folders[current]
        if current in visited:
            problems.append(f"folder {start} is in a cycle")
            break
    return problems


class Mix:
    """Picks the next operation from what the engine holds now."""

    def __init__(self, rng, vault_path):
        self.rng = rng
        self.vault = str(vault_path)
        self.version = 0

    def next(self, memory):
        """(command, args, ids it may touch; None for any id)."""
        rng, v = self.rng, self.vault
        pages, folders, trash = memory["pages"], memory["folders"], memory["trash"]
        parent = rng.choice([None] + [f["id"] for f in folders])
        choices = [("create page", 3), ("create folder", 1), ("save", 6), ("registry", 1)]
        if pages:
            choices += [("page entry", 3), ("trash page", 2), ("link index", 2)]
        if folders:
            choices += [("folder entry", 2), ("trash folder", 1)]
        if trash:
            choices += [("restore", 2), ("delete", 1), ("empty", 0.3), ("stale entry", 2)]
        kind = rng.choices([c for c, _ in choices], [w for _, w in choices])[0]
        self.version += 1
        if kind == "create page":
            options = {"content": content("new", 0)}
            if parent:
                options["parentId"] = parent
            return "page.createPage", {"vaultPath": v, "title": f"P{self.version}", "options": options}, None
        if kind == "create folder":
            options = {"parentId": parent} if parent else {}
            return "page.createFolder", {"vaultPath": v, "name": f"F{self.version}", "options": options}, None
        if kind == "save":
            if not pages:
                return self.next(memory)
            page = rng.choice(pages)
            args = {"vaultPath": v, "pageId": page["id"], "content": content(page["id"], self.version)}
            if rng.random() < 0.3:
                args["options"] = {"title": f"T{self.version}"}
            return "page.savePage", args, {page["id"]}
        if kind == "registry":
            record_id = f"registry-{rng.randrange(4)}"
            if rng.random() < 0.6:
                record = {"id": record_id, "name": f"R{self.version}", "path": f"/nowhere/{record_id}"}
                return "vault.registerVault", {"vault": record}, {record_id}
            return "vault.unregisterVault", {"id": record_id}, {record_id}
        if kind == "page entry":
            page = dict(rng.choice(pages))
            self.edit_entry(page, "title", [f["id"] for f in folders])
            return "vault.savePageReference", {"vaultPath": v, "page": page}, {page["id"]}
        if kind == "folder entry":
            folder = dict(rng.choice(folders))
            below = descendants(folder["id"], folders)
            self.edit_entry(folder, "name", [f["id"] for f in folders if f["id"] not in below])
            return "vault.saveFolderReference", {"vaultPath": v, "folder": folder}, {folder["id"]}
        if kind == "trash page":
            page = rng.choice(pages)
            return "vault.movePageToTrash", {"vaultPath": v, "pageId": page["id"]}, {page["id"]}
        if kind == "trash folder":
            folder = rng.choice(folders)
            below = descendants(folder["id"], folders)
            touched = below | {p["id"] for p in pages if p.get("parentId") in below}
            return "vault.moveFolderToTrash", {"vaultPath": v, "folderId": folder["id"]}, touched
        if kind == "link index":
            page = rng.choice(pages)
            if rng.random() < 0.7:
                return "page.updateLinkIndex", {"vaultPath": v, "pageId": page["id"], "title": page["title"],
                                                "content": content(page["id"], self.version)}, set()
            return "page.removeFromLinkIndex", {"vaultPath": v, "pageId": page["id"]}, set()
        item = rng.choice(trash)
        item_id = item["originalData"]["id"]
        if kind == "restore":
            return "vault.restoreFromTrash", {"vaultPath": v, "itemId": item["id"]}, None
        if kind == "delete":
            return "vault.permanentlyDeleteTrashItem", {"vaultPath": v, "itemId": item["id"]}, None
        if kind == "empty":
            return "vault.emptyTrash", {"vaultPath": v}, None
        # An interface that still holds the entry from before it was trashed
        # sends it back with a new title.
        stale = dict(item["originalData"])
        field = "title" if item["type"] == "page" else "name"
        stale[field] = f"stale {self.version}"
        command = "vault.savePageReference" if item["type"] == "page" else "vault.saveFolderReference"
        return command, {"vaultPath": v, item["type"]: stale}, {item_id}

    def edit_entry(self, entry, name_field, parents):
        change = self.rng.choice(["rename", "icon", "move", "sort"])
        if change == "rename":
            entry[name_field] = f"N{self.version}"
        elif change == "icon":
            entry["icon"] = self.rng.choice(["📄", "⭐", "🗂"])
        elif change == "move":
            parent = self.rng.choice([None] + [p for p in parents if p != entry["id"]])
            if parent is None:
                entry.pop("parentId", None)
            else:
                entry["parentId"] = parent
        else:
            entry["sortIndex"] = self.rng.randrange(100)


def descendants(folder_id, folders):
    found, grew = {folder_id}, True
    while grew:
        more = {f["id"] for f in folders if f.get("parentId") in found} - found
        found |= more
        grew = bool(more)
    return found


def memory_of(bridge, vault):
    args = {"vaultPath": vault}
    return {"pages": bridge.call("vault.loadVaultPages", args),
            "folders": bridge.call("vault.loadVaultFolders", args),
            "trash": bridge.call("vault.loadVaultTrash", args),
            "registry": bridge.call("vault.loadVaultRegistry", {})}


def memory_states(memory):
    return states_of(memory["pages"], memory["folders"], memory["trash"], memory["registry"])


class Model:
    """Per id, the states the disk may show."""

    def __init__(self, states, versions):
        self.any_new = False
        self.allowed = {i: {s} for i, s in states.items()}
        self.versions = {i: {v} for i, v in versions.items()}

    def record(self, before, after):
        for entry_id in set(before) | set(after):
            old, new = before.get(entry_id), after.get(entry_id)
            if old == new:
                continue
            if old is None and new is not None and new[0] == "page":
                self.versions[entry_id] = {0}  # a new page holds the tree it was created with
            self.allowed[entry_id] = {new}

    def record_save(self, page_id, version, acknowledged):
        if acknowledged:
            self.versions[page_id] = {version}
        else:
            self.versions.setdefault(page_id, set()).add(version)

    def loosen(self, touched):
        """The operation in flight may have touched these ids (all ids for None)."""
        for entry_id in (self.allowed if touched is None else touched):
            self.allowed.setdefault(entry_id, set()).add(ANY)
        self.any_new = self.any_new or touched is None

    def problems(self, states, versions):
        problems = []
        for entry_id in set(states) | set(self.allowed):
            allowed = self.allowed.get(entry_id, {None})
            if ANY in allowed or (entry_id not in self.allowed and self.any_new):
                continue
            if states.get(entry_id) not in allowed:
                problems.append(f"{entry_id} is {states.get(entry_id)}, expected one of {sorted(map(str, allowed))}")
        for page_id, allowed in self.versions.items():
            if page_id in versions and versions[page_id] not in allowed:
                problems.append(f"page file {page_id} holds version {versions[page_id]}, "
                                f"expected one of {sorted(allowed)}")
        return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("vantelo")
    parser.add_argument("--rounds", type=int, default=100)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--operations", type=int, default=8, help="operations per round at most")
    options = parser.parse_args()
    seed = options.seed if options.seed is not None else int(time.time())
    rng = random.Random(seed)

    home = tempfile.mkdtemp(prefix="vantelo-mix-")
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, ".local", "share"),
               XDG_CONFIG_HOME=os.path.join(home, ".config"), GSETTINGS_BACKEND="memory")
    vault = Vault(home)
    started = time.monotonic()
    sent = acknowledged = files_checked = kills_in_flight = rounds = 0
    problems = []
    try:
        bridge = Bridge(options.vantelo, env)
        bridge.call("vault.createVault", {"vaultPath": str(vault.path), "name": "Mix test"})
        bridge.close()
        mix = Mix(rng, vault.path)
        problems, states, versions, _ = vault.read()
        model = Model(states, versions)

        for round_number in range(options.rounds):
            rounds += 1
            leftovers = vault.temporary_files()
            bridge = Bridge(options.vantelo, env)
            bridge.call("vault.openVault", {"vaultPath": str(vault.path)})
            if vault.temporary_files() & leftovers:
                problems.append(f"the start left {len(leftovers)} temporary files behind")
            memory = memory_of(bridge, str(vault.path))
            doomed = rng.randrange(options.operations)
            for step in range(doomed + 1):
                command, args, touched = mix.next(memory)
                before = memory_states(memory)
                request = bridge.send(command, args)
                sent += 1
                # The last operation of the round dies at a random moment: mostly
                # while it runs, otherwise after its reply, in the background
                # writer's delay.
                delay = rng.uniform(0.0, 0.0015) if rng.random() < 0.6 else rng.uniform(0.0, 0.3)
                kill_at = time.monotonic() + (delay if step == doomed else 10.0)
                reply = None
                while reply is None and time.monotonic() < kill_at:
                    wait = min(0.05, max(0.0, kill_at - time.monotonic()))
                    reply = next((r for r in bridge.replies(wait) if r.get("id") == request), None)
                if reply is None:
                    break
                if "ok" in reply:
                    acknowledged += 1
                    if command == "page.savePage":
                        model.record_save(args["pageId"], mix.version, True)
                    memory = memory_of(bridge, str(vault.path))
                    model.record(before, memory_states(memory))
            time.sleep(max(0.0, kill_at - time.monotonic()))
            bridge.kill()
            in_flight = reply is None
            if in_flight:
                kills_in_flight += 1
                if command == "page.savePage":
                    model.record_save(args["pageId"], mix.version, False)
                model.loosen(touched)

            found = vault.parse_problems()
            vault.settle(options.vantelo, env)
            settled, states, versions, checked = vault.read()
            files_checked += checked
            found += settled + model.problems(states, versions)
            if found:
                problems += [f"round {round_number + 1} (seed {seed}) after {command}: {p}" for p in found]
                break
            model = Model(states, versions)

        bridge = Bridge(options.vantelo, env)
        bridge.call("vault.openVault", {"vaultPath": str(vault.path)})
        bridge.close()
        if vault.temporary_files():
            problems.append(f"{len(vault.temporary_files())} temporary files left after the last start")
        for problem in problems:
            print("  " + problem, file=sys.stderr)
        print(f"operation mix: {rounds} rounds, {sent} operations sent, {acknowledged} acknowledged, "
              f"{kills_in_flight} kills in flight, {files_checked} files checked, {len(problems)} problems, "
              f"{time.monotonic() - started:.1f} s (seed {seed})")
        return 1 if problems else 0
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
