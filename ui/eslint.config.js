import js from "@eslint/js";
import globals from "globals";
import reactHooks from "eslint-plugin-react-hooks";
import tseslint from "typescript-eslint";

export default tseslint.config(
  { ignores: ["dist", "node_modules"] },
  {
    extends: [js.configs.recommended, ...tseslint.configs.recommended],
    files: ["**/*.{ts,tsx}"],
    languageOptions: { ecmaVersion: 2022, globals: globals.browser },
    plugins: { "react-hooks": reactHooks },
    rules: {
      ...reactHooks.configs.recommended.rules,
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_" }],
    },
  },
  // Layers: screens reach the host only through services, so the bridge stays
  // behind never-throwing wrappers and can be faked in tests. The tests of a
  // screen (and their helpers) install that fake, so they may reach platform/.
  {
    files: [
      "src/{shell,layout,editor,devtools,diagnostics,components-library,history}/**/*.{ts,tsx}",
      "src/settings/**/*.tsx",
    ],
    ignores: ["src/**/*.test.{ts,tsx}", "src/**/testing/**"],
    rules: {
      "no-restricted-imports": [
        "error",
        {
          patterns: [
            {
              group: ["**/platform", "**/platform/**"],
              message: "Screens reach the host through services/, never platform/.",
            },
          ],
        },
      ],
    },
  },
  // The schema engine is shared by pages, previews and the workbench; it must
  // not depend on any screen that draws it.
  {
    files: ["src/engine/**/*.{ts,tsx}"],
    rules: {
      "no-restricted-imports": [
        "error",
        {
          patterns: [
            {
              group: [
                "**/shell/**",
                "**/layout/**",
                "**/editor/**",
                "**/devtools/**",
                "**/diagnostics/**",
                "**/settings/*.tsx",
                "**/components-library/**",
                "!**/components-library/runtime-styles",
                "!**/components-library/runtime-styles/**",
              ],
              message: "The engine never imports screens.",
            },
          ],
        },
      ],
    },
  },
);
