// Drag and drop in the tree: the drop intent under the pointer, the 800 ms
// auto-expand of a collapsed folder held under the pointer, and the move on
// release.
import type { DragEndEvent, DragMoveEvent, DragOverEvent, DragStartEvent } from "@dnd-kit/core";
import { useCallback, useEffect, useRef, useState } from "react";
import { useVaultStore } from "../../stores/vaultStore";
import { computeDropIntent, dropChanges, type DropIntent } from "./dropIntent";
import type { FileTreeModel, TreeNode } from "./treeModel";

export const AUTO_EXPAND_DELAY_MS = 800;

function pointerY(event: DragMoveEvent | DragOverEvent): number | null {
  const start = event.activatorEvent;
  if (!("clientY" in start) || typeof start.clientY !== "number") return null;
  return start.clientY + event.delta.y;
}

export function useTreeDrag(
  tree: FileTreeModel,
  expanded: ReadonlySet<string>,
  move: (node: TreeNode, changes: { parentId?: string | null; sortIndex?: number }) => void,
) {
  const [activeId, setActiveId] = useState<string | null>(null);
  const [intent, setIntent] = useState<DropIntent | null>(null);
  const pending = useRef<{ folderId: string; timer: ReturnType<typeof setTimeout> } | null>(null);
  const latest = useRef({ tree, expanded });
  useEffect(() => {
    latest.current = { tree, expanded };
  });

  const cancelExpand = useCallback(() => {
    if (pending.current) clearTimeout(pending.current.timer);
    pending.current = null;
  }, []);
  useEffect(() => cancelExpand, [cancelExpand]);

  const finish = useCallback(() => {
    cancelExpand();
    setActiveId(null);
    setIntent(null);
  }, [cancelExpand]);

  const onDragStart = useCallback((event: DragStartEvent) => {
    setActiveId(String(event.active.id));
    setIntent(null);
  }, []);

  // Also run when the row under the pointer changes: a move event can carry
  // the row from before that move.
  const onDragMove = useCallback(
    (event: DragMoveEvent | DragOverEvent) => {
      const { tree: current, expanded: open } = latest.current;
      const y = pointerY(event);
      const over = event.over;
      const ratio = over && y !== null ? (y - over.rect.top) / (over.rect.height || 1) : 0;
      const next =
        over && y !== null
          ? computeDropIntent(current, String(event.active.id), String(over.id), ratio)
          : null;
      setIntent((previous) =>
        previous?.type === next?.type &&
        previous?.targetId === next?.targetId &&
        (previous as { parentId?: string } | null)?.parentId ===
          (next as { parentId?: string } | null)?.parentId
          ? previous
          : next,
      );
      if (next?.type !== "folder" || open.has(next.targetId)) {
        cancelExpand();
        return;
      }
      if (pending.current?.folderId === next.targetId) return;
      cancelExpand();
      const folderId = next.targetId;
      pending.current = {
        folderId,
        timer: setTimeout(() => {
          pending.current = null;
          const store = useVaultStore.getState();
          if (!store.expandedFolderIds.includes(folderId)) store.toggleFolderExpand(folderId);
        }, AUTO_EXPAND_DELAY_MS),
      };
    },
    [cancelExpand],
  );

  const onDragEnd = useCallback(
    (event: DragEndEvent) => {
      const { tree: current } = latest.current;
      const dragged = current.nodes.get(String(event.active.id));
      const chosen = intent;
      finish();
      if (!dragged || !chosen) return;
      if (chosen.type === "folder") {
        const store = useVaultStore.getState();
        if (!store.expandedFolderIds.includes(chosen.targetId)) {
          store.toggleFolderExpand(chosen.targetId);
        }
      }
      const changes = dropChanges(current, chosen);
      move(dragged, {
        ...changes,
        parentId: changes.parentId ?? null,
      });
    },
    [finish, intent, move],
  );

  return { activeId, intent, onDragStart, onDragMove, onDragEnd, onDragCancel: finish };
}
