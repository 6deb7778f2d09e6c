// Whether a panel opened under a line has to open above it instead: when the
// room below the line is too small for it and the room above is larger.

/** The block picker's height: tabs, category chips, a 320 px list and its footer. */
export const PICKER_PANEL_HEIGHT = 460;

export function opensUpward(
  line: { top: number; bottom: number },
  panelHeight: number,
  windowHeight: number,
): boolean {
  const below = windowHeight - line.bottom;
  return below < panelHeight && line.top > below;
}

/** A one-time wish that the next insertion line starts with its picker open. */
let pickerWanted = false;

export function requestPickerOnOpen(): void {
  pickerWanted = true;
}

export function takePickerRequest(): boolean {
  const wanted = pickerWanted;
  pickerWanted = false;
  return wanted;
}
