import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { beforeEach, expect, it, vi } from "vitest";
import { I18nProvider } from "../../i18n/I18nProvider";
import {
  installMemoryHost,
  MEMORY_APP_DATA,
  type MemoryHost,
} from "../../platform/testing/memoryHost";
import { useLocalComponentStore } from "../local";
import { ComponentDetailView } from "./ComponentDetailView";
import { ComponentLibraryPanel } from "./ComponentLibraryPanel";

let host: MemoryHost;

beforeEach(() => {
  host = installMemoryHost();
  useLocalComponentStore.setState({ localComponents: [], loading: false });
  vi.spyOn(console, "error").mockImplementation(() => {});
});

const wrap = (node: React.ReactNode) => render(<I18nProvider>{node}</I18nProvider>);

it("the detail view follows the store: a second save starts from the first", async () => {
  const record = (await useLocalComponentStore
    .getState()
    .addComponent("componentLibrary.components.text", "", "basic", {
      element: "div",
      children: ["one"],
    }))!;
  wrap(<ComponentDetailView componentId={record.id} />);
  // A user's name that looks like a key is shown as typed.
  expect(screen.getByRole("heading").textContent).toBe("componentLibrary.components.text");
  expect(screen.getByTestId("component-preview").textContent).toBe("one");

  const saveSchema = async (schema: object) => {
    fireEvent.click(screen.getByRole("tab", { name: "Schema" }));
    fireEvent.change(screen.getByRole("textbox"), { target: { value: JSON.stringify(schema) } });
    fireEvent.click(screen.getByRole("button", { name: "保存" }));
    await screen.findByText("Schema 已保存");
  };
  await saveSchema({ element: "div", children: ["two"] });
  fireEvent.click(screen.getByRole("tab", { name: "预览" }));
  expect(screen.getByTestId("component-preview").textContent).toBe("two");
  fireEvent.click(screen.getByRole("tab", { name: "Schema" }));
  expect((screen.getByRole("textbox") as HTMLTextAreaElement).value).toContain('"two"');

  const file = () => JSON.parse(host.fileText(`${MEMORY_APP_DATA}/components/${record.id}.json`)!);
  expect(file().schema.children).toEqual(["two"]);
});

it("the panel loads local components from disk when it is shown", async () => {
  host.seedFile(
    `${MEMORY_APP_DATA}/components/local-11111111-2222-4333-8444-555555555555.json`,
    JSON.stringify({ info: { name: "From disk" }, schema: { element: "div" } }),
  );
  wrap(<ComponentLibraryPanel />);
  await waitFor(() => expect(useLocalComponentStore.getState().localComponents).toHaveLength(1));
  fireEvent.click(screen.getByRole("tab", { name: /本地/ }));
  expect(await screen.findByText("From disk")).toBeTruthy();
});
