import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from "vitest";
import { setBridgeTransport } from "../platform/bridge";
import {
  installMemoryHost,
  MEMORY_APP_DATA,
  type MemoryHost,
} from "../platform/testing/memoryHost";
import { FileAccess } from "./fileAccess";

const DATA = MEMORY_APP_DATA;
const OUTSIDE = "/etc/passwd";

let host: MemoryHost;
let consoleError: MockInstance<typeof console.error>;

beforeEach(() => {
  host = installMemoryHost();
  consoleError = vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(() => {
  setBridgeTransport(null);
  consoleError.mockRestore();
});

function expectLogged(message: string, path: string) {
  expect(consoleError).toHaveBeenCalledWith(message, path, expect.any(Error));
}

describe("FileAccess neutral results", () => {
  // Each failing call yields its neutral value and logs "<message> <path> <error>".
  it.each([
    [
      "readTextFile",
      () => FileAccess.readTextFile(`${DATA}/missing.txt`),
      null,
      "Failed to read file:",
      `${DATA}/missing.txt`,
    ],
    [
      "readTextFile outside the scope",
      () => FileAccess.readTextFile(OUTSIDE),
      null,
      "Failed to read file:",
      OUTSIDE,
    ],
    [
      "writeTextFile outside the scope",
      () => FileAccess.writeTextFile(OUTSIDE, "x"),
      false,
      "Failed to write file:",
      OUTSIDE,
    ],
    [
      "readJson on a missing file",
      () => FileAccess.readJson(`${DATA}/none.json`),
      null,
      "Failed to read JSON file:",
      `${DATA}/none.json`,
    ],
    [
      "writeJson outside the scope",
      () => FileAccess.writeJson("/outside.json", {}),
      false,
      "Failed to write JSON file:",
      "/outside.json",
    ],
    [
      "readDir on a missing folder",
      () => FileAccess.readDir(`${DATA}/nowhere`),
      [],
      "Failed to list directory:",
      `${DATA}/nowhere`,
    ],
    [
      "listDirEntries on a missing folder",
      () => FileAccess.listDirEntries(`${DATA}/nowhere`),
      [],
      "Failed to list directory:",
      `${DATA}/nowhere`,
    ],
    [
      "removeFile on a missing file",
      () => FileAccess.removeFile(`${DATA}/gone`),
      false,
      "Failed to remove:",
      `${DATA}/gone`,
    ],
    [
      "removeDir outside the scope",
      () => FileAccess.removeDir("/tmp"),
      false,
      "Failed to remove:",
      "/tmp",
    ],
  ] as const)("%s", async (_name, call, neutral, message, path) => {
    await expect(call()).resolves.toEqual(neutral);
    expectLogged(message, path);
    expect(consoleError).toHaveBeenCalledTimes(1);
  });

  it("ensureDir reports a refused folder as false", async () => {
    await expect(FileAccess.ensureDir("/opt/elsewhere")).resolves.toBe(false);
    expectLogged("Failed to ensure directory:", "/opt/elsewhere");
  });

  it("exists answers false for a refused or failing path without a log line", async () => {
    await expect(FileAccess.exists(OUTSIDE)).resolves.toBe(false);
    host.failWith("fs.exists", "disk on fire");
    await expect(FileAccess.exists(`${DATA}/x`)).resolves.toBe(false);
    expect(consoleError).not.toHaveBeenCalled();
  });

  it("readJson gives null and logs for text that is not JSON", async () => {
    host.seedFile(`${DATA}/broken.json`, '{"a": 1,');
    await expect(FileAccess.readJson(`${DATA}/broken.json`)).resolves.toBeNull();
    expect(consoleError).toHaveBeenCalledWith(
      "Failed to read JSON file:",
      `${DATA}/broken.json`,
      expect.any(SyntaxError),
    );
  });

  it("writeJson refuses a value with no JSON text instead of writing 'undefined'", async () => {
    host.seedDir(DATA);
    await expect(FileAccess.writeJson(`${DATA}/v.json`, undefined)).resolves.toBe(false);
    expect(host.fileText(`${DATA}/v.json`)).toBeUndefined();
    expectLogged("Failed to write JSON file:", `${DATA}/v.json`);
  });
});

describe("FileAccess round trips", () => {
  it("writes JSON with two-space indentation, keys in insertion order, no trailing newline", async () => {
    host.seedDir(DATA);
    const value = { zeta: 1, alpha: ["x", { nested: true }], text: "née" };
    await expect(FileAccess.writeJson(`${DATA}/settings.json`, value)).resolves.toBe(true);
    expect(host.fileText(`${DATA}/settings.json`)).toBe(
      '{\n  "zeta": 1,\n  "alpha": [\n    "x",\n    {\n      "nested": true\n    }\n  ],\n  "text": "née"\n}',
    );
    await expect(FileAccess.readJson(`${DATA}/settings.json`)).resolves.toEqual(value);
  });

  it("reads and writes text files", async () => {
    host.seedDir(DATA);
    await expect(FileAccess.writeTextFile(`${DATA}/a.md`, "# Hi\n")).resolves.toBe(true);
    await expect(FileAccess.readTextFile(`${DATA}/a.md`)).resolves.toBe("# Hi\n");
    await expect(FileAccess.exists(`${DATA}/a.md`)).resolves.toBe(true);
    expect(consoleError).not.toHaveBeenCalled();
  });

  it("readDir gives the names and drops entries without one", async () => {
    host.seedFile(`${DATA}/components/a.json`, "{}");
    host.seedDir(`${DATA}/components/sub`);
    await expect(FileAccess.readDir(`${DATA}/components`)).resolves.toEqual(["sub", "a.json"]);
    await expect(FileAccess.listDirEntries(`${DATA}/components`)).resolves.toContainEqual({
      name: "a.json",
      isDirectory: false,
      isFile: true,
      isSymlink: false,
    });

    setBridgeTransport(async () => ({
      ok: [
        { name: "", isDirectory: false, isFile: true, isSymlink: false },
        { name: "kept", isDirectory: false, isFile: true, isSymlink: false },
      ],
    }));
    await expect(FileAccess.readDir("/any")).resolves.toEqual(["kept"]);
  });

  it("removeFile fails on a non-empty folder while removeDir removes it with its contents", async () => {
    host.seedFile(`${DATA}/vault/.vantelo/vault.json`, "{}");
    await expect(FileAccess.removeFile(`${DATA}/vault`)).resolves.toBe(false);
    expectLogged("Failed to remove:", `${DATA}/vault`);
    expect(host.hasDir(`${DATA}/vault`)).toBe(true);

    await expect(FileAccess.removeDir(`${DATA}/vault`)).resolves.toBe(true);
    expect(host.hasDir(`${DATA}/vault`)).toBe(false);
    expect(host.fileText(`${DATA}/vault/.vantelo/vault.json`)).toBeUndefined();
    expect(host.callsOf("fs.remove")).toEqual([
      { path: `${DATA}/vault`, recursive: false },
      { path: `${DATA}/vault`, recursive: true },
    ]);
  });

  it("removePath is non-recursive by default", async () => {
    host.seedFile(`${DATA}/c.json`, "{}");
    await expect(FileAccess.removePath(`${DATA}/c.json`)).resolves.toBe(true);
    expect(host.callsOf("fs.remove")).toEqual([{ path: `${DATA}/c.json`, recursive: false }]);
  });
});

describe("directories", () => {
  it("writeJson creates missing parent folders recursively before writing", async () => {
    const path = `${DATA}/components/deep/c1.json`;
    await expect(FileAccess.writeJson(path, { id: "c1" })).resolves.toBe(true);
    expect(host.callsOf("fs.mkdir")).toEqual([
      { path: `${DATA}/components/deep`, recursive: true },
    ]);
    expect(host.fileText(path)).toBe('{\n  "id": "c1"\n}');
  });

  it.each([
    ["a bare name", "settings.json"],
    ["a slash only at the first character", "/settings.json"],
  ])("writeJson to %s writes without touching folders", async (_name, path) => {
    const writes: unknown[] = [];
    setBridgeTransport(async ({ cmd }) => {
      writes.push(cmd);
      return cmd === "fs.writeTextFile" ? { ok: null } : { error: `${cmd} unexpected` };
    });
    await expect(FileAccess.writeJson(path, [])).resolves.toBe(true);
    expect(writes).toEqual(["fs.writeTextFile"]);
  });

  it("writeJson still tries the write when the parent folder cannot be made", async () => {
    host.failWith("fs.mkdir", "read-only file system");
    await expect(FileAccess.writeJson(`${DATA}/x/y.json`, 1)).resolves.toBe(false);
    expectLogged("Failed to ensure directory:", `${DATA}/x`);
    expectLogged("Failed to write JSON file:", `${DATA}/x/y.json`);
    expect(host.callsOf("fs.writeTextFile")).toHaveLength(1);
  });

  it("ensureDir creates only what is missing", async () => {
    await expect(FileAccess.ensureDir(`${DATA}/components`)).resolves.toBe(true);
    await expect(FileAccess.ensureDir(`${DATA}/components`)).resolves.toBe(true);
    expect(host.callsOf("fs.mkdir")).toEqual([{ path: `${DATA}/components`, recursive: true }]);
    expect(host.hasDir(`${DATA}/components`)).toBe(true);
  });
});

describe("path functions", () => {
  it("getAppDataDir asks the host for the application-data directory", async () => {
    await expect(FileAccess.getAppDataDir()).resolves.toBe(DATA);
    expect(host.callsOf("path.resolveDirectory")).toEqual([{ directory: "appData" }]);
  });

  it("joinPath with one part returns it unchanged without a host call", async () => {
    await expect(FileAccess.joinPath("some/../odd//part")).resolves.toBe("some/../odd//part");
    expect(host.calls).toEqual([]);
  });

  it("joinPath folds left with one host join per further part", async () => {
    await expect(FileAccess.joinPath("/vault", "sub", "../page.json")).resolves.toBe(
      "/vault/page.json",
    );
    expect(host.callsOf("path.join")).toEqual([
      { parts: ["/vault", "sub"] },
      { parts: ["/vault/sub", "../page.json"] },
    ]);
  });

  it("joinPath passes the host's rejection on", async () => {
    host.failWith("path.join", "invalid path");
    await expect(FileAccess.joinPath("/a", "b")).rejects.toThrow("invalid path");
  });
});
