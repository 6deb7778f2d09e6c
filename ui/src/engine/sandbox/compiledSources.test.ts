import { describe, expect, it } from "vitest";
import { CompiledSources, type SlotStore } from "./compiledSources";

function store(errors: Record<number, string> = {}) {
  const compiled: number[] = [];
  const released: number[] = [];
  const slots: SlotStore = {
    compile: (slot) => {
      compiled.push(slot);
      return errors[compiled.length];
    },
    release: (slot) => released.push(slot),
  };
  return { slots, compiled, released };
}

describe("CompiledSources", () => {
  it("compiles each source once and reuses the slot of the least recently used when full", () => {
    const { slots, compiled, released } = store();
    const table = new CompiledSources(2);
    expect(table.add("a", slots)).toEqual({ slot: 0 });
    table.add("b", slots);
    expect(table.get("a")).toEqual({ slot: 0 });
    expect(table.add("c", slots)).toEqual({ slot: 1 });
    expect(released).toEqual([1]);
    expect(table.get("b")).toBeUndefined();
    expect(compiled).toEqual([0, 1, 1]);
  });

  it("remembers a compile error until it is forgotten, then compiles again", () => {
    const { slots, compiled } = store({ 1: "interrupted" });
    const table = new CompiledSources(4);
    expect(table.add("a", slots)).toEqual({ error: "interrupted" });
    expect(table.get("a")).toEqual({ error: "interrupted" });
    table.forgetError("a");
    expect(table.get("a")).toBeUndefined();
    expect(table.add("a", slots)).toEqual({ slot: 0 });
    table.forgetError("a");
    expect(table.get("a")).toEqual({ slot: 0 });
    expect(compiled).toEqual([0, 0]);
  });
});
