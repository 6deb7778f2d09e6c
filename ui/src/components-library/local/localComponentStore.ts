// The in-memory list of the user's components. Filled by `loadComponents`
// (the library panel and the workbench's list call it when shown); records
// added, changed or removed in this run are reflected at once.
import { create } from "zustand";
import { localComponentService } from "./localComponentService";
import {
  defaultComponentSchema,
  type ComponentChanges,
  type CreateOptions,
  type LocalComponent,
} from "./localComponentTypes";

export interface LocalComponentState {
  localComponents: LocalComponent[];
  loading: boolean;
  loadComponents(): Promise<void>;
  addComponent(
    name: string,
    description: string,
    category: string,
    schema?: unknown,
    options?: CreateOptions,
  ): Promise<LocalComponent | null>;
  updateComponent(id: string, changes: ComponentChanges): Promise<LocalComponent | null>;
  deleteComponent(id: string): Promise<boolean>;
  getComponentById(id: string): LocalComponent | undefined;
}

export const useLocalComponentStore = create<LocalComponentState>()((set, get) => ({
  localComponents: [],
  loading: false,
  async loadComponents() {
    set({ loading: true });
    try {
      set({ localComponents: await localComponentService.loadLocalComponents() });
    } catch (error) {
      console.error("Failed to load local components:", error);
    } finally {
      set({ loading: false });
    }
  },
  async addComponent(name, description, category, schema, options) {
    const record = await localComponentService.createLocalComponent(
      name,
      description,
      category,
      schema ?? defaultComponentSchema(),
      options,
    );
    if (record) set({ localComponents: [...get().localComponents, record] });
    return record;
  },
  async updateComponent(id, changes) {
    const record = await localComponentService.updateLocalComponent(id, changes);
    if (record) {
      set({
        localComponents: get().localComponents.map((entry) => (entry.id === id ? record : entry)),
      });
    }
    return record;
  },
  async deleteComponent(id) {
    const removed = await localComponentService.deleteLocalComponent(id);
    if (removed) {
      set({ localComponents: get().localComponents.filter((entry) => entry.id !== id) });
    }
    return removed;
  },
  getComponentById(id) {
    return get().localComponents.find((entry) => entry.id === id);
  },
}));

export const selectLocalComponents = (s: LocalComponentState) => s.localComponents;
export const selectLocalLoading = (s: LocalComponentState) => s.loading;
