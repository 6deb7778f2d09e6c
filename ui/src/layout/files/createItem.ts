// Creating a folder or page from the tree's new-item row: name rules, folder
// limits, then the engine call and the store update.
import { pageService } from "../../services/pageService";
import type { FilesSettings } from "../../settings/settingsModel";
import { requestTitleFocus } from "../../editor/title/pageTitle";
import { useTabStore } from "../../stores/tabStore";
import { useVaultStore } from "../../stores/vaultStore";
import { checkNewFolder, checkNewPage, formatLimitMessage } from "./folderLimits";
import { siblingNameTaken } from "./nameRules";
import type { FileTreeModel, TreeNodeType } from "./treeModel";

export interface NewItemRequest {
  type: TreeNodeType;
  parentId: string | null;
}

export type CreateOutcome =
  | { kind: "cancelled" }
  /** Nothing was created; the row stays open with this message. */
  | { kind: "refused"; message: string }
  | { kind: "created"; warning?: string }
  | { kind: "failed" };

interface CreateTexts {
  folderNameExists: string;
  pageNameExists: string;
  [key: string]: string;
}

/** The checks that keep the row open; null when the item may be created. */
export function refusalFor(
  request: NewItemRequest,
  name: string,
  tree: FileTreeModel,
  settings: FilesSettings,
  texts: CreateTexts,
): { message: string } | { warning?: string } {
  if (siblingNameTaken(tree, request.type, request.parentId, name)) {
    return { message: request.type === "folder" ? texts.folderNameExists : texts.pageNameExists };
  }
  const { folders, pages } = useVaultStore.getState();
  const check =
    request.type === "folder"
      ? checkNewFolder(request.parentId, folders, settings)
      : checkNewPage(request.parentId, pages, settings);
  if (!check.allowed) return { message: formatLimitMessage(check.error ?? "", texts) };
  return check.warning ? { warning: formatLimitMessage(check.warning, texts) } : {};
}

export async function createItem(
  request: NewItemRequest,
  rawName: string,
  tree: FileTreeModel,
  settings: FilesSettings,
  texts: CreateTexts,
): Promise<CreateOutcome> {
  const name = rawName.trim();
  const vault = useVaultStore.getState().currentVault;
  if (!name || !vault) return { kind: "cancelled" };
  const verdict = refusalFor(request, name, tree, settings, texts);
  if ("message" in verdict) return { kind: "refused", message: verdict.message };
  const options = request.parentId ? { parentId: request.parentId } : {};
  try {
    if (request.type === "folder") {
      const folder = await pageService.createFolder(vault.path, name, options);
      if (!folder) throw new Error("the engine did not create the folder");
      useVaultStore.getState().addFolder(folder);
    } else {
      const created = await pageService.createPage(vault.path, name, options);
      if (!created) throw new Error("the engine did not create the page");
      const entry = created.pageRef;
      useVaultStore.getState().addPage(entry);
      requestTitleFocus(entry.id);
      useTabStore.getState().openTab(entry.id, entry.title, entry.icon, entry.iconType);
    }
    return { kind: "created", warning: verdict.warning };
  } catch (error) {
    console.error("Failed to create item:", error);
    return { kind: "failed" };
  }
}
