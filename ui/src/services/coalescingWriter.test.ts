import { describe, expect, it } from "vitest";
import { createCoalescingWriter } from "./coalescingWriter";

/** A save whose calls wait until the test lets each one finish. */
function controlledSave() {
  const started: number[] = [];
  const landed: number[] = [];
  const finishers: (() => void)[] = [];
  let inFlight = 0;
  let mostInFlight = 0;
  const save = (state: number) =>
    new Promise<boolean>((resolve) => {
      started.push(state);
      inFlight += 1;
      mostInFlight = Math.max(mostInFlight, inFlight);
      finishers.push(() => {
        inFlight -= 1;
        landed.push(state);
        resolve(true);
      });
    });
  const finishNext = async () => {
    finishers.shift()?.();
    await new Promise((r) => setTimeout(r, 0));
  };
  return { save, started, landed, finishNext, mostInFlight: () => mostInFlight };
}

describe("coalescing writer", () => {
  it("keeps one write in flight and lands the newest state last", async () => {
    const disk = controlledSave();
    const writer = createCoalescingWriter(disk.save);
    const results = [1, 2, 3, 4].map((state) => writer.write(state));
    expect(disk.started).toEqual([1]);
    await disk.finishNext();
    expect(disk.started).toEqual([1, 4]);
    await disk.finishNext();
    expect(disk.landed).toEqual([1, 4]);
    expect(disk.mostInFlight()).toBe(1);
    expect(await Promise.all(results)).toEqual([true, true, true, true]);
    await writer.settled();
  });

  // Each row: states written during the follow-up, then how many saves must
  // finish before settled() resolves (it must not resolve one earlier).
  it.each([
    ["the follow-up write", [], 2],
    ["a third write made during the follow-up", [3], 3],
  ])("settled waits for %s", async (_case, duringFollowUp: number[], saves: number) => {
    const disk = controlledSave();
    const writer = createCoalescingWriter(disk.save);
    void writer.write(1);
    void writer.write(2);
    let settled = false;
    void writer.settled().then(() => (settled = true));
    await disk.finishNext();
    for (const state of duringFollowUp) void writer.write(state);
    for (let finished = 1; finished < saves; finished += 1) {
      expect(settled).toBe(false);
      await disk.finishNext();
    }
    expect(settled).toBe(true);
  });

  it("a save that throws counts as failed and the next state is still written", async () => {
    const written: number[] = [];
    const original = console.error;
    console.error = () => {};
    const writer = createCoalescingWriter(async (state: number) => {
      if (state === 1) throw new Error("disk gone");
      written.push(state);
      return true;
    });
    const first = writer.write(1);
    const second = writer.write(2);
    expect(await first).toBe(false);
    expect(await second).toBe(true);
    expect(written).toEqual([2]);
    console.error = original;
  });
});
