// The export file of a component: what the workbench's Export writes for
// official review, and the file name offered for it.

export interface ExportFields {
  name: string;
  description: string;
  category: string;
  icon: string;
  version: string;
  author: string;
  tags: string[];
}

export function buildExportDocument(fields: ExportFields, schema: unknown, now = new Date()) {
  const time = now.toISOString();
  return {
    version: "1.0",
    exportedAt: time,
    component: {
      info: {
        name: fields.name.trim(),
        description: fields.description.trim(),
        category: fields.category,
        type: "custom",
        icon: fields.icon,
        version: fields.version,
        author: fields.author.trim() || "Developer",
        source: "local",
        tags: fields.tags,
        createdAt: time,
        updatedAt: time,
      },
      schema,
    },
  };
}

// Path separators would point the dialog at another folder; the rest are
// refused by common file systems, as are control characters.
// eslint-disable-next-line no-control-regex
const REFUSED = /[/\\:*?"<>|\u0000-\u001f\u007f]/g;

/** `<name>.json` with the name cleaned for a file system; "component.json" when nothing is left. */
export function exportFileName(name: string): string {
  const cleaned = name
    .trim()
    .replace(REFUSED, "_")
    .replace(/^[.\s]+|[.\s]+$/g, "");
  return `${cleaned || "component"}.json`;
}

/** Comma-separated tags: trimmed pieces, empty ones dropped. */
export function parseTags(text: string): string[] {
  return text
    .split(",")
    .map((tag) => tag.trim())
    .filter((tag) => tag !== "");
}
