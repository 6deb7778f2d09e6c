import type { Config } from "tailwindcss";
import { collectBlockClassNames } from "./src/components-library/blocks/blockClassNames";

// Semantic colours read the OKLCH channels of the tokens in src/index.css, so
// the opacity suffixes (`bg-background/80`) work on them like on the palette.
const token = (name: string) => `oklch(var(--${name}) / <alpha-value>)`;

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
      fontFamily: {
        sans: [
          "-apple-system",
          "BlinkMacSystemFont",
          "Segoe UI",
          "Roboto",
          "Oxygen",
          "Ubuntu",
          "Cantarell",
          "sans-serif",
        ],
        mono: [
          "ui-monospace",
          "SFMono-Regular",
          "Menlo",
          "Monaco",
          "Consolas",
          '"Liberation Mono"',
          '"Courier New"',
          "monospace",
        ],
      },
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
