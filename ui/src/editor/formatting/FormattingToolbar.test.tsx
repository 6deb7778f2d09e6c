import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { I18nProvider } from "../../i18n/I18nProvider";
import { englishTexts } from "../testing/pageHarness";
import { FormattingToolbar } from "./FormattingToolbar";
import { toolbarPosition } from "./toolbarPosition";
import { INLINE_CODE_CLASS, wrapInCode } from "./wrapInCode";

describe("toolbarPosition", () => {
  it.each([
    ["centred above the selection", { left: 400, top: 300, width: 100 }, 1000, { x: 290, y: 255 }],
    ["near the left edge", { left: 5, top: 300, width: 20 }, 1000, { x: 10, y: 255 }],
    ["exactly at the left margin", { left: 170, top: 300, width: 0 }, 1000, { x: 10, y: 255 }],
    ["near the right edge", { left: 950, top: 300, width: 40 }, 1000, { x: 670, y: 255 }],
    ["near the top", { left: 400, top: 20, width: 100 }, 1000, { x: 290, y: 10 }],
    ["exactly at the top margin", { left: 400, top: 55, width: 100 }, 1000, { x: 290, y: 10 }],
  ])("%s", (_name, selection, width, expected) => {
    expect(toolbarPosition(selection, width)).toEqual(expected);
  });
});

describe("wrapInCode", () => {
  function select(from: [Node, number], to: [Node, number]): Range {
    const range = document.createRange();
    range.setStart(...from);
    range.setEnd(...to);
    return range;
  }

  it("wraps a selection that starts in one element and ends in another", () => {
    const root = document.createElement("div");
    root.innerHTML = "<b>bold text</b> plain <i>italic</i>";
    const [bold, , italic] = [...root.childNodes];
    const range = select([bold.firstChild!, 5], [italic.firstChild!, 3]);
    const code = wrapInCode(range)!;
    expect(code.className).toBe(INLINE_CODE_CLASS);
    expect(code.textContent).toBe("text plain ita");
    expect(root.textContent).toBe("bold text plain italic");
  });

  it("does nothing for a collapsed selection", () => {
    const root = document.createElement("div");
    root.textContent = "abc";
    expect(wrapInCode(select([root.firstChild!, 1], [root.firstChild!, 1]))).toBeNull();
    expect(root.innerHTML).toBe("abc");
  });
});

describe("FormattingToolbar", () => {
  let editable: HTMLElement;

  beforeEach(() => {
    vi.useFakeTimers();
    englishTexts();
    editable = document.createElement("div");
    editable.setAttribute("contenteditable", "true");
    editable.textContent = "some words here";
    document.body.append(editable);
  });

  afterEach(() => {
    editable.remove();
    vi.useRealTimers();
    vi.restoreAllMocks();
    vi.unstubAllGlobals();
  });

  function selectWord() {
    const range = document.createRange();
    range.setStart(editable.firstChild!, 5);
    range.setEnd(editable.firstChild!, 10);
    window.getSelection()!.removeAllRanges();
    window.getSelection()!.addRange(range);
    act(() => {
      fireEvent.mouseUp(document);
      vi.advanceTimersByTime(10);
    });
  }

  function showToolbar() {
    render(
      <I18nProvider>
        <FormattingToolbar />
      </I18nProvider>,
    );
    selectWord();
  }

  it("shows over a selection in editable text and not over other text", () => {
    showToolbar();
    expect(screen.getByRole("toolbar")).toBeTruthy();
    const label = document.createElement("span");
    label.textContent = "a label";
    document.body.append(label);
    window.getSelection()!.selectAllChildren(label);
    act(() => {
      fireEvent.mouseUp(document);
      vi.advanceTimersByTime(10);
    });
    expect(screen.queryByRole("toolbar")).toBeNull();
    label.remove();
  });

  it.each([[null], [""], ["javascript:alert(1)"]])(
    "a link prompt answered %j changes nothing",
    (answer) => {
      showToolbar();
      const prompt = vi.fn(() => answer);
      vi.stubGlobal("prompt", prompt);
      const command = vi.fn(() => true);
      document.execCommand = command;
      fireEvent.click(screen.getByRole("button", { name: "Link" }));
      expect(prompt).toHaveBeenCalledWith("Enter link address:");
      expect(command).not.toHaveBeenCalled();
    },
  );

  it("a link answered with a bare host links to its https address", () => {
    showToolbar();
    vi.stubGlobal("prompt", () => "example.com");
    const command = vi.fn(() => true);
    document.execCommand = command;
    fireEvent.click(screen.getByRole("button", { name: "Link" }));
    expect(command).toHaveBeenCalledWith("createLink", false, "https://example.com/");
  });

  it("bold runs the editing command and shows its state", () => {
    showToolbar();
    document.execCommand = vi.fn(() => true);
    document.queryCommandState = vi.fn((command: string) => command === "bold");
    fireEvent.click(screen.getByRole("button", { name: "Bold (Ctrl+B)" }));
    expect(document.execCommand).toHaveBeenCalledWith("bold");
    expect(screen.getByRole("button", { name: "Bold (Ctrl+B)" }).getAttribute("aria-pressed")).toBe(
      "true",
    );
  });

  it("inline code wraps the selected word", () => {
    showToolbar();
    fireEvent.click(screen.getByRole("button", { name: "Inline code" }));
    expect(editable.querySelector("code")?.textContent).toBe("words");
  });
});
