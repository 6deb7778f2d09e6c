// Ctrl+N: a page named "Untitled" (or the first free "Untitled n") in the
// folder of the active page, through the same checks as the tree's new-item
// row (folder limits), then opened with the caret in its title.
import { createItem } from "../../layout/files/createItem";
import { showTreeNotice } from "../../layout/files/treeNotice";
import { buildFileTree, childrenOf } from "../../layout/files/treeModel";
import { useSettingsStore } from "../../stores/settingsStore";
import { selectActiveTab, useTabStore } from "../../stores/tabStore";
import { useVaultStore } from "../../stores/vaultStore";
import { freeName } from "./workspaceKeys";

interface NewPageTexts {
  untitled: string;
  files: Parameters<typeof createItem>[4];
  createFailed: string;
}

export async function createPageBesideActive(texts: NewPageTexts, locale: string): Promise<void> {
  const { folders, pages, currentVault } = useVaultStore.getState();
  if (!currentVault) return;
  const activePageId = selectActiveTab(useTabStore.getState())?.pageId;
  const parentId = pages.find((page) => page.id === activePageId)?.parentId ?? null;
  const compare = new Intl.Collator(locale === "zh" ? "zh-CN" : locale).compare;
  const tree = buildFileTree(folders, pages, compare);
  const taken = new Set(
    childrenOf(tree, parentId)
      .filter((node) => node.type === "page")
      .map((node) => node.name.toLowerCase()),
  );
  const outcome = await createItem(
    { type: "page", parentId },
    freeName(texts.untitled, taken),
    tree,
    useSettingsStore.getState().files,
    texts.files,
  );
  if (outcome.kind === "refused") showTreeNotice(outcome.message, "error");
  else if (outcome.kind === "failed") showTreeNotice(texts.createFailed, "error");
  else if (outcome.kind === "created" && outcome.warning)
    showTreeNotice(outcome.warning, "warning");
}
