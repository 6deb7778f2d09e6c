import { describe, expect, it } from "vitest";
import { buildExportDocument, exportFileName, parseTags } from "./exportDocument";

describe("export file name", () => {
  it.each([
    ["  Card  ", "Card.json"],
    ["a/b", "a_b.json"],
    ["a\\b", "a_b.json"],
    ["../../etc/passwd", "_.._etc_passwd.json"],
    ['x:*?"<>|y', "x_______y.json"],
    ["tab\there", "tab_here.json"],
    ["..", "component.json"],
    ["", "component.json"],
    ["卡片", "卡片.json"],
  ])("%j → %j", (name, expected) => expect(exportFileName(name)).toBe(expected));
});

it("export document: keys in order, blank author becomes Developer, tags parsed", () => {
  const document = buildExportDocument(
    {
      name: " N ",
      description: " d ",
      category: "basic",
      icon: "Box",
      version: "2.0.0",
      author: "  ",
      tags: parseTags(" a, ,b ,"),
    },
    { element: "div" },
    new Date("2026-01-02T03:04:05.006Z"),
  );
  expect(Object.keys(document)).toEqual(["version", "exportedAt", "component"]);
  expect(Object.keys(document.component.info)).toEqual([
    "name",
    "description",
    "category",
    "type",
    "icon",
    "version",
    "author",
    "source",
    "tags",
    "createdAt",
    "updatedAt",
  ]);
  expect(document.component.info).toMatchObject({
    name: "N",
    description: "d",
    author: "Developer",
    tags: ["a", "b"],
  });
  expect(document.exportedAt).toBe("2026-01-02T03:04:05.006Z");
});
