import { describe, expect, it } from "vitest";
import { webLinkTarget } from "./webLinks";

describe("webLinkTarget", () => {
  it.each([
    ["https://example.com/a?b=1", "https://example.com/a?b=1"],
    ["http://example.com", "http://example.com/"],
    ["mailto:someone@example.com", "mailto:someone@example.com"],
    ["tel:+49123", "tel:+49123"],
    ["example.com", "https://example.com/"],
    ["  example.com/path  ", "https://example.com/path"],
    ["//example.com", "https://example.com/"],
    ["localhost:8080", "https://localhost:8080/"],
    ["HTTPS://EXAMPLE.COM", "https://example.com/"],
  ])("opens %j as %j", (address, expected) => {
    expect(webLinkTarget(address)).toBe(expected);
  });

  it.each([
    [""],
    ["   "],
    ["javascript:alert(1)"],
    ["JavaScript:alert(1)"],
    ["data:text/html,<script>alert(1)</script>"],
    ["file:///etc/passwd"],
    ["vantelo://app/index.html"],
    ["blob:https://example.com/x"],
    ["ftp://example.com"],
    ["about:blank"],
    ["vbscript:msgbox(1)"],
    ["https://exa mple.com"],
  ])("refuses %j", (address) => {
    expect(webLinkTarget(address)).toBeNull();
  });
});
