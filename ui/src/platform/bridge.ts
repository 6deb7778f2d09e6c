// The one door from the interface to the machine. Every host operation and
// engine command goes through `invoke`; the host answers each message with a
// record `{ ok, logs }` or `{ error, logs }`. Log lines the host produced while
// serving the call are echoed to the web console so they can be read there.
// The window sends that record as one JSON text: a string crosses into the page
// in one copy and JSON.parse builds a large reply (a vault's page list) many
// times faster than the web view would rebuild it object by object.

export interface BridgeReply {
  ok?: unknown;
  error?: string;
  logs?: string[];
}

/** Sends one message and resolves with the host's raw reply. */
export type BridgeTransport = (message: {
  window: string;
  cmd: string;
  args: Record<string, unknown>;
}) => Promise<BridgeReply>;

interface WebKitHandler {
  postMessage(message: unknown): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: Record<string, WebKitHandler | undefined> };
  }
}

export const WINDOW_LABEL = "main";
const HANDLER_NAME = "vantelo";

// The first call of each command is timed (round trip, then the page's own
// parse of the reply) as performance measures the scale benchmark reads; only
// the first, so a long session does not pile up entries.
const timedCommands = new Set<string>();

function webkitTransport(): BridgeTransport | null {
  const handler = globalThis.window?.webkit?.messageHandlers?.[HANDLER_NAME];
  if (!handler) return null;
  return async (message) => {
    const timed = !timedCommands.has(message.cmd);
    timedCommands.add(message.cmd);
    const sent = performance.now();
    const raw = await handler.postMessage(message);
    const received = performance.now();
    const reply = decodeReply(raw, message.cmd);
    if (timed) {
      performance.measure(`vantelo:bridge:${message.cmd}`, { start: sent, end: received });
      performance.measure(`vantelo:bridge-parse:${message.cmd}`, {
        start: received,
        end: performance.now(),
      });
    }
    return reply;
  };
}

function decodeReply(raw: unknown, cmd: string): BridgeReply {
  if (typeof raw !== "string") return raw as BridgeReply;
  try {
    return JSON.parse(raw) as BridgeReply;
  } catch {
    throw new Error(`The host sent an unreadable reply to ${cmd}`);
  }
}

let transport: BridgeTransport | null = null;

/** Replaces the transport; tests install a fake bridge through this. */
export function setBridgeTransport(next: BridgeTransport | null): void {
  transport = next;
}

// The host reads an absent field as "not given" and has no `undefined`, so
// optional fields left undefined are not sent at all.
function definedFields(args: Record<string, unknown>): Record<string, unknown> {
  return Object.fromEntries(Object.entries(args).filter(([, value]) => value !== undefined));
}

/** Longest echoed line: a host line past it is cut, so a runaway line cannot flood the console. */
const MAX_ECHOED_LINE = 1000;

function echoLogs(logs: string[] | undefined): void {
  for (const whole of logs ?? []) {
    const line =
      whole.length > MAX_ECHOED_LINE
        ? `${whole.slice(0, MAX_ECHOED_LINE)}… (${whole.length} chars)`
        : whole;
    if (/error|failed/i.test(line)) console.error(line);
    else console.log(line);
  }
}

export async function invoke<T = unknown>(
  cmd: string,
  args: Record<string, unknown> = {},
): Promise<T> {
  const send = transport ?? webkitTransport();
  if (!send) throw new Error(`The host bridge is not available (command ${cmd})`);
  const reply = await send({ window: WINDOW_LABEL, cmd, args: definedFields(args) });
  // Guards the destructuring below: a transport that resolves with nothing
  // must surface as a rejection naming the command, not as a TypeError.
  if (typeof reply !== "object" || reply === null) {
    throw new Error(`The host sent no reply to ${cmd}`);
  }
  echoLogs(reply.logs);
  if (reply.error !== undefined) throw new Error(reply.error);
  return reply.ok as T;
}
