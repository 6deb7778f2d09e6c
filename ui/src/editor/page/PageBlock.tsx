// One block of the page view: its position element, frame, error boundary and
// drawing, and the insertion line when it is open right below the block.
// Memoised: a block is drawn again only when its own tree, position, marks or
// the page list change, so an event in one block leaves the others alone.
import { memo, useMemo, type ReactNode } from "react";
import type { SaveFunction } from "../../engine/data";
import type { SchemaComponent } from "../../engine/model";
import { CODE_BLOCK_TYPE } from "../../components-library/blocks/codeBlock";
import { localizeBlock } from "../../components-library/blocks/localizeBlock";
import { renderSchema, type RenderSchemaOptions } from "../../engine/render";
import { fillPlaceholder } from "../../i18n/resolveTextKey";
import { useTexts } from "../../i18n/i18nContext";
import { CodeBlockView } from "../blocks/code/CodeBlockView";
import { BlockFrame, type BlockActions } from "../frame/BlockFrame";
import { TableTools } from "../table/TableTools";
import { tableRows } from "../table/tableEdits";
import { BlockErrorBoundary } from "./BlockErrorBoundary";
import type { PageLink } from "./pageLinks";

export interface PageBlockProps {
  block: SchemaComponent;
  index: number;
  blockId: string;
  selected: boolean;
  /** Whether a dragged block would land on this one. */
  dropTarget: boolean;
  /** The other pages of the vault, offered to the block as `data.$pages`. */
  pages: PageLink[];
  pageId: string;
  vaultPath: string;
  onUpdate: () => void;
  onSave: SaveFunction;
  actions: BlockActions;
  /** The insertion line, when it is open below this block. */
  insertionLine: ReactNode;
}

/** Draws inside the error boundary, so a throwing tree is caught there. */
function DrawnBlock(options: RenderSchemaOptions) {
  return renderSchema(options);
}

export const PageBlock = memo(function PageBlock({
  block,
  index,
  blockId,
  selected,
  dropTarget,
  pages,
  pageId,
  vaultPath,
  onUpdate,
  onSave,
  actions,
  insertionLine,
}: PageBlockProps) {
  const { t } = useTexts();
  const rows = tableRows(block);
  // Drawn from a copy: `$pages` is offered to the block, never stored in it,
  // and the block's own texts are shown in the current language.
  const drawn = useMemo(
    () => ({ ...localizeBlock(block, t), data: { ...block.data, $pages: pages } }),
    [block, pages, t],
  );
  const drawnBlock = (
    <DrawnBlock
      schema={drawn}
      pageId={pageId}
      vaultPath={vaultPath}
      onUpdate={onUpdate}
      onSave={onSave}
    />
  );
  return (
    <div>
      <div data-block-index={index}>
        <BlockFrame
          blockId={blockId}
          index={index}
          schema={block}
          actions={actions}
          selected={selected}
          dropTarget={dropTarget}
        >
          <BlockErrorBoundary
            block={block}
            fallback={fillPlaceholder(t.editor.blockError, "position", index + 1)}
          >
            {block.props?.["data-block-type"] === CODE_BLOCK_TYPE ? (
              <CodeBlockView block={block} pageId={pageId} vaultPath={vaultPath} onSave={onSave} />
            ) : rows ? (
              <div className="group/table relative pb-5 pr-5">
                {drawnBlock}
                <TableTools
                  rows={rows.length}
                  columns={Math.max(1, ...rows.map((row) => row.cells.length))}
                  onEdit={(edit, from) => actions.onTableEdit(index, edit, from)}
                />
              </div>
            ) : (
              drawnBlock
            )}
          </BlockErrorBoundary>
        </BlockFrame>
      </div>
      {insertionLine}
    </div>
  );
});
