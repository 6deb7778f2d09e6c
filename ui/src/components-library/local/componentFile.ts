// Reading a component file that may have been written or edited outside the
// application. Only files named `local-<uuid>.json` are components, so a file
// can never take the id of an official component; the id comes from the name
// and `type` and `source` are always set here, never taken from the file.
import type { LocalComponent, LocalComponentInfo } from "./localComponentTypes";

const FILE_NAME = /^(local-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})\.json$/;

/** The component id a file name carries, or null when the file is not a component file. */
export function componentIdOf(fileName: string): string | null {
  return FILE_NAME.exec(fileName)?.[1] ?? null;
}

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

const TEXT_DEFAULTS = {
  name: "",
  description: "",
  icon: "Box",
  category: "basic",
  version: "1.0.0",
  author: "Local",
  createdAt: "",
  updatedAt: "",
} as const;

type TextField = keyof typeof TEXT_DEFAULTS;

/**
 * The record for a file's content, or a reason why it is not a component.
 * Missing descriptive fields get their defaults; a field of the wrong kind
 * (a number as name, tags that are not a list of texts) makes the whole file
 * unusable, since guessing would show the user something they never wrote.
 */
export function readComponentFile(
  id: string,
  content: unknown,
): { component: LocalComponent } | { reason: string } {
  if (!isRecord(content)) return { reason: "not a JSON object" };
  const info = content.info;
  if (!isRecord(info)) return { reason: "no info object" };
  const text = (field: TextField): string | null => {
    const value = Object.hasOwn(info, field) ? info[field] : undefined;
    if (value === undefined) return TEXT_DEFAULTS[field];
    return typeof value === "string" ? value : null;
  };
  const fields = {} as Record<TextField, string>;
  for (const field of Object.keys(TEXT_DEFAULTS) as TextField[]) {
    const value = text(field);
    if (value === null) return { reason: `info.${field} is not a text` };
    fields[field] = value;
  }
  const tags = Object.hasOwn(info, "tags") ? info.tags : [];
  if (!Array.isArray(tags) || !tags.every((tag) => typeof tag === "string")) {
    return { reason: "info.tags is not a list of texts" };
  }
  const normalized: LocalComponentInfo = {
    type: id,
    name: fields.name || id,
    description: fields.description,
    icon: fields.icon,
    category: fields.category,
    source: "local",
    version: fields.version,
    author: fields.author,
    tags: tags as string[],
    createdAt: fields.createdAt,
    updatedAt: fields.updatedAt,
  };
  return {
    component: {
      ...normalized,
      id,
      installed: true,
      schema: content.schema as LocalComponent["schema"],
    },
  };
}
