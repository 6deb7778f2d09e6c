// Local components as the block picker offers them, and the block a page
// receives for one: a copy of its schema with a fresh root id.
import { isSchemaComponent, type SchemaComponent } from "../../engine/model";
import type { ComponentDefinition } from "../registry";
import { useLocalComponentStore } from "./localComponentStore";
import type { LocalComponent } from "./localComponentTypes";

/** A local record as the library lists it: enabled, searchable by its tags. */
export function asDefinition(component: LocalComponent): ComponentDefinition {
  return { ...component, source: "local", enabled: true, keywords: component.tags };
}

/** Null when the id is unknown or its schema is not a node a page can hold. */
export function createLocalInstance(id: string): SchemaComponent | null {
  const component = useLocalComponentStore.getState().getComponentById(id);
  if (!component || !isSchemaComponent(component.schema)) return null;
  const instance = JSON.parse(JSON.stringify(component.schema)) as SchemaComponent;
  instance.id = crypto.randomUUID();
  return instance;
}
