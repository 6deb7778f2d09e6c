// Window events between the editing views: the insertion line announces a
// changed page and asks for a block to be focused; the block picker asks the
// workspace to open its component library.
export const PAGE_UPDATED_EVENT = "page-updated";
export const FOCUS_BLOCK_EVENT = "focus-block";
export const OPEN_COMPONENT_LIBRARY_EVENT = "open-component-library";

export interface PageUpdatedDetail {
  pageId: string;
}

export interface FocusBlockDetail {
  blockIndex: number;
  blockId?: string;
}

export function sendPageUpdated(pageId: string): void {
  window.dispatchEvent(
    new CustomEvent<PageUpdatedDetail>(PAGE_UPDATED_EVENT, { detail: { pageId } }),
  );
}

export function sendFocusBlock(blockIndex: number, blockId?: string): void {
  window.dispatchEvent(
    new CustomEvent<FocusBlockDetail>(FOCUS_BLOCK_EVENT, { detail: { blockIndex, blockId } }),
  );
}

export function sendOpenComponentLibrary(): void {
  window.dispatchEvent(new CustomEvent(OPEN_COMPONENT_LIBRARY_EVENT));
}
