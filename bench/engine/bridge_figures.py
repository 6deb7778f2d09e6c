#!/usr/bin/env python3
"""Entry operations and page saves through `vantelo --bridge-stdio` on generated
vaults (1,000 and 100,000 pages by default; a tenth as many folders, two links a
page), as the interface calls them, one awaited at a time:

- p50 / p95 of every entry operation, and its ratio to the smallest vault;
- page saves while no manifest write-out runs, and while one runs (the saves
  start when the vault has been quiet for the write delay, so the background
  writer is busy with the whole manifest);
- open time and the engine's resident memory after open and the list loads.

The load of the machine (`uptime`) is printed with the figures.

Usage: bridge_figures.py <vantelo> <vantelo_make_vault> [--pages 1000,100000] [--runs 40]
"""

import argparse
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "core" / "tests" / "crash"))
from bridge import Bridge  # noqa: E402

WRITE_DELAY = 2.0  # the application's quiet time before the manifest is written out
PAGE_FILES = 200


def content(marker, variant):
    return {"element": "div", "id": "root", "children": [
        {"element": "text", "id": "t", "data": {"content": f"{marker} {variant}"}}]}


def percentile(samples, share):
    ordered = sorted(samples)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def resident_mb(pid):
    for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1]) / 1024
    return -1


class Session:
    def __init__(self, vantelo, env, vault):
        self.bridge = Bridge(vantelo, env)
        self.vault = str(vault)
        self.times = {}

    def call(self, cmd, args, label=None):
        started = time.monotonic()
        answer = self.bridge.call(cmd, dict(args, vaultPath=self.vault), timeout=120)
        elapsed = (time.monotonic() - started) * 1000
        if answer is None or answer is False:
            raise SystemExit(f"{cmd} failed")
        if label:
            self.times.setdefault(label, []).append(elapsed)
        return answer, elapsed


def entry_operations(session, runs):
    folders = session.call("vault.loadVaultFolders", {})[0]
    target = folders[len(folders) // 2]["id"]
    for run in range(runs):
        page = session.call("page.createPage", {"title": f"New {run}",
                                                "options": {"content": content("new", run)}},
                            "page.createPage")[0]["pageRef"]
        session.call("vault.savePageReference", {"page": dict(page, title=f"Renamed {run}")},
                     "vault.savePageReference (rename)")
        session.call("vault.savePageReference", {"page": dict(page, parentId=target)},
                     "vault.savePageReference (move)")
        folder = session.call("page.createFolder", {"name": f"Folder {run}"},
                              "page.createFolder")[0]
        session.call("vault.saveFolderReference", {"folder": dict(folder, name=f"Renamed {run}")},
                     "vault.saveFolderReference (rename)")
        item = session.call("vault.movePageToTrash", {"pageId": page["id"]},
                            "vault.movePageToTrash")[0]
        session.call("vault.restoreFromTrash", {"itemId": item["id"]}, "vault.restoreFromTrash")
        item = session.call("vault.movePageToTrash", {"pageId": page["id"]})[0]
        session.call("vault.permanentlyDeleteTrashItem", {"itemId": item["id"]},
                     "vault.permanentlyDeleteTrashItem")
        session.call("vault.moveFolderToTrash", {"folderId": folder["id"]},
                     "vault.moveFolderToTrash")
        other = session.call("page.createPage", {"title": f"Gone {run}",
                                                 "options": {"content": content("gone", run)}})[0]
        session.call("page.deletePage", {"pageId": other["pageRef"]["id"]}, "page.deletePage")


def page_saves(session, manifest, page_ids, seconds, label):
    """Saves for `seconds`, each changing a link; returns whether the manifest was rewritten meanwhile."""
    before = manifest.stat().st_mtime_ns
    deadline = time.monotonic() + seconds
    variant = 0
    while time.monotonic() < deadline:
        variant += 1
        page_id = page_ids[variant % len(page_ids)]
        linked = content("save", variant)
        linked["children"].append({"element": "link", "id": "l",
                                   "data": {"targetPageId": page_ids[(variant * 7) % len(page_ids)]}})
        session.call("page.savePage", {"pageId": page_id, "content": linked}, label)
    return manifest.stat().st_mtime_ns != before


def wait_for_write_out(manifest, journal, limit=120):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        if journal.exists() and journal.stat().st_size == 0:
            return
        time.sleep(0.05)


def measure(options, pages, root):
    vault = root / f"vault-{pages}"
    subprocess.run([options.make_vault, str(vault), str(pages), str(PAGE_FILES)], check=True,
                   stdout=subprocess.DEVNULL)
    env = dict(os.environ, HOME=str(root), XDG_DATA_HOME=str(root / "data"),
               XDG_CONFIG_HOME=str(root / "config"), XDG_CACHE_HOME=str(root / "cache"),
               GSETTINGS_BACKEND="memory")
    session = Session(options.vantelo, env, vault)
    _, open_ms = session.call("vault.openVault", {})
    for command in ("vault.loadVaultPages", "vault.loadVaultFolders", "vault.loadVaultTrash"):
        session.call(command, {})
    memory = resident_mb(session.bridge.process.pid)
    entry_operations(session, options.runs)

    manifest = vault / ".vantelo" / "vault.json"
    journal = vault / ".vantelo" / "vault.journal"
    page_ids = [p["id"] for p in session.call("vault.loadVaultPages", {})[0][:PAGE_FILES]]
    wait_for_write_out(manifest, journal)
    quiet = page_saves(session, manifest, page_ids, 1.5, "page.savePage (no write-out)")
    time.sleep(WRITE_DELAY)  # the write-out starts now
    during = page_saves(session, manifest, page_ids, 1.5, "page.savePage (during write-out)")
    session.bridge.close()
    return {"open": open_ms, "memory": memory, "times": session.times,
            "rewritten": (quiet, during), "manifest_mb": manifest.stat().st_size / 1e6}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("vantelo")
    parser.add_argument("make_vault")
    parser.add_argument("--pages", default="1000,100000")
    parser.add_argument("--runs", type=int, default=40)
    options = parser.parse_args()
    sizes = [int(size) for size in options.pages.split(",")]
    root = pathlib.Path(tempfile.mkdtemp(prefix="vantelo-bridge-bench-"))
    try:
        results = {pages: measure(options, pages, root) for pages in sizes}
    finally:
        shutil.rmtree(root, ignore_errors=True)
    smallest, largest = results[sizes[0]], results[sizes[-1]]
    print(f"\nload: {subprocess.run(['uptime'], capture_output=True, text=True).stdout.strip()}")
    print(f"{'operation (ms)':44} " + " ".join(f"{'p50/p95 @' + str(p):>20}" for p in sizes)
          + f" {'p95 ratio':>10} {'goal':>6}")
    for label in smallest["times"]:
        cells = " ".join(f"{percentile(results[p]['times'][label], .5):9.2f}/"
                         f"{percentile(results[p]['times'][label], .95):<10.2f}" for p in sizes)
        ratio = percentile(largest["times"][label], .95) / max(
            percentile(smallest["times"][label], .95), 1e-3)
        goal = 5 if label.startswith("page.savePage") else 20
        met = "met" if percentile(largest["times"][label], .95) <= goal else "MISSED"
        print(f"{label:44} {cells} {ratio:9.1f}x {'<=' + str(goal):>6} {met}")
    for pages in sizes:
        result = results[pages]
        print(f"{pages} pages: manifest {result['manifest_mb']:.1f} MB, openVault {result['open']:.0f} ms, "
              f"resident after open and list loads {result['memory']:.0f} MB, manifest rewritten "
              f"during the quiet saves / the write-out saves: {result['rewritten']}")


if __name__ == "__main__":
    main()
