// The small text format of the guide's contents: paragraphs separated by blank
// lines, "- " lists, "|" tables and ``` fenced code. The panel draws these
// blocks; the same reader finds the JSON samples of the Markdown documents.

export type GuideBlock =
  | { kind: "paragraph"; text: string }
  | { kind: "list"; items: string[] }
  | { kind: "table"; rows: string[][] }
  | { kind: "code"; language: string; code: string };

const FENCE = /^```(\w*)\s*$/;
const TABLE_RULE = /^\|(\s*:?-+:?\s*\|)+\s*$/;

function tableCells(line: string): string[] {
  return line
    .trim()
    .replace(/^\||\|$/g, "")
    .split("|")
    .map((cell) => cell.trim());
}

export function parseGuideText(text: string): GuideBlock[] {
  const blocks: GuideBlock[] = [];
  const lines = text.split("\n");
  let i = 0;
  while (i < lines.length) {
    const line = lines[i];
    const fence = FENCE.exec(line);
    if (fence) {
      const code: string[] = [];
      for (i += 1; i < lines.length && !FENCE.test(lines[i]); i += 1) code.push(lines[i]);
      blocks.push({ kind: "code", language: fence[1], code: code.join("\n") });
      i += 1;
    } else if (line.startsWith("- ")) {
      const items: string[] = [];
      for (; i < lines.length && lines[i].startsWith("- "); i += 1) items.push(lines[i].slice(2));
      blocks.push({ kind: "list", items });
    } else if (line.startsWith("|")) {
      const rows: string[][] = [];
      for (; i < lines.length && lines[i].startsWith("|"); i += 1) {
        if (!TABLE_RULE.test(lines[i])) rows.push(tableCells(lines[i]));
      }
      blocks.push({ kind: "table", rows });
    } else if (line.trim() === "") {
      i += 1;
    } else {
      const paragraph: string[] = [];
      for (
        ;
        i < lines.length &&
        lines[i].trim() !== "" &&
        !FENCE.test(lines[i]) &&
        !lines[i].startsWith("- ") &&
        !lines[i].startsWith("|");
        i += 1
      ) {
        paragraph.push(lines[i]);
      }
      blocks.push({ kind: "paragraph", text: paragraph.join(" ") });
    }
  }
  return blocks;
}

/** The text of every ```json block, in order. */
export function jsonSamples(text: string): string[] {
  return parseGuideText(text).flatMap((block) =>
    block.kind === "code" && block.language === "json" ? [block.code] : [],
  );
}
