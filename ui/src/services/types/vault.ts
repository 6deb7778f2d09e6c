// The vault registry (`vaults.json` in the application-data folder) and the
// vault record the vault service hands out.

export interface RegistryEntry {
  id: string;
  name: string;
  /** Absolute path of the vault folder; entries are matched by it. */
  path: string;
  addedAt: string;
  lastOpenedAt: string;
  [key: string]: unknown;
}

export interface VaultRegistry {
  version: string;
  vaults: RegistryEntry[];
  lastOpenedVaultId?: string;
  [key: string]: unknown;
}

/** A vault as the manifest records it, with its folder added. */
export interface VaultRecord {
  id: string;
  name: string;
  path: string;
  description?: string;
  createdAt: string;
  updatedAt: string;
  [key: string]: unknown;
}
