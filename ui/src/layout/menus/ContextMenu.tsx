// A floating menu at the pointer over a transparent layer that covers the
// window; a click on the layer (or Escape) closes the menu.
import { clsx } from "clsx";
import { useEffect, useState, type ReactNode } from "react";
import type { LucideIcon } from "lucide-react";
import { ChevronRight } from "lucide-react";

export interface MenuPosition {
  x: number;
  y: number;
}

export function ContextMenu({
  position,
  onClose,
  children,
  minWidth = 160,
}: {
  position: MenuPosition;
  onClose(): void;
  children: ReactNode;
  minWidth?: number;
}) {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") onClose();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [onClose]);
  // Kept inside the window so a menu opened near an edge stays readable.
  const left = Math.max(0, Math.min(position.x, window.innerWidth - minWidth - 8));
  const top = Math.max(0, Math.min(position.y, window.innerHeight - 200));
  return (
    <>
      <div
        className="fixed inset-0 z-40"
        data-testid="menu-layer"
        onClick={onClose}
        onContextMenu={(event) => {
          event.preventDefault();
          onClose();
        }}
      />
      <div
        role="menu"
        className="fixed z-50 rounded-md border border-border bg-popover py-1 text-sm text-popover-foreground shadow-lg"
        style={{ left, top, minWidth }}
      >
        {children}
      </div>
    </>
  );
}

export function MenuItem({
  icon: Icon,
  label,
  onSelect,
  danger = false,
  disabled = false,
  iconClassName,
}: {
  icon: LucideIcon;
  label: string;
  onSelect(): void;
  danger?: boolean;
  disabled?: boolean;
  iconClassName?: string;
}) {
  return (
    <button
      type="button"
      role="menuitem"
      disabled={disabled}
      onClick={onSelect}
      className={clsx(
        "flex w-full items-center gap-2 px-3 py-1.5 text-left hover:bg-black/5 focus-visible:bg-black/5 focus-visible:outline-none dark:hover:bg-white/10 dark:focus-visible:bg-white/10",
        danger && "text-red-600 dark:text-red-400",
        disabled && "cursor-not-allowed opacity-50",
      )}
    >
      <Icon size={14} aria-hidden="true" className={iconClassName} />
      <span className="flex-1 truncate">{label}</span>
    </button>
  );
}

export function MenuDivider() {
  return <div role="separator" className="my-1 h-px bg-border" />;
}

/** An entry that opens a submenu to its right while the pointer is over it. */
export function SubMenu({
  icon: Icon,
  label,
  children,
  disabled = false,
}: {
  icon: LucideIcon;
  label: string;
  children: ReactNode;
  disabled?: boolean;
}) {
  const [open, setOpen] = useState(false);
  return (
    <div
      className="relative"
      onMouseEnter={() => setOpen(!disabled)}
      onMouseLeave={() => setOpen(false)}
    >
      <button
        type="button"
        role="menuitem"
        aria-haspopup="menu"
        aria-expanded={open}
        disabled={disabled}
        onClick={() => setOpen(!disabled)}
        className={clsx(
          "flex w-full items-center gap-2 px-3 py-1.5 text-left hover:bg-black/5 dark:hover:bg-white/10",
          disabled && "cursor-not-allowed opacity-50",
        )}
      >
        <Icon size={14} aria-hidden="true" />
        <span className="flex-1 truncate">{label}</span>
        <ChevronRight size={14} aria-hidden="true" />
      </button>
      {open && (
        <div
          role="menu"
          className="absolute left-full top-0 max-h-[200px] min-w-[140px] overflow-y-auto rounded-md border border-border bg-popover py-1 shadow-lg"
        >
          {children}
        </div>
      )}
    </div>
  );
}
