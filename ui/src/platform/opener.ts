// Hands URLs and files to the desktop: the system's default handler for links
// (http, https, mailto, tel) and the file manager for revealing a file.
import { invoke } from "./bridge";

export async function openUrl(url: string): Promise<void> {
  await invoke("opener.openUrl", { url });
}

/** Shows `path` selected in its folder in the system file manager. */
export async function revealItemInDir(path: string): Promise<void> {
  await invoke("opener.revealItemInDir", { path });
}
