// Clicks inside a page: note links open their page's tab, web links go to
// the system's handler (nothing on a page navigates the window), an empty
// block turns into the insertion line, and a click on the background opens
// the insertion line at the end of the page.
import type { MouseEvent } from "react";
import type { PageEntry } from "../../services/types";
import { openWebLink } from "../../services/webLinks";
import type { PageContext } from "./pageContext";
import { enclosingBlock, fieldsOf, focusAtEnd } from "./blockFields";
import { removeBlock } from "./structuralEdits";

export interface ClickContext extends PageContext {
  container: HTMLElement | null;
  pages: readonly PageEntry[];
  openTab(pageId: string, title: string, icon?: string, iconType?: string): void;
  closeInsertion(): void;
}

/**
 * The address a web-link block holds. The markup filter drops an `href` that
 * does not name a web scheme ("example.com"), so it is read from the block.
 */
function blockAddress(anchor: HTMLElement, page: ClickContext): string | null {
  if (anchor.dataset.linkType !== "web") return null;
  const block = enclosingBlock(anchor);
  const node = block ? page.currentTree()?.children?.[block.index] : undefined;
  const url = typeof node === "object" ? node?.data?.url : undefined;
  return typeof url === "string" ? url : null;
}

/** Anchors never navigate the window; outside text being edited, allowed links open in the browser. */
function followAnchor(event: MouseEvent, target: Element, page: ClickContext): void {
  const anchor = target.closest<HTMLElement>("a");
  if (!anchor) return;
  event.preventDefault();
  const inEditableText = anchor.closest('[contenteditable="true"]') !== null;
  if (inEditableText && !event.ctrlKey && !event.metaKey) return;
  const address = anchor.getAttribute("href") ?? blockAddress(anchor, page);
  if (address) void openWebLink(address);
}

function openNoteLink(target: Element, page: ClickContext): boolean {
  const link = target.closest<HTMLElement>('[data-link-type="note"]');
  const pageId = link?.dataset.target;
  if (!pageId) return false;
  const entry = page.pages.find((candidate) => candidate.id === pageId);
  page.openTab(pageId, entry?.title ?? pageId, entry?.icon, entry?.iconType);
  return true;
}

/**
 * A button inside a block that adds a field (a list's "+") hands the caret to
 * the new field once it is drawn, so the next key lands there.
 */
function focusAddedField(target: Element): void {
  const button = target.closest("button");
  const block = button && enclosingBlock(button);
  if (!block) return;
  const before = fieldsOf(block.element);
  requestAnimationFrame(() => {
    const added = fieldsOf(block.element).find((field) => !before.includes(field));
    if (added) focusAtEnd(added);
  });
}

export function handlePageClick(event: MouseEvent, page: ClickContext): void {
  const target = event.target;
  if (!(target instanceof Element)) return;
  followAnchor(event, target, page);
  if (openNoteLink(target, page)) return;
  focusAddedField(target);

  // Every click inside a page writes it once, so a failed write is retried.
  const cached = page.currentTree();
  if (cached) {
    void page.save(cached);
    page.refresh();
  }

  const empty = target.closest('[data-block-type="empty"]');
  const block = empty && enclosingBlock(empty);
  if (block) {
    page.applyStructuralChange("delete", (root) => removeBlock(root, block.index));
    page.setInsertPosition(block.index);
    return;
  }

  const onBackground = target === page.container || target.closest("[data-editor-blank]") !== null;
  if (page.insertOpen) page.closeInsertion();
  if (!onBackground || !page.container) return;
  page.setInsertPosition(page.container.querySelectorAll("[data-block-index]").length);
}
