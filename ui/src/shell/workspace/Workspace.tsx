// Everything drawn while a vault is open: the workspace with its tabs, the
// floating slash input, and the notices of changes other programs make to the
// vault. Its own script, fetched once a vault starts opening.
import { PageTabContent } from "../../editor/PageTabContent";
import { FloatingSlashInput } from "../../editor/slash/FloatingSlashInput";
import { WorkspaceLayout } from "../../layout/WorkspaceLayout";
import { OutsideChanges } from "../../outside/OutsideChanges";

export function Workspace() {
  return (
    <>
      <WorkspaceLayout>
        <PageTabContent />
      </WorkspaceLayout>
      <FloatingSlashInput />
      <OutsideChanges />
    </>
  );
}
