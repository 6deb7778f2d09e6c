// Whatever a schema draws stays inside its box. Paint containment clips the
// drawing to the box and makes the box the containing block and stacking
// context of everything in it, fixed-position elements included, so a block
// styled `position: fixed; inset: 0; z-index: 2147483647` covers its own box
// and never the title bar, tabs, rail or tree. Every drawn block and every
// preview sits in a box with this style.
import type { CSSProperties } from "react";

export const CONTAINED_DRAWING: CSSProperties = Object.freeze({ contain: "paint" });
