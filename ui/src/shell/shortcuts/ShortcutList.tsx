// The grouped list of every shortcut, in the interface language: shown in
// the shortcut dialog and in the editor settings.
import { Fragment } from "react";
import { useTexts } from "../../i18n/i18nContext";
import { SHORTCUT_GROUPS } from "./shortcutCatalogue";

export function ShortcutList() {
  const { t } = useTexts();
  const texts = t.shortcutList;
  return (
    <div className="flex flex-col gap-4" data-testid="shortcut-list">
      {SHORTCUT_GROUPS.map((group) => (
        <section key={group.id} aria-labelledby={`shortcut-group-${group.id}`}>
          <h3 id={`shortcut-group-${group.id}`} className="mb-1 text-sm font-semibold">
            {texts.groups[group.id]}
          </h3>
          <dl className="grid grid-cols-[1fr_auto] gap-x-4 gap-y-1 text-sm">
            {group.entries.map((entry) => (
              <Fragment key={entry.action}>
                <dt className="text-muted-foreground">
                  {texts.actions[entry.action as keyof typeof texts.actions]}
                </dt>
                <dd className="flex flex-wrap justify-end gap-1">
                  {entry.keys.map((keys) => (
                    <kbd
                      key={keys}
                      className="rounded border border-border bg-muted px-1.5 py-0.5 font-mono text-xs text-foreground"
                    >
                      {keys}
                    </kbd>
                  ))}
                </dd>
              </Fragment>
            ))}
          </dl>
        </section>
      ))}
    </div>
  );
}
