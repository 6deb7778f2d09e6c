// The three kinds of card on the home page. All lift, gain a shadow and a
// primary-tinted border while hovered.
import { ArrowRight, BookOpenCheck, Check, Play } from "lucide-react";
import { fillPlaceholder } from "../../i18n/resolveTextKey";
import { useI18n } from "../../i18n/i18nContext";
import type { RecentVisit } from "../../stores/tabStore";
import { PageIcon } from "../../layout/files/PageIcon";
import type { FeaturedTemplate, GettingStartedArticle } from "./homeCatalogue";
import { NameText } from "../../names";

const card =
  "group relative shrink-0 overflow-hidden rounded-xl border border-border bg-card text-left text-card-foreground transition-all duration-200 hover:-translate-y-1 hover:border-primary/30 hover:shadow-xl";

export function RecentVisitCard({ visit, onOpen }: { visit: RecentVisit; onOpen(): void }) {
  return (
    <button
      type="button"
      onClick={onOpen}
      className={`${card} flex w-44 flex-col items-center gap-2.5 p-3`}
    >
      <span className="flex h-10 w-10 items-center justify-center rounded-lg bg-gradient-to-br from-primary/10 to-primary/5">
        <PageIcon icon={visit.icon} iconType={visit.iconType} size={20} />
      </span>
      <span className="w-full truncate text-center text-sm">
        <NameText name={visit.title} />
      </span>
      <ArrowRight
        size={14}
        aria-hidden="true"
        className="absolute right-2 top-2 text-muted-foreground opacity-0 transition-opacity group-hover:opacity-100"
      />
    </button>
  );
}

export function GettingStartedCard({
  article,
  read,
  onOpen,
}: {
  article: GettingStartedArticle;
  read: boolean;
  onOpen(): void;
}) {
  const { t } = useI18n();
  const texts = t.home.gettingStartedItems;
  return (
    <button type="button" onClick={onOpen} className={`${card} w-64`}>
      <span
        className="flex h-32 items-center justify-center"
        style={{ background: article.background }}
      >
        <span className="flex h-10 w-10 items-center justify-center rounded-full bg-white/30 transition-transform group-hover:scale-110">
          <Play size={20} aria-hidden="true" className="fill-white text-white" />
        </span>
      </span>
      <span className="flex flex-col gap-1 p-3">
        <span className="flex items-center gap-1.5">
          <span className="truncate text-sm font-medium">{texts[article.titleKey]}</span>
          {read && (
            <span
              data-read="true"
              className="flex h-4 w-4 shrink-0 items-center justify-center rounded-full bg-green-500"
            >
              <Check size={11} aria-hidden="true" className="text-white" />
            </span>
          )}
        </span>
        <span className="line-clamp-2 text-[11px] text-muted-foreground">
          {texts[article.descriptionKey]}
        </span>
        <span className="mt-1 flex items-center gap-1 text-[11px] text-muted-foreground">
          <BookOpenCheck size={12} aria-hidden="true" />
          {fillPlaceholder(t.home.readTime, "count", article.readMinutes)}
        </span>
      </span>
    </button>
  );
}

export function TemplateCard({ template }: { template: FeaturedTemplate }) {
  const { t } = useI18n();
  const texts = t.home.templateItems;
  const Icon = template.icon;
  return (
    <div className={`${card} w-44`}>
      <div className="flex h-28 items-center justify-center bg-gradient-to-br from-violet-500/10 to-violet-500/5">
        <Icon
          size={36}
          aria-hidden="true"
          className="text-violet-500 transition-transform group-hover:scale-110"
        />
      </div>
      <div className="truncate p-3 text-sm">{texts[template.titleKey]}</div>
      <div className="absolute inset-0 flex flex-col justify-end bg-gradient-to-t from-black/80 via-black/40 to-transparent p-3 text-white opacity-0 transition-opacity group-hover:opacity-100">
        <div className="text-sm font-medium">{texts[template.titleKey]}</div>
        <div className="line-clamp-2 text-[11px] text-white/85">
          {texts[template.descriptionKey]}
        </div>
      </div>
    </div>
  );
}
