import { describe, expect, it, vi } from "vitest";
import type { Logger } from "../logging/logger";
import { filterProps, isElementAllowed, isSafeUrl } from "./markupFilter";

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
    ["action", "javascript:alert(1)"],
    ["formAction", "javascript:alert(1)"],
    ["data", "javascript:alert(1)"],
    ["xlinkHref", "javascript:alert(1)"],
    ["xlink:href", "javascript:alert(1)"],
    ["poster", "javascript:alert(1)"],
    ["href", ["javascript:alert(1)"]],
    ["style", "color: red"],
    ["style", ["color"]],
    ["children", "text that belongs in the schema's children"],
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
    ["href", "#section"],
    ["href", "/relative/path"],
    ["href", "page.html"],
    ["href", "?query=1"],
    ["src", "data:image/png;base64,iVBORw0KGgo="],
    ["className", "javascript:is-just-text"],
    ["title", "javascript:alert(1)"],
    ["data-target", "javascript:alert(1)"],
    ["style", { color: "red" }],
  ])("keeps %s = %j", (key, value) => {
    const log = recordingLogger();
    expect(filterProps("a", { [key]: value }, log)).toEqual({ [key]: value });
    expect(log.warn).not.toHaveBeenCalled();
  });

  it("accepts data:image only as src", () => {
    const log = recordingLogger();
    expect(isSafeUrl("data:image/png;base64,AAAA", "src")).toBe(true);
    expect(isSafeUrl("data:image/png;base64,AAAA", "href")).toBe(false);
    expect(filterProps("a", { href: "data:image/svg+xml,<svg/>" }, log)).toEqual({});
  });

  it("checks the values of SVG animations, which can rewrite a link", () => {
    const log = recordingLogger();
    expect(
      filterProps("set", { attributeName: "href", to: "javascript:alert(1)", begin: "0s" }, log),
    ).toEqual({ attributeName: "href", begin: "0s" });
    expect(filterProps("animate", { values: "0;1", dur: "1s" }, log)).toEqual({
      values: "0;1",
      dur: "1s",
    });
  });
});

describe("isElementAllowed", () => {
  it.each(["script", "SCRIPT", "iframe", "frame", "frameset", "object", "embed", "base", "meta"])(
    "refuses %s with a warning",
    (tag) => {
      const log = recordingLogger();
      expect(isElementAllowed(tag, log)).toBe(false);
      expect(log.warn).toHaveBeenCalledWith(expect.stringContaining("not allowed"), tag);
    },
  );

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
