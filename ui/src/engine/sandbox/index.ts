export type { SandboxBinding } from "./quickjsSandbox";
export type { SandboxOutcome } from "./sandboxWire";
export {
  SANDBOX_LIMITS,
  evaluateInSandbox,
  executeInSandbox,
  initSandbox,
  isSandboxReady,
} from "./quickjsSandbox";
export { isBindableName } from "./bindableNames";
