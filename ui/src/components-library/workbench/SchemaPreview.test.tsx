import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { clearDebugLogs, getDebugLogs } from "../../engine";
import { I18nProvider } from "../../i18n/I18nProvider";
import { SchemaPreview } from "./SchemaPreview";
import { useWorkbenchStore } from "./workbenchStore";

const COUNTER = {
  element: "div",
  id: "counter-demo",
  data: { count: 0 },
  children: [
    { element: "button", events: { click: "data.count = data.count + 1" }, children: ["+"] },
    { element: "span", props: { title: "${data.count}" }, children: ["${data.count}"] },
  ],
};

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  clearDebugLogs();
  vi.useRealTimers();
});

const show = (schema: unknown) =>
  render(
    <I18nProvider>
      <SchemaPreview schema={schema} />
    </I18nProvider>,
  );

it("an idle preview's debug log stops growing after its first draw", async () => {
  const renders = vi.fn();
  const unsubscribe = useWorkbenchStore.subscribe(renders);
  show(COUNTER);
  await act(async () => vi.advanceTimersByTime(150));
  const settled = getDebugLogs().length;
  expect(settled).toBeGreaterThan(0);
  await act(async () => vi.advanceTimersByTime(2000));
  expect(getDebugLogs().length).toBe(settled);
  expect(renders).toHaveBeenCalledTimes(1);
  unsubscribe();
}, 5000);

it("clicks change the state of a node with an id and log one event each", async () => {
  show(COUNTER);
  await act(async () => vi.advanceTimersByTime(150));
  fireEvent.click(screen.getByText("+"));
  fireEvent.click(screen.getByText("+"));
  await act(async () => vi.advanceTimersByTime(150));
  expect(screen.getByTestId("schema-preview").textContent).toBe("+2");
  const events = getDebugLogs().filter((entry) => entry.type === "event");
  expect(events).toHaveLength(2);
  expect(events[0].message.startsWith("[counter-demo] click: ")).toBe(true);
});
