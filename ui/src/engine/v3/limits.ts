/** Deepest nesting drawn; the root is depth 0, so 51 levels are drawn. */
export const MAX_RENDER_DEPTH = 50;
