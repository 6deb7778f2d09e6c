// Results as the user types: one query about 60 ms after the last keystroke;
// only the newest query's answer is shown (the host stops superseded ones).
// While the index is still being built the query is asked again every
// second, so results and the "indexing n of n" line follow the build.
import { useEffect, useRef, useState } from "react";
import { EMPTY_REPLY, searchPages, type SearchReply } from "../services/searchService";

export const SEARCH_DEBOUNCE_MS = 60;
const REFRESH_WHILE_INDEXING_MS = 1000;
const RESULT_LIMIT = 20;

export function useSearchResults(
  vaultPath: string | undefined,
  query: string,
  folderId: string | undefined,
): SearchReply {
  const [reply, setReply] = useState<SearchReply>(EMPTY_REPLY);
  const latest = useRef(0);
  const asking = vaultPath !== undefined && query.trim() !== "";

  useEffect(() => {
    if (!vaultPath || query.trim() === "") {
      latest.current += 1;
      return;
    }
    let timer: ReturnType<typeof setTimeout>;
    const ask = (delay: number) => {
      timer = setTimeout(() => {
        const asked = ++latest.current;
        void searchPages({ vaultPath, query, folderId, limit: RESULT_LIMIT }).then((answer) => {
          if (asked !== latest.current || answer.cancelled) return;
          setReply(answer);
          if (!answer.complete) ask(REFRESH_WHILE_INDEXING_MS);
        });
      }, delay);
    };
    ask(SEARCH_DEBOUNCE_MS);
    return () => {
      clearTimeout(timer);
      latest.current += 1;
    };
  }, [vaultPath, query, folderId]);

  // The previous answer stays while the next one is on its way.
  return asking ? reply : EMPTY_REPLY;
}
