// Scripts run inside the application's page. They are plain strings rather
// than functions so that no test-side transform can change what the page
// runs; WebDriver passes the arguments in `arguments` and waits for a
// returned promise.

/** The raw answer of the bridge: `{ ok }` on success, `{ error }` on refusal. */
export interface BridgeReply {
  ok?: unknown;
  error?: string;
  logs?: string[];
}

/**
 * Posts one message to the bridge exactly as the interface does (the host
 * answers with the reply record as JSON text) and hands back
 * `{ reply }`. A page without the bridge, or a message the host rejects
 * outright, also ends up as a reply `{ error }`. The reply travels wrapped: a
 * WebDriver result whose top level has an `error` field would be taken by the
 * client for a failure of the driver itself.
 */
export const INVOKE_SCRIPT = `
  const [message] = arguments;
  const handler = window.webkit?.messageHandlers?.vantelo;
  if (!handler) return { reply: { error: "no bridge in this page (" + location.href + ")" } };
  return handler.postMessage(message).then(
    (text) => ({
      reply: typeof text === "string" ? JSON.parse(text) : { error: "no reply: " + String(text) },
    }),
    (error) => ({ reply: { error: String(error && error.message ? error.message : error) } }),
  );
`;

/**
 * Posts one message on the next turn of the page's event loop, so the driver
 * gets this script's answer before a command such as window.close can end
 * the page.
 */
export const POST_SCRIPT = `
  const [message] = arguments;
  setTimeout(() => window.webkit.messageHandlers.vantelo.postMessage(message), 50);
  return true;
`;

/** True once React has put something into the root element. */
export const INTERFACE_MOUNTED_SCRIPT = `
  const root = document.getElementById("root");
  return Boolean(root && root.firstElementChild);
`;
