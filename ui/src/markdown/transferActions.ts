// The menu entries' actions: ask the host for a folder, run the export or
// import with its progress in the transfer store, and keep the vault's lists
// in step with every imported batch. The Markdown reader and writer (remark,
// unified, YAML) come in a script of their own, fetched once the user has
// picked a folder: nothing before that needs them.
import { flushPendingWrites } from "../engine/data/pageCache";
import { vaultService } from "../services/vaultService";
import { useMarkdownTransferStore } from "../stores/markdownTransferStore";
import { useVaultStore } from "../stores/vaultStore";
import type { ExportScope } from "./exportMarkdown";

/** Folder dialog titles are fixed texts of the host's dialogs. */
const EXPORT_DIALOG_TITLE = "导出为 Markdown";
const IMPORT_DIALOG_TITLE = "导入 Markdown";

export async function exportAsMarkdown(scope: ExportScope): Promise<void> {
  const vault = useVaultStore.getState().currentVault;
  if (!vault || useMarkdownTransferStore.getState().running) return;
  const destination = await vaultService.selectFolder(EXPORT_DIALOG_TITLE);
  if (!destination) return;
  const { exportMarkdown } = await import("./exportMarkdown");
  const transfer = useMarkdownTransferStore.getState();
  const signal = transfer.start("export");
  if (!signal) return;
  // What the page view still holds unwritten goes to disk first.
  await flushPendingWrites();
  const { pages, folders } = useVaultStore.getState();
  const report = await exportMarkdown({ path: vault.path, pages, folders }, scope, destination, {
    signal,
    onProgress: transfer.setProgress,
  });
  transfer.finish({ kind: "export", report });
}

export async function importFromMarkdown(): Promise<void> {
  const vault = useVaultStore.getState().currentVault;
  if (!vault || useMarkdownTransferStore.getState().running) return;
  const source = await vaultService.selectFolder(IMPORT_DIALOG_TITLE);
  if (!source) return;
  const { importMarkdown } = await import("./importMarkdown");
  const transfer = useMarkdownTransferStore.getState();
  const signal = transfer.start("import");
  if (!signal) return;
  const { pages, folders, trashItems } = useVaultStore.getState();
  const usedIds = new Set([
    ...pages.map((page) => page.id),
    ...folders.map((folder) => folder.id),
    ...trashItems.map((item) => item.originalData.id),
  ]);
  const report = await importMarkdown(
    source,
    { vaultPath: vault.path, usedIds },
    {
      signal,
      onProgress: transfer.setProgress,
      onBatch: (newFolders, newPages) => {
        const store = useVaultStore.getState();
        if (store.currentVault?.path !== vault.path) return;
        if (newFolders.length > 0) store.setFolders([...store.folders, ...newFolders]);
        store.setPages([...store.pages, ...newPages]);
      },
    },
  );
  transfer.finish({ kind: "import", report });
}
