import { useTexts } from "../../../i18n/i18nContext";
import { messageBoxService } from "../../../services/messageBoxService";
import { useSettingsStore } from "../../../stores/settingsStore";
import { SettingRow, SettingSwitch } from "../settingRows";

export function AdvancedCategory() {
  const { t } = useTexts();
  const advanced = useSettingsStore((s) => s.advanced);
  const updateAdvanced = useSettingsStore((s) => s.updateAdvanced);
  const texts = t.settings.advanced;

  const reset = async () => {
    if (await messageBoxService.confirm(texts.resetConfirm)) {
      useSettingsStore.getState().resetSettings();
    }
  };

  return (
    <>
      <SettingSwitch
        label={texts.developerMode}
        description={texts.developerModeDesc}
        checked={advanced.developerMode === true}
        onChange={(developerMode) => updateAdvanced({ developerMode })}
      />
      <SettingSwitch
        label={texts.hardwareAcceleration}
        checked={advanced.hardwareAcceleration === true}
        onChange={(hardwareAcceleration) => updateAdvanced({ hardwareAcceleration })}
      />
      <SettingSwitch
        label={texts.debugLogging}
        checked={advanced.debugLogging === true}
        onChange={(debugLogging) => updateAdvanced({ debugLogging })}
      />
      <div className="border-t border-neutral-200 pt-6 dark:border-[#404040]">
        <SettingRow label={texts.resetSettings} description={texts.resetSettingsDesc}>
          {() => (
            <button
              type="button"
              onClick={() => void reset()}
              className="whitespace-nowrap rounded-md bg-red-50 px-4 py-1.5 text-sm text-red-600 transition-colors hover:bg-red-100 dark:bg-red-500/10 dark:text-red-400 dark:hover:bg-red-500/20"
            >
              {texts.resetSettings}
            </button>
          )}
        </SettingRow>
      </div>
    </>
  );
}
