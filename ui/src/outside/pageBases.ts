// The content each open page last had on both sides: what the engine loaded
// or saved, and when. One of the two candidates for the base of the
// three-way merge when another program changes a page whose tab still has
// edits on their way to the disk (the other is the page's history).
import type { SchemaComponent } from "../engine/model";

export interface RememberedBase {
  content: SchemaComponent;
  /** When both sides had it, in milliseconds since the epoch. */
  at: number;
}

const bases = new Map<string, RememberedBase>();
const keyOf = (vaultPath: string, pageId: string) => `${vaultPath}\n${pageId}`;

export function rememberBase(vaultPath: string, pageId: string, content: SchemaComponent): void {
  bases.set(keyOf(vaultPath, pageId), { content, at: Date.now() });
}

export function baseOf(vaultPath: string, pageId: string): RememberedBase | null {
  return bases.get(keyOf(vaultPath, pageId)) ?? null;
}

export function forgetBases(): void {
  bases.clear();
}
