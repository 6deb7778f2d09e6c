import { useTexts } from "../../../i18n/i18nContext";
import { selectFiles, useSettingsStore } from "../../../stores/settingsStore";
import type { FilesSettings, FolderLimitBehavior } from "../../settingsModel";
import { ChoiceButtons } from "../ChoiceButtons";
import { ClearHistoryRow } from "../../../history/ClearHistoryRow";
import { folderCountFromField, folderDepthFromField, historyBudgetFromField } from "../fieldValues";
import { NumberField } from "../NumberField";
import { SettingRow, SettingSwitch } from "../settingRows";

type CountKey = "maxNotesPerFolder" | "maxSubfoldersPerFolder";

export function FilesCategory() {
  const { t } = useTexts();
  const files = useSettingsStore(selectFiles);
  const updateFiles = useSettingsStore((s) => s.updateFiles);
  const texts = t.settings.files;

  const countRow = (key: CountKey, label: string, description: string) => (
    <SettingRow label={label} description={description}>
      {(labelId) => (
        <>
          <NumberField
            labelId={labelId}
            value={files[key]}
            min={0}
            onChange={(text) =>
              updateFiles({ [key]: folderCountFromField(text) } as Partial<FilesSettings>)
            }
          />
          {files[key] === 0 && (
            <span className="ml-2 text-xs text-neutral-500 dark:text-[#888]">
              ({texts.unlimited})
            </span>
          )}
        </>
      )}
    </SettingRow>
  );

  return (
    <>
      <div>
        <h3 className="text-sm font-semibold text-neutral-900 dark:text-[#dcddde]">
          {texts.folderLimits}
        </h3>
        <p className="mt-0.5 text-xs text-neutral-500 dark:text-[#888]">{texts.folderLimitsDesc}</p>
      </div>
      <SettingSwitch
        label={texts.enableFolderLimits}
        checked={files.enableFolderLimits === true}
        onChange={(enableFolderLimits) => updateFiles({ enableFolderLimits })}
      />
      {files.enableFolderLimits === true && (
        <div className="space-y-6 border-l-2 border-neutral-200 pl-4 dark:border-[#404040]">
          <SettingRow label={texts.maxFolderDepth} description={texts.maxFolderDepthDesc}>
            {(labelId) => (
              <NumberField
                labelId={labelId}
                value={files.maxFolderDepth}
                min={1}
                max={10}
                onChange={(text) => updateFiles({ maxFolderDepth: folderDepthFromField(text) })}
              />
            )}
          </SettingRow>
          {countRow("maxNotesPerFolder", texts.maxNotesPerFolder, texts.maxNotesPerFolderDesc)}
          {countRow(
            "maxSubfoldersPerFolder",
            texts.maxSubfoldersPerFolder,
            texts.maxSubfoldersPerFolderDesc,
          )}
          <SettingRow label={texts.folderLimitBehavior} description={texts.folderLimitBehaviorDesc}>
            {(labelId) => (
              <ChoiceButtons<FolderLimitBehavior>
                labelId={labelId}
                choices={[
                  { value: "warn", label: texts.behaviorWarn },
                  { value: "block", label: texts.behaviorBlock },
                ]}
                value={files.folderLimitBehavior}
                onChange={(folderLimitBehavior) => updateFiles({ folderLimitBehavior })}
              />
            )}
          </SettingRow>
        </div>
      )}
      <div>
        <h3 className="text-sm font-semibold text-neutral-900 dark:text-[#dcddde]">
          {texts.history}
        </h3>
        <p className="mt-0.5 text-xs text-neutral-500 dark:text-[#888]">{texts.historyDesc}</p>
      </div>
      <SettingRow label={texts.historyBudget} description={texts.historyBudgetDesc}>
        {(labelId) => (
          <NumberField
            labelId={labelId}
            value={files.historyBudgetMiB}
            min={1}
            onChange={(text) => updateFiles({ historyBudgetMiB: historyBudgetFromField(text) })}
          />
        )}
      </SettingRow>
      <ClearHistoryRow />
    </>
  );
}
