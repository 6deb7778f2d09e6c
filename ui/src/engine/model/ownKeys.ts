// Trees come from files. Reading only own keys and writing through property
// definitions keeps keys such as "__proto__" or "constructor" plain data, so a
// page cannot reach or change the prototypes of the interface's objects.

export function ownMember(container: object, key: string): unknown {
  return Object.hasOwn(container, key) ? (container as Record<string, unknown>)[key] : undefined;
}

/** Sets an own key; only "__proto__" needs a definition instead of an assignment. */
export function defineOwn(container: object, key: string, value: unknown): void {
  if (key === "__proto__") {
    Object.defineProperty(container, key, {
      value,
      writable: true,
      enumerable: true,
      configurable: true,
    });
  } else {
    (container as Record<string, unknown>)[key] = value;
  }
}
