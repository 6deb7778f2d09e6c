// The right side of the picker when no form is shown: logo, greeting, the
// dev-version notice, the create and open buttons, and the footer with the
// language, settings and about buttons.
import type { ReactNode } from "react";
import { FolderOpen, Info, Plus, Settings, TriangleAlert } from "lucide-react";
import { useTexts } from "../../i18n/i18nContext";
import { IconButton } from "../../layout/controls/IconButton";
import { useSettingsStore } from "../../stores/settingsStore";
import { PRODUCT_NAME } from "../about/AboutDialog";
import { LanguageMenu } from "../LanguageMenu";
import { ErrorBox } from "./ErrorBox";

function BigButton({
  icon,
  title,
  description,
  onClick,
}: {
  icon: ReactNode;
  title: string;
  description: string;
  onClick(): void;
}) {
  return (
    <button
      type="button"
      onClick={onClick}
      className="flex w-full items-center gap-3 rounded-lg border border-neutral-200 bg-white px-3 py-2 text-left transition-colors hover:border-[#7f6df2]/50 hover:bg-neutral-50 dark:border-[#333] dark:bg-[#252525] dark:hover:bg-[#2b2b2b]"
    >
      {icon}
      <span className="min-w-0">
        <span className="block text-sm font-medium text-neutral-800 dark:text-[#dcddde]">
          {title}
        </span>
        <span className="block truncate text-xs text-neutral-500 dark:text-[#888]">
          {description}
        </span>
      </span>
    </button>
  );
}

export function WelcomePanel({
  error,
  onCreate,
  onOpen,
  onAbout,
}: {
  error: string | null;
  onCreate(): void;
  onOpen(): void;
  onAbout(): void;
}) {
  const { t } = useTexts();
  const openSettings = useSettingsStore((s) => s.openSettings);
  return (
    <div className="flex w-full flex-col gap-2.5">
      <div className="flex flex-col items-center text-center">
        <img src="/logo.png" alt={PRODUCT_NAME} width={80} height={80} className="h-20 w-20" />
        <h1 className="mt-1 text-base font-semibold text-neutral-900 dark:text-[#dcddde]">
          {t.vault.welcome}
        </h1>
        <p className="text-xs text-neutral-500 dark:text-[#888]">{t.vault.welcomeDesc}</p>
      </div>
      <div className="flex items-start gap-2 rounded-md border border-amber-200 bg-amber-50 px-2.5 py-1.5 text-amber-700 dark:border-amber-500/30 dark:bg-amber-500/10 dark:text-amber-400">
        <TriangleAlert size={13} className="mt-0.5 shrink-0" aria-hidden="true" />
        <div className="text-[11px] leading-4">
          <span className="font-medium">{t.vault.devWarning}</span>
          <span className="opacity-80"> · {t.vault.devWarningDesc}</span>
        </div>
      </div>
      <ErrorBox message={error} />
      <BigButton
        onClick={onCreate}
        title={t.vault.createNew}
        description={t.vault.createNewDesc}
        icon={
          <span className="flex h-8 w-8 shrink-0 items-center justify-center rounded-lg bg-[#7f6df2] text-white">
            <Plus size={18} aria-hidden="true" />
          </span>
        }
      />
      <BigButton
        onClick={onOpen}
        title={t.vault.openExisting}
        description={t.vault.openExistingDesc}
        icon={
          <span className="flex h-8 w-8 shrink-0 items-center justify-center rounded-lg bg-neutral-100 text-neutral-600 dark:bg-[#333] dark:text-[#dcddde]">
            <FolderOpen size={18} aria-hidden="true" />
          </span>
        }
      />
      <footer className="flex items-center justify-between">
        <LanguageMenu />
        <div className="flex items-center gap-1">
          <IconButton icon={Settings} title={t.common.settings} onClick={() => openSettings()} />
          <IconButton icon={Info} title={t.common.about} onClick={onAbout} />
        </div>
      </footer>
    </div>
  );
}
