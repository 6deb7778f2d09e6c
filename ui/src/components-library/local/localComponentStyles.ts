// Styles for local components on pages. The application's style sheet is
// generated at build time from the interface's sources, so classes that only
// a user's component uses are missing from it. Those classes are compiled
// here, once each, into one shared <style> element; classes the built sheet
// already has are left to it so its order of rules stays as built.
import { generateClassRules } from "../runtime-styles/tailwindRules";
import { collectClassTokens } from "./classTokens";

export const LOCAL_STYLE_ELEMENT_ID = "local-component-styles";

const handled = new Set<string>();
let builtClasses: Set<string> | undefined;

const CLASS_SELECTOR = /\.((?:\\.|[\w-])+)/g;

function unescapeClass(escaped: string): string {
  return escaped.replace(/\\(.)/g, "$1");
}

function collectSheetClasses(rules: CSSRuleList, into: Set<string>): void {
  for (const rule of Array.from(rules)) {
    if ("selectorText" in rule && typeof rule.selectorText === "string") {
      for (const match of rule.selectorText.matchAll(CLASS_SELECTOR)) {
        into.add(unescapeClass(match[1]));
      }
    }
    if ("cssRules" in rule && rule.cssRules)
      collectSheetClasses(rule.cssRules as CSSRuleList, into);
  }
}

/** Class names the built style sheets of the document define. */
function classesOfBuiltSheets(): Set<string> {
  const classes = new Set<string>();
  for (const sheet of Array.from(document.styleSheets)) {
    if (sheet.ownerNode instanceof Element && sheet.ownerNode.id === LOCAL_STYLE_ELEMENT_ID) {
      continue;
    }
    try {
      collectSheetClasses(sheet.cssRules, classes);
    } catch {
      // A sheet whose rules cannot be read adds nothing.
    }
  }
  return classes;
}

function styleElement(): HTMLStyleElement {
  const existing = document.getElementById(LOCAL_STYLE_ELEMENT_ID);
  if (existing instanceof HTMLStyleElement) return existing;
  const element = document.createElement("style");
  element.id = LOCAL_STYLE_ELEMENT_ID;
  document.head.appendChild(element);
  return element;
}

/** CSS text of the rules for these classes, without the base layer's `*` defaults. */
function cssFor(classes: string[]): string {
  try {
    return (
      generateClassRules(classes.join(" "))
        // Tailwind's internal "@defaults" markers and the base layer's `*` rule
        // are not for this sheet: the built sheet already sets the defaults.
        .filter((node) => !(node.type === "atrule" && node.name === "defaults"))
        .map((node) => node.toString())
        .filter((text) => !/^\s*\*/.test(text))
        .join("\n")
    );
  } catch (error) {
    console.warn("[localComponentStyles] Could not compile classes:", error);
    return "";
  }
}

/** Adds rules for the classes of these schemas that neither the built sheet nor earlier calls cover. */
export function addLocalComponentStyles(schemas: readonly unknown[]): void {
  builtClasses ??= classesOfBuiltSheets();
  const missing: string[] = [];
  const tokens = new Set<string>();
  for (const schema of schemas) collectClassTokens(schema, tokens);
  for (const token of tokens) {
    if (handled.has(token)) continue;
    handled.add(token);
    if (!builtClasses.has(token)) missing.push(token);
  }
  if (missing.length === 0) return;
  const css = cssFor(missing);
  if (css !== "") styleElement().append(document.createTextNode(`${css}\n`));
}

/** Forgets what was compiled; for tests. */
export function resetLocalComponentStyles(): void {
  handled.clear();
  builtClasses = undefined;
  document.getElementById(LOCAL_STYLE_ELEMENT_ID)?.remove();
}
