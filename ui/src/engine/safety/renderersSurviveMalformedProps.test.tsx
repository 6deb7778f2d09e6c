import { render } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { SchemaComponent } from "../model";
import { bothRenderers } from "./testing/bothRenderers";

// Each of these nodes once made a renderer or React throw, which blanks the whole page.
const malformed: SchemaComponent = {
  element: "div",
  children: [
    { element: "p", props: { style: "color: red" }, children: ["styled by text"] },
    { element: "p", props: { children: "from props" }, children: ["from the schema"] },
    { element: "img", props: { alt: "with children" }, children: ["caption"] },
    { element: "input", props: { children: "x", type: "checkbox" } },
    {
      element: "span",
      style: { className: 5, conditional: { condition: "true" } } as never,
      children: ["still "],
    },
    { element: "span", style: { conditional: [null] } as never, children: ["drawn"] },
  ],
};

const renderers = bothRenderers(malformed);

beforeEach(() => {
  vi.spyOn(console, "log").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
  return () => vi.restoreAllMocks();
});

describe.each(renderers)("the %s", (_name, draw) => {
  it("drops what cannot be drawn and draws the rest of the page", () => {
    const { container } = render(<>{draw()}</>);
    expect(container.textContent).toBe("styled by textfrom the schemastill drawn");
    expect(container.querySelector("img")!.getAttribute("alt")).toBe("with children");
    expect(container.querySelector("input")).not.toBeNull();
    expect(console.warn).toHaveBeenCalledWith(
      expect.stringContaining("["),
      'Property "style" of <p> dropped (style is not a record)',
    );
  });
});
