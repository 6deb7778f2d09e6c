// Runs in the browser under test: checks a few compilations against their
// expected inline styles, checks that the engine accepts the produced values,
// and times calls cold (first call, which builds the Tailwind context), warm
// (new class strings over known classes), fresh (classes never seen before)
// and cached. The figures go into #result as JSON for the runner to read.

import { compileClassNames } from "../../../ui/src/components-library/runtime-styles";

const EXPECTED: [string, Record<string, string>][] = [
  ["p-4", { padding: "1rem" }],
  ["bg-blue-500", { backgroundColor: "rgb(59,130,246)" }],
  ["p-4 md:p-8", { padding: "1rem" }],
  ["bg-blue-500 hover:bg-red-500", { backgroundColor: "rgb(239,68,68)" }],
  ["bg-primary text-foreground", {}],
  ["bg-blue-500/50", { backgroundColor: "rgb(59,130,246,0.5)" }],
  ["blur", { filter: "blur(8px)" }],
];

const CLASSES = [
  "p-2",
  "p-4",
  "px-3",
  "py-1",
  "m-2",
  "mt-4",
  "mb-2",
  "flex",
  "grid",
  "items-center",
  "justify-between",
  "gap-2",
  "gap-4",
  "rounded",
  "rounded-lg",
  "border",
  "border-gray-200",
  "bg-white",
  "bg-blue-500",
  "bg-gray-100",
  "text-sm",
  "text-lg",
  "font-bold",
  "font-medium",
  "text-gray-700",
  "text-blue-600",
  "shadow",
  "shadow-md",
  "hover:bg-blue-600",
  "w-full",
  "h-10",
  "space-y-2",
  "truncate",
  "leading-6",
  "md:p-8",
  "opacity-75",
  "ring-2",
  "transition-colors",
  "cursor-pointer",
  "bg-card",
];

/** Mean time of one call in microseconds, over `rounds` passes over the strings. */
function timeCalls(classStrings: string[], rounds = 1): number {
  const start = performance.now();
  for (let round = 0; round < rounds; round++) {
    for (const classString of classStrings) compileClassNames(classString);
  }
  return ((performance.now() - start) * 1000) / (classStrings.length * rounds);
}

/** Distinct class strings of five known classes each (the first three spell `i` in base n). */
function combinations(count: number): string[] {
  const n = CLASSES.length;
  return Array.from({ length: count }, (_, i) =>
    [i % n, Math.floor(i / n) % n, Math.floor(i / n / n) % n, (i + 13) % n, (i + 29) % n]
      .map((k) => CLASSES[k])
      .join(" "),
  );
}

function run(): object {
  const coldStart = performance.now();
  compileClassNames("p-4 bg-blue-500");
  const coldMs = performance.now() - coldStart;

  const mismatches = EXPECTED.filter(
    ([classString, style]) =>
      JSON.stringify(compileClassNames(classString)) !== JSON.stringify(style),
  ).map(([classString]) => ({
    classString,
    got: compileClassNames(classString),
  }));

  // The engine drops inline values it cannot parse, such as `rgb(r,g,b,a)` in an old engine.
  const probeStyle = compileClassNames("bg-blue-500/50 shadow-md ring-2 translate-x-2");
  const probe = document.createElement("div");
  Object.assign(probe.style, probeStyle);
  const kebabCase = (property: string) => property.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`);
  const rejected = Object.keys(probeStyle).filter(
    (property) => probe.style.getPropertyValue(kebabCase(property)) === "",
  );

  const warm = combinations(5000);
  const fresh = Array.from(
    { length: 2000 },
    (_, i) =>
      `p-[${i + 1}px] text-[#${((i * 2654435761) % 0xffffff).toString(16).padStart(6, "0")}] mt-[${i + 1}px]`,
  );
  const warmUs = timeCalls(warm);
  const freshUs = timeCalls(fresh);
  // The fresh strings are the newest entries of the compiler's cache.
  const cachedUs = timeCalls(fresh, 100);

  return {
    userAgent: navigator.userAgent,
    mismatches,
    rejected,
    coldMs,
    warmUs,
    freshUs,
    cachedUs,
  };
}

const out = document.getElementById("result");
if (out) {
  try {
    out.textContent = JSON.stringify(run());
  } catch (error) {
    out.textContent = JSON.stringify({ error: String(error) });
  }
}
