// The row and column controls of a table block, shown while the pointer is
// over the table or a cell has the focus: add a row below and a column right
// of the current cell (the last ones when no cell has the focus), remove the
// current row or column.
import { Columns3, Rows3, SquareMinus, type LucideIcon } from "lucide-react";
import { useRef } from "react";
import { useTexts } from "../../i18n/i18nContext";
import { cellPosition, type TableEdit } from "./tableEdits";

interface TableToolsProps {
  rows: number;
  columns: number;
  onEdit(edit: TableEdit): void;
}

function ToolButton({
  icon: Icon,
  label,
  onPress,
}: {
  icon: LucideIcon;
  label: string;
  onPress(): void;
}) {
  return (
    <button
      type="button"
      aria-label={label}
      title={label}
      // The cell keeps the focus, so the edit knows which row and column it means.
      onMouseDown={(event) => event.preventDefault()}
      onClick={(event) => {
        event.stopPropagation();
        onPress();
      }}
      className="flex items-center gap-1 rounded px-1.5 py-0.5 text-xs text-muted-foreground hover:bg-accent hover:text-foreground"
    >
      <Icon size={14} aria-hidden="true" />
      {label}
    </button>
  );
}

export function TableTools({ rows, columns, onEdit }: TableToolsProps) {
  const { t } = useTexts();
  const ref = useRef<HTMLDivElement>(null);
  const texts = t.editor.table;
  /** The focused cell of this table, else the last one. */
  const current = () => {
    const table = ref.current?.parentElement;
    const active = document.activeElement;
    const position = table && active && table.contains(active) ? cellPosition(active) : null;
    return position ?? { row: rows - 1, column: columns - 1 };
  };
  return (
    <div
      ref={ref}
      data-table-tools=""
      className="flex gap-1 opacity-0 transition-opacity focus-within:opacity-100 group-hover/table:opacity-100 group-focus-within/table:opacity-100"
    >
      <ToolButton
        icon={Rows3}
        label={texts.addRow}
        onPress={() => onEdit({ type: "addRow", at: current().row + 1 })}
      />
      <ToolButton
        icon={Columns3}
        label={texts.addColumn}
        onPress={() => onEdit({ type: "addColumn", at: current().column + 1 })}
      />
      <ToolButton
        icon={SquareMinus}
        label={texts.removeRow}
        onPress={() => onEdit({ type: "removeRow", at: current().row })}
      />
      <ToolButton
        icon={SquareMinus}
        label={texts.removeColumn}
        onPress={() => onEdit({ type: "removeColumn", at: current().column })}
      />
    </div>
  );
}
