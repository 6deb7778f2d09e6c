import { render } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { SchemaComponent } from "../model";
import { bothRenderers } from "./testing/bothRenderers";

const hostile: SchemaComponent = {
  element: "div",
  id: "hostile",
  children: [
    { element: "div", props: { dangerouslySetInnerHTML: { __html: "<b id='injected'>x</b>" } } },
    {
      element: "button",
      props: { onclick: "alert(1)", onClick: "alert(1)", type: "button" },
      children: ["press"],
    },
    { element: "iframe", props: { srcdoc: "<script>alert(1)</script>" } },
    { element: "div", props: { srcDoc: "<script>alert(1)</script>" }, children: ["frame text"] },
    { element: "script", children: ["alert(1)"] },
    { element: "link", props: { href: "javascript:alert(1)" }, children: ["bad link"] },
    { element: "a", props: { href: "https://example.com/" }, children: ["good link"] },
    { element: "a", props: { href: "/" }, children: ["home link"] },
    { element: "style", children: ["body { display: none }"] },
    { element: "image", props: { src: "data:image/png;base64,iVBORw0KGgo=", alt: "pixel" } },
    {
      element: "form",
      props: { action: "javascript:alert(1)" },
      children: [
        { element: "button", props: { formAction: "javascript:alert(1)" }, children: ["send"] },
      ],
    },
  ],
};

const renderers = bothRenderers(hostile);

beforeEach(() => {
  vi.spyOn(console, "log").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
  return () => vi.restoreAllMocks();
});

describe.each(renderers)("the %s", (_name, draw) => {
  it("draws the schema without raw markup, inline handlers, embedded documents, scripts, style sheets or links inside the interface", () => {
    const { container } = render(<>{draw()}</>);
    expect(container.querySelector("#injected")).toBeNull();
    expect(container.querySelector("iframe, script, style, link")).toBeNull();
    expect(container.innerHTML).not.toMatch(/onclick|srcdoc|javascript:/i);

    const links = [...container.querySelectorAll("a")];
    expect(links.map((a) => [a.textContent, a.getAttribute("href")])).toEqual([
      ["bad link", null],
      ["good link", "https://example.com/"],
      ["home link", null],
    ]);
    expect(container.querySelector("img")!.getAttribute("src")).toBe(
      "data:image/png;base64,iVBORw0KGgo=",
    );
    expect(container.textContent).toContain("frame text");
    expect(container.textContent).toContain("press");
    expect(console.warn).toHaveBeenCalledWith(
      expect.stringContaining("["),
      "Element not drawn, not allowed in schemas:",
      "iframe",
    );
  });
});
