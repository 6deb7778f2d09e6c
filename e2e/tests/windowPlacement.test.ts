// Enlarging the window and centring it right away, as the interface does when
// a vault opens, centres the new size, not the one the window had before.
import { it } from "vitest";
import { useApp } from "../harness/useApp";

const handle = useApp();

interface Point {
  x: number;
  y: number;
}
interface Size {
  width: number;
  height: number;
}
interface Monitor {
  workArea: { position: Point; size: Size };
}

// Both messages leave in one turn of the page, as the interface sends them,
// so the window system has not answered the resize when the centre arrives.
const RESIZE_THEN_CENTRE = `
  const bridge = window.webkit.messageHandlers.vantelo;
  return Promise.all([
    bridge.postMessage({ window: "main", cmd: "window.setSize", args: { width: 1200, height: 800 } }),
    bridge.postMessage({ window: "main", cmd: "window.center", args: {} }),
  ]).then(() => true);
`;

it("centres the size just asked for", { timeout: 20_000 }, async () => {
  const { app } = handle;
  await app.browser.execute(RESIZE_THEN_CENTRE);
  await app.browser.waitUntil(
    async () => (await app.invoke<Size>("window.outerSize")).width === 1200,
    { timeout: 5_000, interval: 50, timeoutMsg: "the window never took the new size" },
  );
  const monitor = await app.invoke<Monitor>("window.currentMonitor");
  const { position, size } = monitor.workArea;
  const expected = {
    x: position.x + Math.floor((size.width - 1200) / 2),
    y: position.y + Math.floor((size.height - 800) / 2),
  };
  await app.browser.waitUntil(
    async () => {
      const at = await app.invoke<Point>("window.outerPosition");
      return Math.abs(at.x - expected.x) <= 1 && Math.abs(at.y - expected.y) <= 1;
    },
    {
      timeout: 5_000,
      interval: 50,
      timeoutMsg: `the window is not centred at ${JSON.stringify(expected)}`,
    },
  );
});
