import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "./index.css";
import { installCloseHandshake } from "./platform/closeHandshake";

function App() {
  return <main className="p-6 text-lg">Vantelo</main>;
}

installCloseHandshake();

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
}
