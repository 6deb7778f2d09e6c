import { act, fireEvent, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { createListBlock, createTableBlock, createTextBlock } from "../components-library/blocks";
import { pageDataEngine } from "../engine/data";
import { fileKey, setUpPageTestVault, VAULT } from "./testing/pageHarness";

const harness = setUpPageTestVault();
const MARKER = "SECRET: my bank PIN is 4321";

/** Every console line of the test, whatever its level, as text. */
const lines: string[] = [];

function asText(value: unknown): string {
  if (typeof value === "string") return value;
  if (value instanceof Error) return `${value.message}\n${value.stack ?? ""}`;
  try {
    return JSON.stringify(value) ?? String(value);
  } catch {
    return String(value);
  }
}

beforeEach(() => {
  lines.length = 0;
  for (const level of ["log", "info", "warn", "error", "debug"] as const) {
    vi.spyOn(console, level).mockImplementation((...args: unknown[]) => {
      lines.push(args.map(asText).join(" "));
    });
  }
});

function typeInto(field: HTMLElement, text: string) {
  field.textContent = text;
  fireEvent.input(field);
}

describe("console lines of an edited page", () => {
  it("name no note text, whether the save lands or is refused", async () => {
    const list = createListBlock("todo", [{ id: "i", content: MARKER, checked: false }]);
    const { pageId, view } = await harness.showPage(createTextBlock(""), list, createTableBlock());
    const fields = view.container.querySelectorAll<HTMLElement>('[contenteditable="true"]');
    typeInto(fields[0], MARKER);
    fireEvent.click(view.container.querySelector('input[type="checkbox"]')!);
    await act(() => pageDataEngine.flushPendingWrites(pageId));
    expect(JSON.stringify(harness.vault.files.get(fileKey(VAULT, pageId)))).toContain(MARKER);
    harness.vault.files.delete(fileKey(VAULT, pageId));
    typeInto(fields[0], `${MARKER} again`);
    await act(() => pageDataEngine.flushPendingWrites(pageId));
    await waitFor(() =>
      expect(view.container.ownerDocument.querySelector("[role=alert]")).not.toBeNull(),
    );
    expect(lines.length).toBeGreaterThan(0);
    expect(lines.filter((line) => line.includes("4321"))).toEqual([]);
  });
});
