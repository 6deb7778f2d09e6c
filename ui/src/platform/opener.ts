// Opens a URL (http, https, mailto, tel) with the system's default handler.
import { invoke } from "./bridge";

export async function openUrl(url: string): Promise<void> {
  await invoke("opener.openUrl", { url });
}
