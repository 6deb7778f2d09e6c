// The complete schema guide as Markdown, one document per language; the
// download button saves the one of the interface language.
import englishGuide from "./schemaGuide.en.md?raw";
import chineseGuide from "./schemaGuide.zh.md?raw";

/** The Chinese guide for `zh`, the English guide for any other language. */
export function getSchemaGuideMarkdown(locale: string): string {
  return locale === "zh" ? chineseGuide : englishGuide;
}

/** The file name the save dialog proposes for the guide in that language. */
export function schemaGuideFileName(locale: string): string {
  return locale === "zh" ? "Vantelo-Schema-规范.md" : "Vantelo-Schema-Spec.md";
}
