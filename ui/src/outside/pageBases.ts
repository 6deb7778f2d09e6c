// The content each open page last had on both sides: what the engine loaded
// or saved. It is the base of the three-way merge when another program
// changes a page whose tab still has edits on their way to the disk.
import type { SchemaComponent } from "../engine/model";

const bases = new Map<string, SchemaComponent>();
const keyOf = (vaultPath: string, pageId: string) => `${vaultPath}\n${pageId}`;

export function rememberBase(vaultPath: string, pageId: string, content: SchemaComponent): void {
  bases.set(keyOf(vaultPath, pageId), content);
}

export function baseOf(vaultPath: string, pageId: string): SchemaComponent | null {
  return bases.get(keyOf(vaultPath, pageId)) ?? null;
}

export function forgetBases(): void {
  bases.clear();
}
