// Compiled functions live in numbered slots inside the sandbox. This table
// remembers, per source text, its slot or its compile error, most recently
// used last, so each source is compiled once; when the table is full the
// least recently used entry is dropped and its slot released for reuse.

export type Compiled = { slot: number } | { error: string };

export interface SlotStore {
  /** Compiles into the slot; returns the error text when the source does not compile. */
  compile(slot: number): string | undefined;
  release(slot: number): void;
}

export class CompiledSources {
  private readonly entries = new Map<string, Compiled>();
  private readonly freeSlots: number[] = [];
  private nextSlot = 0;

  constructor(private readonly capacity: number) {}

  get(key: string): Compiled | undefined {
    const entry = this.entries.get(key);
    if (entry !== undefined) {
      this.entries.delete(key);
      this.entries.set(key, entry);
    }
    return entry;
  }

  add(key: string, store: SlotStore): Compiled {
    if (this.entries.size >= this.capacity) this.dropOldest(store);
    const slot = this.freeSlots.pop() ?? this.nextSlot++;
    const error = store.compile(slot);
    let entry: Compiled;
    if (error === undefined) {
      entry = { slot };
    } else {
      this.freeSlots.push(slot);
      entry = { error };
    }
    this.entries.set(key, entry);
    return entry;
  }

  /** Forgets a compile error that said nothing about the source (it ran out of time). */
  forgetError(key: string): void {
    const entry = this.entries.get(key);
    if (entry !== undefined && "error" in entry) this.entries.delete(key);
  }

  private dropOldest(store: SlotStore): void {
    const [oldestKey, oldest] = this.entries.entries().next().value as [string, Compiled];
    this.entries.delete(oldestKey);
    if ("slot" in oldest) {
      store.release(oldest.slot);
      this.freeSlots.push(oldest.slot);
    }
  }
}
