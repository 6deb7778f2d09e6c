import { describe, expect, it } from "vitest";
import en from "../../i18n/locales/en.json";
import zh from "../../i18n/locales/zh.json";
import { defaultSettings } from "../../settings/settingsModel";
import { checkNewFolder, checkNewPage, folderDepth, formatLimitMessage } from "./folderLimits";
import { runWithin } from "../../testing/runWithin";
import { folder, page } from "./testTree";

// d1 > d2 > d3 (depths 1, 2, 3); "lost" has a missing parent; x and y are each
// other's parent.
const folders = [
  folder("d1"),
  folder("d2", { parentId: "d1" }),
  folder("d3", { parentId: "d2" }),
  folder("lost", { parentId: "gone" }),
  folder("x", { parentId: "y" }),
  folder("y", { parentId: "x" }),
];
const on = { ...defaultSettings.files, enableFolderLimits: true };

describe("folder depth", () => {
  it.each([
    [null, 0],
    ["d1", 1],
    ["d3", 3],
    ["lost", 1],
    ["missing", 1],
    ["x", 2],
    ["y", 2],
  ])("%s has depth %i", { timeout: 2000 }, (id, depth) => {
    expect(runWithin(1000, () => folderDepth(id, folders))).toBe(depth);
  });
});

describe("new folder limits", () => {
  it.each([
    ["limits off", "d3", { ...defaultSettings.files, maxFolderDepth: 1 }, { allowed: true }],
    ["at the root, depth 1 of 2", null, { ...on, maxFolderDepth: 2 }, { allowed: true }],
    ["in a depth-1 folder, depth 2 of 2", "d1", { ...on, maxFolderDepth: 2 }, { allowed: true }],
    [
      "in a depth-2 folder, depth 3 of 2",
      "d2",
      { ...on, maxFolderDepth: 2 },
      { allowed: false, error: "depthLimitExceeded:2" },
    ],
    [
      "warn mode goes on with a warning",
      "d2",
      { ...on, maxFolderDepth: 2, folderLimitBehavior: "warn" as const },
      { allowed: true, warning: "depthLimitExceeded:2" },
    ],
    ["depth 0 means no limit", "d3", { ...on, maxFolderDepth: 0 }, { allowed: true }],
    ["subfolders below the limit", "d1", { ...on, maxSubfoldersPerFolder: 2 }, { allowed: true }],
    [
      "subfolders at the limit",
      "d1",
      { ...on, maxSubfoldersPerFolder: 1 },
      { allowed: false, error: "subfoldersLimitExceeded:1" },
    ],
    [
      "the root counts its own folders",
      null,
      { ...on, maxSubfoldersPerFolder: 1 },
      { allowed: false, error: "subfoldersLimitExceeded:1" },
    ],
    ["subfolders 0 means no limit", null, { ...on, maxSubfoldersPerFolder: 0 }, { allowed: true }],
  ])("%s", (_case, parent, settings, expected) => {
    expect(checkNewFolder(parent, folders, settings)).toEqual(expected);
  });
});

describe("new page limits", () => {
  const pages = [page("a", { parentId: "d1" }), page("b", { parentId: "d1" }), page("r")];
  it.each([
    ["limits off", "d1", { ...defaultSettings.files, maxNotesPerFolder: 1 }, { allowed: true }],
    ["one below the limit", "d1", { ...on, maxNotesPerFolder: 3 }, { allowed: true }],
    [
      "at the limit",
      "d1",
      { ...on, maxNotesPerFolder: 2 },
      { allowed: false, error: "notesLimitExceeded:2" },
    ],
    [
      "warn at the limit",
      "d1",
      { ...on, maxNotesPerFolder: 2, folderLimitBehavior: "warn" as const },
      { allowed: true, warning: "notesLimitExceeded:2" },
    ],
    [
      "the root counts its own pages",
      null,
      { ...on, maxNotesPerFolder: 1 },
      { allowed: false, error: "notesLimitExceeded:1" },
    ],
    ["0 means no limit", "d1", { ...on, maxNotesPerFolder: 0 }, { allowed: true }],
    ["an empty folder", "d2", { ...on, maxNotesPerFolder: 1 }, { allowed: true }],
  ])("%s", (_case, parent, settings, expected) => {
    expect(checkNewPage(parent, pages, settings)).toEqual(expected);
  });
});

describe("limit messages", () => {
  it.each([
    ["depthLimitExceeded:2", zh.files, "已达到最大嵌套层级（2 层）"],
    ["notesLimitExceeded:50", en.files, "Max notes per folder reached (50)"],
    ["subfoldersLimitExceeded:20", en.files, "Max subfolders per folder reached (20)"],
    ["unknownKey:3", en.files, "unknownKey:3"],
  ])("%s", (text, texts, expected) => {
    expect(formatLimitMessage(text, texts)).toBe(expected);
  });
});
