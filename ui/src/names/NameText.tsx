// A name drawn on its own: isolated from the text around it, its direction
// taken from its own first strong letter, and without directional controls.
import { withoutBidiControls } from "./bidiControls";

export function NameText({ name }: { name: string }) {
  return <bdi dir="auto">{withoutBidiControls(name)}</bdi>;
}
