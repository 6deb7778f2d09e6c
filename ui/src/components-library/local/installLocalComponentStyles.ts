// Keeps the page style sheet in step with the local components: loads them
// once when the workspace opens, then compiles the classes of every component
// the store receives. The compiler is loaded only when the first local
// component arrives, so start-up does not pay for Tailwind.
import { useLocalComponentStore } from "./localComponentStore";

export function installLocalComponentStyles(): () => void {
  let stopped = false;
  const apply = (components: readonly { schema: unknown }[]) => {
    if (components.length === 0) return;
    void import("./localComponentStyles").then(({ addLocalComponentStyles }) => {
      if (!stopped) addLocalComponentStyles(components.map((component) => component.schema));
    });
  };
  const unsubscribe = useLocalComponentStore.subscribe((state, previous) => {
    if (state.localComponents !== previous.localComponents) apply(state.localComponents);
  });
  apply(useLocalComponentStore.getState().localComponents);
  void useLocalComponentStore.getState().loadComponents();
  return () => {
    stopped = true;
    unsubscribe();
  };
}
