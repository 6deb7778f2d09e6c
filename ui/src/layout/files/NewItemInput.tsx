// The row where a new folder or page is named. Enter submits; Escape cancels;
// leaving the box submits 100 ms later unless a submission is already under
// way, so Enter followed by the blur it causes never creates the item twice.
import { File, Folder } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useTexts } from "../../i18n/i18nContext";
import { selectFiles, useSettingsStore } from "../../stores/settingsStore";
import { createItem, type NewItemRequest } from "./createItem";
import { NameInput } from "./NameInput";
import { rowIndent } from "./rowLayout";
import { showTreeNotice } from "./treeNotice";
import type { FileTreeModel } from "./treeModel";

export const BLUR_SUBMIT_DELAY_MS = 100;

export function NewItemInput({
  request,
  level,
  tree,
  onDone,
}: {
  request: NewItemRequest;
  level: number;
  tree: FileTreeModel;
  onDone(): void;
}) {
  const { t } = useTexts();
  const settings = useSettingsStore(selectFiles);
  const [name, setName] = useState("");
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const submitting = useRef(false);
  const blurTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(blurTimer.current), []);

  const submit = async () => {
    clearTimeout(blurTimer.current);
    if (submitting.current) return;
    submitting.current = true;
    setBusy(true);
    const outcome = await createItem(request, name, tree, settings, t.files);
    if (outcome.kind === "refused") {
      setError(outcome.message);
      setBusy(false);
      submitting.current = false;
      return;
    }
    if (outcome.kind === "created" && outcome.warning) showTreeNotice(outcome.warning, "warning");
    onDone();
  };

  const folder = request.type === "folder";
  return (
    <div className="flex items-start gap-1 py-0.5 pr-2" style={{ paddingLeft: rowIndent(level) }}>
      <span className="flex h-6 w-4 shrink-0" />
      <span className="flex h-6 w-4 shrink-0 items-center justify-center">
        {folder ? (
          <Folder size={16} className="text-amber-500" aria-hidden="true" />
        ) : (
          <File size={16} className="text-muted-foreground" aria-hidden="true" />
        )}
      </span>
      <NameInput
        value={name}
        label={folder ? t.files.folderName : t.files.pageName}
        placeholder={folder ? t.files.folderNamePlaceholder : t.files.pageNamePlaceholder}
        error={error}
        disabled={busy}
        onChange={(value) => {
          setName(value);
          setError(null);
        }}
        onEnter={() => void submit()}
        onEscape={onDone}
        onBlur={() => {
          clearTimeout(blurTimer.current);
          blurTimer.current = setTimeout(() => void submit(), BLUR_SUBMIT_DELAY_MS);
        }}
      />
    </div>
  );
}
