// The records of a vault manifest (`.vantelo/vault.json`): pages, folders and
// trash. Keys this interface does not know are carried along unchanged.

export interface PageEntry {
  id: string;
  title: string;
  /** `<id>.json`, relative to the vault folder. */
  filename: string;
  icon?: string;
  /** "emoji" when `icon` holds an emoji; otherwise `icon` names a Lucide icon. */
  iconType?: string;
  /** The folder holding the page; absent at the root. */
  parentId?: string;
  sortIndex?: number;
  createdAt: string;
  updatedAt: string;
  [key: string]: unknown;
}

export interface FolderEntry {
  id: string;
  name: string;
  icon?: string;
  parentId?: string;
  sortIndex?: number;
  createdAt: string;
  updatedAt: string;
  [key: string]: unknown;
}

interface TrashItemBase {
  /** The trash item's own id, not the page's or folder's. */
  id: string;
  /** The entry's `parentId` when it was deleted. */
  originalParentId?: string;
  deletedAt: string;
}

export type TrashItem =
  | (TrashItemBase & { type: "page"; originalData: PageEntry })
  | (TrashItemBase & { type: "folder"; originalData: FolderEntry });
