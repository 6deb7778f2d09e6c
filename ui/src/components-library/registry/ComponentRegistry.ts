// The in-memory catalogue of components that block insertion and the library
// views read. It holds the official components from start-up on; nothing of
// it is persisted.
import { newId } from "../../engine/expression/newId";
import { createLogger } from "../../engine/logging/logger";
import { jsonCopy, type SchemaComponent } from "../../engine/model";
import type { ComponentDefinition, SearchOptions } from "./componentTypes";
import { officialComponents } from "./officialComponents";

const log = createLogger("ComponentRegistry");

export interface RegistryStats {
  total: number;
  official: number;
  community: number;
  local: number;
  installed: number;
  enabled: number;
}

/** Whether any searchable text of the definition holds the lower-cased query. */
function matches(definition: ComponentDefinition, query: string): boolean {
  // Definitions come from files and callers too; a missing list or text is no match, not a throw.
  const texts = [
    definition.id,
    definition.type,
    definition.name,
    definition.description,
    ...(Array.isArray(definition.keywords) ? definition.keywords : []),
    ...(Array.isArray(definition.tags) ? definition.tags : []),
  ];
  return texts.some((text) => typeof text === "string" && text.toLowerCase().includes(query));
}

export class ComponentRegistry {
  // A Map keeps insertion order, and replacing a key keeps its position.
  private readonly definitions = new Map<string, ComponentDefinition>();

  constructor() {
    this.registerOfficialComponents();
  }

  registerOfficialComponents(): void {
    const official = officialComponents(new Date().toISOString());
    for (const definition of official) this.definitions.set(definition.id, definition);
    log.info(`Registered ${official.length} official components`);
  }

  register(definition: ComponentDefinition, options: { override?: boolean } = {}): void {
    if (this.definitions.has(definition.id) && options.override !== true) {
      log.warn(`Component ${definition.id} already exists, skipping`);
      return;
    }
    this.definitions.set(definition.id, definition);
    log.info(`Registered component: ${definition.id}`);
  }

  registerBatch(list: ComponentDefinition[], options: { override?: boolean } = {}): void {
    for (const definition of list) this.register(definition, options);
  }

  unregister(id: string): boolean {
    const removed = this.definitions.delete(id);
    if (removed) log.info(`Unregistered component: ${id}`);
    return removed;
  }

  getById(id: string): ComponentDefinition | undefined {
    return this.definitions.get(id);
  }

  getByType(type: string): ComponentDefinition | undefined {
    return this.getAll().find((definition) => definition.type === type);
  }

  getAll(): ComponentDefinition[] {
    return [...this.definitions.values()];
  }

  getBySource(source: string): ComponentDefinition[] {
    return this.getAll().filter((definition) => definition.source === source);
  }

  getByCategory(category: string): ComponentDefinition[] {
    return this.getAll().filter((definition) => definition.category === category);
  }

  getInstalled(): ComponentDefinition[] {
    return this.getAll().filter((definition) => definition.installed);
  }

  getEnabled(): ComponentDefinition[] {
    return this.getAll().filter((definition) => definition.enabled);
  }

  getAvailableForSlashMenu(): ComponentDefinition[] {
    return this.getAll().filter((definition) => definition.installed && definition.enabled);
  }

  /**
   * Filters, then keeps the definitions whose id, type, name, description,
   * keywords or tags hold the query (lower-cased, blanks kept). No ranking:
   * registration order.
   */
  search(query: string, options: SearchOptions = {}): ComponentDefinition[] {
    let list = this.getAll();
    if (options.source) list = list.filter((definition) => definition.source === options.source);
    if (options.category)
      list = list.filter((definition) => definition.category === options.category);
    if (options.installedOnly) list = list.filter((definition) => definition.installed);
    if (options.enabledOnly) list = list.filter((definition) => definition.enabled);
    if (query.trim() === "") return list;
    const needle = query.toLowerCase();
    return list.filter((definition) => matches(definition, needle));
  }

  /** A copy of the template that is the caller's to change, with a fresh root id. */
  createInstance(id: string): SchemaComponent | null {
    const definition = this.definitions.get(id);
    if (!definition) {
      log.warn(`Component ${id} not found`);
      return null;
    }
    const instance = jsonCopy(definition.schema);
    instance.id = newId();
    log.info(`Created instance of ${id} with new id: ${instance.id}`);
    return instance;
  }

  createInstanceByType(type: string): SchemaComponent | null {
    const definition = this.getByType(type);
    if (!definition) {
      log.warn(`Component type ${type} not found`);
      return null;
    }
    return this.createInstance(definition.id);
  }

  updateComponent(id: string, changes: Partial<ComponentDefinition>): boolean {
    const existing = this.definitions.get(id);
    if (!existing) return false;
    this.definitions.set(id, { ...existing, ...changes, updatedAt: new Date().toISOString() });
    return true;
  }

  enable(id: string): boolean {
    return this.updateComponent(id, { enabled: true });
  }

  disable(id: string): boolean {
    return this.updateComponent(id, { enabled: false });
  }

  markInstalled(id: string): boolean {
    return this.updateComponent(id, { installed: true });
  }

  markUninstalled(id: string): boolean {
    return this.updateComponent(id, { installed: false });
  }

  getStats(): RegistryStats {
    const all = this.getAll();
    const count = (keep: (definition: ComponentDefinition) => boolean) => all.filter(keep).length;
    return {
      total: all.length,
      official: count((definition) => definition.source === "official"),
      community: count((definition) => definition.source === "community"),
      local: count((definition) => definition.source === "local"),
      installed: count((definition) => definition.installed),
      enabled: count((definition) => definition.enabled),
    };
  }
}

/** The one registry of the interface. */
export const componentRegistry = new ComponentRegistry();
