#!/usr/bin/env python3
"""Search benchmark: a generated vault (make_vault.py) opened through
`vantelo --bridge-stdio`; measures the background build of the index, the
latency of every keystroke of typed queries (top 20 with snippets), how soon a
saved edit is found, save latency while the index builds, the index size
against the text size, and ripgrep on the same queries and files. Prints one
JSON report."""

import argparse
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "core", "tests", "crash"))
from bridge import Bridge  # noqa: E402

# Keystroke sequences: each prefix is one query, as typed.
TYPED = ["的", "文件", "错误", "无法打开", "配置文件", "configuration", "file", "the",
         "无法 file", "error", "密码", "device"]
REPEATS = 5


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def summary(values):
    return {"n": len(values), "p50": round(percentile(values, 0.5), 2),
            "p95": round(percentile(values, 0.95), 2), "p99": round(percentile(values, 0.99), 2),
            "max": round(max(values), 2)}


def keystrokes(word):
    # A space is typed too, but the query of "无法 " is that of "无法".
    return [word[:n] for n in range(1, len(word) + 1) if not word[:n].endswith(" ")][:6]


def timed_call(bridge, cmd, args, timeout=120):
    start = time.perf_counter()
    value = bridge.call(cmd, args, timeout)
    return value, (time.perf_counter() - start) * 1000


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("executable")
    parser.add_argument("--pages", type=int, default=100_000)
    parser.add_argument("--keep", help="folder to keep the generated vault and HOME in")
    options = parser.parse_args()
    home = options.keep or tempfile.mkdtemp(prefix="vantelo-search-bench-")
    vault = os.path.join(home, "Documents", "vault")
    report = {"pages": options.pages}
    if not os.path.exists(os.path.join(vault, ".vantelo", "vault.json")):
        start = time.perf_counter()
        made = subprocess.run([sys.executable, os.path.join(HERE, "make_vault.py"), vault,
                               "--pages", str(options.pages)], check=True, capture_output=True,
                              text=True)
        with open(os.path.join(home, "text-size.json"), "w") as out:
            out.write(made.stdout.strip().splitlines()[-1])
        report["generateSeconds"] = round(time.perf_counter() - start, 1)
    with open(os.path.join(home, "text-size.json")) as sizes:
        report["text"] = json.load(sizes)
    cache = os.path.join(home, ".cache")
    shutil.rmtree(cache, ignore_errors=True)
    env = dict(os.environ, HOME=home, XDG_CACHE_HOME=cache,
               XDG_DATA_HOME=os.path.join(home, ".local", "share"),
               XDG_CONFIG_HOME=os.path.join(home, ".config"))
    bridge = Bridge(options.executable, env)
    try:
        measure(bridge, vault, cache, report)
    finally:
        bridge.kill()
        if not options.keep:
            shutil.rmtree(home, ignore_errors=True)
    print(json.dumps(report, ensure_ascii=False, indent=2))


def measure(bridge, vault, cache, report):
    pages = [entry["id"] for entry in json.load(
        open(os.path.join(vault, ".vantelo", "vault.json"), encoding="utf-8"))["pages"]]
    rng = random.Random(7)

    # The full build, in the background; saves meanwhile.
    start = time.perf_counter()
    bridge.call("vault.openVault", {"vaultPath": vault}, 120)
    saves, progress = [], []
    while True:
        reply = bridge.call("search.query", {"vaultPath": vault, "query": "的", "limit": 20}, 120)
        progress.append(reply["progress"])
        if reply["complete"]:
            break
        page = rng.choice(pages)
        loaded = bridge.call("page.loadPage", {"vaultPath": vault, "pageId": page}, 60)
        _, elapsed = timed_call(bridge, "page.savePage", {
            "vaultPath": vault, "pageId": page, "content": loaded["page"]["content"]})
        saves.append(elapsed)
        time.sleep(0.5)
    report["buildSeconds"] = round(time.perf_counter() - start, 1)
    report["saveWhileBuildingMs"] = summary(saves) if saves else None
    index_bytes = 0
    for root, _, files in os.walk(os.path.join(cache)):
        index_bytes += sum(os.path.getsize(os.path.join(root, name)) for name in files
                           if ".sqlite3" in name and "damaged" not in name)
    report["indexBytes"] = index_bytes
    report["indexToText"] = round(index_bytes / report["text"]["textBytes"], 2)

    # Every keystroke of every typed query, top 20 with snippets.
    per_query, all_times = {}, []
    for word in TYPED:
        for query in keystrokes(word):
            times = []
            for _ in range(REPEATS):
                reply, elapsed = timed_call(bridge, "search.query",
                                            {"vaultPath": vault, "query": query, "limit": 20})
                times.append(elapsed)
            all_times += times
            per_query[query] = {"ms": round(statistics.median(times), 1),
                                "total": reply["total"], "capped": reply["totalCapped"]}
    report["keystrokeMs"] = summary(all_times)
    report["perQuery"] = per_query

    # ripgrep over the same files, for the whole typed queries.
    rg = {}
    for word in TYPED:
        times = []
        for _ in range(3):
            start = time.perf_counter()
            found = subprocess.run(["rg", "-l", "-F", "-i", "--", word, vault],
                                   capture_output=True, text=True)
            times.append((time.perf_counter() - start) * 1000)
        rg[word] = {"ms": round(statistics.median(times), 1),
                    "files": len(found.stdout.splitlines())}
    report["ripgrep"] = rg

    # A saved edit: how soon the new word is found.
    page = rng.choice(pages)
    loaded = bridge.call("page.loadPage", {"vaultPath": vault, "pageId": page}, 60)
    content = loaded["page"]["content"]
    content["children"].append({"element": "p", "id": "fresh",
                                "data": {"content": "新词 zqxjvwk 测试"}})
    start = time.perf_counter()
    bridge.call("page.savePage", {"vaultPath": vault, "pageId": page, "content": content}, 60)
    while True:
        reply = bridge.call("search.query", {"vaultPath": vault, "query": "zqxjvwk"}, 60)
        if any(result["pageId"] == page for result in reply["results"]):
            break
        if time.perf_counter() - start > 30:
            break
        time.sleep(0.01)
    report["saveToFoundMs"] = round((time.perf_counter() - start) * 1000, 1)


if __name__ == "__main__":
    main()
