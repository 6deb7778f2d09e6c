// A part of the interface whose code comes in a script of its own, fetched the
// first time something asks for it. The vault picker needs a small part of the
// interface; the workspace, the editor and the settings dialog stay out of the
// first script, so the first screen parses and draws only what it shows.
//
// Unlike React.lazy, nothing suspends: a view asks with `useLoaded` and draws
// nothing until the module is in, then the module stays for good. A suspended
// boundary would hold the revealed content back for React's fallback
// throttle, a delay every vault open would pay.
import { useSyncExternalStore } from "react";

export interface DeferredModule<T> {
  /** Fetches the module once; later calls share the first call's promise. */
  load(): Promise<T>;
  /** The module when it is in, else undefined; re-renders once it arrives. */
  useLoaded(): T | undefined;
}

export function deferredModule<T>(importer: () => Promise<T>): DeferredModule<T> {
  let loaded: T | undefined;
  let loading: Promise<T> | undefined;
  const listeners = new Set<() => void>();

  const load = (): Promise<T> => {
    loading ??= importer().then(
      (module) => {
        loaded = module;
        for (const listener of listeners) listener();
        return module;
      },
      (error: unknown) => {
        // A failed fetch may be asked for again.
        loading = undefined;
        throw error;
      },
    );
    return loading;
  };

  const subscribe = (listener: () => void) => {
    listeners.add(listener);
    return () => listeners.delete(listener);
  };
  const snapshot = () => loaded;

  return { load, useLoaded: () => useSyncExternalStore(subscribe, snapshot) };
}
