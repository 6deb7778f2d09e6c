import { describe, expect, it } from "vitest";
import { toPlainData } from "./safeJson";

const roundTrip = (value: unknown) => JSON.parse(JSON.stringify(toPlainData(value)) ?? "null");

describe("plain data for the export", () => {
  it("cuts a reference back to an enclosing object, but writes a shared one twice", () => {
    const shared = { v: 1 };
    const node: Record<string, unknown> = { shared, again: shared, list: [] };
    (node.list as unknown[]).push(node);
    node.self = node;
    expect(roundTrip(node)).toEqual({
      shared: { v: 1 },
      again: { v: 1 },
      list: ["[Circular]"],
      self: "[Circular]",
    });
  });

  it.each([
    { name: "BigInt", value: { n: 2n ** 70n }, expected: { n: "1180591620717411303424" } },
    { name: "named function", value: { f: function go() {} }, expected: { f: "[Function go]" } },
    { name: "symbol", value: { s: Symbol("x") }, expected: { s: "Symbol(x)" } },
    {
      name: "date through toJSON",
      value: { at: new Date(0) },
      expected: { at: "1970-01-01T00:00:00.000Z" },
    },
    { name: "undefined member dropped", value: { a: undefined, b: 1 }, expected: { b: 1 } },
    { name: "plain values kept", value: [1, "a", null, true], expected: [1, "a", null, true] },
  ])("$name", ({ value, expected }) => {
    expect(roundTrip(value)).toEqual(expected);
  });

  it("a getter that throws spoils only its own member", () => {
    const value = {
      ok: 1,
      get broken(): number {
        throw new Error("no access");
      },
    };
    expect(roundTrip(value)).toEqual({ ok: 1, broken: "[Unserialisable: no access]" });
  });
});
