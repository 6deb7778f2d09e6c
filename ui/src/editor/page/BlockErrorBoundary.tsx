// One boundary per block: a block whose tree throws while drawing shows a
// small notice with its position, and the rest of the page keeps working.
// Nothing is written because of it.
import { Component, type ReactNode } from "react";
import { createLogger } from "../../engine/logging/logger";

const log = createLogger("PageView");

interface BlockErrorBoundaryProps {
  /** The block's tree: a new tree (after an edit) gets a fresh attempt. */
  block: unknown;
  /** The text shown in place of a block that failed. */
  fallback: string;
  children: ReactNode;
}

interface BlockErrorBoundaryState {
  block: unknown;
  failed: boolean;
}

export class BlockErrorBoundary extends Component<
  BlockErrorBoundaryProps,
  BlockErrorBoundaryState
> {
  state: BlockErrorBoundaryState = { block: this.props.block, failed: false };

  static getDerivedStateFromProps(
    props: BlockErrorBoundaryProps,
    state: BlockErrorBoundaryState,
  ): Partial<BlockErrorBoundaryState> | null {
    return props.block === state.block ? null : { block: props.block, failed: false };
  }

  static getDerivedStateFromError(): Partial<BlockErrorBoundaryState> {
    return { failed: true };
  }

  componentDidCatch(error: unknown): void {
    log.error("A block failed to draw:", this.props.fallback, error);
  }

  render(): ReactNode {
    if (!this.state.failed) return this.props.children;
    return (
      <div role="alert" className="rounded-md bg-destructive/10 px-2 py-1 text-xs text-destructive">
        {this.props.fallback}
      </div>
    );
  }
}
