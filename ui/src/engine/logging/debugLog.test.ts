import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { addDebugLog, clearDebugLogs, getDebugLogs, subscribeDebugLogs } from "./debugLog";

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  clearDebugLogs();
  vi.useRealTimers();
});

it("hands a burst to listeners once, 100 ms later, keeping the newest 500 entries", () => {
  const listener = vi.fn();
  const unsubscribe = subscribeDebugLogs(listener);
  for (let i = 0; i < 600; i++) addDebugLog("render", `<div#${i}> (skip)`);
  vi.advanceTimersByTime(99);
  expect(listener).not.toHaveBeenCalled();
  vi.advanceTimersByTime(1);
  expect(listener).toHaveBeenCalledOnce();
  const kept = getDebugLogs();
  expect(kept).toHaveLength(500);
  expect(kept[0].message).toBe("<div#100> (skip)");
  expect(kept[499].message).toBe("<div#599> (skip)");
  unsubscribe();
});
