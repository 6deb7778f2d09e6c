import type { Config } from "tailwindcss";

export default {
  darkMode: "class",
  content: ["./index.html", "./src/**/*.{ts,tsx}"],
  theme: { extend: { borderRadius: { "4xl": "2rem" } } },
  plugins: [],
} satisfies Config;
