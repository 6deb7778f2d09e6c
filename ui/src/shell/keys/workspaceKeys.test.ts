import { describe, expect, it } from "vitest";
import { freeName, neighbourTabId, workspaceKeyActionOf } from "./workspaceKeys";

const press = (
  key: string,
  mods: { ctrl?: boolean; shift?: boolean; alt?: boolean; code?: string } = {},
) => ({
  key,
  code: mods.code ?? "",
  ctrlKey: mods.ctrl ?? true,
  metaKey: false,
  shiftKey: mods.shift ?? false,
  altKey: mods.alt ?? false,
});

describe("workspace keys", () => {
  it.each([
    ["Ctrl+W", press("w"), "closeTab"],
    ["Ctrl+W with caps lock", press("W"), "closeTab"],
    ["Ctrl+Tab", press("Tab"), "nextTab"],
    ["Ctrl+Shift+Tab", press("Tab", { shift: true }), "previousTab"],
    [
      "Ctrl+Shift+Tab as the web view reports it",
      press("Unidentified", { shift: true, code: "Tab" }),
      "previousTab",
    ],
    ["an unidentified key elsewhere", press("Unidentified", { code: "KeyX" }), null],
    ["Ctrl+PageDown", press("PageDown"), "nextTab"],
    ["Ctrl+PageUp", press("PageUp"), "previousTab"],
    ["Ctrl+N", press("n"), "newPage"],
    ["W alone", press("w", { ctrl: false }), null],
    ["Tab alone", press("Tab", { ctrl: false }), null],
    ["Ctrl+Shift+W", press("w", { shift: true }), null],
    ["Ctrl+Alt+N", press("n", { alt: true }), null],
    ["Ctrl+Q stays with the host", press("q"), null],
  ])("%s", (_name, event, action) => {
    expect(workspaceKeyActionOf(event)).toBe(action);
  });

  it.each([
    ["next in the middle", ["a", "b", "c"], "b", 1, "c"],
    ["next wraps to the first", ["a", "b", "c"], "c", 1, "a"],
    ["previous wraps to the last", ["a", "b", "c"], "a", -1, "c"],
    ["one tab goes nowhere", ["a"], "a", 1, null],
    ["no tabs", [], null, 1, null],
    ["an unknown active tab starts at the first", ["a", "b"], "x", -1, "a"],
  ] as const)("neighbour tab: %s", (_name, ids, active, step, expected) => {
    expect(neighbourTabId(ids, active, step)).toBe(expected);
  });

  it.each([
    ["free", [], "Untitled"],
    ["taken in another case", ["untitled"], "Untitled 2"],
    ["gap kept", ["untitled", "untitled 2", "untitled 4"], "Untitled 3"],
  ])("free name: %s", (_name, taken, expected) => {
    expect(freeName("Untitled", new Set(taken))).toBe(expected);
  });
});
