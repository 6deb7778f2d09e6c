export type { RegistryEntry, VaultRecord, VaultRegistry } from "./vault";
export type { FolderEntry, PageEntry, TrashItem } from "./manifest";
export type { DeletedPage, PageVersion, VersionReason } from "./history";
export type {
  Backlink,
  CreatedPage,
  CreateFolderOptions,
  CreatePageOptions,
  Link,
  LinkIndex,
  PageFile,
  PageRecord,
  SavePageOptions,
} from "./page";
