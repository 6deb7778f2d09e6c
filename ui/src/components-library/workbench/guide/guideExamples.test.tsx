// Every JSON sample the guide teaches — reference, tutorials and both Markdown
// documents — is drawn by the workbench preview without an error or an engine
// warning, and the interactive ones respond the way the guide says.
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from "vitest";
import { clearDebugLogs, parseEventStatement } from "../../../engine";
import { I18nProvider } from "../../../i18n/I18nProvider";
import { SchemaPreview } from "../SchemaPreview";
import { guideSamples, sampleWithRoot, typingFieldSample } from "./testing/guideSamples";

interface SampleNode {
  data?: Record<string, unknown>;
  events?: Record<string, string>;
  children?: unknown[];
}

/** Every event statement of a tree. */
function statementsOf(node: SampleNode): string[] {
  const children = (node.children ?? []).filter(
    (child): child is SampleNode => typeof child === "object" && child !== null,
  );
  return [...Object.values(node.events ?? {}), ...children.flatMap(statementsOf)];
}

let warn: MockInstance;
let error: MockInstance;
beforeEach(() => {
  warn = vi.spyOn(console, "warn");
  error = vi.spyOn(console, "error");
});
afterEach(() => {
  cleanup();
  clearDebugLogs();
  vi.restoreAllMocks();
});

const show = (schema: unknown) =>
  render(
    <I18nProvider>
      <SchemaPreview schema={schema} />
    </I18nProvider>,
  );
const preview = () => screen.getByTestId("schema-preview");

describe("guide samples", () => {
  it("each Markdown document holds its four complete examples", () => {
    for (const source of ["Markdown zh", "Markdown en"]) {
      for (const id of ["counter-1", "todo-list-1", "form-1", "toggle-1"]) {
        expect(sampleWithRoot(id, source)).toBeTruthy();
      }
    }
  });

  it.each(guideSamples)("%s parses and renders without an engine warning", (_name, json) => {
    const schema: unknown = JSON.parse(json);
    show(schema);
    expect(preview().childElementCount).toBeGreaterThan(0);
    expect(preview().textContent).not.toContain("预览出错");
    // Expressions the preview cannot read give nothing, or NaN for a joined text.
    expect(preview().textContent).not.toMatch(/NaN|undefined|\$\{/);
    expect(warn).not.toHaveBeenCalled();
    expect(error).not.toHaveBeenCalled();
  });

  it.each(guideSamples)(
    "%s: every event statement is one the preview understands",
    (_name, json) => {
      const root = JSON.parse(json) as SampleNode;
      const context = { data: { ...root.data, event: { target: {} }, idx: 0 }, props: {} };
      for (const statement of statementsOf(root)) {
        expect(parseEventStatement(statement, context, "owner"), statement).toBeTruthy();
      }
    },
  );
});

describe("interactive samples in the preview", () => {
  it.each([
    ["counter-demo", "tutorial events"],
    ["counter-1", "Markdown zh"],
    ["counter-1", "Markdown en"],
  ])("%s (%s) counts up and down", (id, source) => {
    show(sampleWithRoot(id, source));
    const counter = () => preview().querySelector("span")!.textContent;
    expect(counter()).toBe("0");
    fireEvent.click(screen.getByText("+"));
    fireEvent.click(screen.getByText("+"));
    expect(counter()).toBe("2");
    fireEvent.click(screen.getByText("-"));
    expect(counter()).toBe("1");
  });

  it("the toggle switch turns on and off", () => {
    show(sampleWithRoot("toggle-1", "Markdown en"));
    expect(preview().textContent).toBe("Off");
    fireEvent.click(preview().querySelector("button")!);
    expect(preview().textContent).toBe("On");
    fireEvent.click(preview().querySelector("button")!);
    expect(preview().textContent).toBe("Off");
  });

  it("the form takes typed text, a number and the check box", async () => {
    const user = userEvent.setup();
    show(sampleWithRoot("form-1", "Markdown en"));
    await user.type(screen.getByPlaceholderText("Name"), "Ann");
    await user.type(screen.getByPlaceholderText("Age"), "7");
    await user.click(preview().querySelector('input[type="checkbox"]')!);
    expect(preview().querySelector("p")!.textContent).toBe("Ann, 7 years, subscribed: yes");
  });

  // The guide tells authors that both events follow every keystroke of a text
  // field in the preview; a renderer that bound one of them to the field's
  // commit instead would leave the bound text behind while typing.
  it.each(["change", "input"])("a text field's %s event follows every keystroke", async (name) => {
    const user = userEvent.setup();
    show(typingFieldSample(name));
    const field = preview().querySelector("input")!;
    await user.type(field, "ab");
    expect(preview().querySelector("span")!.textContent).toBe("ab");
    expect(field.value).toBe("ab");
  });

  it("list operations of the to-do example change nothing in the preview", async () => {
    show(sampleWithRoot("todo-list-1", "Markdown en"));
    const rows = () => preview().querySelectorAll('input[type="checkbox"]').length;
    expect(rows()).toBe(2);
    await act(async () => fireEvent.click(screen.getByText("Add")));
    fireEvent.click(screen.getAllByText("Delete")[0]);
    expect(rows()).toBe(2);
  });
});
