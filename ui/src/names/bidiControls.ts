// Names (page titles, folder and vault names) come from files anyone can
// edit. A right-to-left override inside one would make the rest of the name,
// and the text drawn after it, read backwards: "txt.exe" shown as "exe.txt".
// The directional formatting characters are left out of a name when it is
// drawn; the stored name keeps them.

/** Embeddings and overrides, isolates, and the implicit direction marks. */
const BIDI_CONTROLS = /[\u061C\u200E\u200F\u202A-\u202E\u2066-\u2069]/g;

export function withoutBidiControls(name: string): string {
  return name.replace(BIDI_CONTROLS, "");
}
