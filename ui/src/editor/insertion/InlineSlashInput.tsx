// The insertion line: a one-line field between blocks. Plain text and Enter
// make a text block; "/" opens the block picker; the arrows leave the line
// for the neighbouring text blocks; Backspace on an empty line removes or
// selects the block above.
import { GripVertical, Plus } from "lucide-react";
import { clsx } from "clsx";
import { useEffect, useLayoutEffect, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { createEmptyBlock } from "../../components-library/blocks";
import {
  componentRegistry,
  type ComponentDefinition,
  type ComponentSource,
} from "../../components-library/registry";
import { pageDataEngine } from "../../engine/data";
import { createLogger } from "../../engine/logging/logger";
import type { SchemaComponent } from "../../engine/model";
import { useTexts } from "../../i18n/i18nContext";
import { sendFocusBlock, sendOpenComponentLibrary } from "../editorEvents";
import { isEditableBlock, nearestEditableBlock } from "../page/pageKeys";
import { createLocalInstance } from "../../components-library/local";
import { BlockPickerPanel } from "./BlockPickerPanel";
import { insertBlockAt, removeBlockAt } from "./pageInsertions";
import { opensUpward, PICKER_PANEL_HEIGHT, takePickerRequest } from "./panelPlacement";
import { pickerList } from "./pickerList";

const log = createLogger("InlineSlashInput");

export interface InlineSlashInputProps {
  pageId: string;
  vaultPath: string;
  /** Where the next block goes; 0 is before the first block. */
  position: number;
  selectedBlock: number | null;
  onClose(): void;
  /** Re-reads the page. */
  onInserted(): void;
  onOpenNext(position: number): void;
  onSelectBlock(position: number | null): void;
}

function textBlock(text: string): SchemaComponent | null {
  const block = componentRegistry.createInstanceByType("text");
  if (block) block.data = { ...block.data, content: text };
  return block;
}

function isEmptyBlock(child: unknown): boolean {
  return (
    typeof child === "object" &&
    child !== null &&
    (child as SchemaComponent).props?.["data-block-type"] === "empty"
  );
}

export function InlineSlashInput(props: InlineSlashInputProps) {
  const { pageId, vaultPath, position, selectedBlock } = props;
  const { t } = useTexts();
  // The frame's "+" opens the line with its picker showing.
  const [text, setText] = useState(() => (takePickerRequest() ? "/" : ""));
  const [highlight, setHighlight] = useState(0);
  const [source, setSource] = useState<ComponentSource>("official");
  const [category, setCategory] = useState<string | null>(null);
  const rootRef = useRef<HTMLDivElement>(null);
  const fieldRef = useRef<HTMLInputElement>(null);
  const [upward, setUpward] = useState(false);

  const filterMode = text.startsWith("/");
  const query = filterMode ? text.slice(1) : "";
  const list = useMemo(
    () => (filterMode ? pickerList(query, source, category) : null),
    [filterMode, query, source, category],
  );

  useEffect(() => fieldRef.current?.focus(), []);

  // With no room for the picker below the line, it opens above it.
  const pickerShown = list !== null;
  useLayoutEffect(() => {
    const line = rootRef.current?.getBoundingClientRect();
    if (pickerShown && line) {
      setUpward(opensUpward(line, PICKER_PANEL_HEIGHT, window.innerHeight));
    }
  }, [pickerShown]);

  // A press anywhere outside the line and its panel closes it.
  const closeRef = useRef(props.onClose);
  useEffect(() => {
    closeRef.current = props.onClose;
  });
  useEffect(() => {
    const onMouseDown = (event: globalThis.MouseEvent) => {
      if (!rootRef.current?.contains(event.target as Node)) closeRef.current();
    };
    document.addEventListener("mousedown", onMouseDown);
    return () => document.removeEventListener("mousedown", onMouseDown);
  }, []);

  const cachedChildren = () => pageDataEngine.readPage(pageId, vaultPath)?.children ?? null;

  const insert = (block: SchemaComponent) => insertBlockAt(pageId, vaultPath, position, block);

  const insertComponent = (definition: ComponentDefinition) => {
    const instance =
      definition.source === "local"
        ? createLocalInstance(definition.id)
        : componentRegistry.createInstance(definition.id);
    if (!instance) {
      log.error("Failed to create component instance", definition.id);
      return;
    }
    log.info("component created", {
      componentId: definition.id,
      element: instance.element,
    });
    if (insert(instance)) sendFocusBlock(position, instance.id);
    props.onClose();
    props.onInserted();
  };

  /** Leaves the line for the nearest editable block from `start` on, or just closes it. */
  const leaveTowards = (start: number, step: 1 | -1) => {
    const children = cachedChildren() ?? [];
    const target = nearestEditableBlock(children, start, step);
    props.onSelectBlock(null);
    props.onClose();
    if (target >= 0) sendFocusBlock(target);
  };

  const onArrowOut = (step: 1 | -1) => {
    if (!cachedChildren()?.length) return;
    const typed = text.trim() !== "";
    if (typed) {
      const block = textBlock(text);
      if (block) insert(block);
    }
    leaveTowards(step === -1 ? position - 1 : typed ? position + 1 : position, step);
  };

  const onBackspace = () => {
    const children = cachedChildren();
    if (!children) return;
    const above = position - 1;
    const block = children[above];
    if (typeof block !== "object" || block === null) return;
    if (isEmptyBlock(block) || selectedBlock === above) {
      removeBlockAt(pageId, vaultPath, above);
      props.onSelectBlock(null);
      props.onOpenNext(above);
    } else if (isEditableBlock(block)) {
      props.onSelectBlock(null);
      props.onClose();
      sendFocusBlock(above);
    } else {
      props.onSelectBlock(above);
    }
  };

  const onEnter = () => {
    log.info("Enter pressed", { textLength: text.length, position, hasOnOpenNext: true });
    const block = text.trim() !== "" ? textBlock(text) : createEmptyBlock();
    if (block) insert(block);
    props.onClose();
    props.onInserted();
    log.info("Calling onOpenNextInput with", position + 1);
    props.onOpenNext(position + 1);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.nativeEvent.isComposing) return;
    const shown = list?.shown ?? [];
    switch (event.key) {
      case "Tab":
        break;
      case "Escape":
        props.onSelectBlock(null);
        props.onClose();
        break;
      case "ArrowDown":
        if (filterMode)
          setHighlight((current) => Math.min(current + 1, Math.max(shown.length - 1, 0)));
        else onArrowOut(1);
        break;
      case "ArrowUp":
        if (filterMode) setHighlight((current) => Math.max(current - 1, 0));
        else onArrowOut(-1);
        break;
      case "Enter":
        if (!filterMode) onEnter();
        else if (shown[highlight]) insertComponent(shown[highlight]);
        break;
      case "Backspace":
        if (text !== "" || position <= 0) return;
        onBackspace();
        break;
      default:
        return;
    }
    event.preventDefault();
  };

  const addEmptyBlock = () => {
    insert(createEmptyBlock());
    props.onClose();
    props.onInserted();
  };

  return (
    <div
      ref={rootRef}
      className="group/line relative py-1"
      onClick={(event) => event.stopPropagation()}
    >
      <div className="flex items-center gap-1">
        <div className="flex shrink-0 gap-1 opacity-0 transition-opacity group-hover/line:opacity-100">
          <button
            type="button"
            title={t.editor.addBlock}
            aria-label={t.editor.addBlock}
            onClick={addEmptyBlock}
            className="rounded p-1 text-muted-foreground hover:bg-accent"
          >
            <Plus size={16} aria-hidden="true" />
          </button>
          <button
            type="button"
            title={t.editor.dragToMove}
            aria-label={t.editor.dragToMove}
            className="cursor-grab rounded p-1 text-muted-foreground hover:bg-accent"
          >
            <GripVertical size={16} aria-hidden="true" />
          </button>
        </div>
        <input
          ref={fieldRef}
          value={text}
          onChange={(event) => {
            setText(event.target.value);
            setHighlight(0);
          }}
          onKeyDown={onKeyDown}
          placeholder={filterMode ? t.editor.filterPlaceholder : t.editor.inputPlaceholder}
          className="min-w-0 flex-1 bg-transparent text-foreground outline-none placeholder:text-muted-foreground/60"
        />
      </div>
      {list && (
        <div
          className={clsx("absolute left-0 z-40", upward ? "bottom-full mb-1" : "top-full mt-1")}
        >
          <BlockPickerPanel
            query={query}
            list={list}
            source={source}
            category={category}
            highlight={highlight}
            onSourceChange={(next) => {
              if (next === source) return;
              setSource(next);
              setHighlight(0);
            }}
            onCategoryChange={(next) => {
              if (next === category) return;
              setCategory(next);
              setHighlight(0);
            }}
            onHighlightChange={setHighlight}
            onSelect={insertComponent}
            onBrowseMore={() => {
              props.onClose();
              sendOpenComponentLibrary();
            }}
          />
        </div>
      )}
    </div>
  );
}
