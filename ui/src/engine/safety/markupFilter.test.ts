import { describe, expect, it, vi } from "vitest";
import type { Logger } from "../logging/logger";
import { filterProps, isElementAllowed } from "./markupFilter";

type LogMethod = (...args: unknown[]) => void;

function recordingLogger() {
  return {
    debug: vi.fn<LogMethod>(),
    info: vi.fn<LogMethod>(),
    warn: vi.fn<LogMethod>(),
    error: vi.fn<LogMethod>(),
  } satisfies Logger;
}

describe("filterProps", () => {
  it.each([
    ["dangerouslySetInnerHTML", { __html: "<img src=x onerror=alert(1)>" }],
    ["onclick", "alert(1)"],
    ["onClick", "alert(1)"],
    ["ONMOUSEOVER", "alert(1)"],
    ["srcdoc", "<script>alert(1)</script>"],
    ["srcDoc", "<script>alert(1)</script>"],
    ["href", "javascript:alert(1)"],
    ["href", " JaVaScRiPt:alert(1)"],
    ["href", "java\tscript:alert(1)"],
    ["href", "\u0001javascript:alert(1)"],
    ["href", "vbscript:msgbox(1)"],
    ["href", "data:text/html,<script>alert(1)</script>"],
    ["src", "data:text/html;base64,PHNjcmlwdD4="],
    ["src", "java\tscript:alert(1)"],
    ["src", "java\nscript:alert(1)"],
    ["src", "java\rscript:alert(1)"],
    ["src", "\u0001javascript:alert(1)"],
    ["action", "javascript:alert(1)"],
    ["formAction", "javascript:alert(1)"],
    ["data", "javascript:alert(1)"],
    ["xlinkHref", "javascript:alert(1)"],
    ["xlink:href", "javascript:alert(1)"],
    ["poster", "javascript:alert(1)"],
    ["href", ["javascript:alert(1)"]],
    // Links that would move the interface's own window.
    ["href", "/"],
    ["href", ""],
    ["href", "#section"],
    ["href", "page.html"],
    ["href", "?query=1"],
    ["href", "//example.com/x"],
    ["href", "vantelo://app/"],
    ["href", 7],
    ["xlinkHref", "/"],
    ["action", "https://example.com/"],
    ["action", ""],
    ["formAction", "https://example.com/"],
    // Every entry of a list of URLs.
    ["srcSet", "a.png 1x, javascript:alert(1) 2x"],
    ["srcSet", "a.png 1x,data:text/html,<script>alert(1)</script> 2x"],
    ["imageSrcSet", "a.png, javascript:alert(1)"],
    ["ping", "https://example.com/ javascript:alert(1)"],
    ["srcSet", ["a.png"]],
    ["background", "javascript:alert(1)"],
    ["style", "color: red"],
    ["style", ["color"]],
    ["children", "text that belongs in the schema's children"],
    // A page opened from someone else's vault must not take the keyboard.
    ["autoFocus", true],
    ["autofocus", ""],
    ["AUTOFOCUS", "autofocus"],
    ["autoFocus", false],
  ])("drops %s = %j", (key, value) => {
    const log = recordingLogger();
    expect(filterProps("a", { [key]: value, title: "kept" }, log)).toEqual({ title: "kept" });
    expect(log.warn).toHaveBeenCalledOnce();
  });

  it.each([
    ["href", "https://example.com/a?b=c"],
    ["href", "http://example.com"],
    ["href", "mailto:someone@example.com"],
    ["href", "tel:+123"],
    ["href", " HTTPS://example.com"],
    ["src", "data:image/png;base64,iVBORw0KGgo="],
    ["src", "/assets/picture.png"],
    ["srcSet", "a.png 1x, data:image/png;base64,iVBORw0KGgo= 2x"],
    ["ping", "https://example.com/a https://example.com/b"],
    ["className", "javascript:is-just-text"],
    ["title", "javascript:alert(1)"],
    ["data-target", "javascript:alert(1)"],
    ["style", { color: "red" }],
  ])("keeps %s = %j", (key, value) => {
    const log = recordingLogger();
    expect(filterProps("a", { [key]: value }, log)).toEqual({ [key]: value });
    expect(log.warn).not.toHaveBeenCalled();
  });

  it("accepts data:image only as an image source", () => {
    const log = recordingLogger();
    expect(filterProps("a", { href: "data:image/svg+xml,<svg/>" }, log)).toEqual({});
    expect(filterProps("video", { poster: "data:image/png;base64,AAAA" }, log)).toEqual({});
  });

  // SVG writes several of these names in camel case, as schemas do.
  it.each([
    "use",
    "image",
    "feImage",
    "textPath",
    "mpath",
    "pattern",
    "linearGradient",
    "radialGradient",
    "filter",
    "tref",
    "cursor",
  ])("lets <%s> name a fragment or file as its resource, but no script", (tag) => {
    const log = recordingLogger();
    expect(filterProps(tag, { href: "#p", x: 1 }, log)).toEqual({ href: "#p", x: 1 });
    expect(filterProps(tag, { xlinkHref: "pic.png" }, log)).toEqual({ xlinkHref: "pic.png" });
    expect(log.warn).not.toHaveBeenCalled();
    expect(filterProps(tag, { href: "javascript:alert(1)" }, log)).toEqual({});
  });

  // SVG animations can rewrite any attribute of their parent, a link's href
  // included, so each value they step through is checked.
  it.each<[string, string, Record<string, unknown>, Record<string, unknown>]>([
    ["set", "href", { to: "javascript:alert(1)" }, {}],
    ["set", "href", { to: "/" }, {}],
    ["animate", "href", { values: "https://example.com/;javascript:alert(1)" }, {}],
    ["animate", "href", { values: "https://example.com/; /" }, {}],
    ["animate", "xlink:href", { from: "#top" }, {}],
    ["animate", " HREF ", { by: "page.html" }, {}],
    ["animateMotion", "href", { values: "https://example.com/;?q" }, {}],
    ["animate", "fill", { values: "red;javascript:alert(1)" }, {}],
    ["animateTransform", "transform", { to: "vbscript:x" }, {}],
    [
      "animate",
      "href",
      { values: "https://a.example/;https://b.example/" },
      { values: "https://a.example/;https://b.example/" },
    ],
    ["animate", "opacity", { values: "0;1", from: "0" }, { values: "0;1", from: "0" }],
    ["g", "href", { values: "/" }, { values: "/" }],
  ])("<%s> animating %j with %j keeps %j", (tag, attributeName, values, kept) => {
    const log = recordingLogger();
    expect(filterProps(tag, { attributeName, ...values }, log)).toEqual({
      attributeName,
      ...kept,
    });
  });
});

describe("isElementAllowed", () => {
  it.each([
    "script",
    "SCRIPT",
    "iframe",
    "frame",
    "frameset",
    "object",
    "embed",
    "base",
    "meta",
    "style",
    "STYLE",
    "link",
  ])("refuses %s with a warning", (tag) => {
    const log = recordingLogger();
    expect(isElementAllowed(tag, log)).toBe(false);
    expect(log.warn).toHaveBeenCalledWith(expect.stringContaining("not allowed"), tag);
  });

  it.each(["img src=x onerror=alert(1)", "<script>", "", "1div", 'div"'])(
    "refuses the malformed tag %j",
    (tag) => {
      expect(isElementAllowed(tag, recordingLogger())).toBe(false);
    },
  );

  it.each(["div", "span", "h1", "svg", "my-widget", "a"])("allows %s", (tag) => {
    const log = recordingLogger();
    expect(isElementAllowed(tag, log)).toBe(true);
    expect(log.warn).not.toHaveBeenCalled();
  });
});
