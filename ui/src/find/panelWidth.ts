// The search and links panels need room for snippets: never narrower than this.
export const FIND_PANEL_MIN_WIDTH = 320;
