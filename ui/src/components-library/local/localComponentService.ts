// The user's components, one JSON file each in `<app data>/components`.
// Nothing here throws: failures are logged and come back as null, false or an
// empty list for the calling view to decide on.
import { FileAccess } from "../../services/fileAccess";
import { componentIdOf, readComponentFile } from "./componentFile";
import type {
  ComponentChanges,
  CreateOptions,
  LocalComponent,
  LocalComponentInfo,
} from "./localComponentTypes";

export const COMPONENTS_DIR = "components";

/** Today's UTC date as YYYY-MM-DD. */
const today = () => new Date().toISOString().slice(0, 10);

const isPresent = (value: unknown) =>
  value !== undefined && value !== null && value !== false && value !== 0 && value !== "";

async function getComponentsDir(): Promise<string> {
  return FileAccess.joinPath(await FileAccess.getAppDataDir(), COMPONENTS_DIR);
}

async function getComponentPath(id: string): Promise<string> {
  return FileAccess.joinPath(await getComponentsDir(), `${id}.json`);
}

const recordOf = (info: LocalComponentInfo, id: string, schema: unknown): LocalComponent => ({
  ...info,
  id,
  installed: true,
  schema: schema as LocalComponent["schema"],
});

async function loadLocalComponents(): Promise<LocalComponent[]> {
  try {
    const dir = await getComponentsDir();
    await FileAccess.ensureDir(dir);
    const components: LocalComponent[] = [];
    for (const entry of await FileAccess.listDirEntries(dir)) {
      if (!entry.name || entry.isDirectory) continue;
      const id = componentIdOf(entry.name);
      if (!id) {
        if (entry.name.toLowerCase().endsWith(".json")) {
          console.warn("Skipped component file (not named local-<uuid>.json):", entry.name);
        }
        continue;
      }
      const content = await FileAccess.readJson(await FileAccess.joinPath(dir, entry.name));
      if (content === null) continue;
      const read = readComponentFile(id, content);
      if ("reason" in read) console.warn("Skipped component file:", entry.name, read.reason);
      else components.push(read.component);
    }
    return components;
  } catch (error) {
    console.error("Failed to load local components:", error);
    return [];
  }
}

async function createLocalComponent(
  name: string,
  description: string,
  category: string,
  schema: unknown,
  options: CreateOptions = {},
): Promise<LocalComponent | null> {
  try {
    const id = `local-${crypto.randomUUID()}`;
    const date = today();
    const info: LocalComponentInfo = {
      type: id,
      name,
      description,
      icon: options.icon || "Box",
      category,
      source: "local",
      version: "1.0.0",
      author: options.author || "Local",
      tags: options.tags ?? [],
      createdAt: date,
      updatedAt: date,
    };
    const written = await FileAccess.writeJson(await getComponentPath(id), { info, schema });
    return written ? recordOf(info, id, schema) : null;
  } catch (error) {
    console.error("Failed to create local component:", error);
    return null;
  }
}

async function updateLocalComponent(
  id: string,
  changes: ComponentChanges,
): Promise<LocalComponent | null> {
  try {
    if (!componentIdOf(`${id}.json`)) {
      console.error("Component not found:", id);
      return null;
    }
    const path = await getComponentPath(id);
    const stored = await FileAccess.readJson<Record<string, unknown>>(path);
    const read = stored === null ? null : readComponentFile(id, stored);
    if (stored === null || read === null || "reason" in read) {
      console.error("Component not found:", id);
      return null;
    }
    // Keep the stored members in their places, and any the application does not know.
    const info: Record<string, unknown> = { ...(stored.info as Record<string, unknown>) };
    for (const field of ["name", "description", "category", "icon", "version"] as const) {
      if (isPresent(changes[field])) info[field] = changes[field];
    }
    if (Array.isArray(changes.tags)) info.tags = changes.tags;
    info.updatedAt = today();
    const schema = isPresent(changes.schema) ? changes.schema : stored.schema;
    if (!(await FileAccess.writeJson(path, { info, schema }))) return null;
    const updated = readComponentFile(id, { info, schema });
    return "component" in updated ? updated.component : null;
  } catch (error) {
    console.error("Failed to update local component:", error);
    return null;
  }
}

async function deleteLocalComponent(id: string): Promise<boolean> {
  try {
    // Only component files are ever removed, whatever id a caller passes.
    if (!componentIdOf(`${id}.json`)) return false;
    return await FileAccess.removePath(await getComponentPath(id));
  } catch (error) {
    console.error("Failed to delete local component:", error);
    return false;
  }
}

export const localComponentService = {
  getComponentsDir,
  getComponentPath,
  loadLocalComponents,
  createLocalComponent,
  updateLocalComponent,
  deleteLocalComponent,
};
