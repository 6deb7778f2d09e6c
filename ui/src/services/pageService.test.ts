import { describe, expect, it } from "vitest";
import type { SchemaComponent } from "../engine/model";
import {
  describeWrapperOperations,
  withEngineTestBridge,
  type WrapperCase,
} from "./engineTestBridge";
import { pageService } from "./pageService";

const VAULT = "/home/tester/Notes";
const content: SchemaComponent = { element: "div", id: "root", children: [] };

const context = withEngineTestBridge();

const operations: WrapperCase[] = [
  [
    () => pageService.createPage(VAULT, "T", { icon: "Star", parentId: "f", content }),
    "page.createPage",
    { vaultPath: VAULT, title: "T", options: { icon: "Star", parentId: "f", content } },
    null,
    "Failed to create page:",
  ],
  [
    () => pageService.loadPage(VAULT, "p"),
    "page.loadPage",
    { vaultPath: VAULT, pageId: "p" },
    null,
    "Failed to load page:",
  ],
  [
    () => pageService.savePage(VAULT, "p", content, { title: "New" }),
    "page.savePage",
    { vaultPath: VAULT, pageId: "p", content, options: { title: "New" } },
    false,
    "Failed to save page:",
  ],
  [
    () => pageService.savePage(VAULT, "p", content),
    "page.savePage",
    { vaultPath: VAULT, pageId: "p", content },
    false,
    "Failed to save page:",
  ],
  [
    () => pageService.deletePage(VAULT, "p"),
    "page.deletePage",
    { vaultPath: VAULT, pageId: "p" },
    false,
    "Failed to delete page:",
  ],
  [
    () => pageService.createFolder(VAULT, "F", { parentId: "g" }),
    "page.createFolder",
    { vaultPath: VAULT, name: "F", options: { parentId: "g" } },
    null,
    "Failed to create folder:",
  ],
  [
    () => pageService.loadLinkIndex(VAULT),
    "page.loadLinkIndex",
    { vaultPath: VAULT },
    {},
    "Failed to load link index:",
  ],
  [
    () => pageService.saveLinkIndex(VAULT, {}),
    "page.saveLinkIndex",
    { vaultPath: VAULT, linkIndex: {} },
    undefined,
    "Failed to save link index:",
  ],
  [
    () => pageService.updateLinkIndex(VAULT, "p", "T", content),
    "page.updateLinkIndex",
    { vaultPath: VAULT, pageId: "p", title: "T", content },
    undefined,
    "Failed to update link index:",
  ],
  [
    () => pageService.removeFromLinkIndex(VAULT, "p"),
    "page.removeFromLinkIndex",
    { vaultPath: VAULT, pageId: "p" },
    undefined,
    "Failed to remove from link index:",
  ],
];

describeWrapperOperations("pageService", operations, context);

describe("createPage without content", () => {
  function sentContent(call: number): SchemaComponent {
    const options = context.bridge.calls[call].args.options as { content: SchemaComponent };
    return options.content;
  }

  it("supplies a root container holding one empty text block and no title, with fresh ids", async () => {
    await pageService.createPage(VAULT, "First");
    await pageService.createPage(VAULT, "Second", { parentId: "f" });

    const first = sentContent(0);
    expect(first).toMatchObject({
      element: "div",
      children: [{ element: "div", props: { contentEditable: true }, data: { content: "" } }],
    });
    expect(first.children).toHaveLength(1);
    const second = sentContent(1);
    const uuid = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
    expect(first.id).toMatch(uuid);
    expect(second.id).not.toBe(first.id);
    expect(context.bridge.calls[1].args.options).toMatchObject({ parentId: "f" });
  });
});
