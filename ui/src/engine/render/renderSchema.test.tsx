import { act, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { pageDataEngine, type SaveFunction } from "../data";
import type { SchemaComponent } from "../model";
import { initSandbox } from "../sandbox";
import { renderSchema } from ".";

const VAULT = "/vault";
let pageCounter = 0;

function bulletList(items: { content: string }[], numbered = false): SchemaComponent {
  return {
    element: "div",
    id: "list",
    data: { items },
    children: [
      {
        element: "div",
        loop: { items: "data.items", itemName: "item", indexName: "idx" },
        children: [
          { element: "span", children: [numbered ? "${idx + 1}." : "•"] },
          {
            element: "span",
            props: { contentEditable: true, "data-testid": "item-text" },
            events: { input: "data.items[idx].content = event.target.innerText" },
            children: ["${item.content}"],
          },
          {
            element: "button",
            condition: "idx === data.items.length - 1",
            events: { click: 'data.items.push({ id: $newId, content: "" })' },
            children: ["+"],
          },
          {
            element: "button",
            events: { click: "data.items.splice(idx, 1)" },
            children: ["×"],
          },
        ],
      },
    ],
  };
}

function textBlock(content: string): SchemaComponent {
  return {
    element: "div",
    id: "text",
    props: { contentEditable: true, "data-testid": "text" },
    data: { content },
    events: { input: "data.content = event.target.innerText" },
    children: ["${data.content}"],
  };
}

/**
 * Draws the blocks of a cached page the way the page view does: every
 * `onUpdate` re-reads the page from the data engine and draws it again.
 */
function drawPage(blocks: SchemaComponent[]) {
  const pageId = `page-${++pageCounter}`;
  pageDataEngine.setPage(pageId, VAULT, { element: "div", id: "root", children: blocks });
  const onSave = vi.fn<SaveFunction>();
  const onUpdate = vi.fn();
  let redraw = () => {};
  function Page() {
    const [, setVersion] = useState(0);
    redraw = () => setVersion((version) => version + 1);
    const tree = pageDataEngine.readPage(pageId, VAULT)!;
    return (
      <div>
        {tree.children!.map((block, i) => (
          <div key={i}>
            {renderSchema({
              schema: block as SchemaComponent,
              pageId,
              vaultPath: VAULT,
              onSave,
              onUpdate: () => {
                onUpdate();
                redraw();
              },
            })}
          </div>
        ))}
      </div>
    );
  }
  const view = render(<Page />);
  return {
    ...view,
    pageId,
    onSave,
    onUpdate,
    cached: () => pageDataEngine.readPage(pageId, VAULT)!.children as SchemaComponent[],
    redraw: () => act(() => redraw()),
  };
}

beforeAll(async () => {
  await initSandbox();
});

beforeEach(() => {
  vi.spyOn(console, "log").mockImplementation(() => {});
});

afterEach(async () => {
  await pageDataEngine.flushPendingWrites();
  vi.restoreAllMocks();
});

describe("loops", () => {
  it("numbers the items of a numbered list", () => {
    const page = drawPage([
      bulletList([{ content: "a" }, { content: "b" }, { content: "c" }], true),
    ]);
    expect(page.container.textContent).toMatch(/^1\.a×2\.b×3\.c\+×$/);
  });

  it("appends an item with a fresh id after '+' and removes the clicked item after '×'", () => {
    const page = drawPage([bulletList([{ content: "a" }, { content: "b" }])]);
    fireEvent.click(screen.getByText("+"));
    expect(page.onUpdate).toHaveBeenCalledOnce();
    const items = page.cached()[0].data!.items as { id?: string; content: string }[];
    expect(items).toHaveLength(3);
    expect(items[2].id).toMatch(
      /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/,
    );
    expect(screen.getAllByTestId("item-text")).toHaveLength(3);

    fireEvent.click(screen.getAllByText("×")[0]);
    expect(
      (page.cached()[0].data!.items as unknown[]).map(
        (item) => (item as { content: string }).content,
      ),
    ).toEqual(["b", ""]);
    expect(screen.getAllByTestId("item-text").map((el) => el.textContent)).toEqual(["b", ""]);
  });
});

describe("events", () => {
  it("keeps the text and caret of an editable element while typing", () => {
    const page = drawPage([textBlock("he")]);
    const editable = screen.getByTestId("text");
    expect(editable.textContent).toBe("he");

    // The browser edits the text node in place and moves the caret; drawing must leave both alone.
    const textNode = editable.firstChild as Text;
    textNode.data = "hello";
    const selection = window.getSelection()!;
    selection.collapse(textNode, 3);
    fireEvent.input(editable);

    expect(page.onUpdate).not.toHaveBeenCalled();
    expect(page.cached()[0].data!.content).toBe("hello");
    const writes = new MutationObserver(() => {});
    writes.observe(editable, { characterData: true, childList: true, subtree: true });
    page.redraw();
    expect(writes.takeRecords()).toEqual([]);
    expect(editable.textContent).toBe("hello");
    expect(editable.firstChild).toBe(textNode);
    expect(selection.anchorNode).toBe(textNode);
    expect(selection.anchorOffset).toBe(3);
  });

  it("does not redraw a table while a cell is typed in, and redraws it when the cell is left", () => {
    const cell = (content: string) => ({ content });
    const page = drawPage([
      {
        element: "div",
        id: "table",
        data: { rows: [{ cells: [cell("a"), cell("b")] }, { cells: [cell("c"), cell("d")] }] },
        children: [
          {
            element: "table",
            children: [
              {
                element: "tbody",
                children: [
                  {
                    element: "tr",
                    loop: { items: "data.rows", itemName: "row", indexName: "rowIndex" },
                    children: [
                      {
                        element: "td",
                        loop: { items: "row.cells", itemName: "cell", indexName: "cellIndex" },
                        props: { contentEditable: true },
                        events: {
                          input:
                            "data.rows[rowIndex].cells[cellIndex].content = event.target.innerText",
                          blur: "data.rows[rowIndex].cells[cellIndex].content = event.target.innerText",
                        },
                        children: ["${cell.content}"],
                      },
                    ],
                  },
                ],
              },
            ],
          },
        ],
      },
    ]);
    const target = screen.getByText("d");
    (target.firstChild as Text).data = "dd";
    fireEvent.input(target);
    expect(page.onUpdate).not.toHaveBeenCalled();
    fireEvent.blur(target);
    expect(page.onUpdate).toHaveBeenCalledOnce();
    const rows = page.cached()[0].data!.rows as { cells: { content: string }[] }[];
    expect(rows[1].cells[1].content).toBe("dd");
    expect(screen.getByText("dd")).toBe(target);
  });

  it("keeps what was typed into a text field whose value comes from data", () => {
    const page = drawPage([
      {
        element: "input",
        id: "title",
        props: { type: "text", value: "${data.content}", "data-testid": "title" },
        data: { content: "" },
        events: { input: "data.content = event.target.value" },
      },
    ]);
    const field = screen.getByTestId("title") as HTMLInputElement;
    fireEvent.input(field, { target: { value: "My page" } });
    expect(field.value).toBe("My page");
    expect(page.cached()[0].data!.content).toBe("My page");
    page.redraw();
    expect(field.value).toBe("My page");
  });

  it("stores the negated checked state of a to-do and strikes its text through after the redraw", () => {
    const page = drawPage([
      {
        element: "div",
        id: "todo",
        data: { items: [{ content: "milk", checked: false }] },
        children: [
          {
            element: "div",
            loop: { items: "data.items", itemName: "item", indexName: "idx" },
            children: [
              {
                element: "input",
                props: { type: "checkbox", checked: "${item.checked}" },
                events: { change: "data.items[idx].checked = !item.checked" },
              },
              {
                element: "span",
                style: {
                  className: "flex-1",
                  conditional: [
                    { condition: "item.checked", className: "text-muted-foreground line-through" },
                  ],
                },
                children: ["${item.content}"],
              },
            ],
          },
        ],
      },
    ]);
    const box = screen.getByRole("checkbox") as HTMLInputElement;
    expect(box.checked).toBe(false);
    expect(screen.getByText("milk").className).toBe("flex-1");
    fireEvent.click(box);
    expect(page.cached()[0].data!.items).toEqual([{ content: "milk", checked: true }]);
    expect(box.checked).toBe(true);
    expect(screen.getByText("milk").className).toBe("flex-1 text-muted-foreground line-through");
  });

  it("changes the data of the nearest node owning data, found by its id, else the block root", () => {
    const page = drawPage([
      {
        element: "div",
        id: "block",
        data: { clicks: 0 },
        children: [
          {
            element: "div",
            id: "inner",
            data: { clicks: 0 },
            children: [
              {
                element: "button",
                events: { click: "data.clicks = data.clicks + 1" },
                children: ["inner"],
              },
            ],
          },
          {
            element: "div",
            data: { clicks: 10 },
            children: [
              {
                element: "button",
                events: { click: "data.clicks = data.clicks + 1" },
                children: ["anonymous"],
              },
            ],
          },
        ],
      },
    ]);
    fireEvent.click(screen.getByText("inner"));
    fireEvent.click(screen.getByText("anonymous"));
    const [block] = page.cached();
    const [inner, anonymous] = block.children as SchemaComponent[];
    expect(inner.data).toEqual({ clicks: 1 });
    // A data owner without an id: the statement lands on the block's root.
    expect(block.data).toEqual({ clicks: 11 });
    expect(anonymous.data).toEqual({ clicks: 10 });
    // Buttons with events but no data were given an empty data record.
    expect((inner.children![0] as SchemaComponent).data).toEqual({});
  });
});

describe("drawing", () => {
  it("shows a node's own data unmerged and leaves its siblings the parent's data", () => {
    const page = drawPage([
      {
        element: "div",
        id: "parent",
        data: { a: 1 },
        children: [
          { element: "p", data: { a: 2, b: 3 }, children: ["child ${data.a}/${data.b}"] },
          { element: "p", data: { b: 4 }, children: ["other ${data.a}/${data.b}"] },
          { element: "p", children: ["sibling ${data.a}/${data.b}"] },
        ],
      },
    ]);
    const texts = [...page.container.querySelectorAll("p")].map((p) => p.textContent);
    expect(texts).toEqual(["child 2/3", "other /4", "sibling 1/"]);
  });

  it("computes an element name and maps aliases", () => {
    drawPage([
      { element: "${data.tag}", data: { tag: "link" }, props: { href: "#x" }, children: ["go"] },
    ]);
    expect(screen.getByText("go").tagName).toBe("A");
  });

  it("draws a node whose condition cannot be evaluated", () => {
    vi.spyOn(console, "warn").mockImplementation(() => {});
    drawPage([{ element: "p", condition: "data.missing.deeper", children: ["shown"] }]);
    expect(screen.getByText("shown")).toBeTruthy();
  });

  it("takes the class from the style only, later utilities winning", () => {
    drawPage([
      {
        element: "p",
        props: { className: "ignored" },
        style: {
          className: "px-2 text-sm",
          conditional: [{ condition: "true", className: "px-4" }],
        },
        children: ["styled"],
      },
    ]);
    expect(screen.getByText("styled").className).toBe("text-sm px-4");
  });

  it("skips children that are not nodes or text, and nodes without an element", () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const broken = [null, 7, { element: "" }, { element: "b", children: ["ok"] }];
    const page = drawPage([{ element: "div", children: broken as unknown as SchemaComponent[] }]);
    expect(page.container.textContent).toBe("ok");
  });
});
