// Names a page file may choose (loop item and index names) become parameter
// names of compiled functions. Only plain identifiers that are not reserved
// words qualify; any other name cannot be bound and is left out.

const IDENTIFIER = /^[A-Za-z_$][\w$]*$/;

const RESERVED_WORDS = new Set(
  (
    "await break case catch class const continue debugger default delete do else enum " +
    "export extends false finally for function if implements import in instanceof " +
    "interface let new null package private protected public return static super switch " +
    "this throw true try typeof var void while with yield arguments eval"
  ).split(" "),
);

export function isBindableName(name: string): boolean {
  return IDENTIFIER.test(name) && !RESERVED_WORDS.has(name);
}
