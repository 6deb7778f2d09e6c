// The guide panel of the developer-tools view: the download of the whole
// guide as Markdown, the quick reference in collapsible sections and the
// tutorials. An open tutorial takes the whole panel until Back.
import { ArrowLeft, BookOpen, ChevronDown, ChevronRight, Code, Download } from "lucide-react";
import { useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { useTexts } from "../../../i18n/i18nContext";
import { TextButton } from "../../shared/formControls";
import { downloadSchemaGuide } from "./downloadSchemaGuide";
import { GuideContent } from "./GuideContent";
import { referenceSections, type ReferenceSectionKey } from "./referenceSections";
import { tutorials, type Tutorial } from "./tutorials";

function Card({ heading, children }: { heading: ReactNode; children: ReactNode }) {
  return (
    <section className="rounded-lg border border-border bg-card text-card-foreground">
      <h3 className="flex items-center gap-2 border-b border-border px-3 py-2 text-sm font-medium">
        {heading}
      </h3>
      <div className="p-2">{children}</div>
    </section>
  );
}

function ReferenceCard() {
  const { t } = useTexts();
  const [open, setOpen] = useState<ReadonlySet<ReferenceSectionKey>>(
    () => new Set(["basicStructure"]),
  );
  const toggle = (key: ReferenceSectionKey) =>
    setOpen((current) => {
      const next = new Set(current);
      if (!next.delete(key)) next.add(key);
      return next;
    });
  return (
    <Card
      heading={
        <>
          <Code size={14} aria-hidden="true" />
          {t.developerTools.docs.schemaReference}
        </>
      }
    >
      {referenceSections.map(({ key, content }) => {
        const isOpen = open.has(key);
        const Chevron = isOpen ? ChevronDown : ChevronRight;
        return (
          <div key={key} data-guide-section={key}>
            <button
              type="button"
              aria-expanded={isOpen}
              onClick={() => toggle(key)}
              className="flex w-full items-center gap-1.5 rounded-md px-1.5 py-1.5 text-left text-sm hover:bg-accent"
            >
              <Chevron size={14} aria-hidden="true" className="shrink-0 text-muted-foreground" />
              {t.developerTools.docs.sections[key]}
            </button>
            {isOpen && (
              <div className="px-2 pb-3 pt-1">
                <GuideContent text={content} />
              </div>
            )}
          </div>
        );
      })}
    </Card>
  );
}

function TutorialList({ onOpen }: { onOpen(tutorial: Tutorial): void }) {
  const { t } = useTexts();
  return (
    <Card
      heading={
        <>
          <BookOpen size={14} aria-hidden="true" />
          {t.developerTools.docs.tutorialsTitle}
        </>
      }
    >
      {tutorials.map((tutorial) => {
        const Icon = tutorial.icon;
        return (
          <button
            key={tutorial.key}
            type="button"
            data-guide-tutorial={tutorial.key}
            onClick={() => onOpen(tutorial)}
            className="flex w-full items-center gap-2 rounded-md px-1.5 py-1.5 text-left text-sm hover:bg-accent"
          >
            <Icon size={14} aria-hidden="true" className="shrink-0 text-primary" />
            <span className="truncate">{t.developerTools.docs.tutorials[tutorial.key]}</span>
          </button>
        );
      })}
    </Card>
  );
}

function OpenTutorial({ tutorial, onBack }: { tutorial: Tutorial; onBack(): void }) {
  const { t } = useTexts();
  const Icon = tutorial.icon;
  return (
    <div className="space-y-3">
      <button
        type="button"
        onClick={onBack}
        className="inline-flex items-center gap-1.5 rounded-md px-2 py-1 text-sm hover:bg-accent"
      >
        <ArrowLeft size={14} aria-hidden="true" />
        {t.common.back}
      </button>
      <Card
        heading={
          <>
            <Icon size={14} aria-hidden="true" className="text-primary" />
            {t.developerTools.docs.tutorials[tutorial.key]}
          </>
        }
      >
        <div className="p-1" data-guide-open-tutorial={tutorial.key}>
          <GuideContent text={tutorial.content} />
        </div>
      </Card>
    </div>
  );
}

export function SchemaGuideView() {
  const { t, locale } = useTexts();
  const texts = t.developerTools.docs;
  const [openTutorial, setOpenTutorial] = useState<Tutorial | null>(null);
  const [busy, setBusy] = useState(false);
  const [failed, setFailed] = useState(false);
  const scroller = useRef<HTMLDivElement>(null);
  // The tutorial list lies below the reference, so the panel is usually
  // scrolled when one opens (and again when it closes): start at the top.
  useLayoutEffect(() => {
    if (scroller.current) scroller.current.scrollTop = 0;
  }, [openTutorial]);

  const download = async () => {
    setBusy(true);
    setFailed(false);
    try {
      setFailed((await downloadSchemaGuide(locale)) === "failed");
    } finally {
      setBusy(false);
    }
  };

  return (
    <div
      ref={scroller}
      data-testid="schema-guide"
      className="min-h-0 flex-1 space-y-3 overflow-y-auto p-3"
    >
      {openTutorial ? (
        <OpenTutorial tutorial={openTutorial} onBack={() => setOpenTutorial(null)} />
      ) : (
        <>
          <TextButton
            variant="outline"
            className="w-full"
            disabled={busy}
            onClick={() => void download()}
          >
            <Download size={14} aria-hidden="true" />
            {busy ? texts.downloading : texts.downloadDocs}
          </TextButton>
          {failed && (
            <p role="alert" className="text-xs text-destructive">
              {texts.downloadFailed}
            </p>
          )}
          <ReferenceCard />
          <TutorialList onOpen={setOpenTutorial} />
        </>
      )}
    </div>
  );
}
