// Category badge colours: a light tint behind text of the same colour.
const COLOURS: Record<string, string> = {
  basic: "bg-blue-500/15 text-blue-600 dark:text-blue-400",
  media: "bg-purple-500/15 text-purple-600 dark:text-purple-400",
  layout: "bg-green-500/15 text-green-600 dark:text-green-400",
  advanced: "bg-orange-500/15 text-orange-600 dark:text-orange-400",
  database: "bg-cyan-500/15 text-cyan-600 dark:text-cyan-400",
  embed: "bg-pink-500/15 text-pink-600 dark:text-pink-400",
  inline: "bg-yellow-500/15 text-yellow-700 dark:text-yellow-400",
  interactive: "bg-red-500/15 text-red-600 dark:text-red-400",
};

export function categoryBadgeClass(category: string): string {
  return Object.hasOwn(COLOURS, category)
    ? COLOURS[category]
    : "bg-neutral-500/15 text-neutral-600 dark:text-neutral-400";
}
