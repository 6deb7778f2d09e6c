import { afterEach, describe, expect, it } from "vitest";
import { setBridgeTransport } from "./bridge";
import { readFile } from "./fs";

afterEach(() => setBridgeTransport(null));

describe("readFile", () => {
  it.each([
    ["an empty file", "", []],
    ["one byte (two padding characters)", "/w==", [255]],
    ["two bytes (one padding character)", "AP8=", [0, 255]],
    ["whole groups, every bit pattern at the edges", "AID/gAB/", [0, 128, 255, 128, 0, 127]],
  ])("decodes the host's base64 text of %s into the bytes", async (_name, text, bytes) => {
    setBridgeTransport(async ({ cmd, args }) => {
      expect([cmd, args]).toEqual(["fs.readFile", { path: "/f" }]);
      return { ok: text };
    });
    expect(Array.from(await readFile("/f"))).toEqual(bytes);
  });
});
