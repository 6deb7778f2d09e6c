// Makes the tracker reachable from the web view's developer console as
// `renderTracker`. Imported once by the interface's entry point.
import { renderTracker, type RenderTracker } from "./renderTracker";

declare global {
  interface Window {
    renderTracker: RenderTracker;
  }
}

window.renderTracker = renderTracker;
