import { describe, expect, it } from "vitest";
import { compileClassNames } from "./index";

const SHADOW_MD =
  "0 0 #0000, 0 0 #0000, 0 4px 6px -1px rgb(0,0,0,0.1), 0 2px 4px -2px rgb(0,0,0,0.1)";

describe("compileClassNames", () => {
  it.each<[string, string, Record<string, string>]>([
    // plain utilities, components layer, negative values, vendor properties
    ["padding", "p-4", { padding: "1rem" }],
    ["several utilities", "flex items-center", { display: "flex", alignItems: "center" }],
    ["negative value", "-mt-4", { marginTop: "-1rem" }],
    ["component class without its media rules", "container", { width: "100%" }],
    [
      "vendor-prefixed properties",
      "line-clamp-2",
      {
        overflow: "hidden",
        display: "-webkit-box",
        WebkitBoxOrient: "vertical",
        WebkitLineClamp: "2",
      },
    ],
    ["important modifier", "!p-4", { padding: "1rem" }],
    [
      "animation without its key-frame steps",
      "animate-spin",
      { animation: "spin 1s linear infinite" },
    ],
    // arbitrary values and properties
    ["arbitrary length", "w-[calc(100%-2rem)]", { width: "calc(100% - 2rem)" }],
    ["arbitrary colour", "text-[#fff]", { color: "rgb(255,255,255)" }],
    ["arbitrary property", "[mask-type:luminance]", { maskType: "luminance" }],
    // a variable the output does not declare is left to the page (theme colours)
    [
      "arbitrary value naming a page variable",
      "bg-[var(--card)]",
      { backgroundColor: "var(--card)" },
    ],
    // state variants and child selectors apply to the element itself
    ["hover variant", "bg-blue-500 hover:bg-red-500", { backgroundColor: "rgb(239,68,68)" }],
    ["group-hover variant", "group-hover:text-red-500", { color: "rgb(239,68,68)" }],
    [
      "child spacing",
      "space-y-4",
      { marginTop: "calc(1rem * calc(1 - 0))", marginBottom: "calc(1rem * 0)" },
    ],
    ["pseudo-element content keeps its spaces", "before:content-['a__b']", { content: "'a  b'" }],
    // rules inside media queries contribute nothing; other at-rules stay
    ["responsive variant", "p-4 md:p-8", { padding: "1rem" }],
    ["dark variant", "dark:bg-black", {}],
    ["print variant", "print:hidden", {}],
    ["supports variant", "supports-[display:grid]:grid", { display: "grid" }],
    // colours
    ["opaque colour", "bg-blue-500", { backgroundColor: "rgb(59,130,246)" }],
    ["colour with opacity modifier", "bg-blue-500/50", { backgroundColor: "rgb(59,130,246,0.5)" }],
    [
      "opacity utility overrides the colour's own opacity",
      "bg-blue-500 bg-opacity-50",
      { backgroundColor: "rgb(59,130,246,0.5)" },
    ],
    ["colours inside a shadow", "shadow-md", { boxShadow: SHADOW_MD }],
    // custom properties resolved across rules, empty defaults leave no gaps
    [
      "transforms of two classes combine",
      "translate-x-2 translate-y-4",
      { transform: "translate(0.5rem, 1rem) rotate(0) skewX(0) skewY(0) scaleX(1) scaleY(1)" },
    ],
    ["filter with empty defaults", "blur", { filter: "blur(8px)" }],
    [
      "shadow colour applies to the shadow",
      "shadow-md shadow-blue-500",
      { boxShadow: "0 0 #0000, 0 0 #0000, 0 4px 6px -1px #3b82f6, 0 2px 4px -2px #3b82f6" },
    ],
    [
      "ring built from nested custom properties",
      "ring-2",
      { boxShadow: "0 0 0 0px #fff, 0 0 0 calc(2px + 0px) rgb(59,130,246,0.5), 0 0 #0000" },
    ],
    // unknown classes, empty strings, duplicates, conflicts
    ["theme classes of the interface", "bg-primary text-foreground", {}],
    ["unknown classes", "foo not-a-class", {}],
    ["unknown next to known", "foo p-4", { padding: "1rem" }],
    ["malformed classes", "[ bg-[ hover: : ! - p-[calc(] p-4", { padding: "1rem" }],
    ["empty string", "", {}],
    ["blanks only", "  \t ", {}],
    ["duplicate class and extra blanks", "  p-4   p-4 ", { padding: "1rem" }],
  ])("%s: %j", (_, classString, expected) => {
    expect(compileClassNames(classString)).toEqual(expected);
  });

  it("merges in style-sheet order, not in the order of the class string", () => {
    const expected = { padding: "0.5rem", paddingLeft: "1rem", paddingRight: "1rem" };
    expect(compileClassNames("px-4 p-2")).toEqual(expected);
    expect(compileClassNames("p-2 px-4")).toEqual(expected);
  });

  it("never lets a custom property through", () => {
    const style = compileClassNames("ring-2 shadow-lg blur translate-x-1 bg-red-500 from-red-500");
    expect(Object.keys(style).filter((name) => name.startsWith("--"))).toEqual([]);
    expect(Object.values(style).filter((value) => value.includes("var("))).toEqual([]);
  });

  it("gives the same result on repeated calls", () => {
    const first = compileClassNames("m-2 hover:m-4");
    expect(compileClassNames("m-2 hover:m-4")).toEqual(first);
    expect(first).toEqual({ margin: "1rem" });
  });
});
