// Mounted while a vault is open: listens for changes other programs make to
// it, shows the short notices they cause and, when the engine stopped writing
// the vault because pages vanished en masse, the banner with the user's choice.
import { useEffect } from "react";
import { useTexts } from "../i18n/i18nContext";
import { outsideService } from "../services/outsideService";
import { selectCurrentVault, useVaultStore } from "../stores/vaultStore";
import { applyOutsideChange, refreshOffers } from "./applyOutsideChange";
import { acceptVanishedPages, restoreVanishedPages } from "./outsideActions";
import { useOutsideStore } from "./useOutsideStore";

/** How long a notice stays. */
const NOTICE_MS = 6000;

function useOutsideChangeListener(vaultPath: string | null) {
  useEffect(() => {
    if (!vaultPath) return;
    let stop: (() => void) | null = null;
    let stopped = false;
    void outsideService
      .onOutsideChange((change) => void applyOutsideChange(change))
      .then((unlisten) => {
        if (stopped) unlisten();
        else stop = unlisten;
      });
    void refreshOffers(vaultPath);
    return () => {
      stopped = true;
      stop?.();
      useOutsideStore.getState().setOffers([], []);
      useOutsideStore.getState().setWritesHeld(false);
    };
  }, [vaultPath]);
}

function Notices() {
  const notices = useOutsideStore((s) => s.notices);
  const dismiss = useOutsideStore((s) => s.dismissNotice);
  useEffect(() => {
    if (notices.length === 0) return;
    const timer = setTimeout(() => dismiss(notices[0].id), NOTICE_MS);
    return () => clearTimeout(timer);
  }, [notices, dismiss]);
  if (notices.length === 0) return null;
  return (
    <div className="pointer-events-none fixed bottom-4 right-4 z-50 flex max-w-sm flex-col gap-2">
      {notices.map((notice) => (
        <div
          key={notice.id}
          role="status"
          data-testid="outside-notice"
          className="rounded-md border border-border bg-background px-3 py-2 text-sm shadow-md"
        >
          {notice.text}
        </div>
      ))}
    </div>
  );
}

function WritesHeldBanner() {
  const { t } = useTexts();
  const held = useOutsideStore((s) => s.writesHeld);
  if (!held) return null;
  return (
    <div
      role="alert"
      data-testid="writes-held-banner"
      className="fixed inset-x-0 top-11 z-50 mx-auto flex max-w-2xl flex-col gap-2 rounded-md border border-amber-500 bg-amber-50 px-4 py-3 text-sm text-amber-900 shadow-md dark:bg-amber-950 dark:text-amber-100"
    >
      <strong>{t.outside.writesHeldTitle}</strong>
      <span>{t.outside.writesHeldBody}</span>
      <div className="flex gap-2">
        <button
          type="button"
          className="rounded bg-amber-600 px-3 py-1 text-white"
          onClick={() => void restoreVanishedPages()}
        >
          {t.outside.restore}
        </button>
        <button
          type="button"
          className="rounded border border-amber-600 px-3 py-1"
          onClick={() => void acceptVanishedPages()}
        >
          {t.outside.accept}
        </button>
      </div>
    </div>
  );
}

export function OutsideChanges() {
  const vault = useVaultStore(selectCurrentVault);
  useOutsideChangeListener(vault?.path ?? null);
  return (
    <>
      <WritesHeldBanner />
      <Notices />
    </>
  );
}
