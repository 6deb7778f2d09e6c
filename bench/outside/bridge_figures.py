#!/usr/bin/env python3
"""Figures of page history and outside changes through the bridge, as the
window reaches the engine: `vantelo --bridge-stdio` with history on, over a
vault of 10,000 pages written to disk.

- savePage round trip (request written to reply read), p50 and p95, one save
  of every page (so history holds a version of each);
- the 10,000 page files removed by another program: the time until the
  engine holds the vault's writes, then `vault.restoreVanishedPages` (every
  file back from history).

Usage: bench/outside/bridge_figures.py [build-dir] [page count]
"""

import json
import os
import shutil
import sys
import tempfile
import time
import uuid
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "core" / "tests" / "crash"))
from bridge import Bridge  # noqa: E402

STAMP = "2026-01-15T09:30:00.000Z"


def content(text):
    return {"element": "div", "id": "root",
            "children": [{"element": "p", "id": "b1", "data": {"content": text}}]}


def write_vault(vault, pages):
    (vault / ".vantelo").mkdir(parents=True)
    ids = [str(uuid.uuid4()) for _ in range(pages)]
    entry = {"createdAt": STAMP, "updatedAt": STAMP}
    manifest = {
        "version": "1.0.0",
        "vault": {"id": str(uuid.uuid4()), "name": "Bench", **entry},
        "pages": [{"id": i, "title": f"Page {n}", "filename": f"{i}.json", **entry}
                  for n, i in enumerate(ids)],
        "folders": [],
        "trash": [],
    }
    (vault / ".vantelo" / "vault.json").write_text(json.dumps(manifest, indent=2))
    for n, i in enumerate(ids):
        page = {"id": i, "title": f"Page {n}", **entry, "content": content(f"Page {n} text")}
        (vault / f"{i}.json").write_text(json.dumps({"version": "1.0.0", "page": page}, indent=2))
    return ids


def percentile(samples, p):
    ordered = sorted(samples)
    return ordered[int(p * (len(ordered) - 1))]


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    pages = int(sys.argv[2]) if len(sys.argv) > 2 else 10_000
    executable = str(ROOT / build / "host" / "vantelo")
    home = Path(tempfile.mkdtemp(prefix="vantelo-outside-bench-"))
    try:
        env = dict(os.environ, HOME=str(home), XDG_DATA_HOME=str(home / ".local" / "share"),
                   XDG_CONFIG_HOME=str(home / ".config"), GSETTINGS_BACKEND="memory")
        vault = home / "Documents" / "Bench"
        ids = write_vault(vault, pages)
        bridge = Bridge(executable, env)
        try:
            args = {"vaultPath": str(vault)}
            if not bridge.call("vault.openVault", args, timeout=60):
                raise RuntimeError("openVault failed")
            latencies = []
            for n, page_id in enumerate(ids):
                start = time.perf_counter()
                saved = bridge.call("page.savePage", {**args, "pageId": page_id,
                                                      "content": content(f"Saved {n}")})
                latencies.append((time.perf_counter() - start) * 1000)
                if saved is not True:
                    raise RuntimeError(f"save of {page_id} refused")
            print(f"savePage through the bridge, {pages} pages, history on: "
                  f"p50 {percentile(latencies, 0.5):.2f} ms, p95 {percentile(latencies, 0.95):.2f} ms "
                  f"(goal p95 <= 5 ms)")

            start = time.perf_counter()
            for page_id in ids:
                (vault / f"{page_id}.json").unlink()
            deadline = time.monotonic() + 30
            while not bridge.call("vault.outsideFiles", args, timeout=60)["writesHeld"]:
                if time.monotonic() > deadline:
                    raise RuntimeError("the engine never held the vault's writes")
                time.sleep(0.05)
            held = (time.perf_counter() - start) * 1000
            start = time.perf_counter()
            result = bridge.call("vault.restoreVanishedPages", args, timeout=600)
            restore = time.perf_counter() - start
            missing = len(result["missing"])
            back = sum(1 for page_id in ids if (vault / f"{page_id}.json").exists())
            print(f"{pages} page files removed outside: writes held after {held:.0f} ms")
            print(f"restore of {pages} vanished pages from history: {restore:.2f} s "
                  f"({back} back, {missing} missing; goal <= 10 s)")
        finally:
            bridge.close()
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
