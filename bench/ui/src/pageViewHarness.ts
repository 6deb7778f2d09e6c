// What the page view benchmarks share: page files served from memory through
// the bridge's test transport (so the figures are the interface's alone), a
// vault in the store, and the waits and figures they are measured with.
import type { SchemaComponent } from "../../../ui/src/engine/model";
import { setBridgeTransport } from "../../../ui/src/platform/bridge";
import { useVaultStore } from "../../../ui/src/stores/vaultStore";

export const VAULT = "/bench/vault";

export function percentile(values: number[], share: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(share * sorted.length) - 1)];
}

/** Serves every page as the tree `pageTree(pageId)` gives; saves succeed without writing. */
export function serveFromMemory(pageTree: (pageId: string) => SchemaComponent): void {
  setBridgeTransport(async ({ cmd, args }) => {
    if (cmd === "page.loadPage") {
      const pageId = String(args.pageId);
      return {
        ok: { version: "1.0.0", page: { id: pageId, title: pageId, content: pageTree(pageId) } },
      };
    }
    return { ok: cmd === "page.savePage" ? true : null };
  });
  useVaultStore.setState({
    currentVault: { id: "b", name: "Bench", path: VAULT, createdAt: "", updatedAt: "" },
  });
}

/** Resolves when the element matching the selector exists below the container. */
export function drawnInto(container: HTMLElement, selector: string): Promise<void> {
  return new Promise((resolve) => {
    if (container.querySelector(selector)) return resolve();
    const observer = new MutationObserver(() => {
      if (!container.querySelector(selector)) return;
      observer.disconnect();
      resolve();
    });
    observer.observe(container, { childList: true, subtree: true });
  });
}

/**
 * Resolves once the next frame has been produced: what the user waits for.
 * A forced layout would lay out every block, while the frame's own layout
 * skips the blocks outside the view.
 */
export function framePainted(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
}
