/** Placeholder shown while a page's content is being read. */
export function PageSkeleton() {
  return (
    <div className="animate-pulse space-y-4 p-6">
      <div className="h-10 w-3/4 rounded-md bg-muted" />
      <div className="space-y-3">
        <div className="h-4 w-full rounded-sm bg-muted" />
        <div className="h-4 w-5/6 rounded-sm bg-muted" />
        <div className="h-4 w-4/5 rounded-sm bg-muted" />
      </div>
      <div className="space-y-3">
        <div className="h-4 w-full rounded-sm bg-muted" />
        <div className="h-4 w-11/12 rounded-sm bg-muted" />
        <div className="h-4 w-3/4 rounded-sm bg-muted" />
      </div>
    </div>
  );
}
