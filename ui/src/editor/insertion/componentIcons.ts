// The icons the block picker can show by name: those of the official
// components and of the filter categories. A name outside this set shows an
// empty square, as for a name the icon set does not have.
import {
  AlertCircle,
  CheckSquare,
  ExternalLink,
  FileText,
  Globe,
  Heading1,
  Heading2,
  Heading3,
  Image,
  Layout,
  LayoutGrid,
  List,
  ListOrdered,
  Minus,
  Puzzle,
  Table,
  Type,
  type LucideIcon,
} from "lucide-react";

const ICONS: Readonly<Record<string, LucideIcon>> = {
  AlertCircle,
  CheckSquare,
  ExternalLink,
  FileText,
  Globe,
  Heading1,
  Heading2,
  Heading3,
  Image,
  Layout,
  LayoutGrid,
  List,
  ListOrdered,
  Minus,
  Puzzle,
  Table,
  Type,
};

export function componentIcon(name: string): LucideIcon | undefined {
  return Object.hasOwn(ICONS, name) ? ICONS[name] : undefined;
}
