// Scripts run inside the application's page. They are plain strings rather
// than functions so that no test-side transform can change what the page
// runs; WebDriver passes the arguments in `arguments`.

/** The raw answer of the bridge: `{ ok }` on success, `{ error }` on refusal. */
export interface BridgeReply {
  ok?: unknown;
  error?: string;
  logs?: string[];
}

/**
 * Posts one message to the bridge exactly as the interface does and hands back
 * the reply. A page without the bridge, or a message the host rejects outright,
 * also ends up as `{ error }`.
 */
export const INVOKE_SCRIPT = `
  const [message, done] = arguments;
  const handler = window.webkit?.messageHandlers?.vantelo;
  if (!handler) {
    done({ error: "no bridge in this page (" + location.href + ")" });
    return;
  }
  handler.postMessage(message).then(
    (reply) => done(reply && typeof reply === "object" ? reply : { error: "no reply: " + String(reply) }),
    (error) => done({ error: String(error && error.message ? error.message : error) }),
  );
`;

/** Posts one message without waiting for its reply (for commands that end the page). */
export const POST_SCRIPT = `
  window.webkit.messageHandlers.vantelo.postMessage(arguments[0]);
  return true;
`;

/** True once React has put something into the root element. */
export const INTERFACE_MOUNTED_SCRIPT = `
  const root = document.getElementById("root");
  return Boolean(root && root.firstElementChild);
`;
