// The icon-only button of the application frame. Its `title` is the tooltip
// and, since the button has no visible text, also its accessible name.
import { forwardRef, type MouseEventHandler } from "react";
import type { LucideIcon } from "lucide-react";
import { clsx } from "clsx";

export type IconButtonSize = "sm" | "md" | "lg";
export type IconButtonVariant = "ghost" | "outline" | "solid";

export interface IconButtonProps {
  icon: LucideIcon;
  /** Tooltip text and accessible name. */
  title: string;
  onClick?: MouseEventHandler<HTMLButtonElement>;
  onContextMenu?: MouseEventHandler<HTMLButtonElement>;
  size?: IconButtonSize;
  variant?: IconButtonVariant;
  active?: boolean;
  disabled?: boolean;
  className?: string;
}

const padding: Record<IconButtonSize, string> = { sm: "p-1", md: "p-1.5", lg: "p-2" };
const iconPixels: Record<IconButtonSize, number> = { sm: 14, md: 16, lg: 18 };

const variants: Record<IconButtonVariant, string> = {
  ghost: "hover:bg-black/5 dark:hover:bg-white/10",
  outline: "border border-border hover:bg-black/5 dark:hover:bg-white/10",
  solid: "bg-secondary hover:bg-black/10 dark:hover:bg-white/15",
};

export const IconButton = forwardRef<HTMLButtonElement, IconButtonProps>(function IconButton(
  {
    icon: Icon,
    title,
    onClick,
    onContextMenu,
    size = "md",
    variant = "ghost",
    active = false,
    disabled = false,
    className,
  },
  ref,
) {
  return (
    <button
      ref={ref}
      type="button"
      title={title}
      aria-label={title}
      aria-pressed={active || undefined}
      disabled={disabled}
      onClick={onClick}
      onContextMenu={onContextMenu}
      className={clsx(
        "inline-flex items-center justify-center rounded-md transition-colors",
        padding[size],
        variants[variant],
        active
          ? "bg-neutral-200 text-neutral-900 dark:bg-[#404040] dark:text-[#dcddde]"
          : "text-muted-foreground",
        disabled && "cursor-not-allowed opacity-50",
        className,
      )}
    >
      <Icon size={iconPixels[size]} aria-hidden="true" />
    </button>
  );
});
