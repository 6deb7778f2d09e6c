// The fixed cards of the home page: getting-started articles and featured
// templates, with the dictionary keys of their texts.
import { BookOpen, Briefcase, Calendar, FileText, type LucideIcon } from "lucide-react";
import type { Dictionary } from "../../i18n/translations";

type ArticleKey = keyof Dictionary["home"]["gettingStartedItems"];
type TemplateKey = keyof Dictionary["home"]["templateItems"];

export interface GettingStartedArticle {
  id: string;
  titleKey: ArticleKey;
  descriptionKey: ArticleKey;
  readMinutes: number;
  background: string;
}

export const gettingStartedArticles: readonly GettingStartedArticle[] = [
  {
    id: "create-note",
    titleKey: "createNote",
    descriptionKey: "createNoteDesc",
    readMinutes: 3,
    background: "linear-gradient(135deg, #667eea 0%, #764ba2 100%)",
  },
  {
    id: "organize-files",
    titleKey: "organizeFiles",
    descriptionKey: "organizeFilesDesc",
    readMinutes: 5,
    background: "linear-gradient(135deg, #f093fb 0%, #f5576c 100%)",
  },
  {
    id: "use-templates",
    titleKey: "useTemplates",
    descriptionKey: "useTemplatesDesc",
    readMinutes: 4,
    background: "linear-gradient(135deg, #4facfe 0%, #00f2fe 100%)",
  },
  {
    id: "keyboard-shortcuts",
    titleKey: "keyboardShortcuts",
    descriptionKey: "keyboardShortcutsDesc",
    readMinutes: 2,
    background: "linear-gradient(135deg, #43e97b 0%, #38f9d7 100%)",
  },
];

export interface FeaturedTemplate {
  titleKey: TemplateKey;
  descriptionKey: TemplateKey;
  icon: LucideIcon;
}

export const featuredTemplates: readonly FeaturedTemplate[] = [
  { titleKey: "meetingNotes", descriptionKey: "meetingNotesDesc", icon: FileText },
  { titleKey: "weeklyPlan", descriptionKey: "weeklyPlanDesc", icon: Calendar },
  { titleKey: "projectDoc", descriptionKey: "projectDocDesc", icon: Briefcase },
  { titleKey: "diary", descriptionKey: "diaryDesc", icon: BookOpen },
];
