// The text format in which values cross between the page and the sandbox
// (the prelude holds the sandbox's half). Only JSON data crosses: nothing the
// sandbox answers can be anything but plain values on this side.

export type SandboxOutcome = { ok: true; value: unknown } | { ok: false; error: string };

/** "<flags>\n<JSON list>": flags mark the undefined values JSON cannot carry. */
export function encodeArguments(values: readonly unknown[]): string {
  let flags = "";
  let list = "";
  for (const value of values) {
    const json = value === undefined ? undefined : JSON.stringify(value);
    flags += json === undefined ? "1" : "0";
    list += (list === "" ? "" : ",") + (json ?? "null");
  }
  return `${flags}\n[${list}]`;
}

/** Reads an answer of the prelude: "u", "n<number>", "j<JSON text>" or "e<error text>". */
export function decodeAnswer(answer: string): SandboxOutcome {
  const rest = answer.slice(1);
  switch (answer[0]) {
    case "u":
      return { ok: true, value: undefined };
    case "n":
      return { ok: true, value: Number(rest) };
    case "j":
      try {
        return { ok: true, value: JSON.parse(rest) as unknown };
      } catch {
        return { ok: false, error: "The sandbox answered with unreadable data" };
      }
    default:
      return { ok: false, error: rest };
  }
}
