// The icon of a page (or folder) as the tree and the tab bar draw it: an
// emoji as text, a known Lucide name as that icon, anything else as a plain
// file icon.
import { clsx } from "clsx";
import {
  AlertCircle,
  Book,
  Bookmark,
  Calendar,
  Camera,
  CheckCircle,
  Circle,
  Clock,
  Cloud,
  Coffee,
  Compass,
  File,
  FileAudio,
  FileCheck,
  FileCode,
  FileImage,
  FilePlus,
  FileText,
  FileVideo,
  Film,
  Flag,
  Folder,
  FolderCheck,
  FolderOpen,
  FolderPlus,
  Gift,
  Globe,
  Hammer,
  Heart,
  Home,
  Image,
  Library,
  Lightbulb,
  Mail,
  Map,
  MessageCircle,
  Moon,
  Music,
  Phone,
  Pin,
  Rocket,
  Settings,
  Smile,
  Sparkles,
  Star,
  Sun,
  Tag,
  Target,
  Trophy,
  User,
  Users,
  Wrench,
  XCircle,
  Zap,
  type LucideIcon,
} from "lucide-react";

const pageIcons: Readonly<Record<string, LucideIcon>> = {
  File,
  FileText,
  FileCode,
  FileImage,
  FileVideo,
  FileAudio,
  FilePlus,
  FileCheck,
  Folder,
  FolderOpen,
  FolderPlus,
  FolderCheck,
  Star,
  Heart,
  Bookmark,
  Tag,
  Flag,
  Pin,
  Circle,
  CheckCircle,
  AlertCircle,
  XCircle,
  Clock,
  Calendar,
  Settings,
  Wrench,
  Hammer,
  Zap,
  Lightbulb,
  MessageCircle,
  Mail,
  Phone,
  Users,
  User,
  Home,
  Book,
  Library,
  Music,
  Film,
  Camera,
  Image,
  Globe,
  Map,
  Compass,
  Sun,
  Moon,
  Cloud,
  Rocket,
  Trophy,
  Target,
  Gift,
  Coffee,
  Smile,
  Sparkles,
};

export interface PageIconProps {
  icon?: string;
  iconType?: string;
  size?: number;
  className?: string;
}

export function PageIcon({ icon, iconType, size = 16, className }: PageIconProps) {
  if (icon && iconType === "emoji") {
    return (
      <span className={clsx("text-base leading-none", className)} aria-hidden="true">
        {icon}
      </span>
    );
  }
  const Icon = icon && Object.hasOwn(pageIcons, icon) ? pageIcons[icon] : undefined;
  if (!Icon) {
    return (
      <File size={size} className={clsx("text-muted-foreground", className)} aria-hidden="true" />
    );
  }
  return (
    <Icon
      size={size}
      className={clsx("text-neutral-600 dark:text-neutral-300", className)}
      aria-hidden="true"
    />
  );
}
