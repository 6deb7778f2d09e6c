// The developer-tools tab: a collapsible, resizable docs column beside the
// working area with its Editor, Templates and Debug tabs. Panel width,
// collapse and tab start afresh each time the tab is shown.
import { clsx } from "clsx";
import {
  Bug,
  ChevronLeft,
  ChevronRight,
  FileCode,
  GripVertical,
  LayoutTemplate,
  Wrench,
  type LucideIcon,
} from "lucide-react";
import { useEffect, useRef, useState, type PointerEvent } from "react";
import { DebugLogPanel } from "../../diagnostics/DebugLogPanel";
import { useTexts } from "../../i18n/i18nContext";
import { IconButton } from "../../layout/controls/IconButton";
import { TemplateGallery } from "../templates/TemplateGallery";
import { SchemaGuideView } from "./guide/SchemaGuideView";
import { SchemaEditor } from "./SchemaEditor";
import { selectWorkbenchTab, useWorkbenchStore, type WorkbenchTab } from "./workbenchStore";

const MIN_DOCS_WIDTH = 240;
const MAX_DOCS_WIDTH = 600;

export const clampDocsWidth = (width: number) =>
  Math.min(MAX_DOCS_WIDTH, Math.max(MIN_DOCS_WIDTH, width));

export function DeveloperToolsView() {
  const { t } = useTexts();
  const tab = useWorkbenchStore(selectWorkbenchTab);
  const setTab = useWorkbenchStore((s) => s.setActiveTab);
  const [docsWidth, setDocsWidth] = useState(320);
  const [docsOpen, setDocsOpen] = useState(true);
  const [dragging, setDragging] = useState(false);
  const dragStart = useRef({ x: 0, width: 0 });

  useEffect(() => setTab("editor"), [setTab]);

  const tabs: [WorkbenchTab, LucideIcon, string][] = [
    ["editor", FileCode, t.developerTools.tabs.editor],
    ["templates", LayoutTemplate, t.developerTools.tabs.templates],
    ["debug", Bug, t.developerTools.tabs.debug],
  ];

  const startDrag = (event: PointerEvent<HTMLDivElement>) => {
    // Without this the press starts a text selection across the panels, and
    // the browser then drags the selected text instead of the handle.
    event.preventDefault();
    event.currentTarget.setPointerCapture(event.pointerId);
    dragStart.current = { x: event.clientX, width: docsWidth };
    setDragging(true);
  };
  const drag = (event: PointerEvent<HTMLDivElement>) => {
    if (!dragging) return;
    setDocsWidth(clampDocsWidth(dragStart.current.width + event.clientX - dragStart.current.x));
  };

  return (
    <div data-testid="developer-tools" className="flex min-h-0 flex-1 flex-col">
      <div className="flex items-center gap-2 border-b border-border px-4 py-3">
        <span className="flex h-7 w-7 items-center justify-center rounded-md bg-primary/10 text-primary">
          <Wrench size={16} aria-hidden="true" />
        </span>
        <h1 className="text-base font-semibold">{t.developerTools.title}</h1>
      </div>
      <div className="flex min-h-0 flex-1">
        {docsOpen ? (
          <>
            <aside
              className={clsx(
                "flex shrink-0 flex-col border-r border-border",
                !dragging && "transition-[width] duration-200",
              )}
              style={{ width: docsWidth }}
            >
              <div className="flex items-center justify-between border-b border-border px-3 py-1.5 text-xs font-medium">
                {t.developerTools.tabs.docs}
                <IconButton
                  icon={ChevronLeft}
                  size="sm"
                  title={t.developerTools.tabs.docs}
                  onClick={() => setDocsOpen(false)}
                />
              </div>
              <SchemaGuideView />
            </aside>
            <div
              role="separator"
              aria-orientation="vertical"
              onPointerDown={startDrag}
              onPointerMove={drag}
              onPointerUp={() => setDragging(false)}
              onLostPointerCapture={() => setDragging(false)}
              className="group flex w-1 shrink-0 cursor-col-resize items-center justify-center hover:bg-accent"
            >
              <GripVertical
                size={12}
                aria-hidden="true"
                className="hidden text-muted-foreground group-hover:block"
              />
            </div>
          </>
        ) : (
          <div className="flex w-9 shrink-0 flex-col items-center border-r border-border py-2">
            <IconButton
              icon={ChevronRight}
              size="sm"
              title={t.developerTools.tabs.docs}
              onClick={() => setDocsOpen(true)}
            />
          </div>
        )}
        <div className="flex min-h-0 min-w-0 flex-1 flex-col">
          <div role="tablist" className="flex gap-1 border-b border-border px-3 pt-2">
            {tabs.map(([id, Icon, label]) => (
              <button
                key={id}
                type="button"
                role="tab"
                aria-selected={tab === id}
                onClick={() => setTab(id)}
                className={clsx(
                  "-mb-px inline-flex items-center gap-1.5 border-b-2 px-3 py-1.5 text-sm",
                  tab === id
                    ? "border-primary text-foreground"
                    : "border-transparent text-muted-foreground hover:text-foreground",
                )}
              >
                <Icon size={14} aria-hidden="true" />
                {label}
              </button>
            ))}
          </div>
          {tab === "editor" && <SchemaEditor />}
          {tab === "templates" && (
            <div className="min-h-0 flex-1 overflow-y-auto p-4">
              <TemplateGallery onLoadToEditor={() => setTab("editor")} />
            </div>
          )}
          {tab === "debug" && <DebugLogPanel />}
        </div>
      </div>
    </div>
  );
}
