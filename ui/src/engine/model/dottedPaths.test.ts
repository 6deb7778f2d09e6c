import { describe, expect, it } from "vitest";
import { deepClone, getArrayByPath, getByPath, jsonCopy, setByPath } from "./index";

describe("setByPath", () => {
  it("creates records and a list for a bracketed segment, leaving earlier positions empty", () => {
    const target: Record<string, unknown> = {};
    setByPath(target, "data.items[1].content", "x");
    expect(target).toEqual({ data: { items: [undefined, { content: "x" }] } });
    expect(0 in (target.data as { items: unknown[] }).items).toBe(false);
  });

  it("treats a bracketed last segment as a plain key", () => {
    const target: Record<string, unknown> = {};
    setByPath(target, "data.items[0]", 5);
    expect(target).toEqual({ data: { "items[0]": 5 } });
  });

  it.each([0, "", false, null])("replaces a falsy value (%s) on the way by a record", (falsy) => {
    const target = { data: { count: falsy } };
    setByPath(target, "data.count.x", 1);
    expect(target).toEqual({ data: { count: { x: 1 } } });
  });

  it.each([5, "text", true])("fails on a truthy value (%s) that cannot take keys", (blocker) => {
    const target = { data: { count: blocker } };
    expect(() => setByPath(target, "data.count.x", 1)).toThrow(TypeError);
    expect(target).toEqual({ data: { count: blocker } });
  });

  it("changes nothing for a path without segments", () => {
    const target = { a: 1 };
    setByPath(target, "..", 2);
    expect(target).toEqual({ a: 1 });
  });

  it("keeps prototype keys as plain data", () => {
    const target: Record<string, unknown> = {};
    setByPath(target, "__proto__.polluted", 1);
    setByPath(target, "constructor.prototype.polluted", 1);
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
    expect(Object.keys(target)).toEqual(["__proto__", "constructor"]);
  });
});

describe("reading paths", () => {
  const source = { data: { items: { a: 1 }, list: [1, 2, 3], title: "abc", empty: null } };

  it.each([
    ["a list", "data.list", [1, 2, 3]],
    ["empty segments are dropped", ".data..list.", [1, 2, 3]],
    ["a record is not a list", "data.items", undefined],
    ["a step through null", "data.empty.x", undefined],
    ["a step through text", "data.title.length", undefined],
  ])("getArrayByPath: %s", (_case, path, expected) => {
    expect(getArrayByPath(source, path)).toEqual(expected);
  });

  it.each([
    ["a list's length", "data.list.length", 3],
    ["a list position", "data.list.1", 2],
    ["text has no members", "data.title.length", undefined],
    ["a step from null", "data.empty.x", undefined],
    ["empty segments are keys", "data..list", undefined],
    ["inherited members are not data", "data.constructor", undefined],
  ])("getByPath: %s", (_case, path, expected) => {
    expect(getByPath(source, path)).toEqual(expected);
  });

  it("getByPath gives nothing for a target that is not a record or list", () => {
    expect(getByPath("abc", "length")).toBeUndefined();
  });
});

describe("copies", () => {
  it("deepClone copies records and lists and shares nothing", () => {
    const original = { a: [{ b: 1 }], c: null, d: undefined };
    const copy = deepClone(original);
    expect(copy).toEqual(original);
    expect(copy.a).not.toBe(original.a);
    expect(copy.a[0]).not.toBe(original.a[0]);
    expect("d" in copy).toBe(true);
  });

  it("deepClone keeps a __proto__ key as data", () => {
    const copy = deepClone(JSON.parse('{"__proto__": {"x": 1}}') as object);
    expect(Object.getPrototypeOf(copy)).toBe(Object.prototype);
    expect(Object.keys(copy)).toEqual(["__proto__"]);
  });

  it("jsonCopy drops keys holding undefined", () => {
    expect(jsonCopy({ a: 1, b: undefined })).toEqual({ a: 1 });
    expect("b" in jsonCopy({ a: 1, b: undefined })).toBe(false);
  });
});
