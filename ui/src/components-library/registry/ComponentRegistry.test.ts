import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ComponentRegistry, groupComponentsByCategory, type ComponentDefinition } from ".";

const OFFICIAL_ORDER = [
  "text",
  "heading1",
  "heading2",
  "heading3",
  "bulletList",
  "numberedList",
  "todoList",
  "callout",
  "table",
  "divider",
  "noteLink",
  "webLink",
  "quote",
  "code",
].map((type) => `official-${type}`);

let registry: ComponentRegistry;
const ids = (list: ComponentDefinition[]) => list.map((definition) => definition.id);

function localDefinition(id: string, changes: Partial<ComponentDefinition> = {}) {
  return {
    ...registry.getById("official-divider")!,
    id,
    type: id,
    name: id,
    description: "",
    source: "local",
    keywords: [],
    ...changes,
  } as ComponentDefinition;
}

beforeEach(() => {
  vi.spyOn(console, "log").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
  registry = new ComponentRegistry();
});
afterEach(() => vi.restoreAllMocks());

describe("ComponentRegistry", () => {
  it("holds the official components in their fixed order and shape", () => {
    expect(ids(registry.getAll())).toEqual(OFFICIAL_ORDER);
    const webLink = registry.getById("official-webLink")!;
    expect(webLink).toMatchObject({
      type: "webLink",
      name: "componentLibrary.components.webLink",
      description: "componentLibrary.components.webLinkDesc",
      icon: "ExternalLink",
      category: "embed",
      source: "official",
      version: "1.0.0",
      author: "Vantelo",
      installed: true,
      enabled: true,
    });
    expect(webLink.updatedAt).toBe(webLink.createdAt);
    expect(registry.getById("official-heading2")!.schema.element).toBe("h2");
    expect(registry.getStats()).toEqual({
      total: 14,
      official: 14,
      community: 0,
      local: 0,
      installed: 14,
      enabled: 14,
    });
  });

  it.each<[string, string, object, string[]]>([
    ["empty query", "", {}, OFFICIAL_ORDER],
    ["blanks only", "   ", {}, OFFICIAL_ORDER],
    ["every name key", "component", {}, OFFICIAL_ORDER],
    ["Chinese keyword", "文本", {}, ["official-text"]],
    ["type, case-insensitive", "TABLE", {}, ["official-table"]],
    ["leading blank is searched", " tab", {}, []],
    ["tag only", "unordered", {}, ["official-bulletList"]],
    ["category filter", "link", { category: "embed" }, ["official-noteLink", "official-webLink"]],
    ["source filter", "", { source: "community" }, []],
    ["no match", "zzz", {}, []],
  ])("search: %s", (_name, query, options, expected) => {
    expect(ids(registry.search(query, options))).toEqual(expected);
  });

  it("search leaves out uninstalled and disabled definitions when asked", () => {
    registry.disable("official-text");
    registry.markUninstalled("official-table");
    const available = { installedOnly: true, enabledOnly: true };
    expect(ids(registry.search("", available))).not.toContain("official-text");
    expect(ids(registry.search("", available))).not.toContain("official-table");
    expect(ids(registry.search("", {}))).toHaveLength(14);
    expect(ids(registry.getAvailableForSlashMenu())).toHaveLength(12);
    registry.enable("official-text");
    expect(registry.getById("official-text")!.enabled).toBe(true);
  });

  it("search does not throw over a definition without keywords or tags", () => {
    const bare = localDefinition("local-bare", { tags: undefined });
    delete (bare as Partial<ComponentDefinition>).keywords;
    registry.register(bare);
    expect(ids(registry.search("bare"))).toEqual(["local-bare"]);
    expect(ids(registry.search("paragraph"))).toEqual(["official-text"]);
  });

  it("createInstance copies the template with a fresh root id only", () => {
    const first = registry.createInstance("official-todoList")!;
    const second = registry.createInstance("official-todoList")!;
    const template = registry.getById("official-todoList")!.schema;
    expect(first.id).not.toBe(second.id);
    expect(first.id).not.toBe(template.id);
    expect({ ...first, id: undefined }).toEqual({ ...second, id: undefined });
    (first.data!.items as { content: string }[])[0].content = "changed";
    expect((template.data!.items as { content: string }[])[0].content).toBe("");
    expect((second.data!.items as { content: string }[])[0].content).toBe("");
  });

  it("createInstance and createInstanceByType answer null for unknown names", () => {
    expect(registry.createInstance("official-image")).toBeNull();
    expect(registry.createInstanceByType("image")).toBeNull();
    expect(console.warn).toHaveBeenCalledWith(
      "[ComponentRegistry]",
      "Component official-image not found",
    );
    expect(registry.createInstanceByType("text")!.element).toBe("div");
  });

  it("register skips an existing id unless overriding, which keeps its position", () => {
    registry.register(localDefinition("official-text", { name: "Replaced" }));
    expect(registry.getById("official-text")!.name).toBe("componentLibrary.components.text");
    registry.register(localDefinition("official-text", { name: "Replaced" }), { override: true });
    expect(registry.getAll()[0].name).toBe("Replaced");
    registry.registerBatch([localDefinition("local-a"), localDefinition("local-b")]);
    expect(ids(registry.getBySource("local"))).toEqual(["official-text", "local-a", "local-b"]);
    expect(registry.unregister("local-a")).toBe(true);
    expect(registry.unregister("local-a")).toBe(false);
  });

  it("updateComponent overlays changes and stamps the time; unknown ids give false", () => {
    const before = registry.getById("official-table")!;
    vi.useFakeTimers({ now: new Date("2030-01-02T03:04:05.678Z") });
    try {
      expect(registry.updateComponent("official-table", { version: "2.0.0" })).toBe(true);
    } finally {
      vi.useRealTimers();
    }
    expect(registry.getById("official-table")).toEqual({
      ...before,
      version: "2.0.0",
      updatedAt: "2030-01-02T03:04:05.678Z",
    });
    expect(registry.updateComponent("nope", {})).toBe(false);
    expect(registry.markInstalled("nope")).toBe(false);
  });
});

describe("groupComponentsByCategory", () => {
  it("fills the six buckets in order and leaves other categories out", () => {
    const list = [
      ...registry.getAll(),
      localDefinition("local-inline", { category: "inline" }),
      localDefinition("local-media", { category: "media" }),
    ];
    const groups = groupComponentsByCategory(list);
    expect([...groups.keys()]).toEqual([
      "basic",
      "media",
      "layout",
      "advanced",
      "database",
      "embed",
    ]);
    expect(ids(groups.get("basic")!)).toEqual([
      ...OFFICIAL_ORDER.slice(0, 10),
      ...OFFICIAL_ORDER.slice(12),
    ]);
    expect(ids(groups.get("media")!)).toEqual(["local-media"]);
    expect(ids(groups.get("embed")!)).toEqual(OFFICIAL_ORDER.slice(10, 12));
    expect([...groups.values()].flat().map((d) => d.id)).not.toContain("local-inline");
  });
});
