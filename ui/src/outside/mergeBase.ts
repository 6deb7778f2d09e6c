// The base of the three-way merge of a page changed by another program while
// its tab has edits on their way: the last version both sides had. History
// keeps every version this engine wrote and the arriving outside one (the
// engine records it before the window hears of the change), so the version
// before the arriving one is what the other program started from. What the
// tab last loaded or saved stands in when history is off or empty, and wins
// when it is newer (a page loaded after its newest stored version, for
// instance one changed while the application was closed).
import type { SchemaComponent } from "../engine/model";
import { historyService } from "../services/historyService";
import { baseOf, type RememberedBase } from "./pageBases";

const sameContent = (a: unknown, b: unknown) => JSON.stringify(a) === JSON.stringify(b);

async function storedBase(
  vaultPath: string,
  pageId: string,
  theirs: SchemaComponent,
): Promise<RememberedBase | null> {
  const newest = (await historyService.list(vaultPath, pageId)).slice(0, 2);
  for (const version of newest) {
    const content = await historyService.read(vaultPath, pageId, version.versionId);
    if (!content) return null;
    if (sameContent(content, theirs)) continue; // the arriving version itself
    const at = Date.parse(version.savedAt);
    return { content, at: Number.isNaN(at) ? 0 : at };
  }
  return null;
}

export async function mergeBaseOf(
  vaultPath: string,
  pageId: string,
  theirs: SchemaComponent,
): Promise<SchemaComponent | null> {
  const remembered = baseOf(vaultPath, pageId);
  const stored = await storedBase(vaultPath, pageId, theirs);
  if (stored && (!remembered || stored.at > remembered.at)) return stored.content;
  return remembered?.content ?? null;
}
