// The editor's From Template drop-down: every preset, one line each.
import { clsx } from "clsx";
import { ChevronDown } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useTexts } from "../../i18n/i18nContext";
import { iconByName } from "../shared/iconByName";
import { componentTemplates } from "../templates/componentTemplates";

export function FromTemplateMenu({ onChoose }: { onChoose(text: string): void }) {
  const { t } = useTexts();
  const [open, setOpen] = useState(false);
  const frame = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return;
    const onMouseDown = (event: MouseEvent) => {
      if (!frame.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener("mousedown", onMouseDown);
    return () => document.removeEventListener("mousedown", onMouseDown);
  }, [open]);

  return (
    <div ref={frame} className="relative">
      <button
        type="button"
        aria-expanded={open}
        onClick={() => setOpen(!open)}
        className="inline-flex items-center gap-1 rounded-md border border-border px-2.5 py-1 text-sm hover:bg-accent"
      >
        {t.developerTools.editor.fromTemplate}
        <ChevronDown
          size={14}
          aria-hidden="true"
          className={clsx("transition-transform", open && "rotate-180")}
        />
      </button>
      {open && (
        <div
          role="listbox"
          className="absolute left-0 top-full z-20 mt-1 h-80 w-64 overflow-y-auto rounded-md border border-border bg-popover p-1 text-popover-foreground shadow-lg"
        >
          {componentTemplates.map((template) => {
            const Icon = iconByName(template.icon);
            return (
              <button
                key={template.id}
                type="button"
                role="option"
                aria-selected={false}
                onClick={() => {
                  onChoose(JSON.stringify(template.schema, null, 2));
                  setOpen(false);
                }}
                className="flex w-full items-center gap-2 rounded px-2 py-1.5 text-left hover:bg-accent"
              >
                <Icon size={14} aria-hidden="true" className="shrink-0 text-muted-foreground" />
                <span className="shrink-0 truncate text-sm">{template.name}</span>
                <span className="truncate text-xs text-muted-foreground">
                  {template.description}
                </span>
              </button>
            );
          })}
        </div>
      )}
    </div>
  );
}
