// Events the host sends to the page. `event.listen` tells the host someone
// wants an event; it then arrives as the DOM event "vantelo:event" with
// `detail = {event, payload}`.
import { invoke } from "./bridge";

export const HOST_EVENT = "vantelo:event";

interface HostEventDetail {
  event: string;
  payload: unknown;
}

/** Calls `handler` with each payload of `event`; the returned function stops listening. */
export async function listen(
  event: string,
  handler: (payload: unknown) => void,
): Promise<() => void> {
  const onEvent = (dom: Event) => {
    const detail = (dom as CustomEvent<HostEventDetail>).detail;
    if (detail?.event === event) handler(detail.payload);
  };
  window.addEventListener(HOST_EVENT, onEvent);
  let id: number | null = null;
  try {
    id = await invoke<number>("event.listen", { event });
  } catch {
    // Without a host (tests, a failed call) nothing arrives: the listener stays harmless.
  }
  return () => {
    window.removeEventListener(HOST_EVENT, onEvent);
    if (id !== null) void invoke("event.unlisten", { id }).catch(() => undefined);
  };
}
