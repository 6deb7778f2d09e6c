// Unlinked mentions of a page: pages whose text holds its title without
// linking to it. Candidates come from the search index (a query on the
// title), each snippet is then checked with the script-aware edges of
// findMention. Pages that already link to the page are left out.
import { useEffect, useState } from "react";
import { searchPages } from "../services/searchService";
import { findMention } from "./mentions";

const CANDIDATES = 200;

export interface Mention {
  pageId: string;
  title: string;
  text: string;
  span: [number, number];
  blockIndex: number;
}

export function useUnlinkedMentions(
  vaultPath: string | undefined,
  pageId: string | null,
  title: string,
  linkingPageIds: ReadonlySet<string>,
  enabled: boolean,
): Mention[] | null {
  const [mentions, setMentions] = useState<{ key: string; found: Mention[] } | null>(null);
  const key = `${pageId ?? ""}\n${title}`;
  useEffect(() => {
    if (!enabled || !vaultPath || !pageId) return;
    let current = true;
    void searchPages({ vaultPath, query: title, limit: CANDIDATES }).then((reply) => {
      if (!current) return;
      const found: Mention[] = [];
      for (const result of reply.results) {
        if (result.pageId === pageId || linkingPageIds.has(result.pageId)) continue;
        for (const snippet of result.snippets) {
          const span = findMention(snippet.text, title);
          if (!span) continue;
          found.push({
            pageId: result.pageId,
            title: result.title,
            text: snippet.text,
            span,
            blockIndex: snippet.blockIndex,
          });
        }
      }
      setMentions({ key, found });
    });
    return () => {
      current = false;
    };
  }, [vaultPath, pageId, title, key, linkingPageIds, enabled]);
  return enabled && mentions?.key === key ? mentions.found : null;
}
