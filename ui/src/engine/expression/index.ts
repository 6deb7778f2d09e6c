export { isTruthy, toNumber, toTemplateText } from "./values";
export { newId } from "./newId";

// The rule-based evaluator of component previews.
export type { SchemaAction, V3Context, V3Meta } from "./v3Types";
export { evaluate, evaluateCondition } from "./v3Evaluator";
export { composeStyleClass, evaluateTemplate } from "./v3Templates";
export { parseEventStatement, parseObjectLiteral } from "./v3EventStatements";

// The ECMAScript evaluator of pages.
export type { ParsedEvent, V8Context, V8EventRecord } from "./v8Types";
export { errorKind, evaluateExpression } from "./v8Evaluator";
export { resolveTemplate } from "./v8Templates";
export { parseEventExpression } from "./parseEventExpression";
export type { StatementOutcome, StatementScope } from "./executeStatement";
export { executeStatement } from "./executeStatement";
