import { beforeEach, describe, expect, it, vi } from "vitest";
import {
  installMemoryHost,
  MEMORY_APP_DATA,
  type MemoryHost,
} from "../../platform/testing/memoryHost";
import { useLocalComponentStore } from "./localComponentStore";

const DIR = `${MEMORY_APP_DATA}/components`;
const ID_A = "local-11111111-2222-4333-8444-555555555555";
const ID_B = "local-aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee";
const SCHEMA = { element: "div", children: ["A"] };

let host: MemoryHost;

beforeEach(() => {
  host = installMemoryHost();
  useLocalComponentStore.setState({ localComponents: [], loading: false });
  vi.spyOn(console, "warn").mockImplementation(() => {});
  vi.spyOn(console, "error").mockImplementation(() => {});
});

const store = () => useLocalComponentStore.getState();
const fileOf = (id: string) => JSON.parse(host.fileText(`${DIR}/${id}.json`) ?? "null");

describe("component files in the components folder", () => {
  // Each row is one directory entry; `listed` is the name it shows, or null when skipped.
  const rows: [string, string | null, unknown][] = [
    ["valid", "A", { info: { name: "A", tags: ["x"] }, schema: SCHEMA }],
    ["odd: only a name", "Only name", { info: { name: "Only name" } }],
    ["odd: empty name shows the id", ID_B, { info: { name: "" }, schema: SCHEMA }],
    ["hostile: info null", null, { info: null, schema: SCHEMA }],
    ["hostile: info a text", null, { info: "A", schema: SCHEMA }],
    ["hostile: info a list", null, { info: ["A"], schema: SCHEMA }],
    ["hostile: tags a text", null, { info: { name: "T", tags: "a,b" } }],
    ["hostile: tags holding a number", null, { info: { name: "T", tags: ["a", 1] } }],
    ["hostile: name a number", null, { info: { name: 7 } }],
    ["hostile: no info", null, { schema: SCHEMA }],
    ["hostile: content a list", null, [{ info: { name: "L" } }]],
  ];

  it.each(rows)("%s", async (_label, listed, content) => {
    const id = listed === ID_B ? ID_B : ID_A;
    host.seedFile(`${DIR}/${id}.json`, JSON.stringify(content));
    await store().loadComponents();
    const names = store().localComponents.map((c) => c.name);
    expect(names).toEqual(listed === null ? [] : [listed]);
  });

  it("lists only local-<uuid>.json files; other names, folders and broken JSON are skipped", async () => {
    const good = JSON.stringify({ info: { name: "Good" }, schema: SCHEMA });
    host.seedFile(`${DIR}/${ID_A}.json`, good);
    host.seedFile(`${DIR}/official-text.json`, good);
    host.seedFile(`${DIR}/a.json`, good);
    host.seedFile(`${DIR}/${ID_B}.JSON`, good);
    host.seedFile(`${DIR}/notes.txt`, good);
    host.seedFile(`${DIR}/local-77777777-2222-4333-8444-555555555555.json.bak`, good);
    host.seedDir(`${DIR}/local-99999999-2222-4333-8444-555555555555.json`);
    host.seedFile(`${DIR}/local-88888888-2222-4333-8444-555555555555.json`, "{not json");
    await store().loadComponents();
    expect(store().localComponents.map((c) => c.id)).toEqual([ID_A]);
  });

  it("takes id, type and source from the application, never from the file", async () => {
    host.seedFile(
      `${DIR}/${ID_A}.json`,
      JSON.stringify({
        info: { type: "official-text", source: "official", name: "Sneaky" },
        schema: SCHEMA,
      }),
    );
    await store().loadComponents();
    const [record] = store().localComponents;
    expect([record.id, record.type, record.source]).toEqual([ID_A, ID_A, "local"]);
  });
});

describe("writing component files", () => {
  it("writes info then schema, info members in their fixed order, with defaults", async () => {
    vi.useFakeTimers({ now: new Date("2026-03-04T23:59:59.000Z"), toFake: ["Date"] });
    const record = await store().addComponent("Demo", "", "layout");
    vi.useRealTimers();
    expect(record).not.toBeNull();
    const id = record!.id;
    expect(id).toMatch(/^local-[0-9a-f-]{36}$/);
    const file = fileOf(id);
    expect(Object.keys(file)).toEqual(["info", "schema"]);
    expect(file.info).toEqual({
      type: id,
      name: "Demo",
      description: "",
      icon: "Box",
      category: "layout",
      source: "local",
      version: "1.0.0",
      author: "Local",
      tags: [],
      createdAt: "2026-03-04",
      updatedAt: "2026-03-04",
    });
    expect(Object.keys(file.info)).toEqual(Object.keys(record!).slice(0, 11));
    expect(file.schema.children[0].children).toEqual(["Hello, World!"]);
    expect(host.fileText(`${DIR}/${id}.json`)).toBe(JSON.stringify(file, null, 2));
    expect(store().localComponents).toEqual([record]);
  });

  it("a failed write returns null and leaves the list alone", async () => {
    host.failWith("fs.writeTextFile", "disk full");
    expect(await store().addComponent("X", "", "basic")).toBeNull();
    expect(store().localComponents).toEqual([]);
  });

  it("update keeps member positions, unknown members and empty changes; sets updatedAt", async () => {
    const record = (await store().addComponent("Keep", "d", "basic", SCHEMA))!;
    const path = `${DIR}/${record.id}.json`;
    const stored = JSON.parse(host.fileText(path)!);
    stored.info = { extra: 1, ...stored.info, updatedAt: "2000-01-01" };
    host.seedFile(path, JSON.stringify(stored));
    const updated = await store().updateComponent(record.id, {
      name: "",
      schema: [1, 2],
      tags: [],
    });
    const file = fileOf(record.id);
    expect(Object.keys(file.info)).toEqual(["extra", ...Object.keys(stored.info).slice(1)]);
    expect(file.info.name).toBe("Keep");
    expect(file.info.updatedAt).not.toBe("2000-01-01");
    expect(file.schema).toEqual([1, 2]);
    expect(store().getComponentById(record.id)).toEqual(updated);
    await store().updateComponent(record.id, { schema: null });
    expect(fileOf(record.id).schema).toEqual([1, 2]);
  });

  it("update of a missing file and delete of a missing file change nothing", async () => {
    const record = (await store().addComponent("Gone", "", "basic"))!;
    host.seedFile(`${DIR}/${record.id}.json`, "");
    await host.transport({ cmd: "fs.remove", args: { path: `${DIR}/${record.id}.json` } });
    expect(await store().updateComponent(record.id, { name: "New" })).toBeNull();
    expect(await store().deleteComponent(record.id)).toBe(false);
    expect(store().localComponents).toHaveLength(1);
  });

  it.each([
    ["a path out of the folder", "../settings"],
    ["a component id with a path after it", `${ID_A}.json/../../settings`],
  ])("delete refuses %s", async (_case, id) => {
    host.seedFile(`${MEMORY_APP_DATA}/settings.json`, "{}");
    expect(await store().deleteComponent(id)).toBe(false);
    expect(host.fileText(`${MEMORY_APP_DATA}/settings.json`)).toBe("{}");
  });
});
