// Pasted HTML as lines of plain text with the inline formats a text block
// keeps beside its text (`data.formats`: bold, italic, code, strike, links,
// as the Markdown import writes them). Markup never reaches a page: elements
// give only their text, scripts and styles nothing, and a link keeps its
// address only when it is an absolute web address the page may open.
import type { FormattedText, FormatType, TextFormat } from "../../markdown/inlineText";
import { webLinkTarget } from "../../services/webLinks";

const MARKS: Record<string, FormatType> = {
  B: "bold",
  STRONG: "bold",
  I: "italic",
  EM: "italic",
  CODE: "code",
  S: "strike",
  DEL: "strike",
  STRIKE: "strike",
  A: "link",
};
const LINE_ELEMENTS = new Set([
  ...["P", "DIV", "LI", "TR", "BLOCKQUOTE", "PRE", "UL", "OL", "TABLE", "SECTION", "ARTICLE"],
  ...["H1", "H2", "H3", "H4", "H5", "H6"],
]);
const SILENT_ELEMENTS = new Set(["SCRIPT", "STYLE", "TEMPLATE", "NOSCRIPT", "TITLE", "HEAD"]);

/** The address of a pasted link, or null: only absolute addresses of the schemes pages open. */
function linkAddress(element: Element): string | null {
  const href = element.getAttribute("href") ?? "";
  try {
    new URL(href);
  } catch {
    return null;
  }
  return webLinkTarget(href);
}

/** The lines of pasted HTML, each with its formats; blank lines are left out. */
export function readPastedHtml(html: string): FormattedText[] {
  const body = new DOMParser().parseFromString(html, "text/html").body;
  const lines: FormattedText[] = [{ content: "", formats: [] }];
  const line = () => lines.at(-1)!;
  const endLine = () => {
    if (line().content.trim() !== "") lines.push({ content: "", formats: [] });
    else line().content = "";
  };
  const visit = (node: Node) => {
    if (node.nodeType === Node.TEXT_NODE) {
      const text = (node.textContent ?? "").replace(/\s+/g, " ");
      line().content += line().content === "" ? text.trimStart() : text;
      return;
    }
    if (!(node instanceof Element) || SILENT_ELEMENTS.has(node.tagName)) return;
    if (node.tagName === "BR") return endLine();
    const breaks = LINE_ELEMENTS.has(node.tagName);
    if (breaks) endLine();
    const current = line();
    const start = current.content.length;
    const slot = current.formats.length;
    node.childNodes.forEach(visit);
    const type = MARKS[node.tagName];
    // A format that would run over a line break is left out: a block's formats stay in its text.
    if (type && line() === current && current.content.length > start) {
      const value = type === "link" ? linkAddress(node) : undefined;
      if (value !== null) {
        const format: TextFormat = {
          type,
          start,
          end: current.content.length,
          text: current.content.slice(start),
        };
        if (value !== undefined) format.value = value;
        // The outer format goes before the ones inside it, as the Markdown import keeps them.
        current.formats.splice(slot, 0, format);
      }
    }
    if (breaks) endLine();
  };
  body.childNodes.forEach(visit);
  return lines.filter((entry) => entry.content.trim() !== "");
}
