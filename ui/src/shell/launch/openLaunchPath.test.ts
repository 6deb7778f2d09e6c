import { beforeEach, describe, expect, it, vi } from "vitest";
import { dictionaryFor } from "../../i18n/translations";
import { useVaultStore } from "../../stores/vaultStore";
import { withFakeEngine } from "../testing/fakeEngine";
import { launchErrorText, useLaunchRequestStore, type LaunchRequest } from "./launchRequest";
import { openLaunchPath } from "./openLaunchPath";

const PATH = "/home/tester/Notes";
const stamp = "2024-01-01T00:00:00.000Z";
const VAULT = { id: "v", name: "Notes", path: PATH, createdAt: stamp, updatedAt: stamp };
const engine = withFakeEngine();
const vaults = useVaultStore.getState();

beforeEach(() => {
  useVaultStore.setState(vaults, true);
  useLaunchRequestStore.setState({ request: null });
  engine.handlers["vault.markVaultOpened"] = () => true;
  engine.handlers["vault.loadVaultPages"] = () => [];
  engine.handlers["vault.loadVaultFolders"] = () => [];
  engine.handlers["vault.loadVaultTrash"] = () => [];
  engine.handlers["vault.openVault"] = () => VAULT;
});

const launch = (
  fields: Partial<{ exists: boolean; isDirectory: boolean; inScope: boolean; error: string }>,
) => ({
  path: PATH,
  exists: true,
  isDirectory: true,
  inScope: true,
  ...fields,
});

describe("openLaunchPath", () => {
  it.each<[string, unknown, boolean, LaunchRequest | null]>([
    ["no path given", null, true, null],
    ["a host without the command", undefined, true, null],
    [
      "a missing path",
      launch({ exists: false, inScope: false }),
      true,
      { kind: "error", reason: "missing", path: PATH },
    ],
    [
      "a link loop",
      launch({ exists: false, inScope: false, error: "Too many levels of symbolic links" }),
      true,
      {
        kind: "error",
        reason: "unreachable",
        path: PATH,
        detail: "Too many levels of symbolic links",
      },
    ],
    [
      "a path outside the scope",
      launch({ inScope: false }),
      true,
      { kind: "error", reason: "outOfScope", path: PATH },
    ],
    [
      "a file",
      launch({ isDirectory: false }),
      true,
      { kind: "error", reason: "notFolder", path: PATH },
    ],
    ["a folder without a vault", launch({}), false, { kind: "create", path: PATH, name: "Notes" }],
  ])(
    "%s leaves no vault open and the request for the picker",
    async (_name, answer, valid, request) => {
      if (answer !== undefined) engine.handlers["app.launchPath"] = () => answer;
      engine.handlers["vault.isValidVault"] = () => valid;
      const onVaultOpen = vi.fn();
      await openLaunchPath(onVaultOpen);
      expect(useLaunchRequestStore.getState().request).toEqual(request);
      expect(onVaultOpen).not.toHaveBeenCalled();
      expect(useVaultStore.getState().currentVault).toBeNull();
    },
  );

  it("a vault folder opens as the picker opens it: registered, marked opened, window enlarged", async () => {
    engine.handlers["app.launchPath"] = () => launch({});
    engine.handlers["vault.isValidVault"] = () => true;
    const onVaultOpen = vi.fn();
    await openLaunchPath(onVaultOpen);
    expect(useVaultStore.getState().currentVault).toEqual(VAULT);
    expect(useVaultStore.getState().vaults.map((v) => v.path)).toEqual([PATH]);
    expect(engine.sent("vault.openVault")).toEqual([{ vaultPath: PATH }]);
    expect(engine.sent("vault.markVaultOpened")).toEqual([{ id: "v" }]);
    expect(onVaultOpen).toHaveBeenCalledOnce();
    expect(useLaunchRequestStore.getState().request).toBeNull();
  });

  it("a vault whose manifest cannot be opened asks the picker to name the path", async () => {
    engine.handlers["app.launchPath"] = () => launch({});
    engine.handlers["vault.isValidVault"] = () => true;
    engine.handlers["vault.openVault"] = () => null;
    await openLaunchPath(vi.fn());
    const request = useLaunchRequestStore.getState().request;
    expect(request).toEqual({ kind: "error", reason: "openFailed", path: PATH });
  });
});

describe("launchErrorText", () => {
  it.each(["missing", "unreachable", "outOfScope", "notFolder", "openFailed"] as const)(
    "%s names the path in both languages",
    (reason) => {
      for (const locale of ["zh", "en"]) {
        const text = launchErrorText(dictionaryFor(locale), { kind: "error", reason, path: PATH });
        expect(text).toContain(PATH);
        expect(text).not.toMatch(/\{(path|error)\}/);
      }
    },
  );

  it("an unreachable path carries what the system said", () => {
    for (const locale of ["zh", "en"]) {
      const detail = "Too many levels of symbolic links";
      const request = { kind: "error", reason: "unreachable", path: PATH, detail } as const;
      expect(launchErrorText(dictionaryFor(locale), request)).toContain(detail);
    }
  });
});
