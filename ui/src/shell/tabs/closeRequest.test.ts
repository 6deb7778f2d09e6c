import { describe, expect, it } from "vitest";
import { needsConfirmation, type CloseKind } from "./closeRequest";

describe("needsConfirmation", () => {
  // [kind, on the active tab, active tab unsaved, asks]
  it.each<[CloseKind, boolean, boolean, boolean]>([
    ["single", true, true, true],
    ["single", false, true, false],
    ["single", true, false, false],
    ["all", false, true, true],
    ["all", true, false, false],
    ["others", true, true, false],
    ["toRight", true, true, false],
  ])("%s (on active: %s, unsaved: %s) asks: %s", (kind, onActive, unsaved, asks) => {
    const request = { kind, tabId: onActive ? "active" : "other" };
    expect(needsConfirmation(request, "active", unsaved)).toBe(asks);
  });
});
