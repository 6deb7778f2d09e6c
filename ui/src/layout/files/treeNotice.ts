// One line of feedback under the file tree: a folder-limit warning after an
// item was created anyway, or a rename or move the engine refused. It stays
// a few seconds; a newer notice replaces it.
import { create } from "zustand";

export interface TreeNotice {
  text: string;
  tone: "warning" | "error";
}

const SHOWN_MS = 4000;
let timer: ReturnType<typeof setTimeout> | undefined;

export const useTreeNotice = create<{ notice: TreeNotice | null }>()(() => ({ notice: null }));

export function showTreeNotice(text: string, tone: TreeNotice["tone"]): void {
  clearTimeout(timer);
  useTreeNotice.setState({ notice: { text, tone } });
  timer = setTimeout(() => useTreeNotice.setState({ notice: null }), SHOWN_MS);
}
