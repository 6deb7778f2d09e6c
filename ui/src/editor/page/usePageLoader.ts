// Loads a page's content into the page data engine when the page or the
// vault changes, and flushes the page's pending write when the view goes.
import { useCallback, useEffect, useState } from "react";
import { pageDataEngine } from "../../engine/data";
import { initSandbox } from "../../engine/sandbox";
import type { SchemaComponent } from "../../engine/model";
import { createLogger } from "../../engine/logging/logger";
import { rememberBase } from "../../outside/pageBases";
import { pageService } from "../../services/pageService";
import { usePageStatusStore } from "../../stores/pageStatusStore";

const log = createLogger("PageView");

export interface LoadedPage {
  tree: SchemaComponent | null;
  loading: boolean;
  setTree(tree: SchemaComponent | null): void;
}

interface Shown {
  /** The vault and page the tree belongs to. */
  key: string;
  tree: SchemaComponent | null;
}

function isContentTree(value: unknown): value is SchemaComponent {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

export function usePageLoader(pageId: string, vaultPath: string | null): LoadedPage {
  const key = `${vaultPath}\n${pageId}`;
  const [shown, setShown] = useState<Shown | null>(null);
  // Loading lasts until a tree (or its absence) arrived for this vault and page.
  const loading = vaultPath !== null && shown?.key !== key;

  useEffect(() => {
    if (!vaultPath) return;
    let current = true;
    void (async () => {
      let tree: SchemaComponent | null = null;
      try {
        // A change of this page may still be waiting or being written (the
        // previous view of it has just flushed); reading the file before that
        // write ends would show, and then cache, the older content.
        await pageDataEngine.flushPendingWrites(pageId);
        // Expressions need the sandbox, whose load starts with the first
        // vault; a page drawn before it ends would show failed expressions.
        await initSandbox().catch((error: unknown) => log.error("Sandbox unavailable:", error));
        const file = await pageService.loadPage(vaultPath, pageId);
        const content = file?.page?.content;
        if (current && isContentTree(content)) {
          pageDataEngine.setPage(pageId, vaultPath, content);
          rememberBase(vaultPath, pageId, content);
          tree = content;
        } else if (current && file === null) {
          // The file went while the page was cached (its tab was in the
          // background): the text is shown from the cache, marked gone, so
          // it can still be kept as a new page.
          tree = pageDataEngine.readPage(pageId, vaultPath);
          if (tree) usePageStatusStore.getState().mark(vaultPath, pageId, "gone");
        }
      } catch (error) {
        log.error("Failed to load page:", pageId, error);
      }
      if (current) setShown({ key, tree });
    })();
    return () => {
      current = false;
      void pageDataEngine.flushPendingWrites(pageId);
    };
  }, [key, pageId, vaultPath]);

  const setTree = useCallback((tree: SchemaComponent | null) => setShown({ key, tree }), [key]);
  return { tree: shown?.key === key ? shown.tree : null, loading, setTree };
}
