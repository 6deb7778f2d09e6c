// The about dialog of the vault picker: product name, version and a short
// description over the dimmed window.
import * as Dialog from "@radix-ui/react-dialog";
import { useTexts } from "../../i18n/i18nContext";

export const PRODUCT_NAME = "Vantelo";
const VERSION = "0.1.0 Beta";

export function AboutDialog({ open, onClose }: { open: boolean; onClose(): void }) {
  const { t } = useTexts();
  return (
    <Dialog.Root open={open} onOpenChange={(isOpen) => !isOpen && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 rounded-[10px] bg-black/50" />
        <Dialog.Content
          aria-describedby={undefined}
          className="fixed left-1/2 top-1/2 z-50 flex max-h-[calc(100vh-32px)] w-80 max-w-[calc(100vw-32px)] -translate-x-1/2 -translate-y-1/2 flex-col items-center overflow-y-auto rounded-xl bg-white p-6 text-center shadow-2xl outline-none dark:bg-[#1e1e1e]"
        >
          <div
            aria-hidden="true"
            className="flex h-16 w-16 items-center justify-center rounded-2xl bg-[#7f6df2] text-3xl font-bold text-white"
          >
            {PRODUCT_NAME[0]}
          </div>
          <Dialog.Title className="mt-4 text-lg font-semibold text-neutral-900 dark:text-[#dcddde]">
            {PRODUCT_NAME}
          </Dialog.Title>
          <p className="mt-1 text-xs text-neutral-500 dark:text-[#888]">
            {t.aboutDialog.version} {VERSION}
          </p>
          <p className="mt-3 text-sm text-neutral-600 dark:text-[#aaa]">
            {t.aboutDialog.description}
          </p>
          <p className="mt-3 text-[11px] text-neutral-400 dark:text-[#666]">
            {t.aboutDialog.copyright}
          </p>
          <Dialog.Close className="mt-5 rounded-md bg-neutral-100 px-5 py-1.5 text-sm text-neutral-700 transition-colors hover:bg-neutral-200 dark:bg-[#2b2b2b] dark:text-[#dcddde] dark:hover:bg-[#383838]">
            {t.common.close}
          </Dialog.Close>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
