import { describe, expect, it } from "vitest";
import type { LocalComponent } from "../local";
import { filterTemplates } from "../templates/filterTemplates";
import { componentTemplates } from "../templates/componentTemplates";
import type { TemplateCategory } from "../templates/templateTypes";
import { libraryList } from "./libraryList";

const local = (name: string, extra: Partial<LocalComponent> = {}): LocalComponent => ({
  type: `local-${name}`,
  name,
  description: "",
  icon: "Box",
  category: "basic",
  source: "local",
  version: "1.0.0",
  author: "Local",
  tags: [],
  createdAt: "",
  updatedAt: "",
  id: `local-${name}`,
  installed: true,
  schema: { element: "div" },
  ...extra,
});

const LOCALS = [
  local("Counter", { tags: ["Clicker"] }),
  local("componentLibrary.components.text", { category: "layout" }),
  local("Plain", { description: "A Chart" }),
];

describe("library panel list", () => {
  const rows: [string, "official" | "local", string, string, string[]][] = [
    ["official by translation key", "official", "all", "component", ["text", "heading1"]],
    ["official Chinese keyword", "official", "all", "文本", ["text"]],
    ["ids are not searched", "official", "all", "official", []],
    ["category embed", "official", "embed", "", ["noteLink", "webLink"]],
    [
      "empty search keeps all local",
      "local",
      "all",
      "",
      ["Counter", "componentLibrary.components.text", "Plain"],
    ],
    ["local tag, case-insensitive", "local", "all", "clicker", ["Counter"]],
    ["local description", "local", "all", "chart", ["Plain"]],
    ["local category", "local", "layout", "", ["componentLibrary.components.text"]],
    ["blank search is a search", "local", "all", " ", ["Plain"]],
    ["no match", "local", "all", "zzz", []],
  ];
  it.each(rows)("%s", (_label, source, category, search, expected) => {
    const found = libraryList(source, category, search, LOCALS);
    if (source === "local") {
      expect(found.map((entry) => entry.name)).toEqual(expected);
    } else {
      const names = found.map((entry) => entry.name.split(".").pop());
      for (const name of expected) expect(names).toContain(name);
      if (expected.length === 0) expect(found).toEqual([]);
      if (category === "embed") expect(found).toHaveLength(2);
      if (search === "component") expect(found).toHaveLength(14);
    }
  });
});

describe("template gallery filter", () => {
  const rows: [TemplateCategory | "all", string, string[]][] = [
    ["all", "button", ["button"]],
    ["all", "卡片", ["card", "stack", "stat-card"]],
    ["all", "列表", ["list"]],
    ["data", "", ["stat-card", "progress-ring", "price-card"]],
    ["layout", "卡片", ["stack"]],
    ["basic", "zzz", []],
  ];
  it.each(rows)("chip %s, search %j", (category, search, expected) => {
    expect(filterTemplates(componentTemplates, category, search).map((t) => t.id)).toEqual(
      expected,
    );
  });

  it("has 26 presets with unique ids and no node ids", () => {
    const ids = componentTemplates.map((t) => t.id);
    expect(new Set(ids).size).toBe(26);
    const nodeIds: unknown[] = [];
    const walk = (node: unknown) => {
      if (typeof node !== "object" || node === null) return;
      const record = node as { id?: unknown; children?: unknown[] };
      if ("id" in record) nodeIds.push(record.id);
      record.children?.forEach(walk);
    };
    componentTemplates.forEach((template) => walk(template.schema));
    expect(nodeIds).toEqual([]);
    expect(JSON.stringify(componentTemplates)).not.toMatch(/https?:\/\//);
  });
});
