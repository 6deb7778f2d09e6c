export { localComponentService, COMPONENTS_DIR } from "./localComponentService";
export {
  useLocalComponentStore,
  selectLocalComponents,
  selectLocalLoading,
  type LocalComponentState,
} from "./localComponentStore";
export { useComponentSelectionStore, selectCurrentComponentId } from "./componentSelectionStore";
export {
  defaultComponentSchema,
  type LocalComponent,
  type LocalComponentInfo,
  type ComponentChanges,
  type CreateOptions,
} from "./localComponentTypes";
export { installLocalComponentStyles } from "./installLocalComponentStyles";
export { asDefinition, createLocalInstance } from "./localInstances";
