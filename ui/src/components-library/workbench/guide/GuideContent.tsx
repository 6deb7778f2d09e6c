// Draws guide text: inline `code` in monospace, code samples in small
// monospaced blocks that scroll sideways, JSON samples tinted blue.
import { clsx } from "clsx";
import { Fragment } from "react";
import { parseGuideText, type GuideBlock } from "./guideText";

function InlineText({ text }: { text: string }) {
  return (
    <>
      {text.split("`").map((part, i) =>
        i % 2 === 1 ? (
          <code key={i} className="rounded bg-muted px-1 font-mono text-[11px] text-foreground">
            {part}
          </code>
        ) : (
          <Fragment key={i}>{part}</Fragment>
        ),
      )}
    </>
  );
}

function Block({ block }: { block: GuideBlock }) {
  switch (block.kind) {
    case "code":
      return (
        <pre
          data-language={block.language}
          className={clsx(
            "overflow-x-auto rounded-md p-2 font-mono text-[11px] leading-relaxed",
            block.language === "json"
              ? "bg-blue-50 text-blue-900 dark:bg-blue-950/40 dark:text-blue-200"
              : "bg-muted text-foreground",
          )}
        >
          {block.code}
        </pre>
      );
    case "list":
      return (
        <ul className="list-disc space-y-0.5 pl-4">
          {block.items.map((item, i) => (
            <li key={i}>
              <InlineText text={item} />
            </li>
          ))}
        </ul>
      );
    case "table":
      return (
        <table className="w-full border-collapse text-left">
          <tbody>
            {block.rows.map((row, i) => (
              <tr key={i} className={clsx("border-b border-border", i === 0 && "font-medium")}>
                {row.map((cell, j) => (
                  <td key={j} className="py-1 pr-2 align-top">
                    <InlineText text={cell} />
                  </td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      );
    case "paragraph":
      return (
        <p>
          <InlineText text={block.text} />
        </p>
      );
  }
}

export function GuideContent({ text }: { text: string }) {
  return (
    <div className="space-y-2 text-xs leading-relaxed text-muted-foreground">
      {parseGuideText(text).map((block, i) => (
        <Block key={i} block={block} />
      ))}
    </div>
  );
}
