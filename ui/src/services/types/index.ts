export type { RegistryEntry, VaultRecord, VaultRegistry } from "./vault";
export type { FolderEntry, PageEntry, TrashItem } from "./manifest";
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
