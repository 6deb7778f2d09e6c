// What the command-line folder (`vantelo PATH`) asks of the vault picker when
// it could not simply be opened: the create form prefilled with a folder that
// is not a vault yet, or an error naming the path. The picker reads the
// request when it is shown and consumes it.
import { create } from "zustand";
import { fillPlaceholder } from "../../i18n/resolveTextKey";
import type { Dictionary } from "../../i18n/translations";

export type LaunchErrorReason =
  "missing" | "unreachable" | "outOfScope" | "notFolder" | "openElsewhere" | "openFailed";

export type LaunchRequest =
  | { kind: "create"; path: string; name: string }
  | { kind: "error"; reason: LaunchErrorReason; path: string; detail?: string };

interface LaunchRequestState {
  request: LaunchRequest | null;
  setRequest(request: LaunchRequest | null): void;
  /** The pending request, cleared so that showing the picker again starts fresh. */
  consume(): LaunchRequest | null;
}

export const useLaunchRequestStore = create<LaunchRequestState>()((set, get) => ({
  request: null,
  setRequest: (request) => set({ request }),
  consume: () => {
    const { request } = get();
    if (request) set({ request: null });
    return request;
  },
}));

export const selectLaunchRequest = (s: LaunchRequestState) => s.request;

const errorKeys = {
  missing: "launchPathMissing",
  unreachable: "launchPathUnreachable",
  outOfScope: "launchPathOutOfScope",
  notFolder: "launchPathNotFolder",
  openElsewhere: "launchPathOpenElsewhere",
  openFailed: "launchPathOpenFailed",
} as const satisfies Record<LaunchErrorReason, keyof Dictionary["vault"]>;

/** The picker's error text for a launch request that failed, naming the path. */
export function launchErrorText(
  t: Dictionary,
  request: Extract<LaunchRequest, { kind: "error" }>,
): string {
  const text = fillPlaceholder(t.vault[errorKeys[request.reason]], "path", request.path);
  return fillPlaceholder(text, "error", request.detail ?? "");
}
