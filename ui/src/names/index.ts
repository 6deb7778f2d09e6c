export { withoutBidiControls } from "./bidiControls";
export { NameText } from "./NameText";
