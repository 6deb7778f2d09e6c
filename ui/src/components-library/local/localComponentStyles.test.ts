import { afterEach, expect, it } from "vitest";
import {
  addLocalComponentStyles,
  LOCAL_STYLE_ELEMENT_ID,
  resetLocalComponentStyles,
} from "./localComponentStyles";

afterEach(() => {
  resetLocalComponentStyles();
  document.head.innerHTML = "";
});

const sheetText = () => document.getElementById(LOCAL_STYLE_ELEMENT_ID)?.textContent ?? "";

it("compiles classes the built sheet lacks, once, including those inside expressions", () => {
  const built = document.createElement("style");
  built.textContent = ".p-4 { padding: 1rem }";
  document.head.appendChild(built);
  const schema = {
    element: "div",
    props: { className: 'p-4 min-w-[3rem] ${data.on ? "text-red-500" : "bg-blue-500"}' },
    children: [{ element: "span", style: { className: "mt-3" }, children: ["x"] }],
  };
  addLocalComponentStyles([schema]);
  const css = sheetText();
  expect(css).toContain(".min-w-\\[3rem\\]");
  expect(css).toContain("min-width: 3rem");
  expect(css).toContain(".text-red-500");
  expect(css).toContain(".bg-blue-500");
  expect(css).toContain(".mt-3");
  expect(css).not.toMatch(/\.p-4\b/);
  expect(css).not.toMatch(/^\s*\*/m);
  expect(css).not.toContain("@defaults");
  addLocalComponentStyles([schema]);
  expect(sheetText()).toBe(css);
  expect(document.querySelectorAll(`#${LOCAL_STYLE_ELEMENT_ID}`)).toHaveLength(1);
});

it("hostile schemas add nothing and do not throw", () => {
  expect(() =>
    addLocalComponentStyles([null, 3, "p-4", [1], { props: { className: 7 } }, { props: null }]),
  ).not.toThrow();
  expect(sheetText()).toBe("");
});
