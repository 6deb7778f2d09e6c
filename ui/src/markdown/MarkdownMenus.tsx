// The files panel's "⋯" menu: Markdown import, and export of the whole vault.
// A page's own export sits in the page header's menu.
import { Download, Ellipsis, Upload } from "lucide-react";
import { useState } from "react";
import { useTexts } from "../i18n/i18nContext";
import { IconButton } from "../layout/controls/IconButton";
import { ContextMenu, MenuItem, type MenuPosition } from "../layout/menus/ContextMenu";
import { useVaultStore } from "../stores/vaultStore";
import { exportAsMarkdown, importFromMarkdown } from "./transferActions";

function useMenuAnchor() {
  const [position, setPosition] = useState<MenuPosition | null>(null);
  const open = (event: React.MouseEvent<HTMLButtonElement>) => {
    const rect = event.currentTarget.getBoundingClientRect();
    setPosition({ x: rect.left, y: rect.bottom + 4 });
  };
  return { position, open, close: () => setPosition(null) };
}

export function FilesMoreMenu() {
  const { t } = useTexts();
  const menu = useMenuAnchor();
  const run = (action: () => Promise<void>) => () => {
    menu.close();
    void action();
  };
  const exportVault = () => {
    const vault = useVaultStore.getState().currentVault;
    return vault ? exportAsMarkdown({ kind: "vault", name: vault.name }) : Promise.resolve();
  };
  return (
    <>
      <IconButton icon={Ellipsis} size="lg" title={t.topbar.more} onClick={menu.open} />
      {menu.position && (
        <ContextMenu position={menu.position} onClose={menu.close}>
          <MenuItem
            icon={Upload}
            label={t.markdown.importMarkdown}
            onSelect={run(importFromMarkdown)}
          />
          <MenuItem
            icon={Download}
            label={t.markdown.exportAsMarkdown}
            onSelect={run(exportVault)}
          />
        </ContextMenu>
      )}
    </>
  );
}
