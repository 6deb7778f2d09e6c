// A fake host for the vault picker's tests: the in-memory file tree of
// MemoryHost, a small stand-in for the engine's registry and vault commands
// over it (a vault is a folder holding `.vantelo/vault.json`), and native
// dialogs answered from a queue.
import { setBridgeTransport } from "../../../platform/bridge";
import { MemoryHost, MEMORY_HOME } from "../../../platform/testing/memoryHost";
import type { RegistryEntry, VaultRecord } from "../../../services/types";

export const VAULTS_HOME = MEMORY_HOME;

const manifestPath = (vaultPath: string) => `${vaultPath}/.vantelo/vault.json`;

export class PickerHost {
  readonly files = new MemoryHost();
  registry: RegistryEntry[] = [];
  /** Answers of the next folder dialogs, in order; an empty queue cancels. */
  readonly folderAnswers: (string | null)[] = [];
  /** Texts of the information boxes shown. */
  readonly messages: string[] = [];
  /** Makes the engine refuse every deletion of vault data. */
  refuseDeletion = false;
  /** Answers of the next confirmation boxes, in order; an empty queue declines. */
  readonly confirmAnswers: boolean[] = [];
  /** Commands the engine answers with null, as it does when an operation fails. */
  readonly failing = new Set<string>();

  constructor() {
    setBridgeTransport(async ({ cmd, args }) => {
      const handler = this.commands[cmd];
      if (!handler) return this.files.transport({ cmd, args });
      this.files.calls.push({ cmd, args });
      if (this.failing.has(cmd)) return { ok: null, logs: [] };
      try {
        return { ok: handler(args) ?? null, logs: [] };
      } catch (error) {
        return { error: (error as Error).message, logs: [] };
      }
    });
  }

  /** A vault folder with its manifest, registered unless told otherwise. */
  seedVault(
    name: string,
    options: { lastOpenedAt?: unknown; registered?: boolean; id?: string } = {},
  ): RegistryEntry {
    const path = `${VAULTS_HOME}/${name}`;
    const id = options.id ?? `id-${name}`;
    const vault = {
      id,
      name,
      createdAt: "2025-01-01T00:00:00.000Z",
      updatedAt: "2025-01-01T00:00:00.000Z",
    };
    this.files.seedFile(manifestPath(path), JSON.stringify({ version: "1.0.0", vault, pages: [] }));
    const entry = {
      id,
      name,
      path,
      addedAt: "2025-01-01T00:00:00.000Z",
      lastOpenedAt: ("lastOpenedAt" in options
        ? options.lastOpenedAt
        : new Date().toISOString()) as string,
    };
    if (options.registered !== false) this.registry.push(entry);
    return entry;
  }

  callsOf(cmd: string): Record<string, unknown>[] {
    return this.files.callsOf(cmd);
  }

  manifestText(vaultPath: string): string | undefined {
    return this.files.fileText(manifestPath(vaultPath));
  }

  private readVault(vaultPath: string): VaultRecord | null {
    const text = this.manifestText(vaultPath);
    if (text === undefined) return null;
    try {
      return { ...(JSON.parse(text) as { vault: VaultRecord }).vault, path: vaultPath };
    } catch {
      return null;
    }
  }

  private register(vault: VaultRecord): void {
    const now = new Date().toISOString();
    const old = this.registry.find((entry) => entry.path === vault.path);
    const entry = {
      id: vault.id,
      name: vault.name,
      path: vault.path,
      addedAt: old?.addedAt ?? now,
      lastOpenedAt: now,
    };
    this.registry = old
      ? this.registry.map((e) => (e === old ? entry : e))
      : [...this.registry, entry];
  }

  private readonly commands: Record<string, (args: Record<string, unknown>) => unknown> = {
    "vault.listVaults": () => this.registry.map((entry) => ({ ...entry })),
    "vault.isValidVault": ({ vaultPath }) => this.manifestText(String(vaultPath)) !== undefined,
    "vault.openVault": ({ vaultPath }) => {
      const vault = this.readVault(String(vaultPath));
      if (vault) this.register(vault);
      return vault;
    },
    "vault.createVault": ({ vaultPath, name }) => {
      const path = String(vaultPath);
      const existing = this.readVault(path);
      if (existing) {
        this.register(existing);
        return existing;
      }
      const now = new Date().toISOString();
      const vault = {
        id: `id-new-${String(name)}`,
        name: String(name),
        createdAt: now,
        updatedAt: now,
      };
      this.files.seedFile(
        manifestPath(path),
        JSON.stringify({ version: "1.0.0", vault, pages: [] }),
      );
      this.register({ ...vault, path });
      return { ...vault, path };
    },
    "vault.markVaultOpened": () => true,
    "vault.unregisterVault": ({ id }) => {
      this.registry = this.registry.filter((entry) => entry.id !== id);
      return true;
    },
    "vault.deleteVaultData": ({ vaultPath }) => {
      const path = String(vaultPath);
      if (this.refuseDeletion || this.manifestText(path) === undefined) return false;
      void this.files.transport({ cmd: "fs.remove", args: { path, recursive: true } });
      return true;
    },
    // Like the engine: only a manifest that does not parse is rebuilt, and it is kept aside.
    "vault.rebuildManifest": ({ vaultPath }) => {
      const path = String(vaultPath);
      const text = this.manifestText(path);
      if (text === undefined || this.readVault(path)) return null;
      this.files.seedFile(`${manifestPath(path)}.damaged-1`, text);
      const known = this.registry.find((entry) => entry.path === path);
      const now = new Date().toISOString();
      const vault = {
        id: known?.id ?? "id-rebuilt",
        name: known?.name ?? path.slice(path.lastIndexOf("/") + 1),
        createdAt: now,
        updatedAt: now,
      };
      this.files.seedFile(
        manifestPath(path),
        JSON.stringify({ version: "1.0.0", vault, pages: [] }),
      );
      this.register({ ...vault, path });
      return { ...vault, path };
    },
    "dialog.confirm": ({ message }) => {
      this.messages.push(String(message));
      return this.confirmAnswers.shift() ?? false;
    },
    "vault.loadVaultPages": () => [],
    "vault.loadVaultFolders": () => [],
    "vault.loadVaultTrash": () => [],
    "dialog.open": () => this.folderAnswers.shift() ?? null,
    "dialog.message": ({ message }) => {
      this.messages.push(String(message));
      return null;
    },
  };
}
