// The create form of the picker: a name, a folder chosen with Browse, and the
// create button, enabled once both are given.
import { useTexts } from "../../i18n/i18nContext";
import { ErrorBox } from "./ErrorBox";
import type { CreateForm } from "./useVaultPicker";

export function CreateVaultForm({
  form,
  error,
  onChange,
  onBrowse,
  onCancel,
  onCreate,
}: {
  form: CreateForm;
  error: string | null;
  onChange(form: CreateForm): void;
  onBrowse(): void;
  onCancel(): void;
  onCreate(): void;
}) {
  const { t } = useTexts();
  const ready = form.location !== null && form.name.trim() !== "";
  const label = "mb-1 block text-xs font-medium text-neutral-600 dark:text-[#888]";
  return (
    <form
      className="flex w-full flex-col gap-4 rounded-lg border border-neutral-200 bg-white p-5 shadow-sm dark:border-[#333] dark:bg-[#252525]"
      onSubmit={(event) => {
        event.preventDefault();
        if (ready) onCreate();
      }}
    >
      <h2 className="text-base font-semibold text-neutral-900 dark:text-[#dcddde]">
        {t.vault.createTitle}
      </h2>
      <div>
        <label htmlFor="new-vault-name" className={label}>
          {t.vault.vaultName}
        </label>
        <input
          id="new-vault-name"
          autoFocus
          value={form.name}
          placeholder={t.vault.vaultNamePlaceholder}
          onChange={(event) => onChange({ ...form, name: event.currentTarget.value })}
          className="w-full rounded-md border border-neutral-200 bg-white px-3 py-1.5 text-sm text-neutral-800 outline-none placeholder:text-neutral-400 focus:border-[#7f6df2] dark:border-[#404040] dark:bg-[#2b2b2b] dark:text-[#dcddde] dark:placeholder:text-[#666]"
        />
      </div>
      <div>
        <span className={label}>{t.vault.location}</span>
        <div className="flex items-center gap-2">
          <span
            data-testid="new-vault-location"
            title={form.location ?? undefined}
            className="min-w-0 flex-1 truncate rounded-md bg-neutral-100 px-3 py-1.5 text-xs text-neutral-600 dark:bg-[#2b2b2b] dark:text-[#888]"
          >
            {form.location ?? t.vault.notSelected}
          </span>
          <button
            type="button"
            onClick={onBrowse}
            className="shrink-0 rounded-md border border-neutral-200 px-3 py-1.5 text-xs text-neutral-700 transition-colors hover:bg-neutral-100 dark:border-[#404040] dark:text-[#dcddde] dark:hover:bg-[#383838]"
          >
            {t.common.browse}
          </button>
        </div>
      </div>
      <ErrorBox message={error} />
      <div className="flex justify-end gap-2">
        <button
          type="button"
          onClick={onCancel}
          className="rounded-md px-4 py-1.5 text-sm text-neutral-600 transition-colors hover:bg-neutral-100 dark:text-[#888] dark:hover:bg-[#383838]"
        >
          {t.common.cancel}
        </button>
        <button
          type="submit"
          disabled={!ready}
          className="rounded-md bg-[#7f6df2] px-4 py-1.5 text-sm text-white transition-colors hover:bg-[#6b5ce7] disabled:cursor-not-allowed disabled:opacity-50"
        >
          {t.common.create}
        </button>
      </div>
    </form>
  );
}
