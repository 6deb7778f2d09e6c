// Opens a page in a tab and, when a block is named, scrolls to it once the
// page has drawn it and flashes it briefly. The flash is an animation of the
// block's frame: nothing is written into the page.
import { useTabStore } from "../stores/tabStore";
import { useVaultStore } from "../stores/vaultStore";

const WAIT_FOR_BLOCK_MS = 3000;

const FLASH: Keyframe[] = [
  { backgroundColor: "rgba(250, 204, 21, 0.45)" },
  { backgroundColor: "rgba(250, 204, 21, 0)" },
];

export function flashElement(element: Element): void {
  element.scrollIntoView({ block: "center" });
  element.animate?.(FLASH, { duration: 1600, easing: "ease-out" });
}

/** Polls each frame (long pages are drawn in slices) until the block appears or time runs out. */
export function revealBlock(blockIndex: number, within: number = WAIT_FOR_BLOCK_MS): void {
  const deadline = performance.now() + within;
  const look = () => {
    const block = document.querySelector(`main [data-block-index="${blockIndex}"]`);
    if (block) {
      flashElement(block);
      return;
    }
    if (performance.now() < deadline) requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

export function openPageAt(pageId: string, title: string, blockIndex = -1): void {
  const entry = useVaultStore.getState().pageIndex.byId.get(pageId);
  useTabStore.getState().openTab(pageId, entry?.title ?? title, entry?.icon, entry?.iconType);
  if (blockIndex >= 0) revealBlock(blockIndex);
}
