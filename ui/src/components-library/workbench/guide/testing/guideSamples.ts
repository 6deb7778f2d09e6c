// The guide's texts and JSON samples as its tests read them: the preview's
// tests and the page's tests draw the same samples.
import type { SchemaComponent } from "../../../../engine";
import { jsonSamples } from "../guideText";
import { referenceSections } from "../referenceSections";
import { getSchemaGuideMarkdown } from "../schemaGuideMarkdown";
import { tutorials } from "../tutorials";

/** Every text of the guide, by name: reference sections, tutorials, both documents. */
export const guideSources: [string, string][] = [
  ...referenceSections.map(({ key, content }): [string, string] => [`reference ${key}`, content]),
  ...tutorials.map(({ key, content }): [string, string] => [`tutorial ${key}`, content]),
  ["Markdown zh", getSchemaGuideMarkdown("zh")],
  ["Markdown en", getSchemaGuideMarkdown("en")],
];

/** Every JSON sample of the guide, named by its text and position. */
export const guideSamples = guideSources.flatMap(([source, text]) =>
  jsonSamples(text).map((json, i): [string, string] => [`${source} #${i + 1}`, json]),
);

/** The sample of `source` whose root has the id `id`. */
export function sampleWithRoot(id: string, source: string): SchemaComponent {
  const found = guideSources
    .filter(([name]) => name === source)
    .flatMap(([, text]) => jsonSamples(text).map((json) => JSON.parse(json) as SchemaComponent))
    .find((node) => node.id === id);
  if (!found) throw new Error(`no sample with root ${id} in ${source}`);
  return found;
}

/** A text field whose `event` stores what is typed in `data.text`, shown beside it. */
export function typingFieldSample(event: string): SchemaComponent {
  return {
    element: "div",
    id: "typing",
    data: { text: "" },
    children: [
      {
        element: "input",
        props: { value: "${data.text}" },
        events: { [event]: "data.text = event.target.value" },
      },
      { element: "span", children: ["${data.text}"] },
    ],
  };
}
