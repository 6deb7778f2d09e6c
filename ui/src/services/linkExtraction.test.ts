import { describe, expect, it } from "vitest";
import type { SchemaComponent } from "../engine/model";
import { pageService } from "./pageService";
import type { Link } from "./types";
import sharedCases from "../../../core/tests/vault/extract_links_cases.json";

// The same table the storage engine's extraction is tested against.
interface LinkCase {
  name: string;
  pageId: string;
  content: SchemaComponent;
  /** "<now>" stands for the time of extraction. */
  links: Link[];
}
const cases = sharedCases as LinkCase[];

describe("extractLinks", () => {
  it.each(cases.map((entry) => [entry.name, entry] as const))("%s", (_name, entry) => {
    const before = new Date().toISOString();
    const links = pageService.extractLinks(entry.content, entry.pageId);
    const after = new Date().toISOString();

    const expected = entry.links.map((link, i) => {
      if (link.createdAt !== "<now>") return link;
      const createdAt = links[i]?.createdAt ?? "";
      expect(createdAt >= before && createdAt <= after).toBe(true);
      return { ...link, createdAt };
    });
    expect(links).toStrictEqual(expected);
  });
});
