import { useTexts } from "../../../i18n/i18nContext";
import { ShortcutList } from "../../../shell/shortcuts/ShortcutList";
import { useSettingsStore } from "../../../stores/settingsStore";
import { autoSaveDelayFromField } from "../fieldValues";
import { NumberField } from "../NumberField";
import { SettingRow, SettingSwitch } from "../settingRows";

export function EditorCategory() {
  const { t } = useTexts();
  const editor = useSettingsStore((s) => s.editor);
  const updateEditor = useSettingsStore((s) => s.updateEditor);
  const texts = t.settings.editor;

  return (
    <>
      <SettingRow label={texts.autoSave} description={texts.autoSaveDesc}>
        {(labelId) => (
          <NumberField
            labelId={labelId}
            value={editor.autoSaveDelay / 1000}
            min={1}
            max={60}
            onChange={(text) => updateEditor({ autoSaveDelay: autoSaveDelayFromField(text) })}
          />
        )}
      </SettingRow>
      <SettingSwitch
        label={texts.wordWrap}
        checked={editor.wordWrap === true}
        onChange={(wordWrap) => updateEditor({ wordWrap })}
      />
      <SettingSwitch
        label={texts.spellCheck}
        checked={editor.spellCheck === true}
        onChange={(spellCheck) => updateEditor({ spellCheck })}
      />
      <SettingSwitch
        label={texts.markdownShortcuts}
        checked={editor.markdownShortcuts !== false}
        onChange={(markdownShortcuts) => updateEditor({ markdownShortcuts })}
      />
      <section aria-label={texts.shortcuts} className="py-3">
        <ShortcutList />
      </section>
    </>
  );
}
