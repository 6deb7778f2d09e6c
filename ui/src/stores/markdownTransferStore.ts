// The one Markdown export or import running at a time: its progress, the
// way to cancel it, and its report once done, shown by the transfer dialog.
import { create } from "zustand";
import type { ExportReport } from "../markdown/exportMarkdown";
import type { ImportReport } from "../markdown/importMarkdown";
import type { TransferProgress } from "../markdown/transferPool";

export type TransferReport =
  { kind: "export"; report: ExportReport } | { kind: "import"; report: ImportReport };

export interface MarkdownTransferState {
  running: "export" | "import" | null;
  progress: TransferProgress | null;
  finished: TransferReport | null;
  controller: AbortController | null;
  /** The signal of the new transfer, or null while another one runs. */
  start(kind: "export" | "import"): AbortSignal | null;
  setProgress(progress: TransferProgress): void;
  finish(report: TransferReport): void;
  cancel(): void;
  dismiss(): void;
}

const idle = { running: null, progress: null, finished: null, controller: null } as const;

export const useMarkdownTransferStore = create<MarkdownTransferState>()((set, get) => ({
  ...idle,
  start: (kind) => {
    if (get().running) return null;
    const controller = new AbortController();
    set({ running: kind, progress: null, finished: null, controller });
    return controller.signal;
  },
  setProgress: (progress) => set({ progress }),
  finish: (report) => set({ running: null, controller: null, finished: report }),
  cancel: () => get().controller?.abort(),
  dismiss: () => set(idle),
}));
