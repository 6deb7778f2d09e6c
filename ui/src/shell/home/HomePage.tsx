// What the home tab shows: a greeting by the hour, the recently visited
// pages, the getting-started articles and the featured templates.
import { useMemo, type ReactNode } from "react";
import { Clock, GraduationCap, LayoutGrid, type LucideIcon } from "lucide-react";
import { useI18n } from "../../i18n/i18nContext";
import { ScrollStrip } from "../../layout/controls/ScrollStrip";
import { selectGettingStartedRead, useSettingsStore } from "../../stores/settingsStore";
import { useTabStore } from "../../stores/tabStore";
import { greetingKey } from "./greeting";
import { GettingStartedCard, RecentVisitCard, TemplateCard } from "./HomeCards";
import { featuredTemplates, gettingStartedArticles } from "./homeCatalogue";

const MAX_RECENT_CARDS = 12;

function Section({
  icon: Icon,
  title,
  children,
}: {
  icon: LucideIcon;
  title: string;
  children: ReactNode;
}) {
  return (
    <section className="mb-8 last:mb-0">
      <h2 className="mb-2 flex items-center gap-1.5 text-sm font-medium">
        <Icon size={14} aria-hidden="true" className="text-muted-foreground" />
        {title}
      </h2>
      {children}
    </section>
  );
}

/** Ids of the articles already opened; a hand-edited settings file may hold anything there. */
function useReadArticles(): ReadonlySet<string> {
  const stored: unknown = useSettingsStore(selectGettingStartedRead);
  return useMemo(() => new Set(Array.isArray(stored) ? (stored as string[]) : []), [stored]);
}

export function HomePage() {
  const { t } = useI18n();
  const recentVisits = useTabStore((s) => s.recentVisits);
  const openTab = useTabStore((s) => s.openTab);
  const markRead = useSettingsStore((s) => s.markGettingStartedRead);
  const read = useReadArticles();
  // Recomputed only with the dictionary: a page left open across an hour
  // boundary keeps its greeting until the language changes.
  const greeting = useMemo(() => t.home.greeting[greetingKey(new Date().getHours())], [t]);

  return (
    <div className="px-8 py-12 md:px-16 lg:px-24" data-testid="home-page">
      <h1 className="mb-10 text-center text-xl font-medium md:text-2xl">{greeting}</h1>
      <Section icon={Clock} title={t.home.recentVisits}>
        {recentVisits.length > 0 ? (
          <ScrollStrip>
            {recentVisits.slice(0, MAX_RECENT_CARDS).map((visit) => (
              <RecentVisitCard
                key={visit.pageId}
                visit={visit}
                onOpen={() => openTab(visit.pageId, visit.title, visit.icon, visit.iconType)}
              />
            ))}
          </ScrollStrip>
        ) : (
          <div className="rounded-xl border border-dashed border-border py-6 text-center text-sm text-muted-foreground">
            {t.home.noRecentVisits}
          </div>
        )}
      </Section>
      <Section icon={GraduationCap} title={t.home.gettingStarted}>
        <ScrollStrip>
          {gettingStartedArticles.map((article) => (
            <GettingStartedCard
              key={article.id}
              article={article}
              read={read.has(article.id)}
              onOpen={() => markRead(article.id)}
            />
          ))}
        </ScrollStrip>
      </Section>
      <Section icon={LayoutGrid} title={t.home.templates}>
        <ScrollStrip>
          {featuredTemplates.map((template) => (
            <TemplateCard key={template.titleKey} template={template} />
          ))}
        </ScrollStrip>
      </Section>
    </div>
  );
}
