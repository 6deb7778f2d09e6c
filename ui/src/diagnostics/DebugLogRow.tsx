// One row of the schema debug log: time, type badge, message.
import { clsx } from "clsx";
import { useTexts } from "../i18n/i18nContext";
import type { DebugLogEntry, LogFilter } from "../components-library/workbench/workbenchStore";

type LogType = Exclude<LogFilter, "all">;

const BADGE_CLASSES: Record<LogType, string> = {
  expr: "bg-blue-500/10 text-blue-600 dark:text-blue-400",
  event: "bg-emerald-500/10 text-emerald-600 dark:text-emerald-400",
  state: "bg-purple-500/10 text-purple-600 dark:text-purple-400",
  render: "bg-gray-500/10 text-gray-600 dark:text-gray-400",
  error: "bg-red-500/10 text-red-600 dark:text-red-400",
};

// Written the Chinese way in both languages (e.g. 14:03:09): the log is for
// developers comparing times, so the form does not change with the language.
const TIME_FORMAT = new Intl.DateTimeFormat("zh-CN", {
  hour: "2-digit",
  minute: "2-digit",
  second: "2-digit",
  hourCycle: "h23",
});

export const formatLogTime = (timestamp: number | Date) => TIME_FORMAT.format(timestamp);

export function DebugLogRow({ entry }: { entry: DebugLogEntry }) {
  const { t } = useTexts();
  return (
    <div data-log-type={entry.type} className="flex items-start gap-2 rounded px-1 py-0.5">
      <span className="shrink-0 text-muted-foreground">{formatLogTime(entry.timestamp)}</span>
      <span
        className={clsx(
          "shrink-0 rounded px-1.5 text-[10px] font-medium uppercase",
          BADGE_CLASSES[entry.type],
        )}
      >
        {t.developerTools.debug.types[entry.type]}
      </span>
      <span className="min-w-0 break-all">{entry.message}</span>
    </div>
  );
}
