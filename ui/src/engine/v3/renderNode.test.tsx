import { fireEvent, render, screen } from "@testing-library/react";
import { isValidElement, type ReactElement } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { clearDebugLogs, getDebugLogs } from "../logging/debugLog";
import type { SchemaComponent } from "../model";
import { formatDebugValue, renderNode, setSchemaDebugEnabled, type SchemaStore } from ".";

function draw(schema: unknown, store?: SchemaStore) {
  const root = schema as SchemaComponent;
  const context = { data: root.data ?? {}, props: root.props ?? {} };
  return render(<div data-testid="host">{renderNode(schema, context, store)}</div>);
}

beforeEach(() => {
  vi.spyOn(console, "warn").mockImplementation(() => {});
  vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(() => {
  setSchemaDebugEnabled(false);
  clearDebugLogs();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("limits", () => {
  it("draws 51 levels and an error box instead of the 52nd", () => {
    let tree: SchemaComponent = { element: "i", children: ["leaf"] };
    for (let level = 0; level < 60; level++) tree = { element: "b", children: [tree] };
    draw(tree);
    expect(document.querySelectorAll("b")).toHaveLength(51);
    expect(screen.getByText("渲染深度超限 (50)").parentElement!.tagName).toBe("B");
    expect(screen.queryByText("leaf")).toBeNull();
    expect(console.error).toHaveBeenCalledWith("[V3]", "Max depth 50 exceeded");
  });
});

describe("loops and owners", () => {
  const list: SchemaComponent = {
    element: "li",
    id: "list",
    data: { items: ["a", "b", "c"] },
    loop: { items: "data.items" },
    events: { click: "data.picked = item" },
    children: ["${index}:${item}${$last ? '!' : ''}"],
  };

  it("keys the copies by the node's id and position, with no id of their own", () => {
    const copies = renderNode(list, { data: list.data! }, { dispatch: vi.fn() }) as ReactElement[];
    expect(copies.map((copy) => isValidElement(copy) && copy.key)).toEqual([
      "list-0",
      "list-1",
      "list-2",
    ]);
    draw(list);
    expect([...document.querySelectorAll("li")].map((li) => [li.id, li.textContent])).toEqual([
      ["", "0:a"],
      ["", "1:b"],
      ["", "2:c!"],
    ]);
  });

  it("dispatches events inside loop copies as the looping node's", () => {
    const dispatch = vi.fn();
    draw(list, { dispatch });
    fireEvent.click(screen.getByText("1:b"));
    expect(dispatch).toHaveBeenCalledExactlyOnceWith({
      type: "SET_FIELD",
      componentId: "list",
      field: "picked",
      value: "b",
    });
  });

  it("attaches no handlers without an owning id or without a dispatcher", () => {
    const dispatch = vi.fn();
    draw(
      { element: "button", events: { click: "data.n = 1" }, children: ["orphan"] },
      { dispatch },
    );
    fireEvent.click(screen.getByText("orphan"));
    draw({ element: "button", id: "b", events: { click: "data.n = 1" }, children: ["no store"] });
    fireEvent.click(screen.getByText("no store"));
    expect(dispatch).not.toHaveBeenCalled();
  });

  it("dispatches the target's value with a fresh id, and warns about unknown statements", () => {
    const dispatch = vi.fn();
    draw(
      {
        element: "div",
        id: "form",
        children: [
          {
            element: "input",
            props: { "data-testid": "field" },
            events: { change: "data.items.push({ id: $newId, text: event.target.value })" },
          },
          { element: "button", events: { click: "data.a.b = 1" }, children: ["deep"] },
        ],
      },
      { dispatch },
    );
    fireEvent.change(screen.getByTestId("field"), { target: { value: "typed" } });
    expect(dispatch).toHaveBeenCalledExactlyOnceWith({
      type: "ARRAY_PUSH",
      componentId: "form",
      arrayField: "items",
      item: { id: expect.stringMatching(/^[0-9a-f-]{36}$/), text: "typed" },
    });
    fireEvent.click(screen.getByText("deep"));
    expect(dispatch).toHaveBeenCalledOnce();
    expect(console.warn).toHaveBeenCalledWith(
      "[V3]",
      "Failed to parse event expression:",
      "data.a.b = 1",
    );
  });

  it("makes $newId where the page is no secure context and the platform has no randomUUID", () => {
    Object.defineProperty(crypto, "randomUUID", { value: undefined, configurable: true });
    try {
      const dispatch = vi.fn();
      draw(
        { element: "button", id: "add", events: { click: "data.items.push($newId)" } },
        { dispatch },
      );
      fireEvent.click(screen.getByRole("button"));
      expect(dispatch).toHaveBeenCalledExactlyOnceWith(
        expect.objectContaining({ item: expect.stringMatching(/^[0-9a-f-]{36}$/) }),
      );
    } finally {
      Reflect.deleteProperty(crypto, "randomUUID");
    }
  });
});

describe("data", () => {
  it("merges enclosing data, the inner field hiding the outer one for its subtree only", () => {
    draw({
      element: "div",
      data: { a: 1 },
      children: [
        { element: "p", data: { a: 2, b: 3 }, children: ["child ${data.a}/${data.b}"] },
        { element: "p", children: ["sibling ${data.a}/${data.b}"] },
      ],
    });
    expect([...document.querySelectorAll("p")].map((p) => p.textContent)).toEqual([
      "child 2/3",
      "sibling 1/",
    ]);
  });

  it("overlays the store's state for a node with an id", () => {
    draw(
      { element: "span", id: "counter-1", data: { count: 0 }, children: ["${data.count}"] },
      { getState: () => ({ count: 5 }) },
    );
    expect(screen.getByTestId("host").textContent).toBe("5");
  });
});

describe("elements, classes and styles", () => {
  it.each([
    ["box", "BOX"],
    [3, "DIV"],
  ])("computes the element from data (tag %j gives <%s>) without aliases", (tag, expected) => {
    draw({ element: "${data.tag}", data: { tag }, children: ["computed"] });
    expect(screen.getByText("computed").tagName).toBe(expected);
  });

  it("joins the className prop and the style class, and lets inline styles win over compiled classes", () => {
    draw({
      element: "p",
      props: { className: "p-2" },
      style: { className: "text-sm bg-red-500", inline: { backgroundColor: "${data.colour}" } },
      data: { colour: "rgb(59, 130, 246)" },
      children: ["styled"],
    });
    const element = screen.getByText("styled");
    expect(element.className).toBe("p-2 text-sm bg-red-500");
    expect(element.style.padding).toBe("0.5rem");
    expect(element.style.backgroundColor).toBe("rgb(59, 130, 246)");
  });

  it("gives a node without classes neither a class attribute nor styles", () => {
    draw({ element: "p", children: ["plain"] });
    const element = screen.getByText("plain");
    expect(element.hasAttribute("class")).toBe(false);
    expect(element.hasAttribute("style")).toBe(false);
  });

  it("keeps whole-value properties typed and skips invalid entries", () => {
    draw({
      element: "div",
      data: { off: false },
      children: [
        { element: "input", props: { type: "checkbox", checked: "${data.off}", readOnly: true } },
        null,
        5,
        { id: "no-element" },
      ],
    });
    expect((screen.getByRole("checkbox") as HTMLInputElement).checked).toBe(false);
    expect(screen.getByTestId("host").firstElementChild!.childNodes).toHaveLength(1);
    expect(renderNode({ id: "no-element" }, { data: {} })).toBeNull();
    expect(console.warn).toHaveBeenCalledWith("[V3]", "Invalid schema node of type", "object");
  });
});

describe("debug log", () => {
  it("reports computed elements, whole-value props, skipped nodes, loop sizes and events while switched on", () => {
    vi.useFakeTimers();
    setSchemaDebugEnabled(true);
    const dispatch = vi.fn();
    draw(
      {
        element: "div",
        id: "root",
        data: { tag: "section", items: [1, 2], hidden: false },
        children: [
          { element: "${data.tag}", props: { title: "${data.tag}", lang: "en" }, children: ["x"] },
          { element: "p", condition: "data.hidden", children: ["never"] },
          { element: "b", loop: { items: "data.items" }, children: ["${item}"] },
          { element: "button", events: { click: "data.hidden = true" }, children: ["go"] },
        ],
      },
      { dispatch },
    );
    fireEvent.click(screen.getByText("go"));
    vi.advanceTimersByTime(100);
    expect(getDebugLogs().map(({ type, message }) => [type, message])).toEqual([
      ["expr", '[element] data.tag => "section"'],
      ["expr", '[prop.title] data.tag => "section"'],
      ["render", "<p> (skip)"],
      ["expr", "[condition] data.hidden => false"],
      ["expr", "[loop.items] data.items => 2"],
      ["event", "[root] click: data.hidden = true"],
    ]);
  });

  it("reports nothing while switched off", () => {
    vi.useFakeTimers();
    draw({ element: "${data.tag}", data: { tag: "p" }, children: ["x"] });
    vi.advanceTimersByTime(100);
    expect(getDebugLogs()).toEqual([]);
  });

  it.each([
    [undefined, "undefined"],
    [null, "null"],
    ["a".repeat(60), `"${"a".repeat(50)}..."`],
    ["short", '"short"'],
    [{ a: [1, 2] }, '{"a":[1,2]}'],
    [
      Array.from({ length: 40 }, (_, i) => i),
      `${JSON.stringify(Array.from({ length: 40 }, (_, i) => i)).slice(0, 100)}...`,
    ],
    [4.5, "4.5"],
    [true, "true"],
  ])("formats %j as %s", (value, text) => {
    expect(formatDebugValue(value)).toBe(text);
  });

  it("formats a record that cannot be written as JSON as [Object]", () => {
    expect(formatDebugValue({ big: 1n })).toBe("[Object]");
  });
});
