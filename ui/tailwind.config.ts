import type { Config } from "tailwindcss";
import fontStacks from "./public/font-stacks.json";
import { collectBlockClassNames } from "./src/components-library/blocks/blockClassNames";

// Semantic colours read the OKLCH channels of the tokens in src/index.css, so
// the opacity suffixes (`bg-background/80`) work on them like on the palette.
const token = (name: string) => `oklch(var(--${name}) / <alpha-value>)`;

// The font stacks live in public/font-stacks.json, which the host reads too:
// it narrows each stack to the families the web view can draw on this machine
// and sets that as `--vantelo-font-<stack>`. WebKitGTK asks fontconfig again
// about every missing family for every size and weight it draws, which cost
// the first screens about 150 ms; the drawn font is the same either way.
// Without the host (tests, benchmarks in a browser) the whole stack applies.
const GENERIC_FAMILIES = new Set(["serif", "sans-serif", "monospace", "cursive", "fantasy"]);
const CSS_IDENTIFIER = /^-?[A-Za-z_][\w-]*$/;
const cssFamily = (family: string) =>
  GENERIC_FAMILIES.has(family) || CSS_IDENTIFIER.test(family) ? family : JSON.stringify(family);
const hostNarrowedStack = (stack: keyof typeof fontStacks) => [
  `var(--vantelo-font-${stack}, ${fontStacks[stack].map(cssFamily).join(", ")})`,
];

export default {
  darkMode: "class",
  // Test tables hold class strings of their own; they stay out of the sheet.
  content: ["./index.html", "./src/**/*.{ts,tsx}", "!./src/**/*.test.{ts,tsx}"],
  // Offered to stored schemas, which the content scan cannot see; the built-in
  // blocks' classes are read from their factories on every build.
  safelist: ["animate-gradient", "animate-grid", "animate-ripple", ...collectBlockClassNames()],
  theme: {
    extend: {
      colors: {
        border: token("border"),
        input: token("input"),
        ring: token("ring"),
        background: token("background"),
        foreground: token("foreground"),
        card: { DEFAULT: token("card"), foreground: token("card-foreground") },
        popover: { DEFAULT: token("popover"), foreground: token("popover-foreground") },
        primary: { DEFAULT: token("primary"), foreground: token("primary-foreground") },
        secondary: { DEFAULT: token("secondary"), foreground: token("secondary-foreground") },
        muted: { DEFAULT: token("muted"), foreground: token("muted-foreground") },
        accent: { DEFAULT: token("accent"), foreground: token("accent-foreground") },
        destructive: {
          DEFAULT: token("destructive"),
          foreground: token("destructive-foreground"),
        },
      },
      borderRadius: {
        xs: "0.125rem",
        sm: "calc(var(--radius) - 4px)",
        md: "calc(var(--radius) - 2px)",
        lg: "var(--radius)",
        xl: "calc(var(--radius) + 4px)",
        "2xl": "1rem",
        "3xl": "1.5rem",
        "4xl": "2rem",
      },
      fontFamily: { sans: hostNarrowedStack("sans"), mono: hostNarrowedStack("mono") },
      keyframes: {
        gradient: {
          "0%, 100%": { backgroundPosition: "0% 50%" },
          "50%": { backgroundPosition: "100% 50%" },
        },
        grid: {
          "0%": { transform: "translateY(-50%)" },
          "100%": { transform: "translateY(0)" },
        },
        ripple: {
          "0%, 100%": { transform: "translate(-50%, -50%) scale(1)" },
          "50%": { transform: "translate(-50%, -50%) scale(0.9)" },
        },
      },
      animation: {
        gradient: "gradient 8s linear infinite",
        grid: "grid 15s linear infinite",
        ripple: "ripple var(--duration, 3s) ease calc(var(--i, 0) * 0.2s) infinite",
      },
    },
  },
  plugins: [],
} satisfies Config;
