// Links between the notes of one import. While files are read, a link to
// another note is recorded and stands in the page as a placeholder; once
// every file is known, the placeholders are replaced by page ids: relative
// links by path, `[[wiki links]]` by path, file name or title. A link that
// leaves the imported folder or names no imported note stays text, and the
// report lists it.
import { buildBlock } from "./blockKinds";
import type { LinkCodec } from "./blockMarkdown";
import type { SchemaComponent } from "../engine/model";
import { hasScheme, isSafeWebAddress } from "./webAddress";
import { WIKI_PREFIX } from "./wikiLinks";

const PLACEHOLDER = "\u0000import-link:";
const PAGE = "page:";

interface LinkRef {
  from: string;
  target: string;
  wiki: boolean;
}

/** A folder-relative path with "." and ".." worked out; null when it climbs out of the folder. */
export function normalisePath(path: string): string | null {
  if (path.startsWith("/")) return null;
  const parts: string[] = [];
  for (const part of path.split("/")) {
    if (part === "" || part === ".") continue;
    if (part === "..") {
      if (parts.length === 0) return null;
      parts.pop();
    } else parts.push(part);
  }
  return parts.join("/");
}

const folderOf = (path: string) => path.slice(0, Math.max(0, path.lastIndexOf("/")));
const withoutMd = (path: string) => path.replace(/\.md$/i, "");
const stemOf = (path: string) => withoutMd(path.slice(path.lastIndexOf("/") + 1));

/** The folder-relative file a relative link points at, or null (another scheme, an anchor, outside). */
export function linkedPath(from: string, url: string): string | null {
  if (hasScheme(url) || url.startsWith("#") || url.startsWith("//")) return null;
  let path = url.replace(/[?#].*$/, "");
  try {
    path = decodeURIComponent(path);
  } catch {
    return null;
  }
  if (path === "") return null;
  const folder = folderOf(from);
  return normalisePath(folder ? `${folder}/${path}` : path);
}

export interface ImportedNote {
  /** Path inside the imported folder, "/" separated. */
  path: string;
  title: string;
  id: string;
}

export interface UnresolvedLink {
  from: string;
  target: string;
}

export class ImportLinks {
  private readonly refs: LinkRef[] = [];
  private readonly byPath = new Map<string, string>();
  private readonly byStem = new Map<string, string>();
  private readonly byTitle = new Map<string, string>();
  readonly unresolved: UnresolvedLink[] = [];
  resolvedCount = 0;

  /** How links read in the file at `from`: notes as placeholders, safe web addresses as they are. */
  codecFor(from: string): LinkCodec {
    return {
      write: () => null,
      read: (url) => {
        if (url.startsWith(WIKI_PREFIX))
          return this.placeholder(from, url.slice(WIKI_PREFIX.length), true);
        if (hasScheme(url)) return isSafeWebAddress(url) ? url : null;
        if (url.startsWith("#")) return null;
        const path = linkedPath(from, url);
        const name = path?.slice(path.lastIndexOf("/") + 1) ?? "";
        // Links to other kinds of files are not notes; a link out of the folder is reported.
        if (path !== null && !/\.md$/i.test(name) && name.includes(".")) return null;
        return this.placeholder(from, url, false);
      },
    };
  }

  private placeholder(from: string, target: string, wiki: boolean): string {
    this.refs.push({ from, target, wiki });
    return `${PAGE}${PLACEHOLDER}${this.refs.length - 1}`;
  }

  /** Makes the notes known; later ones never displace earlier ones with the same name. */
  addNotes(notes: ImportedNote[]): void {
    const add = (map: Map<string, string>, key: string, id: string) => {
      if (!map.has(key)) map.set(key, id);
    };
    for (const note of notes) {
      add(this.byPath, withoutMd(note.path).toLowerCase(), note.id);
      add(this.byStem, stemOf(note.path).toLowerCase(), note.id);
      add(this.byTitle, note.title.toLowerCase(), note.id);
    }
  }

  private resolve(ref: LinkRef): string | null {
    if (!ref.wiki) {
      const path = linkedPath(ref.from, ref.target);
      return path === null ? null : (this.byPath.get(withoutMd(path).toLowerCase()) ?? null);
    }
    const target = withoutMd(ref.target).toLowerCase();
    const folder = folderOf(ref.from).toLowerCase();
    const relative = folder ? normalisePath(`${folder}/${target}`) : target;
    return (
      this.byPath.get(target) ??
      (relative !== null ? this.byPath.get(relative) : undefined) ??
      (target.includes("/") ? undefined : (this.byStem.get(target) ?? this.byTitle.get(target))) ??
      null
    );
  }

  /** The page id a placeholder stands for, null when unresolved, undefined when it is none. */
  private settle(value: string): string | null | undefined {
    if (!value.startsWith(PLACEHOLDER)) return undefined;
    const ref = this.refs[Number(value.slice(PLACEHOLDER.length))];
    if (!ref) return null;
    const id = this.resolve(ref);
    if (id === null) this.unresolved.push({ from: ref.from, target: ref.target });
    else this.resolvedCount++;
    return id;
  }

  /**
   * Replaces the placeholders of a page's blocks (and page ids that the
   * import had to change) by page ids. A note link that names no note
   * becomes a text block with its words; a link format that does loses the
   * link and keeps its words.
   */
  settleBlocks(blocks: SchemaComponent[], changedIds: Map<string, string>): SchemaComponent[] {
    const pageValue = (value: string): string | null => {
      const settled = this.settle(value);
      if (settled === undefined) return changedIds.get(value) ?? value;
      return settled;
    };
    const visit = (value: unknown): void => {
      if (Array.isArray(value)) value.forEach(visit);
      else if (value && typeof value === "object") {
        const record = value as Record<string, unknown>;
        if (Array.isArray(record.formats)) {
          const kept = settleFormats(record.formats, pageValue);
          if (kept.length > 0) record.formats = kept;
          else delete record.formats;
        }
        for (const inner of Object.values(record)) visit(inner);
      }
    };
    return blocks.map((block) => {
      const data = block.data as Record<string, unknown> | undefined;
      if (data && typeof data.targetPageId === "string") {
        const target = pageValue(data.targetPageId);
        if (target === null) {
          const words = typeof data.title === "string" && data.title ? data.title : "";
          return buildBlock({ kind: "text", content: words }, { id: block.id });
        }
        data.targetPageId = target;
      }
      visit(block);
      return block;
    });
  }
}

function settleFormats(formats: unknown[], pageValue: (value: string) => string | null): unknown[] {
  return formats.flatMap((format) => {
    const record = format as Record<string, unknown>;
    if (typeof record?.value !== "string" || !record.value.startsWith(PAGE)) return [format];
    const rest = record.value.slice(PAGE.length);
    const [target, block] = rest.startsWith(PLACEHOLDER) ? [rest, undefined] : rest.split("#", 2);
    const id = pageValue(target!);
    if (id === null) return [];
    return [{ ...record, value: `${PAGE}${id}${block !== undefined ? `#${block}` : ""}` }];
  });
}
