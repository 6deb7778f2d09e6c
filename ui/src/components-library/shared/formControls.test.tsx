import { render, screen } from "@testing-library/react";
import { expect, it } from "vitest";
import { TextButton } from "./formControls";

it("a caller's text colour replaces the variant's instead of clashing with it", () => {
  render(
    <TextButton variant="outline" className="text-destructive">
      Delete
    </TextButton>,
  );
  const classes = screen.getByRole("button", { name: "Delete" }).className.split(" ");
  expect(classes).toContain("text-destructive");
  expect(classes).not.toContain("text-foreground");
  expect(classes).toContain("border-border");
});
