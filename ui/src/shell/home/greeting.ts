// The home page's greeting by the local hour.
import type { Dictionary } from "../../i18n/translations";

export type GreetingKey = keyof Dictionary["home"]["greeting"];

export function greetingKey(hour: number): GreetingKey {
  if (hour >= 5 && hour < 12) return "morning";
  if (hour >= 12 && hour < 18) return "afternoon";
  if (hour >= 18 && hour < 22) return "evening";
  return "night";
}
