// `vantelo PATH`: the folder named on the command line reaches the page
// through `app.launchPath`, as the host saw it at start.
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { expect, it } from "vitest";
import { useApp } from "../harness/useApp";

let notes = "";
const handle = useApp({
  prepare: async ({ home }) => {
    notes = join(home, "notes");
    await mkdir(notes);
    // Spelled with a trailing separator and a `.`: the host answers the normal form.
    return ["--", `${notes}/./`];
  },
});

it("answers the command line's folder, normalised and checked against the scope", async () => {
  expect(await handle.app.invoke("app.launchPath")).toEqual({
    path: notes,
    exists: true,
    isDirectory: true,
    inScope: true,
  });
});
