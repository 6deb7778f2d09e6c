export type { SandboxBinding, SandboxOutcome } from "./quickjsSandbox";
export {
  SANDBOX_LIMITS,
  evaluateInSandbox,
  executeInSandbox,
  initSandbox,
  isSandboxReady,
} from "./quickjsSandbox";
export { isBindableName } from "./bindableNames";
