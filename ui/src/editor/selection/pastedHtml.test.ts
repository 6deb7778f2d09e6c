import { describe, expect, it } from "vitest";
import { readPastedHtml } from "./pastedHtml";

/** Each line as its text and formats, e.g. "ab [bold 0-1]". */
const shown = (html: string) =>
  readPastedHtml(html).map(
    ({ content, formats }) =>
      content +
      formats
        .map((f) => ` [${f.type}${f.value ? ` ${f.value}` : ""} ${f.start}-${f.end}]`)
        .join(""),
  );

describe("pasted HTML", () => {
  it.each<[string, string, string[]]>([
    ["plain text", "just words", ["just words"]],
    [
      "bold and italic",
      "a <b>bold</b> and <em>it</em>",
      ["a bold and it [bold 2-6] [italic 11-13]"],
    ],
    ["code and strike", "<code>x()</code><s>old</s>", ["x()old [code 0-3] [strike 3-6]"]],
    ["nested: the outer first", "<strong>a<i>b</i></strong>", ["ab [bold 0-2] [italic 1-2]"]],
    [
      "a web link",
      '<a href="https://example.com/">site</a>',
      ["site [link https://example.com/ 0-4]"],
    ],
    ["paragraphs and breaks make lines", "<p>one</p><p>two<br>three</p>", ["one", "two", "three"]],
    ["blank lines are left out", "<p>one</p><p> </p><br><p>two</p>", ["one", "two"]],
    ["whitespace collapses", "<p>  a \n  b  </p>", ["a b "]],
    ["a format over a line break is left out", "<b>a<br>b</b>", ["a", "b"]],
    ["empty", "", []],
  ])("%s", (_name, html, expected) => {
    expect(shown(html)).toEqual(expected);
  });

  it.each<[string, string, string[]]>([
    ["a script", "a<script>alert(1)</script>b", ["ab"]],
    ["a style", "<style>p{}</style>a", ["a"]],
    ["a template", "<template><b>x</b></template>a", ["a"]],
    ["a noscript", "<noscript>x</noscript>a", ["a"]],
    ["an event attribute", '<b onclick="x()">a</b>', ["a [bold 0-1]"]],
    ["an image with an error handler", '<img src=x onerror="x()">a', ["a"]],
    ["an iframe", '<iframe srcdoc="<b>x</b>"></iframe>a', ["a"]],
    ["a script address", '<a href="javascript:alert(1)">a</a>', ["a"]],
    ["a data address", '<a href="data:text/html,x">a</a>', ["a"]],
    ["a file address", '<a href="file:///etc/passwd">a</a>', ["a"]],
    ["a relative address", '<a href="/page">a</a>', ["a"]],
    ["an address without a scheme", '<a href="example.com">a</a>', ["a"]],
    ["markup as text stays text", "&lt;b&gt;x&lt;/b&gt;", ["<b>x</b>"]],
  ])("never keeps %s", (_name, html, expected) => {
    expect(shown(html)).toEqual(expected);
  });
});
