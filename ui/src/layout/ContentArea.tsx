// The scrolling area under the page header; the page sits in a centred
// column at most 896 pixels wide.
import type { ReactNode } from "react";

export function ContentArea({ children }: { children: ReactNode }) {
  return (
    <div
      data-testid="content-area"
      className="min-h-0 flex-1 overflow-y-auto bg-white [scrollbar-width:none] dark:bg-[#1e1e1e] [&::-webkit-scrollbar]:hidden"
    >
      <div className="mx-auto min-h-full w-full max-w-[896px] px-8 py-6">{children}</div>
    </div>
  );
}
